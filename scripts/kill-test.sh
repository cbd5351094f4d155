#!/usr/bin/env bash
# Kill test: solves levels while the game is killed with SIGKILL at random moments, starts it again
# on the same data folder each time, and checks after every kill that no solved level went back to
# unsolved, that the preferences database passes its integrity check and that nothing was moved
# aside as damaged. Ends with an error if no level was solved at all (the check would be empty).
#
# Usage: scripts/kill-test.sh [RUNS] [GAME]
#   RUNS  number of start-and-kill rounds (default 1000)
#   GAME  the game binary (default build/debug/main/quorvel)
# KILL_TEST_SEED fixes the random moments (printed at the start); KILL_TEST_MAX_DELAY_MS is the
# latest moment of a kill after the start (default 1500).
set -euo pipefail
cd "$(dirname "$0")/.."

runs=${1:-1000}
game=$(realpath "${2:-build/debug/main/quorvel}")
max_delay_ms=${KILL_TEST_MAX_DELAY_MS:-1500}
seed=${KILL_TEST_SEED:-$(( $(date +%s) % 32768 ))}
RANDOM=$seed
[ -x "$game" ] || { echo "kill test: no game binary at $game" >&2; exit 2; }
command -v sqlite3 >/dev/null || { echo "kill test: sqlite3 is not installed" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
data="$work/data"
mkdir -p "$data"
echo "kill test: $runs rounds, kills within ${max_delay_ms} ms, seed $seed"

# The ids of solved levels, one a line, sorted. A database killed while it was first created may
# have no table yet: that reads as nothing solved (and is a loss if anything was solved before).
solved_levels() {
    [ -f "$data/prefs.sqlite" ] || return 0
    { sqlite3 -readonly "$data/prefs.sqlite" "SELECT value FROM prefs WHERE key = 'LevelsList.Info'" 2>/dev/null || true; } |
        { grep -o '"id":"[^"]*","s":1' || true; } | sed 's/"id":"\([^"]*\)".*/\1/' | sort
}

# From the lobby (a returning player) the easy list opens on the next level to solve; a new player
# starts in the first level. Two levels are solved, continuing after each.
write_script() {
    local next=$1
    {
        echo "frames 90"
        echo "tap-if **/Modes/EasyButton"
        echo "wait 2"
        echo "tap-if **/LevelItem$next"
        echo "wait 2"
        for _ in 1 2; do
            echo "solve"
            echo "wait 1.5"
            echo "tap **/TouchMask"
            echo "wait 3"
        done
    } >"$work/round.qs"
}

before=$(solved_levels)
for round in $(seq 1 "$runs"); do
    write_script "$(printf '%s\n' "$before" | grep -c . || true)"
    "$game" --headless --silent --data-dir "$data" --seed "$round" --ads-fill never --script "$work/round.qs" \
        >"$work/game.log" 2>&1 &
    pid=$!
    delay_ms=$(( RANDOM * 32768 + RANDOM ))
    delay_ms=$(( delay_ms % (max_delay_ms + 1) ))
    sleep "$(printf '%d.%03d' $((delay_ms / 1000)) $((delay_ms % 1000)))"
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true

    if compgen -G "$data/prefs.sqlite.corrupt-*" >/dev/null; then
        echo "kill test: round $round (kill at ${delay_ms} ms) left a database moved aside as damaged" >&2
        tail -20 "$work/game.log" >&2
        exit 1
    fi
    if [ -f "$data/prefs.sqlite" ]; then
        verdict=$(sqlite3 -readonly "$data/prefs.sqlite" "PRAGMA integrity_check" 2>&1 || true)
        if [ "$verdict" != "ok" ]; then
            echo "kill test: round $round (kill at ${delay_ms} ms): integrity check says: $verdict" >&2
            exit 1
        fi
    fi
    after=$(solved_levels)
    lost=$(comm -23 <(printf '%s\n' "$before" | sed '/^$/d') <(printf '%s\n' "$after" | sed '/^$/d'))
    if [ -n "$lost" ]; then
        echo "kill test: round $round (kill at ${delay_ms} ms) lost solved levels: $(echo $lost)" >&2
        tail -20 "$work/game.log" >&2
        exit 1
    fi
    before=$after
done

count=$(printf '%s\n' "$before" | grep -c . || true)
echo "kill test: $runs rounds passed; $count levels solved and kept"
if [ "$count" -eq 0 ]; then
    echo "kill test: no level was solved in any round, so nothing was checked" >&2
    exit 1
fi
