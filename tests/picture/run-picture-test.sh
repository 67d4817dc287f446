#!/bin/sh
# Runs a program under a virtual X server until it writes its screenshot, then checks the picture.
#   run-picture-test.sh PROGRAM CHECKER OUT.png WIDTH HEIGHT [more program arguments]
# Exits 77 (skipped) when xvfb-run is not installed.
program=$1 checker=$2 out=$3 width=$4 height=$5
shift 5
if ! command -v xvfb-run >/dev/null 2>&1; then
    echo "SKIPPED: xvfb-run is not installed (the xvfb and xauth packages provide it)"
    exit 77
fi
# The system's graphics and desktop-bus libraries keep a few allocations until exit; in the
# sanitizer build those are not ours to report.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
rm -f "$out"
if ! xvfb-run -a -s "-screen 0 1280x1280x24" "$program" --screenshot "$out" --size "${width}x${height}" "$@"; then
    echo "FAILED: $program did not write its screenshot"
    exit 1
fi
exec "$checker" "$out" "$width" "$height"
