#!/usr/bin/env bash
# CPU use of the SDL host while a problem blinks its question mark: the tutor in a window (under a
# virtual X display when there is none) signs in a stored student, opens Add at level 1 and waits at
# the first number sentence, where "?" blinks in the box (drawn, erased, drawn again every half second)
# until a key comes. The process's CPU time (user + system, /proc/PID/stat) is measured over SECONDS;
# the resolution is one clock tick (1/CLK_TCK s). The blink is a timed wait, not a spin: limit 0.5 %.
#   bench/measure_blink_idle.sh [SECONDS]      (default 10)
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-10}"
build="${TALLYWHIRL_MEASURE_BUILD:-$here/build/measure}"
if [ -z "${DISPLAY:-}" ] && [ -z "${TALLYWHIRL_IN_XVFB:-}" ]; then
  exec env TALLYWHIRL_IN_XVFB=1 xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi
command -v xdotool >/dev/null || { echo "needs xdotool (apt-get install xdotool)" >&2; exit 1; }
mkdir -p "$build"
if ! { cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release -DTALLYWHIRL_TESTS=OFF &&
       cmake --build "$build" -j4 --target tallywhirl; } >"$build/measure-build.log" 2>&1; then
  cat "$build/measure-build.log" >&2
  exit 1
fi
tutor="$build/tallywhirl"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
"$tutor" --new-records "$scratch/TW12RECS.DAT" >/dev/null
"$here/tools/set_records.py" "$scratch/TW12RECS.DAT" --name Ann Lee
(cd "$scratch" && exec "$tutor" --records "$scratch/TW12RECS.DAT" --trace "$scratch/trace.jsonl") &
pid=$!
sleep 2
window="$(xdotool search --sync --pid "$pid" | head -1)"
press() { xdotool windowfocus --sync "$window" key --clearmodifiers "$1"; }
press space     # the Num Lock notice
sleep 4
press y         # "Is this Ann Lee ?"
sleep 8         # the greeting, then the main menu with its tones
press 2
sleep 4
press 1         # Add at level 1: a number sentence with its box
sleep 6         # drawn, and blinking
ticks_per_second="$(getconf CLK_TCK)"
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
before="$(cpu_ticks "$pid")"
sleep "$seconds"
after="$(cpu_ticks "$pid")"
blinks="$(grep -c '"s":"?"' "$scratch/trace.jsonl" || true)"
kill -TERM "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
percent="$(awk -v t=$((after - before)) -v hz="$ticks_per_second" -v s="$seconds" 'BEGIN { printf "%.2f", 100 * t / hz / s }')"
verdict="$(awk -v p="$percent" 'BEGIN { print (p < 0.5) ? "ok" : "TOO HIGH" }')"
printf 'blinking question mark: %s %% of one core over %s s (%d ticks, %s question marks drawn or erased): %s\n' \
  "$percent" "$seconds" $((after - before)) "$blinks" "$verdict"
[ "$verdict" = ok ]
