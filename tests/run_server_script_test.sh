#!/usr/bin/env bash
# Runs an automation script against a quorvel-server that the test starts on a free loopback
# port, serving the daily levels published from the content folder as of a fixed date. With a
# second script, the server is stopped and that script runs on the same data folder with no
# server at all (port 0, where nothing can listen). The server must stop cleanly on SIGTERM.
# With QUORVEL_NGINX set to nginx's path, the published tree is served by nginx instead, as a static host
# serves it (its index is the one published for DATE).
#   [QUORVEL_NGINX=/usr/sbin/nginx] run_server_script_test.sh GAME PUBLISH SERVER CONTENT WORK DATE SCRIPT [OFFLINE_SCRIPT]
set -euo pipefail
game=$1 publish=$2 server=$3 content=$4 work=$5 date=$6 script=$7 offline=${8:-}
rm -rf "$work"
mkdir -p "$work"
trap 'echo "run_server_script_test.sh: failed at line $LINENO" >&2; cat "$work/server.err" >&2 2>/dev/null || true' ERR
cd "$work"
"$publish" --content "$content" --out "$work/site" --date "$date" >/dev/null
# The file exists before the server starts, so that reading it never races the redirection.
: >"$work/server.err"
if [ -n "${QUORVEL_NGINX:-}" ]; then
  "$content/../server/nginx/run-nginx.sh" "$QUORVEL_NGINX" "$work/site" "$work/nginx" >>"$work/server.err" 2>&1 &
else
  "$server" --site "$work/site" --port 0 --date "$date" --access-log "$work/access.log" 2>>"$work/server.err" &
fi
pid=$!
stop_server() {
  if kill -0 "$pid" 2>/dev/null; then
    kill -TERM "$pid"
    wait "$pid"
  fi
}
trap 'kill -KILL $pid 2>/dev/null || true' EXIT
port=
for _ in $(seq 100); do
  port=$(sed -n 's|.* on http://127\.0\.0\.1:\([0-9]*\)/.*|\1|p' "$work/server.err")
  [ -n "$port" ] && break
  kill -0 "$pid" 2>/dev/null || { cat "$work/server.err" >&2; exit 1; }
  sleep 0.1
done
[ -n "$port" ] || { echo "the server did not start" >&2; exit 1; }

run() {
  local code=0
  "$game" --headless --data-dir "$work/data" --seed 1 --server "$1" --set "ipCountryUrl=$1ipcountry" --script "$2" >"$work/game.out" 2>"$work/game.err" || code=$?
  if [ "$code" != 0 ]; then
    echo "script $2 exited with $code" >&2
    cat "$work/game.err" >&2
    exit 1
  fi
}
run "http://127.0.0.1:$port/" "$script"
code=0
stop_server || code=$?
if [ "$code" != 0 ]; then
  echo "the server exited with $code after SIGTERM" >&2
  cat "$work/server.err" >&2
  exit 1
fi
if [ -z "${QUORVEL_NGINX:-}" ]; then
  grep -q "stopped" "$work/server.err" || { echo "the server did not report a clean stop" >&2; exit 1; }
else
  # The game took the index and a bundle from nginx.
  grep -q '"GET /gamesdata/quorvel/levels/levels.json HTTP/1.1" 200' "$work/nginx/access.log"
  grep -q '"GET /gamesdata/quorvel/levels/android/[^ ]* HTTP/1.1" 200' "$work/nginx/access.log"
fi
if [ -n "$offline" ]; then
  run "http://127.0.0.1:0/" "$offline"
fi
