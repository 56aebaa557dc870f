#!/usr/bin/env bash
# The game headless for 600 frames (or the fifth argument's count) on the
# sample game, drawing the frames of the sixth argument (frame numbers
# separated by commas) and no others: it exits 0, saves a screenshot of each
# drawn frame, and its log says the global resources were loaded once and
# released once, at the end. Its seed makes every loader finish at its first
# poll, so each frame number is the same moment in every run.
# In a sanitizer build LeakSanitizer looks at the whole run: the leaks of the
# system's graphics and sound libraries are suppressed, and a leak fails the
# run when its stack passes through the game's own sources. Leaks of the
# drivers those libraries open and close themselves cannot be placed: once a
# driver is unloaded its frames show as an unknown module, or under whatever
# module the report finds at that address, so they are not told apart by
# module name.
set -u
game="$1"
gamedir="$2"
work="$3"
suppressions="$4"
frames="${5:-600}"
drawn="${6:-120,320,420,590}"
rm -rf "$work"
mkdir -p "$work"
fail() { echo "FAIL: $*"; exit 1; }

ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS="suppressions=$suppressions:print_suppressions=0:exitcode=23" \
  "$game" --no-draw --seed 7 --frames "$frames" --screenshot-frames "$drawn" --game-dir "$gamedir" \
  --user-dir "$work/user" > "$work/out.txt" 2>&1
status=$?
if [ $status -eq 23 ]; then
  # Any frame of a leak in a source file of the game? (The build may record
  # source paths relative to the tree, so the path's tail is what is matched.)
  placed=$(awk '/^(Direct|Indirect) leak/ { inLeak = 1; next }
                /^$/ { inLeak = 0 }
                inLeak && /^ *#[0-9]/ && /(^|[ \/])src\/[A-Za-z0-9_\/]+\.(cpp|h):/ && !/libsanitizer/' "$work/out.txt")
  [ -z "$placed" ] || fail "leaks: $(grep -A12 -E '^(Direct|Indirect) leak' "$work/out.txt" | head -n 80)"
  status=0
fi
[ $status -eq 0 ] || fail "exit $status: $(tail -n 40 "$work/out.txt")"
shots=$(ls "$work/user/ScreenShot" 2>/dev/null | wc -l)
[ "$shots" -eq "$(echo "$drawn" | tr ',' '\n' | wc -l)" ] || fail "$shots screenshots for the frames $drawn"
log="$work/user/talvorin.log"
loads=$(grep -c "global resources loaded" "$log")
releases=$(grep -c "global resources released" "$log")
[ "$loads" -eq 1 ] || fail "the global resources were loaded $loads times"
[ "$releases" -eq 1 ] || fail "the global resources were released $releases times"
tail -n 1 "$log" | grep -q "global resources released" || fail "the release is not the last thing the log says: $(tail -n 3 "$log")"
echo "ok"
