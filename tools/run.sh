#!/usr/bin/env bash
# Sets up the machine, builds the app and runs its main job: the app in a window on the demo content, which the
# local content server serves on a free loopback port. Arguments go to the app as they are, so the same command
# runs a demo without a window:  bash tools/run.sh --headless --script demo.txt
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
cmake --preset default
# Only what the run needs; the tests, benchmarks and fuzz targets are built by tools/test.sh.
cmake --build --preset default --target letrova letrova-content-server letrova-demo-content

build=build/default
app=$build/app/letrova
generator=$build/tools/demo-content/letrova-demo-content
server=$build/tools/content-server/letrova-content-server
content=build/demo-content
log=build/demo-content-server.log

if [ ! -x "$app" ]; then
  echo "run.sh: $app was not built (this tree has no app/ folder yet)" >&2
  exit 1
fi

# The demo content is drawn again only when it is missing or older than the generator that draws it.
if [ ! -f "$content/.letrova-demo-content" ] || [ "$generator" -nt "$content/.letrova-demo-content" ]; then
  "$generator" --out "$content"
fi

# The server prints the address it listens on as its first line, and nothing else on standard output.
coproc SERVER { exec "$server" --root "$content" --port 0 --log "$log"; }
server_pid=$SERVER_PID
trap 'kill "$server_pid" 2>/dev/null || true; wait "$server_pid" 2>/dev/null || true' EXIT
line=
if ! read -r -t 20 line <&"${SERVER[0]}"; then
  echo "run.sh: the content server did not start" >&2
  exit 1
fi
case "$line" in
  "listening http://127.0.0.1:"*) base="${line#listening }/" ;;
  *)
    echo "run.sh: the content server said '$line' instead of its address" >&2
    exit 1
    ;;
esac
echo "run.sh: demo content served at $base (requests logged in $log)" >&2

# The three servers are one folder; the probe asks for the page at its root.
set +e
"$app" --content-url "$base" --font-url "${base}fontserver/" --ads-url "${base}adserver/" \
  --probe-url "${base}index.html" "$@"
status=$?
set -e
exit "$status"
