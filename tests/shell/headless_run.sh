#!/usr/bin/env bash
# Runs the game headless for a few frames, then checks that a second copy on
# the same user folder refuses to start while the first one runs.
set -u
game="$1"
user="$2"
rm -rf "$user"
mkdir -p "$user"

"$game" --headless --frames 30 --user-dir "$user" || { echo "headless run failed: $?"; exit 1; }

"$game" --headless --frames 240 --user-dir "$user" &
first=$!
sleep 1
second_out=$("$game" --headless --frames 5 --user-dir "$user" 2>&1)
second_status=$?
wait $first
first_status=$?
[ $second_status -eq 0 ] || { echo "second instance exit $second_status"; exit 1; }
echo "$second_out" | grep -qx "Error! Already running." || { echo "second instance said: $second_out"; exit 1; }
[ $first_status -eq 0 ] || { echo "first instance exit $first_status"; exit 1; }
echo "ok"
