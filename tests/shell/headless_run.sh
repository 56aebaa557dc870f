#!/usr/bin/env bash
# The game binary end to end, headless:
# - a short run on the sample game folder exits 0, says what it runs and
#   leaves the settings file and its log in the user folder, and so does a
#   run without drawing, which draws and saves the one frame of its
#   screenshot;
# - a second copy on the same user folder refuses to start while the first
#   runs, and leaves the first one's log alone;
# - a game folder missing one index file, or missing altogether, ends with
#   status 255 before the settings are read, saying what is missing and where;
# - a user folder that cannot be written is told once, and the game goes on;
# - an option value out of range, or battle screenshots without drawing,
#   ends with status 2 and names the option;
# - --print-order prints the order and ends.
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
log="$user/talvorin.log"
head -n 1 "$log" | grep -q "game folder \".*\", user folder \".*\", headless, ending after 30 frames" ||
  fail "the log does not start with what runs: $(head -n 1 "$log")"
[ ! -e "$user/ScreenShot" ] || fail "a run without --screenshot-frames saved a screenshot"
"$game" --no-draw --frames 30 --screenshot-frames 20 --game-dir "$gamedir" --user-dir "$user" ||
  fail "run without drawing exit $?"
head -n 1 "$log" | grep -q ", headless without drawing, ending after 30 frames" || fail "the run without drawing logged: $(head -n 1 "$log")"
[ "$(ls "$user/ScreenShot")" = "00000000.png" ] || fail "the run without drawing saved: $(ls "$user/ScreenShot")"

"$game" --headless --frames 240 --game-dir "$gamedir" --user-dir "$user" &
first=$!
# The first copy holds the lock once it has started its log; on a busy
# machine that can take seconds, so wait for it rather than for a set time.
for _ in $(seq 600); do
  head -n 1 "$log" 2>/dev/null | grep -q "ending after 240 frames" && break
  sleep 0.1
done
second_out=$("$game" --headless --frames 5 --game-dir "$gamedir" --user-dir "$user" 2>&1)
second_status=$?
wait $first
first_status=$?
[ $second_status -eq 0 ] || fail "second instance exit $second_status"
echo "$second_out" | grep -qx "Error! Already running." || fail "second instance said: $second_out"
[ $first_status -eq 0 ] || fail "first instance exit $first_status"
head -n 1 "$log" | grep -q "ending after 240 frames" || fail "the turned-away copy replaced the log"

broken="$work/broken"
cp -r "$gamedir" "$broken"
missing=$(ls "$broken/d" | grep '\.idx$' | head -n 1)
rm "$broken/d/$missing"
out=$("$game" --headless --frames 5 --game-dir "$broken" --user-dir "$work/user2" 2>&1)
status=$?
[ $status -eq 255 ] || fail "missing index file gave exit $status"
[ ! -e "$work/user2/Save/zevor.ini" ] || fail "settings written after a failed start"
echo "$out" | grep -q "pack index \"d/$missing\" is missing in the game folder \"$broken\".*--game-dir" ||
  fail "missing index file said: $out"

out=$("$game" --headless --frames 5 --game-dir "$work/nowhere" --user-dir "$work/user2" 2>&1)
status=$?
[ $status -eq 255 ] || fail "missing game folder gave exit $status"
echo "$out" | grep -q "the game folder \"$work/nowhere\" does not exist.*--game-dir" ||
  fail "missing game folder said: $out"

touch "$work/plain-file"
out=$("$game" --headless --frames 5 --game-dir "$gamedir" --user-dir "$work/plain-file/user" 2>&1)
status=$?
[ $status -eq 0 ] || fail "unwritable user folder gave exit $status: $out"
[ "$(echo "$out" | grep -c "cannot write to the user folder")" -eq 1 ] || fail "unwritable user folder said: $out"

for bad in "--frames 0" "--frames 2147483648" "--screenshot-frames 5,x" "--launcher-set screen=7"; do
  out=$("$game" --headless $bad --game-dir "$gamedir" --user-dir "$work/user3" 2>&1)
  status=$?
  [ $status -eq 2 ] || fail "$bad gave exit $status"
  echo "$out" | grep -q -- "${bad%% *}" || fail "$bad said: $out"
done
[ ! -e "$work/user3" ] || fail "a refused option still started the game"

out=$("$game" --print-order) || fail "--print-order exit $?"
echo "$out" | grep -Eq '^  flush the screen +rollback, online rooms, replay, sprite, gfx$' || fail "--print-order printed: $out"
echo "ok"
