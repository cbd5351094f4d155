#!/usr/bin/env bash
# Installs what the build needs, builds the game and the maker's content server, publishes the
# daily levels when the sources changed, starts the server on the game's default address in the
# background, plays the game in a window and stops the server when the game quits. When the
# address is taken, it says so and runs the game anyway.
# Extra arguments go to the game (see README: Command line).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake --preset release
cmake --build --preset release -j "$(nproc)" --target quorvel quorvel-publish quorvel-server
bin=./build/release
site=$bin/site
host=127.0.0.1
port=8765

# Publish again when the site is missing or older than the tool or any source it reads.
if [ ! -f "$site/schedule.json" ] ||
   [ -n "$(find content/daily content/site content/levels content/strings "$bin/server/quorvel-publish" \
             -newer "$site/schedule.json" -print -quit)" ]; then
  "$bin/server/quorvel-publish" --content content --out "$site" --public-url "http://$host:$port/"
fi

"$bin/server/quorvel-server" --site "$site" --host "$host" --port "$port" \
  --access-log "$bin/server-access.log" 2>"$bin/server.log" &
server=$!
stop_server() {
  if kill -0 "$server" 2>/dev/null; then
    kill -TERM "$server"
    wait "$server" || true
  fi
}
trap stop_server EXIT
# Wait until it serves, or learn that it could not.
for _ in $(seq 50); do
  grep -q "serving" "$bin/server.log" 2>/dev/null && break
  if ! kill -0 "$server" 2>/dev/null; then
    echo "run.sh: the content server could not start on $host:$port ($(tail -n 1 "$bin/server.log")); running the game anyway" >&2
    break
  fi
  sleep 0.1
done
"$bin/main/quorvel" "$@"
