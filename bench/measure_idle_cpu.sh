#!/usr/bin/env bash
# CPU use of the SDL host while the program waits: starts the tutor in a window (under a virtual X
# display when there is none) and measures the process's CPU time (user + system, from /proc/PID/stat)
# over a stretch of its run. The figures' resolution is one clock tick (1/CLK_TCK s, 10 ms): over 10 s,
# 0.1 % of one core.
#   - the test card waiting at getch;
#   - the tutor's title animation (its first 9 s: random shapes, each with a tone), limit 2 %;
#   - the tutor at its first prompt (the Num Lock notice, waiting at getch, from 14 s on, when the audio
#     device has been idle for 3 s), limit 0.5 %: once with the device let go when idle (the host's
#     way) and once with it paused instead (TALLYWHIRL_AUDIO_IDLE=pause), to compare.
# Audio goes to SDL_AUDIODRIVER (dummy unless set).
#   bench/measure_idle_cpu.sh [SECONDS]      (default 10)
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-10}"
# TALLYWHIRL_MEASURE_SOURCE measures another checkout (an older commit, for figures before a change);
# its build then goes to TALLYWHIRL_MEASURE_BUILD, by default build/measure in that checkout.
tree="${TALLYWHIRL_MEASURE_SOURCE:-$here}"
build="${TALLYWHIRL_MEASURE_BUILD:-$tree/build/measure}"
if [ -z "${DISPLAY:-}" ] && [ -z "${TALLYWHIRL_IN_XVFB:-}" ]; then
  exec env TALLYWHIRL_IN_XVFB=1 xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi
mkdir -p "$build"
if ! { cmake -S "$tree" -B "$build" -DCMAKE_BUILD_TYPE=Release -DTALLYWHIRL_TESTS=OFF &&
       cmake --build "$build" -j4 --target tallywhirl; } >"$build/measure-build.log" 2>&1; then
  cat "$build/measure-build.log" >&2
  exit 1
fi
tutor="$build/tallywhirl"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
ticks_per_second="$(getconf CLK_TCK)"

# CPU ticks (user + system) the process has used so far.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

status=0
# measure LABEL LIMIT-PERCENT|- FROM-SECONDS [ENV=VALUE ...] -- TUTOR-ARGUMENTS
measure() {
  local label="$1" limit="$2" from="$3"
  shift 3
  local environment=()
  while [ "$1" != -- ]; do environment+=("$1"); shift; done
  shift
  (cd "$scratch" && exec env "${environment[@]}" "$tutor" "$@") &
  local pid=$!
  sleep "$from"
  if ! kill -0 "$pid" 2>/dev/null; then
    echo "$label: the tutor ended early" >&2
    status=1
    return
  fi
  local before after
  before="$(cpu_ticks "$pid")"
  sleep "$seconds"
  after="$(cpu_ticks "$pid")"
  kill -TERM "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  local percent verdict
  percent="$(awk -v t=$((after - before)) -v hz="$ticks_per_second" -v s="$seconds" \
    'BEGIN { printf "%.2f", 100 * t / hz / s }')"
  if [ "$limit" = - ]; then
    verdict="(no limit)"
  else
    verdict="$(awk -v p="$percent" -v l="$limit" 'BEGIN { print (p < l) ? "ok" : "TOO HIGH" }') (limit $limit %)"
    [[ "$verdict" == ok* ]] || status=1
  fi
  printf '%-44s %6s %% of one core over %s s (%d ticks): %s\n' "$label" "$percent" "$seconds" \
    $((after - before)) "$verdict"
}

fresh() { rm -f "$scratch/TW12RECS.DAT"; "$tutor" --new-records "$scratch/TW12RECS.DAT" >/dev/null; }
measure "test card at getch" 0.5 5 -- --test-card
fresh
seconds_was="$seconds"
seconds=8
measure "tutor's title animation (0.5 to 8.5 s)" 2 0.5 -- --records "$scratch/TW12RECS.DAT"
seconds="$seconds_was"
fresh
measure "tutor at its first prompt, device let go" 0.5 14 -- --records "$scratch/TW12RECS.DAT"
fresh
measure "tutor at its first prompt, device paused" - 14 TALLYWHIRL_AUDIO_IDLE=pause -- --records "$scratch/TW12RECS.DAT"
exit "$status"
