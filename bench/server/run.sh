#!/usr/bin/env bash
# kolvane-server's figures (docs/performance.md), on loopback:
#
#   1. verification: the server's CPU time for a 10-minute recording against
#      kolvane-sim --verify on the same file (medians of RUNS);
#   2. the top-100 table under wrk (10 s, 2 threads, 32 keep-alive
#      connections) with SQLite and with PostgreSQL, 10,000 ranked players;
#   3. submissions answered while the verifiers are busy: 400 from 4 clients
#      behind a queue of 10-minute recordings;
#   4. the top-100 query with 1,000,000 verified games (SQLite, PostgreSQL).
#
#   bench/server/run.sh BUILD_DIR [RUNS [WANTED]]
#
# WANTED: which of the four figures to take ("1 2 3 4", the default).
set -euo pipefail
readonly BUILD=$(realpath "${1:?usage: run.sh BUILD_DIR [RUNS]}")
readonly RUNS=${2:-5}
readonly WANTED=" ${3:-1 2 3 4} "
wanted() { [[ $WANTED == *" $1 "* ]]; }
readonly HERE=$(cd "$(dirname "$0")" && pwd)
readonly SERVER=$BUILD/src/server/kolvane-server SIM=$BUILD/src/app/kolvane-sim
readonly BENCH=$BUILD/bench/kolvane-server-bench FIGURES=$BUILD/bench/kolvane-recording-figures
readonly POSTGRES=$HERE/../../tests/server/postgres.sh
for tool in wrk /usr/bin/time; do
    command -v "$tool" >/dev/null || { echo "run.sh: needs $tool" >&2; exit 1; }
done

WORK=$(mktemp -d "$BUILD/server-bench.XXXXXX")
# The database runs as "nobody" when this is root: it must reach its folder.
PGWORK=$(mktemp -d /tmp/kolvane-bench-pg.XXXXXX)
chmod 755 "$PGWORK"
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    "$POSTGRES" stop "$PGWORK/pg" || true
    rm -rf "$WORK" "$PGWORK"
}
trap cleanup EXIT

free_port() { python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'; }

# serve PORT ARGS...: a server in the background, ready when this returns.
serve() {
    local port=$1
    shift
    "$SERVER" --listen "127.0.0.1:$port" --submit-rate 0 --ticket-rate 0 "$@" \
        >"$WORK/server-$port.log" 2>&1 &
    pids+=($!)
    for _ in $(seq 100); do
        curl -sf "http://127.0.0.1:$port/api/health" >/dev/null && return 0
        sleep 0.1
    done
    echo "run.sh: the server on $port did not start" >&2
    exit 1
}

table_wrk() {  # PORT LABEL
    curl -sf "http://127.0.0.1:$1/api/scores?limit=100" >/dev/null
    wrk -t2 -c32 -d10s --latency "http://127.0.0.1:$1/api/scores?limit=100" >"$WORK/wrk.txt"
    awk -v label="$2" '
        /Requests\/sec/ { rps = $2 }
        $1 == "99%" { p99 = $2 }
        $1 == "50%" { p50 = $2 }
        END { printf "  %-12s %9.0f requests/s, p50 %s, p99 %s\n", label, rps, p50, p99 }' "$WORK/wrk.txt"
}

echo "kolvane-server figures, $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg)"

# A 10-minute recording of steady play (bench/recording_figures.cpp).
"$FIGURES" "$WORK/figures" >/dev/null
recording=$(ls "$WORK"/figures/ten-minutes/recordings/*.kolvane)

if wanted 1; then
echo "1. Verification of a 10-minute recording (40,000 ticks), medians of $RUNS runs:"
: >"$WORK/sim-times"
for ((r = 0; r < RUNS; r++)); do
    /usr/bin/time -f '%U %S' -o "$WORK/time" "$SIM" --verify "$recording" >/dev/null
    awk '{ printf "%.3f\n", $1 + $2 }' "$WORK/time" >>"$WORK/sim-times"
done
echo "  kolvane-sim --verify: $(sort -n "$WORK/sim-times" | sed -n "$(((RUNS + 1) / 2))p") s CPU (the whole process)"
port=$(free_port)
serve "$port" --db "$WORK/verify.sqlite" --workers 1
echo -n "  "
"$BENCH" verify "$port" "$recording" "$RUNS"

fi
if wanted 2; then
echo "2. The top-100 table under wrk (10 s, 2 threads, 32 connections), 10,000 ranked players:"
"$BENCH" seed "$WORK/table.sqlite" 10000 >/dev/null
port=$(free_port)
serve "$port" --db "$WORK/table.sqlite" --workers 0
table_wrk "$port" SQLite
"$POSTGRES" stop "$PGWORK/pg"
pg=$("$POSTGRES" start "$PGWORK/pg" "$(free_port)")
"$BENCH" seed "$pg" 10000 >/dev/null
port=$(free_port)
serve "$port" --db "$pg" --workers 0
table_wrk "$port" PostgreSQL

fi
if wanted 3; then
echo "3. Submissions while two verifiers are busy (a queue of 10-minute recordings):"
port=$(free_port)
serve "$port" --db "$WORK/submit.sqlite" --workers 2
for i in $(seq 30); do
    { cat "$recording"; echo "# busy $i"; } |
        curl -sf -o /dev/null -X POST --data-binary @- -H 'Authorization: Bearer bench-key-0123456789' \
            "http://127.0.0.1:$port/api/recordings?player=Busy"
done
echo -n "  "
"$BENCH" submit "$port" 4 400
echo "  queue when done: $(curl -sf "http://127.0.0.1:$port/metrics" | sed -n 's/^kolvane_queue_depth //p') recordings"

fi
if wanted 4; then
echo "4. The top-100 query with 1,000,000 verified games (200 runs through the store):"
echo -n "  SQLite: "
"$BENCH" seed "$WORK/million.sqlite" 1000000
"$BENCH" query "$WORK/million.sqlite" 200
"$POSTGRES" stop "$PGWORK/pg"
pg=$("$POSTGRES" start "$PGWORK/pg" "$(free_port)")
echo -n "  PostgreSQL: "
"$BENCH" seed "$pg" 1000000
"$BENCH" query "$pg" 200
fi
echo "load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
