#!/bin/sh
# The long soak: 90 simulated days of a restless player at three seeds, side by side, each from an
# empty data folder; prints each seed's summary and fails when any broke a promise.
# usage: bench/soak-90-days.sh [HOPISLE [DAYS [SEEDS...]]]
#   (default build/bin/hopisle, 90 days, seeds 1 2 3; about 15 minutes on a 2-core machine)
set -eu
hopisle=${1:-build/bin/hopisle}
days=${2:-90}
[ $# -ge 2 ] && shift 2 || shift $#
seeds=${*:-1 2 3}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for seed in $seeds; do
  mkdir "$work/$seed"
  ( "$hopisle" --headless --soak "$days" --seed "$seed" --data-dir "$work/$seed" > "$work/$seed.out" 2>&1
    echo $? > "$work/$seed.rc" ) &
done
wait
failed=0
for seed in $seeds; do
  # The day lines are progress; the summary (and a broken promise's report) follows them.
  grep -v '^soak day ' "$work/$seed.out" || true
  if [ "$(cat "$work/$seed.rc")" != 0 ]; then
    failed=1
    # The records before and after the broken promise outlive the work folder.
    for record in "$work/$seed"/soak-*.json; do
      [ -e "$record" ] && cp "$record" "./soak-$seed-${record##*/soak-}" && echo "kept ./soak-$seed-${record##*/soak-}"
    done
  fi
done
exit $failed
