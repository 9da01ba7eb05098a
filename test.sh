#!/usr/bin/env bash
# Installs what is needed, builds and runs every test.
exec "$(dirname "${BASH_SOURCE[0]}")/scripts/test.sh" "$@"
