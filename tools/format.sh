#!/usr/bin/env bash
# Formats every C++ source of the project with the house .clang-format.
set -euo pipefail
cd "$(dirname "$0")/.."
git ls-files '*.h' '*.cpp' | xargs clang-format -i
