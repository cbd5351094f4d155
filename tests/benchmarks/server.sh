#!/usr/bin/env bash
# Requests per second and latency percentiles of quorvel-server against nginx serving the same
# published site, in one run, with wrk: the daily index and a level bundle, over keep-alive
# connections on loopback. Prints one line per server and file, then the ratios.
#   tests/benchmarks/server.sh BUILD_DIR [SECONDS] [CONNECTIONS]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
bin=$1 seconds=${2:-5} connections=${3:-100}
command -v wrk >/dev/null || { echo "wrk is not installed (scripts/install-deps.sh installs it)" >&2; exit 2; }
nginx=$(command -v nginx || echo /usr/sbin/nginx)
work=$(mktemp -d)
chmod 755 "$work"  # nginx workers read the site as an unprivileged user
pids=()
trap 'for p in "${pids[@]}"; do kill -TERM "$p" 2>/dev/null || true; done; wait; rm -rf "$work"' EXIT
"$bin/server/quorvel-publish" --content "$root/content" --out "$work/site" >/dev/null
date=$(date -u +%F)
# Both keep an access log in a file, as they would in service.
: >"$work/quorvel.err"
: >"$work/nginx.out"
"$bin/server/quorvel-server" --site "$work/site" --port 0 --access-log "$work/quorvel-access.log" 2>>"$work/quorvel.err" &
pids+=($!)
"$root/server/nginx/run-nginx.sh" "$nginx" "$work/site" "$work/nginx" >>"$work/nginx.out" 2>&1 &
pids+=($!)
address() {
  for _ in $(seq 100); do
    local a
    a=$(sed -n 's|.* on \(http://127\.0\.0\.1:[0-9]*/\).*|\1|p' "$1")
    if [ -n "$a" ]; then echo "$a"; return; fi
    sleep 0.1
  done
  echo "no address in $1" >&2
  exit 1
}
quorvel=$(address "$work/quorvel.err")
nginx_url=$(address "$work/nginx.out")
# A bundle published today: the newest easy level of the index.
bundle=$(sed -n 's|.*"p":"\([^"]*\)".*|\1|p' <(tr '{' '\n' <"$work/site/gamesdata/quorvel/levels/levels.json" | grep '"p"' | tail -n 1))
index=gamesdata/quorvel/levels/levels.json
declare -A rps
printf '%-14s %-8s %12s %9s %9s %9s %9s\n' server file requests/s p50 p75 p90 p99
for file in index bundle; do
  path=$index
  [ "$file" = bundle ] && path=gamesdata/quorvel/levels/android/$bundle
  for server in quorvel-server nginx; do
    url=$quorvel
    [ "$server" = nginx ] && url=$nginx_url
    out=$(wrk -t 4 -c "$connections" -d "${seconds}s" --latency "$url$path")
    r=$(awk '/Requests\/sec/ {print $2}' <<<"$out")
    p() { awk -v q="$1" '$1 == q {print $2}' <<<"$out"; }
    rps[$server.$file]=$r
    printf '%-14s %-8s %12s %9s %9s %9s %9s\n' "$server" "$file" "$r" "$(p 50%)" "$(p 75%)" "$(p 90%)" "$(p 99%)"
    if grep -q "Non-2xx" <<<"$out"; then echo "  $(grep Non-2xx <<<"$out")" >&2; fi
  done
done
for file in index bundle; do
  awk -v a="${rps[quorvel-server.$file]}" -v b="${rps[nginx.$file]}" -v f="$file" \
    'BEGIN { printf "%s: quorvel-server serves %.2f times the requests per second of nginx\n", f, a / b }'
done
echo "(site of $date, $connections connections, ${seconds} s each, wrk with 4 threads)"
