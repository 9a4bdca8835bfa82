#!/usr/bin/env bash
# A throw-away PostgreSQL server for the export tests: started on a free loopback port with its data in
# a temporary folder, stopped and removed afterwards. The connection text for the tests goes into
# STATE_DIR/connection, and that of a role the server asks for its password into
# STATE_DIR/password_connection.
#   postgresql_server.sh start STATE_DIR
#   postgresql_server.sh stop STATE_DIR
# The server refuses to run as root: under root it runs as the "postgres" user (or "nobody").
set -euo pipefail
bin=${ZT5_POSTGRESQL_BIN:-/usr/lib/postgresql/15/bin}
action=$1
state=$2

as_server_user=()
if [ "$(id -u)" -eq 0 ]; then
  user=postgres
  id -u "$user" >/dev/null 2>&1 || user=nobody
  as_server_user=(runuser -u "$user" --)
fi

case "$action" in
start)
  mkdir -p "$state"
  data=$(mktemp -d /tmp/zt5-postgresql.XXXXXX)
  [ ${#as_server_user[@]} -eq 0 ] || chown "$user" "$data"
  cd "$data"
  "${as_server_user[@]}" "$bin/initdb" -D "$data/cluster" -U zt5 --auth=trust -E UTF8 --no-locale >"$data/initdb.log" 2>&1 \
    || { cat "$data/initdb.log"; exit 1; }
  # One role has to give its password, for the tests of password handling; every other one is trusted.
  echo "CREATE ROLE zt5_password LOGIN PASSWORD 'zt5-secret'" \
    | "${as_server_user[@]}" "$bin/postgres" --single -D "$data/cluster" postgres >"$data/role.log" 2>&1 \
    || { cat "$data/role.log"; exit 1; }
  printf '%s\n' 'local all all trust' 'host all zt5_password 127.0.0.1/32 scram-sha-256' \
    'host all all 127.0.0.1/32 trust' >"$data/cluster/pg_hba.conf"
  # A random high port; another one when it is taken.
  for attempt in 1 2 3 4 5 6 7 8; do
    port=$((20000 + RANDOM % 40000))
    if "${as_server_user[@]}" "$bin/pg_ctl" -D "$data/cluster" -l "$data/server.log" -w -t 60 \
        -o "-p $port -k $data -c listen_addresses=127.0.0.1 -c fsync=off" start >/dev/null; then
      echo "$data" >"$state/data"
      echo "postgresql://zt5@127.0.0.1:$port/postgres" >"$state/connection"
      echo "postgresql://zt5_password:zt5-secret@127.0.0.1:$port/postgres" >"$state/password_connection"
      echo "PostgreSQL on 127.0.0.1:$port"
      exit 0
    fi
  done
  cat "$data/server.log"
  exit 1
  ;;
stop)
  [ -f "$state/data" ] || exit 0
  data=$(cat "$state/data")
  cd "$data"
  "${as_server_user[@]}" "$bin/pg_ctl" -D "$data/cluster" -m fast -w stop >/dev/null || true
  rm -rf "$data" "$state/data" "$state/connection" "$state/password_connection"
  ;;
*)
  echo "usage: $0 start|stop STATE_DIR" >&2
  exit 2
  ;;
esac
