#!/usr/bin/env bash
# Copies the table "jobs" of an SQLite jobs database (the bundled sample's tavix.db, or a host's)
# into a PostgreSQL database, replacing a table of that name there, so that the job status chart
# can be drawn from the server:
#   jobs-to-server.sh gallery/sample/tavix.db "postgresql:///jobs?host=/tmp/kg-server"
# Columns keep their declared types (INTEGER, REAL, TEXT; a column declared with none holds texts),
# job_date becomes a date, and NULLs stay NULL. The password, if the server asks one, comes from
# libpq's own places (PGPASSWORD, ~/.pgpass, a service file), never from this command line.
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: $0 JOBS.db CONNECTION" >&2; exit 2; }
file=$1
server=$2
[ -f "$file" ] || { echo "$0: no jobs database \"$file\"" >&2; exit 1; }

columns=()
types=()
while IFS='|' read -r name declared; do
  columns+=("$name")
  case "${declared^^}" in
    *INT*) type=bigint ;;
    *REAL* | *FLOA* | *DOUB*) type="double precision" ;;
    *) type=text ;;
  esac
  [ "$name" = job_date ] && type=date
  [ "$name" = id ] && type="bigint PRIMARY KEY"
  types+=("$type")
done < <(sqlite3 -readonly "$file" "SELECT name, type FROM pragma_table_info('jobs')")
[ ${#columns[@]} -gt 0 ] || { echo "$0: \"$file\" has no table \"jobs\"" >&2; exit 1; }

create="" select=""
for i in "${!columns[@]}"; do
  c=${columns[$i]}
  create+="${create:+, }\"$c\" ${types[$i]}"
  # COPY's text format: \N for NULL, backslash, tab and line ends escaped.
  value="replace(replace(replace(replace(CAST(\"$c\" AS TEXT), '\\', '\\\\'), char(9), '\\t'), char(10), '\\n'), char(13), '\\r')"
  select+="${select:+ || char(9) || }CASE WHEN \"$c\" IS NULL THEN '\\N' ELSE $value END"
done

{
  echo "SET client_min_messages = warning;"
  echo "BEGIN;"
  echo "DROP TABLE IF EXISTS jobs;"
  echo "CREATE TABLE jobs($create);"
  echo "COPY jobs FROM STDIN;"
  sqlite3 -readonly -list "$file" "SELECT $select FROM jobs ORDER BY rowid"
  echo '\.'
  echo "CREATE INDEX jobs_by_date ON jobs(job_date);"
  echo "COMMIT;"
  echo "ANALYZE jobs;"
} | psql -X -q -v ON_ERROR_STOP=1 "$server" >/dev/null
echo "$(sqlite3 -readonly "$file" "SELECT count(*) FROM jobs") jobs copied from $file"
