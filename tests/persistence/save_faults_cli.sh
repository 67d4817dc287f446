#!/usr/bin/env bash
# The programs when saving goes wrong: a second game on one data folder, a save that cannot be
# written, a log that cannot be opened, a damaged save with and without a window's help, and
# hopisle-save refusing to write over anything but a save file.
# usage: save_faults_cli.sh HOPISLE HOPISLE_SAVE
set -uo pipefail
game=$1
tool=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
fail() { echo "FAIL: $*"; exit 1; }

# A returning player's record.
cat > lv5.json <<'JSON'
{ "_lv": 5, "_gold": 77, "_tutorialState": 150, "_showOpening": true }
JSON
fresh_dir() { rm -rf "$1"; mkdir -p "$1/SaveData"; "$tool" encode lv5.json "$1/SaveData/player.dat" || fail "encode"; }

# encode over its own input, and over things that are not save files.
cp lv5.json same.json
"$tool" encode same.json same.json 2>err && fail "encode wrote over its own input"
cmp -s lv5.json same.json || fail "encode changed its own input"
[ "$(wc -l < err)" = 1 ] || fail "not one line: $(cat err)"
echo keep > target
ln -s target link.dat
"$tool" new link.dat 2>err && fail "new wrote through a symbolic link"
[ -L link.dat ] && [ "$(cat target)" = keep ] || fail "the link or its target changed"
mkfifo pipe.dat
"$tool" new pipe.dat 2>err && fail "new replaced a named pipe"
[ -p pipe.dat ] || fail "the pipe was replaced"

# A second game on one data folder says so and changes nothing.
fresh_dir busy
cp busy/SaveData/player.dat before.dat
flock busy/hopisle.lock -c "\"$game\" --headless --data-dir busy --seconds 6 >out 2>err" && fail "a second game ran"
grep -q "in use" err || fail "no word of the other game: $(cat err)"
cmp -s before.dat busy/SaveData/player.dat || fail "the second game changed the save"

# A save that cannot be written: non-zero exit, the old file whole.
fresh_dir full
cp full/SaveData/player.dat before.dat
mkdir full/SaveData/player.dat.bak   # the backup's place is taken, so the save cannot go through
"$game" --headless --data-dir full --seconds 6 >out 2>err && fail "a failed save exited 0"
grep -q "not saved" err || fail "no word of the failed save: $(cat err)"
cmp -s before.dat full/SaveData/player.dat || fail "the old file changed"

# The log cannot be opened: one line says where it would have gone, no flood.
fresh_dir nolog
mkdir nolog/hopisle.log
"$game" --headless --data-dir nolog --seconds 6 >out 2>err || fail "the game failed without its log: $(cat err)"
[ "$(wc -l < err)" = 1 ] || fail "the log poured onto the terminal: $(wc -l < err) lines"
grep -q "nolog/hopisle.log" err || fail "the line does not say where: $(cat err)"

# A damaged save with no window: the message, non-zero exit, a pointer to the backup.
fresh_dir damaged
"$game" --headless --data-dir damaged --seconds 6 >/dev/null 2>&1 || fail "a good run failed"
[ -f damaged/SaveData/player.dat.bak ] || fail "no backup after two saves"
cp damaged/SaveData/player.dat.bak backup.before
printf 'broken' > damaged/SaveData/player.dat
"$game" --headless --data-dir damaged --seconds 1 >out 2>err && fail "a damaged save exited 0"
grep -q "restore-backup" err || fail "no word of the backup: $(cat err)"
[ "$(cat damaged/SaveData/player.dat)" = broken ] || fail "the damaged file changed"

# restore-backup puts the backup back and keeps the damaged file aside.
"$tool" restore-backup damaged >out 2>err || fail "restore-backup: $(cat err)"
cmp -s backup.before damaged/SaveData/player.dat || fail "the backup was not put back"
cmp -s backup.before damaged/SaveData/player.dat.bak || fail "the backup itself changed"
aside=$(ls damaged/SaveData | grep '^player.dat.unreadable-')
[ -n "$aside" ] && [ "$(cat "damaged/SaveData/$aside")" = broken ] || fail "the damaged file was not kept aside"
"$tool" decode damaged/SaveData/player.dat | grep -q '"_lv": 5' || fail "the restored file does not read back"
rm damaged/SaveData/player.dat.bak
"$tool" restore-backup damaged 2>err && fail "restore-backup without a backup exited 0"
cmp -s backup.before damaged/SaveData/player.dat || fail "a failed restore changed the save"
echo ok
