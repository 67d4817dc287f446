#!/usr/bin/env bash
# hopisle-save against the standard tools: its files open with openssl and gunzip, and a file
# made with gzip and openssl from hand-written JSON opens with it. Damaged input fails with one
# line on stderr and changes no file.
# usage: save_tool_openssl.sh HOPISLE_SAVE KEY_TEXT IV_TEXT
set -euo pipefail
tool=$1
key_text=$2
iv_text=$3
for t in openssl gzip od cmp; do
  command -v "$t" >/dev/null || { echo "skipped: $t is not installed"; exit 77; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# The key is the text made 32 characters long with ".", the vector 16.
pad() { local s="$1......................................"; printf '%s' "${s:0:$2}"; }
hex() { od -An -v -tx1 | tr -d ' \n'; }
key=$(pad "$key_text" 32 | hex)
iv=$(pad "$iv_text" 16 | hex)
fail() { echo "FAIL: $*"; exit 1; }

"$tool" new new.dat
openssl enc -d -aes-256-cbc -K "$key" -iv "$iv" -in new.dat -out new.gz
[ "$(head -c 2 new.gz | hex)" = "1f8b" ] || fail "decrypted file does not start with 1F 8B"
gunzip -c new.gz > new.json
grep -q '^{"_lang":42,"score":0,"initFlg":true,' new.json || fail "unexpected record JSON: $(head -c 80 new.json)"
grep -q '"_charaStatus":\[2,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0\]' new.json || fail "new record is not initialised"

cat > hand.json <<'JSON'
{ "_mapdataString": ["3,4,1.5,-1.25,90,2,Prefabs/SM_Env_Rock_01,1766489400123,3,5,1766489000,2,1,-1"],
  "_lv": 7, "_silver": 123456789012, "somethingElse": [1, 2], "_charaName": ["もち"] }
JSON
gzip -c hand.json | openssl enc -aes-256-cbc -K "$key" -iv "$iv" -out hand.dat
"$tool" decode hand.dat > decoded.json
grep -q '"_lv": 7,' decoded.json || fail "decode lost _lv"
grep -q '"_silver": 123456789012,' decoded.json || fail "decode lost _silver"
grep -q '"もち"' decoded.json || fail "decode lost the name"
grep -q '"3,4,1.5,-1.25,90,2,Prefabs/SM_Env_Rock_01,1766489400123,3,5,1766489000,2,1,-1"' decoded.json || fail "decode lost the tile"
[ "$(grep -c '^  "' decoded.json)" = 69 ] || fail "decode does not print 69 keys"
[ "$(head -2 decoded.json | tail -1)" = '  "_lang": 42,' ] || fail "decode does not start with _lang"

# encode, then the standard tools read it back.
"$tool" encode hand.json enc.dat
openssl enc -d -aes-256-cbc -K "$key" -iv "$iv" -in enc.dat | gunzip -c | grep -q '"_lv":7,' || fail "encode output unreadable"

# Failures: one line on stderr, non-zero exit, no file changed.
cp hand.dat damaged.dat
printf '\x55' | dd of=damaged.dat bs=1 seek=5 conv=notrunc 2>/dev/null
cp damaged.dat damaged.orig
cp enc.dat enc.orig
check_failure() {  # expected-fragment command...
  local fragment=$1; shift
  if "$@" > out.txt 2> err.txt; then fail "$* succeeded"; fi
  [ "$(wc -l < err.txt)" = 1 ] || fail "$*: stderr is not one line: $(cat err.txt)"
  grep -q -- "$fragment" err.txt || fail "$*: stderr lacks '$fragment': $(cat err.txt)"
}
check_failure "damaged.dat: gzip failed" "$tool" decode damaged.dat
check_failure "hand.dat: decrypt failed" "$tool" --key wrong decode hand.dat
echo '{"_lv": "seven"}' > bad.json
check_failure "bad.json: JSON failed" "$tool" encode bad.json enc.dat
check_failure "missing.json: read failed" "$tool" encode missing.json enc.dat
cmp -s damaged.dat damaged.orig || fail "damaged file was changed"
cmp -s enc.dat enc.orig || fail "output file was changed by a failed encode"
[ ! -e enc.dat.tmp ] || fail "a temporary file was left behind"
echo "hopisle-save works with openssl and gzip"
