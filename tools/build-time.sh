#!/usr/bin/env bash
# Times clean builds of the default configuration without a compiler cache: every target, then the app alone, each
# from an empty object tree. Prints the wall time and the CPU time of the compiles and links (user + system); on a
# shared machine the CPU time is the steadier figure, and divided by the jobs it estimates the wall time of an
# otherwise idle machine.
#
#   tools/build-time.sh [JOBS] [CMAKE_ARGS...]
#
# JOBS defaults to 4. CMAKE_ARGS go to the configure step, e.g. -DLETROVA_UNITY_BUILD=OFF to compare. The build
# folder is build/build-time; it is removed at the end.
set -euo pipefail
cd "$(dirname "$0")/.."

jobs="${1:-4}"
shift || true
dir=build/build-time
trap 'rm -rf "$dir"' EXIT

# No launcher: a cache would turn the compiles into look-ups.
env -u CMAKE_CXX_COMPILER_LAUNCHER -u CMAKE_C_COMPILER_LAUNCHER \
  cmake --preset default -B "$dir" -DCMAKE_CXX_COMPILER_LAUNCHER= -DCMAKE_C_COMPILER_LAUNCHER= "$@" >/dev/null

timed() {
  local label="$1"
  shift
  ninja -C "$dir" -t clean >/dev/null
  local TIMEFORMAT="%R %U %S" wall user sys
  # The shell's own timer counts the CPU time of every compile and link the build waited for.
  read -r wall user sys < <({ time ninja -C "$dir" -j "$jobs" "$@" >/dev/null; } 2>&1)
  awk -v l="$label" -v w="$wall" -v u="$user" -v s="$sys" -v j="$jobs" \
    'BEGIN { printf "%-12s wall %6.1f s   cpu %7.1f s (user %.1f + sys %.1f)   cpu / %d jobs %6.1f s\n", l, w, u + s, u, s, j, (u + s) / j }'
}

timed "all targets"
timed "app" letrova
