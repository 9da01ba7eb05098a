#!/usr/bin/env bash
# Installs what is missing, builds, starts a throw-away PostgreSQL cluster on
# 127.0.0.1 and an Xvfb display server for the document view's tests, runs
# the tests and stops both again (also on failure).
# Arguments name test programs to run (for example: test_infra test_word);
# without arguments every test program runs.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="${SORVAND_BUILD_DIR:-$root/build}"

"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSORVAND_BUILD_TESTS=ON -DSORVAND_BUILD_BENCHMARKS=ON >/dev/null
cmake --build "$build" -j "$(nproc)"

source "$root/scripts/pg-cluster.sh"
source "$root/scripts/cups-test.sh"
source "$root/scripts/xvfb-test.sh"
trap 'pg_stop; cups_stop; xvfb_stop' EXIT
pg_start
cups_start
xvfb_start

selection=()
if [ "$#" -gt 0 ]; then
  selection=(-R "^($(IFS='|'; echo "$*"))\$")
fi
ctest --test-dir "$build" --output-on-failure -j 2 "${selection[@]}"
