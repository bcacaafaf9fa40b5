#!/usr/bin/env bash
# A private PostgreSQL server in a folder of its own, for the tests and for trying the job status
# chart from a server: the cluster is made in FOLDER/data on first use, and the server listens on a
# unix socket in FOLDER only (no TCP port). The server refuses to run as root, so under root it
# runs as "nobody", with a superuser named after the caller so that plain connections work.
#   private-postgres.sh start FOLDER [DATABASE...]   # starts it; creates the databases not there
#   private-postgres.sh stop FOLDER
# Then connect with "postgresql:///DATABASE?host=FOLDER" (FOLDER absolute).
set -euo pipefail
usage() { echo "usage: $0 start|stop FOLDER [DATABASE...]" >&2; exit 2; }
[ $# -ge 2 ] || usage
action=$1
folder=$(mkdir -p "$2" && cd "$2" && pwd)
chmod 700 "$folder"
shift 2
bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -1 || true)
if [ -z "$bin" ] || [ ! -x "$bin/pg_ctl" ]; then
  echo "$0: no PostgreSQL server is installed (Debian's package \"postgresql\")" >&2
  exit 3
fi
me=$(id -un)
as_server=()
if [ "$(id -u)" = 0 ]; then
  chown nobody: "$folder"
  as_server=(setpriv --reuid=nobody --regid=nogroup --clear-groups --)
  "${as_server[@]}" test -x "$folder" ||
    { echo "$0: user nobody, who runs the server, cannot reach \"$folder\": choose a folder under /tmp" >&2; exit 1; }
fi
server() { (cd "$folder" && "${as_server[@]}" "$@"); }

case $action in
start)
  if [ ! -f "$folder/data/PG_VERSION" ]; then
    # Trust on the socket only: the folder's permissions keep other users out. No fsync: the
    # cluster holds test data that a crash may lose.
    server "$bin/initdb" -D "$folder/data" -U "$me" -A trust -N -E UTF8 --locale=C.UTF-8 >"$folder/initdb.log" 2>&1 ||
      { cat "$folder/initdb.log" >&2; exit 1; }
  fi
  if ! server "$bin/pg_ctl" -D "$folder/data" status >/dev/null 2>&1; then
    server "$bin/pg_ctl" -D "$folder/data" -l "$folder/server.log" -w -t 30 \
      -o "-c listen_addresses='' -k $folder -c fsync=off -c full_page_writes=off -c synchronous_commit=off" start >/dev/null ||
      { cat "$folder/server.log" >&2; exit 1; }
  fi
  for db in "$@"; do
    if ! "$bin/psql" -h "$folder" -d postgres -XAtq -c "SELECT 1 FROM pg_database WHERE datname = '$db'" | grep -q 1; then
      "$bin/createdb" -h "$folder" "$db"
    fi
  done
  ;;
stop)
  [ -f "$folder/data/PG_VERSION" ] && server "$bin/pg_ctl" -D "$folder/data" -m immediate -w stop >/dev/null 2>&1 || true
  ;;
*) usage ;;
esac
