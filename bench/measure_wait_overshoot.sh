#!/usr/bin/env bash
# How late the SDL host's real waits (pc::delay, pc::waitForTick) return, on a real window under a
# virtual X display when there is no display. Builds the SDL host in Release and a small measuring
# program against it (bench/sdl_waits/), runs it and prints the figures: plain waits, then waits in the
# seconds after tones, while the audio device is started and later let go, and while read-aloud speech
# plays (made on the speech worker, mixed with the speaker); then the CPU once the speech has ended. The
# limits are 4 ms and 0.5 % of a core from a second after the speech. The audio driver is
# SDL_AUDIODRIVER (dummy unless set).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
# TALLYWHIRL_MEASURE_SOURCE measures another checkout (an older commit, for figures before a change);
# its build then goes to TALLYWHIRL_MEASURE_BUILD, by default build/measure in that checkout.
tree="${TALLYWHIRL_MEASURE_SOURCE:-$here}"
build="${TALLYWHIRL_MEASURE_BUILD:-$tree/build/measure}"
if [ -z "${DISPLAY:-}" ] && [ -z "${TALLYWHIRL_IN_XVFB:-}" ]; then
  exec env TALLYWHIRL_IN_XVFB=1 xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi
mkdir -p "$build"
if ! { cmake -S "$tree" -B "$build" -DCMAKE_BUILD_TYPE=Release -DTALLYWHIRL_TESTS=OFF &&
       cmake --build "$build" -j4 --target tw_sdl tw_speech tw_platform; } >"$build/measure-build.log" 2>&1; then
  cat "$build/measure-build.log" >&2
  exit 1
fi
measurer="$build/measure_wait_overshoot"
# shellcheck disable=SC2046
g++ -std=c++20 -O2 -Wall -Wextra -I"$tree/src" "$here/bench/sdl_waits/measure_wait_overshoot.cpp" \
  "$build/libtw_sdl.a" "$build/libtw_speech.a" "$build/libtw_platform.a" -ldl $(pkg-config --cflags --libs sdl2 libpng) -o "$measurer"
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
exec "$measurer"
