#!/usr/bin/env bash
# The game binary end to end, headless:
# - a short run on the sample game folder exits 0 and leaves the settings file;
# - a second copy on the same user folder refuses to start while the first runs;
# - a game folder missing one index file ends with status 255 before the
#   settings are read (so no settings file appears).
set -u
game="$1"
gamedir="$2"
work="$3"
rm -rf "$work"
mkdir -p "$work"
fail() { echo "FAIL: $*"; exit 1; }

user="$work/user"
"$game" --headless --frames 30 --game-dir "$gamedir" --user-dir "$user" || fail "headless run exit $?"
ini="$user/Save/zevor.ini"
[ -f "$ini" ] || fail "no $ini"
for key in Language UseVSync PosX PosY ResolutionType FullScreen Antialias Brightness AspectRatio CharacterQualityUp UpdateTime; do
  grep -q "^$key=" "$ini" || fail "$key missing from zevor.ini"
done
grep -Eq '^UpdateTime=[0-9]{14}' "$ini" || fail "UpdateTime is not 14 digits"

"$game" --headless --frames 240 --game-dir "$gamedir" --user-dir "$user" &
first=$!
sleep 1
second_out=$("$game" --headless --frames 5 --game-dir "$gamedir" --user-dir "$user" 2>&1)
second_status=$?
wait $first
first_status=$?
[ $second_status -eq 0 ] || fail "second instance exit $second_status"
echo "$second_out" | grep -qx "Error! Already running." || fail "second instance said: $second_out"
[ $first_status -eq 0 ] || fail "first instance exit $first_status"

broken="$work/broken"
cp -r "$gamedir" "$broken"
rm "$broken/d/$(ls "$broken/d" | grep '\.idx$' | head -n 1)"
"$game" --headless --frames 5 --game-dir "$broken" --user-dir "$work/user2"
status=$?
[ $status -eq 255 ] || fail "missing index file gave exit $status"
[ ! -e "$work/user2/Save/zevor.ini" ] || fail "settings written after a failed start"
echo "ok"
