#!/bin/sh
# The cheat and debug dialogs go only into builds made with them: the game program holds their
# names and texts exactly when it should.
#   check-debug-texts.sh HOPISLE present|absent
program=$1 expect=$2
[ -f "$program" ] || { echo "FAILED: no program at $program"; exit 1; }
status=0
for marker in "cheat +++++++++" "CheatModal" "DebugManager" "ErrorModal"; do
    if grep -q -a -F "$marker" "$program"; then found=present; else found=absent; fi
    if [ "$found" != "$expect" ]; then
        echo "FAILED: \"$marker\" is $found in $program, it should be $expect"
        status=1
    fi
done
[ $status -eq 0 ] && echo "the debug dialogs' texts are $expect, as this build asks"
exit $status
