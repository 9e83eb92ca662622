#!/usr/bin/env bash
# Builds the fuzz preset (clang, libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer) and runs each fuzz target
# for a bounded time over its corpus; ends with one line per target. docs/fuzzing.md tells more.
#
#   tools/fuzz.sh [--time SECONDS] [--jobs N] [--keep-going] [--seeds] [--long] [TARGET...]
#
#   --time SECONDS  how long each target runs (default 30)
#   --jobs N        run N fuzzing processes per target (libFuzzer's -fork=N; default 1)
#   --keep-going    with --jobs above 1: go on after a crash and collect them all (-ignore_crashes=1)
#   --seeds         run each target once over its committed seeds only, under the sanitizers (what CI does)
#   --long          run each target for at least a million executions instead of a time (-runs=1000000)
#   TARGET          document, picture, json, envelope, zip, screen (default: all)
#
# New corpus entries go to build/fuzz/run/corpus/TARGET (the committed seeds in fuzz/corpus/TARGET are only read),
# findings to build/fuzz/run/artifacts/TARGET/, the output of each run to build/fuzz/run/TARGET.log.
# The exit status is 1 when any target found something.
set -euo pipefail
cd "$(dirname "$0")/.."

all=(document picture json envelope zip screen)
seconds=30
jobs=1
keepGoing=0
seedsOnly=0
long=0
targets=()
while (($#)); do
  case "$1" in
    --time) seconds="$2"; shift 2 ;;
    --jobs) jobs="$2"; shift 2 ;;
    --keep-going) keepGoing=1; shift ;;
    --seeds) seedsOnly=1; shift ;;
    --long) long=1; shift ;;
    -h|--help) sed -n '2,17p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    -*) echo "fuzz.sh: unknown option $1" >&2; exit 2 ;;
    *)
      if [[ ! " ${all[*]} " == *" $1 "* ]]; then echo "fuzz.sh: unknown target $1 (${all[*]})" >&2; exit 2; fi
      targets+=("$1"); shift ;;
  esac
done
((${#targets[@]})) || targets=("${all[@]}")

# The longest input each target is given: enough for its formats, short enough to keep runs fast.
declare -A maxLen=([document]=8192 [picture]=32768 [json]=4096 [envelope]=4096 [zip]=16384 [screen]=8192)

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "${LETROVA_BUILD_JOBS:-6}"

if ((seedsOnly)); then
  # Each target over its committed seeds once: the preset builds, and no seed trips a sanitizer.
  for target in "${targets[@]}"; do
    scratch="build/fuzz/run/tmp/$target"
    rm -rf "$scratch" && mkdir -p "$scratch"
    if ! TMPDIR="$scratch" UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
        "build/fuzz/fuzz/fuzz_$target" -runs=0 "fuzz/corpus/$target" >"build/fuzz/run/$target.seeds.log" 2>&1; then
      echo "fuzz_$target: a seed failed under the sanitizers (see build/fuzz/run/$target.seeds.log)" >&2
      exit 1
    fi
    rm -rf "$scratch"
    echo "fuzz_$target: every seed passed under the sanitizers"
  done
  exit 0
fi

run=build/fuzz/run
summary=()
status=0
for target in "${targets[@]}"; do
  corpus="$run/corpus/$target"
  artifacts="$run/artifacts/$target"
  scratch="$run/tmp/$target"
  log="$run/$target.log"
  mkdir -p "$corpus" "$artifacts"
  rm -rf "$scratch" && mkdir -p "$scratch"
  if ((long)); then
    args=(-runs=1000000)
  else
    args=(-max_total_time="$seconds")
  fi
  args+=(-max_len="${maxLen[$target]}" -timeout=10 -rss_limit_mb=2048 -artifact_prefix="$artifacts/"
         -print_final_stats=1)
  [[ -f "fuzz/dict/$target.dict" ]] && args+=(-dict="fuzz/dict/$target.dict")
  if ((jobs > 1)); then
    args+=(-fork="$jobs")
    ((keepGoing)) && args+=(-ignore_crashes=1)
  fi
  if ((long)); then echo "== fuzz_$target: a million executions, $jobs job(s)"; else echo "== fuzz_$target: ${seconds} s, $jobs job(s)"; fi
  before=$(find "$artifacts" -type f | wc -l)
  set +e
  TMPDIR="$scratch" UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
    "build/fuzz/fuzz/fuzz_$target" "${args[@]}" "$corpus" "fuzz/corpus/$target" >"$log" 2>&1
  code=$?
  set -e
  rm -rf "$scratch"
  after=$(find "$artifacts" -type f | wc -l)
  last=$(grep -E '^#[0-9]+' "$log" | tail -n 1 | sed -E 's/^#([0-9]+):?[[:space:]]+[A-Z]*[[:space:]]*/\1 runs, /; s/ (L|MS): .*//; s/ dft_time: [0-9]+//')
  line="fuzz_$target: exit $code, ${last:-no progress line}, $((after - before)) new finding(s)"
  ((code != 0 || after > before)) && status=1 && line="$line (see $log)"
  echo "$line"
  summary+=("$line")
done

echo
echo "== summary"
printf '%s\n' "${summary[@]}"
exit "$status"
