#!/usr/bin/env bash
# Sets up the machine, builds the app and runs it in a window.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
cmake --preset default
cmake --build --preset default
exec ./build/default/app/letrova "$@"
