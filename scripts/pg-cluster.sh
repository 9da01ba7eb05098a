# Throw-away PostgreSQL cluster on 127.0.0.1 for the tests. Source this file,
# then call pg_start (exports SORVAND_TEST_PG) and pg_stop.

pg_bin=/usr/lib/postgresql/15/bin
pg_dir=""
pg_user=""

pg_run() {
  if [ "$(id -u)" -eq 0 ]; then
    runuser -u postgres -- "$@"
  else
    "$@"
  fi
}

pg_free_port() {
  local port
  for port in $(seq 55432 55532); do
    if ! (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
      echo "$port"
      return 0
    fi
  done
  return 1
}

pg_start() {
  pg_dir=$(mktemp -d /tmp/sorvand-pg.XXXXXX)
  if [ "$(id -u)" -eq 0 ]; then
    chown postgres:postgres "$pg_dir"
    pg_user=postgres
  else
    pg_user=$(id -un)
  fi
  local password port
  password="t$(od -An -N12 -tx1 /dev/urandom | tr -d ' \n')"
  port=$(pg_free_port)
  printf '%s\n' "$password" > "$pg_dir/pwfile"
  chmod 600 "$pg_dir/pwfile"
  [ "$(id -u)" -eq 0 ] && chown postgres:postgres "$pg_dir/pwfile"
  pg_run "$pg_bin/initdb" -D "$pg_dir/data" -U "$pg_user" --pwfile="$pg_dir/pwfile" \
    --auth-local=trust --auth-host=scram-sha-256 -E UTF8 --locale=C.UTF-8 >"$pg_dir/initdb.log" 2>&1 \
    || { cat "$pg_dir/initdb.log" >&2; return 1; }
  rm -f "$pg_dir/pwfile"
  pg_run "$pg_bin/pg_ctl" -D "$pg_dir/data" -l "$pg_dir/server.log" -w -t 60 \
    -o "-h 127.0.0.1 -p $port -k $pg_dir -c fsync=off -c max_connections=200" start >/dev/null \
    || { cat "$pg_dir/server.log" >&2; return 1; }
  export SORVAND_TEST_PG="host=127.0.0.1 port=$port dbname=postgres user=$pg_user password=$password"
  export SORVAND_REQUIRE_PG=1
}

pg_stop() {
  if [ -n "$pg_dir" ] && [ -d "$pg_dir/data" ]; then
    pg_run "$pg_bin/pg_ctl" -D "$pg_dir/data" -m immediate -w stop >/dev/null 2>&1 || true
  fi
  [ -n "$pg_dir" ] && rm -rf "$pg_dir"
  pg_dir=""
}
