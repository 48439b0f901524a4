#!/usr/bin/env bash
# Kills the game at N random moments (SIGKILL, headless autoplay on one data folder) and checks
# after each kill that the store opens, passes SQLite's integrity check and never goes backwards:
# the level count and the kill total only grow, and so does every service's journal row count
# where the journal exists. Prints one line per 100 kills and a summary; exits 1 on any loss.
# Usage: tools/kill_test.sh [N] [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
N="${1:-100}"
BUILD_DIR="${2:-build}"
GAME="$BUILD_DIR/app/smackaroo"
[ -x "$GAME" ] || bash tools/setup.sh "$BUILD_DIR" >/dev/null
DATA=$(mktemp -d)
trap 'rm -rf "$DATA"' EXIT
prev="1 0 0"
lost=0
for i in $(seq 1 "$N"); do
  "$GAME" --headless --autoplay --seed "$i" --data-dir "$DATA" --log-level off >/dev/null 2>&1 &
  pid=$!
  # Between 20 ms and 2.5 s: in start-up, mid-level and at level changes (long enough that the
  # heaviest level can be finished between two kills, so the run moves through the sequence).
  sleep "$(awk -v s="$i" 'BEGIN { srand(s); printf "%.3f", 0.02 + rand() * 2.48 }')"
  kill -9 "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  now=$(python3 - "$DATA/store.db" "$DATA/journal.db" <<'PY'
import os, sqlite3, sys
db = sqlite3.connect(sys.argv[1])
ok = db.execute("PRAGMA integrity_check").fetchone()[0]
if ok != "ok":
    print("corrupt " + ok); sys.exit(0)
def get(key, default):
    row = db.execute("SELECT value FROM kv WHERE key = ?", (key,)).fetchone()
    return row[0] if row else default
journal = 0
if os.path.exists(sys.argv[2]):
    jdb = sqlite3.connect(sys.argv[2])
    ok = jdb.execute("PRAGMA integrity_check").fetchone()[0]
    if ok != "ok":
        print("corrupt journal " + ok); sys.exit(0)
    if jdb.execute("SELECT name FROM sqlite_master WHERE name = 'journal'").fetchone():
        journal = jdb.execute("SELECT MAX(id) FROM journal").fetchone()[0] or 0
print(get("levelCount", 1), get("Killed", 0), journal)
PY
)
  if [[ "$now" == corrupt* ]]; then
    echo "kill $i: store failed its integrity check: $now"
    lost=$((lost + 1))
    continue
  fi
  read -r pl pk pj <<<"$prev"
  read -r nl nk nj <<<"$now"
  # Level count, kills and the journal's last row id never go back (the journal is bounded by
  # dropping its oldest rows, so its row count may shrink, but never its newest row).
  if [ "$nl" -lt "$pl" ] || [ "$nk" -lt "$pk" ] || [ "$nj" -lt "$pj" ]; then
    echo "kill $i: went backwards: level $pl -> $nl, kills $pk -> $nk, journal rows $pj -> $nj"
    lost=$((lost + 1))
  fi
  prev="$now"
  if [ $((i % 100)) -eq 0 ]; then echo "kill $i: level $nl, kills $nk, journal rows $nj"; fi
done
echo "kill_test: $N kills, $lost lost or gone backwards; final level $(echo "$prev" | cut -d' ' -f1), kills $(echo "$prev" | cut -d' ' -f2)"
[ "$lost" -eq 0 ]
