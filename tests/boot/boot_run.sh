#!/usr/bin/env bash
# The game headless for 600 frames on the sample game: it exits 0, its log
# says the global resources were loaded once and released once, at the end.
# In a sanitizer build LeakSanitizer looks at the whole run: the leaks of the
# system's graphics and sound libraries are suppressed, and so are those the
# report can only place in a module that was unloaded before the end (the
# drivers those libraries open and close themselves, whose stacks stop
# there); any other leak fails.
set -u
game="$1"
gamedir="$2"
work="$3"
suppressions="$4"
rm -rf "$work"
mkdir -p "$work"
fail() { echo "FAIL: $*"; exit 1; }

ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS="suppressions=$suppressions:print_suppressions=0:exitcode=23" \
  "$game" --headless --frames 600 --game-dir "$gamedir" --user-dir "$work/user" > "$work/out.txt" 2>&1
status=$?
if [ $status -eq 23 ]; then
  # Every frame of every leak, past the allocator's own, in an unloaded module?
  placed=$(awk '/^(Direct|Indirect) leak/ { inLeak = 1; next }
                /^$/ { inLeak = 0 }
                inLeak && /^ *#[0-9]/ && !/^ *#0 / && !/<unknown module>/' "$work/out.txt")
  [ -z "$placed" ] || fail "leaks: $(grep -A12 -E '^(Direct|Indirect) leak' "$work/out.txt" | head -n 80)"
  status=0
fi
[ $status -eq 0 ] || fail "exit $status: $(tail -n 40 "$work/out.txt")"
log="$work/user/talvorin.log"
loads=$(grep -c "global resources loaded" "$log")
releases=$(grep -c "global resources released" "$log")
[ "$loads" -eq 1 ] || fail "the global resources were loaded $loads times"
[ "$releases" -eq 1 ] || fail "the global resources were released $releases times"
tail -n 1 "$log" | grep -q "global resources released" || fail "the release is not the last thing the log says: $(tail -n 3 "$log")"
echo "ok"
