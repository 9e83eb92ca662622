#!/usr/bin/env bash
# Builds the thread sanitiser preset and runs the tests of everything that starts threads (the worker pools, the
# parallel PNG writer, the image cache's decoding and writing, editors on several threads, batch rendering); ends
# with CTest's summary.
#
#   tools/tsan.sh [CTEST_REGEX]
#
# CTEST_REGEX picks the tests (default: the threaded ones below); "." runs the whole suite under the sanitiser.
set -euo pipefail
cd "$(dirname "$0")/.."

pattern="${1:-Parallel|Thread|Worker|Pool|Png|Capture|Assembl|Render|Thumbnail|Decod|ImageDownloader}"

cmake --preset tsan >/dev/null
cmake --build --preset tsan -j "${LETROVA_BUILD_JOBS:-6}"
# halt_on_error makes a race fail its test instead of only printing a report.
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$PWD/tools/tsan.supp ${TSAN_OPTIONS:-}" ctest --preset tsan -R "$pattern"
