#!/usr/bin/env bash
# The main job on the embedded default (SQLite files): installs what is
# needed, builds, creates the demo parish once and checks it.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
build="${SORVAND_BUILD_DIR:-$root/build}"
parish="${SORVAND_DEMO_DIR:-$root/out/demo-parish}"

"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$(nproc)"
sorvand="$build/app/sorvand"

if [ ! -f "$parish/Veldra.ini" ]; then
  echo "Creating the demo parish in $parish" >&2
  "$sorvand" demo-data --out "$parish" >/dev/null
fi

"$sorvand" doctor --ini "$parish/Veldra.ini" --edition 47 --service 1 --setup-file TeskPublisherSetup.mdb
