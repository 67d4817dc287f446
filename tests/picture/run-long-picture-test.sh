#!/bin/sh
# The island must look the same after a long while in the window as it did earlier: one saved
# island played from the same save for 20 seconds and for 25 (past the renderer's clean-up of
# unused GPU meshes at frame 720), and the two frames compared.
#   run-long-picture-test.sh HOPISLE CHECKER OUT-PREFIX WIDTH HEIGHT
program=$1 checker=$2 out=$3 width=$4 height=$5
if ! command -v xvfb-run >/dev/null 2>&1; then
    echo "SKIPPED: xvfb-run is not installed (the xvfb and xauth packages provide it)"
    exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
clock=2026-12-23T12:30:00+09:00
# One seed for every visit: a new player's island is not kept until the tutorial saves it, so
# each visit would otherwise grow an island of its own.
play() {   # DATA-DIR SECONDS OUT.png
    xvfb-run -a -s "-screen 0 1280x1280x24" "$program" --data-dir "$1" --clock "$clock" --seed 7 \
        --screenshot "$3" --seconds "$2" --size "${width}x${height}"
}
# A first short visit leaves the island in the save; both later visits load that same island.
# The record starts past the tutorial, whose first steps look at the visitor stand.
mkdir -p "$work/first/SaveData"
tool=$(dirname "$program")/hopisle-save
"$tool" new "$work/new.dat" && "$tool" decode "$work/new.dat" |
    sed -e 's/"_tutorialState": 0,/"_tutorialState": 150,/' -e 's/"_showOpening": false/"_showOpening": true/' >"$work/new.json" &&
    "$tool" encode "$work/new.json" "$work/first/SaveData/player.dat" || { echo "FAILED: no save past the tutorial"; exit 1; }
if ! play "$work/first" 7 "$work/first.png"; then
    echo "FAILED: $program did not write its first screenshot"
    exit 1
fi
for seconds in 20 25; do
    cp -r "$work/first" "$work/visit$seconds"
    rm -f "$out-$seconds.png"
    if ! play "$work/visit$seconds" "$seconds" "$out-$seconds.png"; then
        echo "FAILED: $program did not write its screenshot after $seconds seconds"
        exit 1
    fi
done
"$checker" "$out-25.png" "$width" "$height" --island || exit 1
exec "$checker" "$out-25.png" --like "$out-20.png" 0.05
