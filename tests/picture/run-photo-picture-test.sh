#!/bin/sh
# A photo taken in the window under a virtual X server: a returning player's island at noon, the
# viewfinder moved off the middle and tapped; the photo file is then checked (the frame's size at
# the window's scale, the logo along its bottom edge); the screen with the share dialog is kept
# beside it to look at.
#   run-photo-picture-test.sh PHOTO_PREVIEW PHOTO_CHECK OUT_DIR WIDTH HEIGHT
preview=$1 photocheck=$2 out=$3 width=$4 height=$5
if ! command -v xvfb-run >/dev/null 2>&1; then
    echo "SKIPPED: xvfb-run is not installed (the xvfb and xauth packages provide it)"
    exit 77
fi
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
export HOME="$data/home" XDG_CONFIG_HOME="$data/home/.config"
tool=$(dirname "$preview")/hopisle-save
mkdir -p "$data/SaveData" "$HOME" "$out"
"$tool" new "$data/new.dat" && "$tool" decode "$data/new.dat" |
    sed -e 's/"_tutorialState": 0,/"_tutorialState": 150,/' -e 's/"_showOpening": false/"_showOpening": true/' >"$data/new.json" &&
    "$tool" encode "$data/new.json" "$data/SaveData/player.dat" || { echo "FAILED: no save past the tutorial"; exit 1; }
rm -f "$out/screen.png" "$out/photo.png"
if ! xvfb-run -a -s "-screen 0 1280x1280x24" "$preview" --data-dir "$data" --clock 2026-12-23T12:30:00+09:00 \
        --view photo --offset 40,-120 --screenshot "$out/screen.png" --frames 30 --size "${width}x${height}"; then
    echo "FAILED: $preview did not take its photo"
    exit 1
fi
[ -f "$data/ss.png" ] || { echo "FAILED: no photo file in the data folder"; exit 1; }
cp "$data/ss.png" "$out/photo.png"
exec "$photocheck" "$out/photo.png" "$width" "$height"
