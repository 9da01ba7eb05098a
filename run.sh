#!/usr/bin/env bash
# The main job on the embedded default (SQLite files): installs what is
# needed, builds, creates the demo parish once, checks it, and generates the
# booklet of its first Sunday with the folded-booklet page template, ending
# with the imposed PDF ready to print double-sided and fold; with a display
# (DISPLAY set) it opens the window on that service instead.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
build="${SORVAND_BUILD_DIR:-$root/build}"
parish="${SORVAND_DEMO_DIR:-$root/out/demo-parish}"

"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$(nproc)" --target sorvand teskpublisher
sorvand="$build/app/sorvand"

if [ ! -f "$parish/Veldra.ini" ]; then
  echo "Creating the demo parish in $parish" >&2
  "$sorvand" demo-data --out "$parish" >/dev/null
fi

"$sorvand" doctor --ini "$parish/Veldra.ini" --edition 47 --service 1 --setup-file TeskPublisherSetup.mdb

# The demo's booklet page template ("Hefte (A5)") of its main-service filter template.
booklet='{C733AA67-415C-52C3-8EFF-835D5A50EEB8}'

# With a display the window opens on the demo parish's first Sunday.
if [ -n "${DISPLAY:-}" ]; then
  exec "$sorvand" window --ini "$parish/Veldra.ini" --service 1 --edition 47 --user 1
fi

"$sorvand" generate --ini "$parish/Veldra.ini" --service 1 --page-template "$booklet" --filter-template 1 \
  --edition 47 --user 1 --pdf "$parish/booklet-first-sunday.pdf" --impose
echo "The imposed booklet: $parish/booklet-first-sunday.pdf (print double-sided, flip on the short edge, fold)"
