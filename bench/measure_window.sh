#!/usr/bin/env bash
# The SDL host's window under a virtual X display (Xvfb, 1920 x 1080, when there is no display): for
# each renderer, adapter (VGA 640 x 480, IBM 8514 1024 x 768) and window size (scale 1, scale 2,
# fullscreen), a fresh process (bench/sdl_waits/measure_window.cpp, built against the SDL host in
# Release) reports how long after exec its first frame was in the window, the time to present a frame
# that changed 16 rows and one that changed every row (the whole path a wait takes: events, conversion,
# upload, copy, present; median, 95th percentile and worst of 200 frames), its threads and its peak
# memory. The renderer is chosen with SDL_RENDER_DRIVER: "default" is what the host picks by itself
# (the window's surface, no renderer), "opengl" SDL's GL renderer; "software-renderer" is SDL's own
# software renderer (SDL_RENDER_DRIVER=software on a host that takes the GL path otherwise, for
# comparison with an older build; on this host it is the same as default).
# The figure of each run is the median of RUNS processes' first frames; the pictures the windows
# showed are saved into build/measure/window-*.png.
#   bench/measure_window.sh [RUNS] [RENDERER ...|first]      (defaults: 5; default opengl)
# First, the tutor's first frame is timed against a minimal SDL program's, in alternation (below).
# Limits: first frame within 1.25 x the floor's and under 50 ms, peak memory under 40 MB; a frame under 1 ms (VGA) and 2 ms (8514).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
# TALLYWHIRL_MEASURE_SOURCE measures another checkout (an older commit, for figures before a change);
# its build then goes to TALLYWHIRL_MEASURE_BUILD, by default build/measure in that checkout.
tree="${TALLYWHIRL_MEASURE_SOURCE:-$here}"
build="${TALLYWHIRL_MEASURE_BUILD:-$tree/build/measure}"
if [ -z "${DISPLAY:-}" ] && [ -z "${TALLYWHIRL_IN_XVFB:-}" ]; then
  exec env TALLYWHIRL_IN_XVFB=1 xvfb-run -a -s "-screen 0 1920x1080x24" "$0" "$@"
fi
runs="${1:-5}"
shift || true
renderers=("$@")
[ ${#renderers[@]} -gt 0 ] || renderers=(default opengl)
mkdir -p "$build"
if ! { cmake -S "$tree" -B "$build" -DCMAKE_BUILD_TYPE=Release -DTALLYWHIRL_TESTS=OFF &&
       cmake --build "$build" -j4 --target tw_sdl tw_platform tallywhirl; } >"$build/measure-build.log" 2>&1; then
  cat "$build/measure-build.log" >&2
  exit 1
fi
measurer="$build/measure_window"
# shellcheck disable=SC2046
g++ -std=c++20 -O2 -Wall -Wextra -I"$tree/src" "$here/bench/sdl_waits/measure_window.cpp" \
  "$build/libtw_sdl.a" "$build/libtw_platform.a" $(pkg-config --cflags --libs sdl2 libpng) -o "$measurer"
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
# shellcheck disable=SC2046
g++ -std=c++20 -O2 -Wall -Wextra "$here/bench/sdl_waits/floor_window.cpp" $(pkg-config --cflags --libs sdl2) \
  -o "$build/floor_window"
gcc -O2 -Wall -Wextra -shared -fPIC "$here/bench/sdl_waits/first_frame_probe.c" -o "$build/first_frame_probe.so" -ldl

# The first frame against its floor: the tutor as it starts for a child (its title, a window of the
# size it picks, 1280 x 960 on this display) and the floor program (bench/sdl_waits/floor_window.cpp,
# a window of that size filled and shown), in alternation, each timed by the same probe from exec to
# the return of the first sync after an image put. TALLYWHIRL_BEFORE_TUTOR=EXECUTABLE adds an older
# tutor to the alternation (before and after a change), timed at its frame TALLYWHIRL_BEFORE_FRAME
# (default 2: the tutors before this script sent an empty frame before the title's; 1 times that empty
# frame). FIRST_RUNS runs of each (default 3 x RUNS).
firstRuns="${FIRST_RUNS:-$((runs * 3))}"
probeWork="$(mktemp -d)"
trap 'rm -rf "$probeWork"' EXIT
"$build/tallywhirl" --new-records "$probeWork/fresh.dat"
probe() {  # LABEL FRAME COMMAND...
  local label="$1" frame="$2"
  shift 2
  (TALLYWHIRL_EXEC_US="$(awk -v t="$EPOCHREALTIME" 'BEGIN { printf "%.0f", t * 1e6 }')" \
    TALLYWHIRL_PROBE_OUT="$probeWork/$label" TALLYWHIRL_PROBE_FRAME="$frame" \
    LD_PRELOAD="$build/first_frame_probe.so" exec "$@") >/dev/null 2>&1 || true
}
contenders=(floor tutor)
[ -n "${TALLYWHIRL_BEFORE_TUTOR:-}" ] && contenders+=(before)
unset SDL_RENDER_DRIVER SDL_FRAMEBUFFER_ACCELERATION
loadStart="$(cut -d' ' -f1 /proc/loadavg)"
for ((r = 0; r < firstRuns; ++r)); do
  for who in "${contenders[@]}"; do
    cp "$probeWork/fresh.dat" "$probeWork/TW12RECS.DAT"
    case "$who" in
      floor) probe floor 1 "$build/floor_window" 1280 960 ;;
      tutor) probe tutor 1 "$build/tallywhirl" --records "$probeWork/TW12RECS.DAT" ;;
      before) probe before "${TALLYWHIRL_BEFORE_FRAME:-2}" "$TALLYWHIRL_BEFORE_TUTOR" --records "$probeWork/TW12RECS.DAT" ;;
    esac
  done
done
loadEnd="$(cut -d' ' -f1 /proc/loadavg)"
firstMedian() { awk '{ print $3 }' "$probeWork/$1" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
floorMs="$(firstMedian floor)"
for who in "${contenders[@]}"; do
  ms="$(firstMedian "$who")"
  printf 'first frame %-6s median %6.1f ms of %d runs (%s)  %.2f x the floor\n' "$who" "$ms" \
    "$(wc -l <"$probeWork/$who")" "$(awk '{ print $3 }' "$probeWork/$who" | sort -n | tr '\n' ' ')" \
    "$(awk -v a="$ms" -v b="$floorMs" 'BEGIN { print a / b }')"
done
echo "load average $loadStart at the start, $loadEnd at the end; limit 1.25 x the floor"
[ "${renderers[*]}" = first ] && exit 0  # "first": the first frame only

for renderer in "${renderers[@]}"; do
  for adapter in vga ibm8514; do
    for size in 1 2 full; do
      [ "$adapter" = ibm8514 ] && [ "$size" = 2 ] && continue  # 2048 x 1536 does not fit the display
      : >"$build/window-runs"
      for ((r = 0; r < runs; ++r)); do
        picture=""
        [ "$r" -eq 0 ] && picture="$build/window-$renderer-$adapter-$size.png"
        case "$renderer" in
          default) unset SDL_RENDER_DRIVER SDL_FRAMEBUFFER_ACCELERATION ;;
          software-renderer) export SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0 ;;
          *) export SDL_RENDER_DRIVER="$renderer"; unset SDL_FRAMEBUFFER_ACCELERATION ;;
        esac
        (TALLYWHIRL_EXEC_US="$(awk -v t="$EPOCHREALTIME" 'BEGIN { printf "%.0f", t * 1e6 }')" \
          exec "$measurer" "$adapter" "$size" $picture) >>"$build/window-runs"
      done
      # The run with the median first frame stands for them all.
      line="$(sort -t' ' -k1,1 "$build/window-runs" | awk '{ for (i = 1; i <= NF; ++i) if ($i == "frame") print $(i + 1), $0 }' |
              sort -n | awk -v n="$runs" 'NR == int((n + 1) / 2) { $1 = ""; print substr($0, 2) }')"
      printf '%-8s %-7s %-4s %s\n' "$renderer" "$adapter" "$size" "$line"
    done
  done
done
