#!/usr/bin/env bash
# CPU use of the SDL host while the program waits for a key: starts the tutor in a window (under a
# virtual X display when there is none), lets it reach its wait, and measures the process's CPU time
# over the next seconds from /proc/PID/stat. The test card waiting at getch is the idle case and must
# cost under 1 % of one core. For comparison, the tutor itself (with a scratch records file in a
# temporary directory) is measured on its title screen, which animates and plays until a key comes.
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
measure() {
  local label="$1" judged="$2"
  shift 2
  (cd "$scratch" && exec "$tutor" "$@") &
  local pid=$!
  # Start-up, the first frame, the opening notes, and the audio device being let go after its idle time.
  sleep 5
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
  verdict="$(awk -v p="$percent" 'BEGIN { print (p < 1.0) ? "ok" : "TOO HIGH" }')"
  if [ "$judged" = judged ]; then
    [ "$verdict" = ok ] || status=1
  else
    verdict="(not idle: for comparison)"
  fi
  printf '%-34s %6s %% of one core over %s s (%d ticks): %s\n' "$label" "$percent" "$seconds" \
    $((after - before)) "$verdict"
}

measure "test card at getch" judged --test-card
"$tutor" --new-records "$scratch/TW12RECS.DAT" >/dev/null
measure "tutor's title screen" info --records "$scratch/TW12RECS.DAT"
exit "$status"
