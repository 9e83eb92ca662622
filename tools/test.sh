#!/usr/bin/env bash
# Sets up the machine, builds everything (the fuzz preset too) and runs every test; ends with CTest's summary.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
# The fuzz preset (clang) is built too and its targets run over their seeds, so that it cannot break unseen.
bash tools/fuzz.sh --seeds
cmake --preset default
cmake --build --preset default
ctest --preset default
