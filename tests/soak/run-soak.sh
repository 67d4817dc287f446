#!/bin/sh
# A short soak: DAYS of simulated play at one seed from an empty data folder.
# usage: run-soak.sh HOPISLE DAYS SEED
set -eu
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
"$1" --headless --soak "$2" --seed "$3" --data-dir "$dir"
