#!/usr/bin/env bash
# Starts nginx in the foreground on 127.0.0.1 serving a published site, with every file it writes
# (pid, logs, temporary folders) under WORK; tries free ports until one binds and prints
# "nginx on http://127.0.0.1:PORT/" once it serves. For tests and benchmarks.
#   run-nginx.sh NGINX SITE WORK
set -euo pipefail
nginx=$1 site=$(cd "$2" && pwd) work=$3
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$work/tmp"
for _ in $(seq 20); do
  port=$((20000 + RANDOM % 40000))
  sed -e "s|@LISTEN@|127.0.0.1:$port|" -e "s|@SITE@|$site|" "$here/quorvel-site.conf" >"$work/site.conf"
  cat >"$work/nginx.conf" <<CONF
daemon off;
worker_processes 2;
pid $work/nginx.pid;
error_log $work/error.log warn;
events { worker_connections 4096; }
http {
    access_log $work/access.log;
    client_body_temp_path $work/tmp/body;
    proxy_temp_path $work/tmp/proxy;
    fastcgi_temp_path $work/tmp/fastcgi;
    uwsgi_temp_path $work/tmp/uwsgi;
    scgi_temp_path $work/tmp/scgi;
    keepalive_requests 1000;
    include $work/site.conf;
}
CONF
  "$nginx" -p "$work" -c "$work/nginx.conf" -e "$work/error.log" &
  pid=$!
  for _ in $(seq 50); do
    if ! kill -0 "$pid" 2>/dev/null; then break; fi
    if (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
      echo "nginx on http://127.0.0.1:$port/"
      # A TERM to this script stops nginx the same way.
      stopping=0
      trap 'stopping=1; kill -TERM "$pid" 2>/dev/null || true' TERM INT
      code=0
      wait "$pid" || code=$?
      # The signal interrupted the wait: nginx's own exit status comes with the second one.
      if [ "$stopping" = 1 ]; then
        code=0
        wait "$pid" || code=$?
      fi
      exit "$code"
    fi
    sleep 0.1
  done
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
done
echo "nginx could not start: $(tail -n 3 "$work/error.log")" >&2
exit 1
