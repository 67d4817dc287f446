#!/bin/sh
# The game under a virtual X server: a fresh island past the tutorial (whose first steps look at
# the visitor stand) played for seven seconds at noon, captured, then checked as an island view.
#   run-island-picture-test.sh HOPISLE CHECKER OUT.png WIDTH HEIGHT
program=$1 checker=$2 out=$3 width=$4 height=$5
if ! command -v xvfb-run >/dev/null 2>&1; then
    echo "SKIPPED: xvfb-run is not installed (the xvfb and xauth packages provide it)"
    exit 77
fi
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
# The system's graphics and desktop-bus libraries keep a few allocations until exit; in the
# sanitizer build those are not ours to report.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
# A new record with the tutorial done, written with the save tool beside the game.
tool=$(dirname "$program")/hopisle-save
mkdir "$data/SaveData"
"$tool" new "$data/new.dat" && "$tool" decode "$data/new.dat" |
    sed -e 's/"_tutorialState": 0,/"_tutorialState": 150,/' -e 's/"_showOpening": false/"_showOpening": true/' >"$data/new.json" &&
    "$tool" encode "$data/new.json" "$data/SaveData/player.dat" || { echo "FAILED: no save past the tutorial"; exit 1; }
rm -f "$out"
if ! xvfb-run -a -s "-screen 0 1280x1280x24" "$program" --data-dir "$data" --clock 2026-12-23T12:30:00+09:00 \
        --screenshot "$out" --seconds 7 --size "${width}x${height}"; then
    echo "FAILED: $program did not write its screenshot"
    exit 1
fi
exec "$checker" "$out" "$width" "$height" --island
