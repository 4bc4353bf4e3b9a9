#!/usr/bin/env bash
# Speed and peak memory of the headless host on a dense session of the whole tutor as it stands: the
# title animation, a new student signing in, then round after round of bench/dense_round.keys (every
# activity the menus reach, each answer wrong twice; the exit question answered 'n' and the student
# signing in again), a key every 0.6 s of virtual time. The session is played without trace, with
# --trace and with --audio-out, each several times, and the medians are reported as multiples of real
# time (virtual time of the session / wall time of the whole process, start-up included). Peak memory
# (maximum resident set) is reported for the session and for one four times as long, which must not
# need more. The records file lives in memory (/dev/shm) for the judged figures, so that they measure
# the tutor and not the disk: each save is flushed to the disk twice (the file, then its directory),
# and how long that takes is the disk's (the trace, too, goes to memory); one more row plays the session with the records file on the
# disk of the working directory's file system (the temporary directory), for comparison.
# Beside it, a menu-heavy session: MENU_ROUNDS (default 100) rounds of bench/menu_round.keys (a short
# set or two, every menu and every options screen, then a sign-out and a sign-in), without and with
# trace. The runs of the two sessions alternate, so that both see the same load; the load average is
# printed beside each figure.
#   bench/measure_headless.sh [ROUNDS] [RUNS]     (defaults: 22 rounds, about 7,500 keys; 5 runs)
# Limits: 20,000 x real time without trace, 10,000 x with trace (both sessions); under 10 MB
# (10,240 KiB) peak.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
rounds="${1:-22}"
runs="${2:-5}"
# TALLYWHIRL_MEASURE_SOURCE measures another checkout (an older commit, for figures before a change);
# its build then goes to TALLYWHIRL_MEASURE_BUILD, by default build/measure in that checkout.
tree="${TALLYWHIRL_MEASURE_SOURCE:-$here}"
build="${TALLYWHIRL_MEASURE_BUILD:-$tree/build/measure}"
mkdir -p "$build"
if ! { cmake -S "$tree" -B "$build" -DCMAKE_BUILD_TYPE=Release -DTALLYWHIRL_TESTS=OFF &&
       cmake --build "$build" -j4 --target tallywhirl; } >"$build/measure-build.log" 2>&1; then
  cat "$build/measure-build.log" >&2
  exit 1
fi
tutor="$build/tallywhirl"
work="$(mktemp -d)"
records="$work"
[ -d /dev/shm ] && [ -w /dev/shm ] && records="$(mktemp -d -p /dev/shm)"
trap 'rm -rf "$work" "$records"' EXIT

# The session: the sign-in, then ROUNDS rounds of ROUND-FILE, a wait before every key.
session() {
  local n="$1" round="${2:-$here/bench/dense_round.keys}"
  echo '<wait 3000> <Space> <wait 600> "Ann" <Enter> <wait 600> "Lee" <Enter> <wait 600> y'
  for ((i = 0; i < n; ++i)); do
    sed 's/#.*//' "$round" | tr ' ' '\n' | grep -v '^$' | sed 's/^/<wait 600> /'
  done
  echo '<wait 600> <Esc> <wait 600> y'
}
session "$rounds" >"$work/session.keys"
session $((rounds * 4)) >"$work/long.keys"
menuRounds="${MENU_ROUNDS:-100}"
session "$menuRounds" "$here/bench/menu_round.keys" >"$work/menu.keys"
"$tutor" --new-records "$work/fresh.dat"

# One run: prints "wall-seconds peak-KiB"; the records file starts fresh every time.
run() {
  local keysFile="$1"
  shift
  cp "$work/fresh.dat" "$records/TW12RECS.DAT"
  local start end
  start="$EPOCHREALTIME"
  /usr/bin/time -f '%M' -o "$work/rss" "$tutor" --headless --records "$records/TW12RECS.DAT" --keys "$keysFile" "$@" \
    >/dev/null 2>"$work/stderr" || { echo "the session did not end cleanly:" >&2; cat "$work/stderr" >&2; exit 1; }
  end="$EPOCHREALTIME"
  echo "$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.4f", b - a }') $(tail -1 "$work/rss")"
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# A session's virtual length, from the exit event at the end of its trace.
describe() {
  local label="$1" keysFile="$2"
  run "$keysFile" --trace "$work/trace.jsonl" >/dev/null
  virtualMs="$(tail -1 "$work/trace.jsonl" | sed -n 's/.*"t":\([0-9]*\).*/\1/p')"
  local traceLines keys
  traceLines="$(wc -l <"$work/trace.jsonl")"
  keys="$(grep -c '"ev":"key"' "$work/trace.jsonl")"
  printf '%s: %d keys, %s ms of virtual time (%.1f min), %d trace lines\n' "$label" "$keys" "$virtualMs" \
    "$(awk -v m="$virtualMs" 'BEGIN { print m / 60000 }')" "$traceLines"
}
describe "menu-heavy session ($menuRounds sign-ins)" "$work/menu.keys"
menuVirtualMs="$virtualMs"
describe "dense session" "$work/session.keys"

status=0
# measure LABEL LIMIT [OPTION ...]: the dense session RUNS times, and the menu-heavy one in alternation
# with it when withMenu is 1; each median against LIMIT ("-" for none).
withMenu=0
measure() {
  local label="$1" limit="$2"
  shift 2
  local kinds=(dense)
  [ "$withMenu" = 1 ] && kinds+=(menu)
  local kind
  for kind in "${kinds[@]}"; do : >"$work/walls-$kind"; : >"$work/peaks-$kind"; done
  local loadStart
  loadStart="$(cut -d' ' -f1 /proc/loadavg)"
  for ((r = 0; r < runs; ++r)); do
    for kind in "${kinds[@]}"; do
      if [ "$kind" = dense ]; then run "$work/session.keys" "$@" >"$work/one"; else run "$work/menu.keys" "$@" >"$work/one"; fi
      awk '{ print $1 }' "$work/one" >>"$work/walls-$kind"
      awk '{ print $2 }' "$work/one" >>"$work/peaks-$kind"
    done
  done
  local load wall peak ratio verdict ms name
  load="load $loadStart-$(cut -d' ' -f1 /proc/loadavg)"
  for kind in "${kinds[@]}"; do
    wall="$(median <"$work/walls-$kind")"
    peak="$(sort -n "$work/peaks-$kind" | tail -1)"
    ms="$virtualMs"
    name="$label"
    [ "$kind" = menu ] && { ms="$menuVirtualMs"; name="menu-heavy, $label"; }
    ratio="$(awk -v m="$ms" -v w="$wall" 'BEGIN { printf "%.0f", m / 1000 / w }')"
    verdict="(no limit)"
    if [ "$limit" != - ]; then
      if [ "$ratio" -ge "$limit" ]; then verdict="ok (limit $limit x)"; else verdict="TOO SLOW (limit $limit x)"; status=1; fi
    fi
    printf '%-30s median %8.1f ms of %d runs: %7s x real time %s; peak %6d KiB; %s\n' "$name" \
      "$(awk -v w="$wall" 'BEGIN { print w * 1000 }')" "$runs" "$ratio" "$verdict" "$peak" "$load"
    [ "$kind" = dense ] && lastRatio="$ratio"
  done
}

withMenu=1
measure "without trace" 20000
plainRatio="$lastRatio"
# The trace goes to memory too, beside the records: its writes are the disk's otherwise.
measure "with --trace" 10000 --trace "$records/trace.jsonl"
traceRatio="$lastRatio"
withMenu=0
# With --read-aloud (every screen's words traced as speak events, nothing synthesised without a WAV
# file) the dense session must run within 10 % of its speed without it; with the trace read-aloud
# writes its speak and speak_stop lines too (about 7 % more lines): no limit there.
measure "with --read-aloud" "$(( plainRatio * 9 / 10 ))" --read-aloud
readAloudRatio="$lastRatio"
measure "--trace --read-aloud" - --trace "$records/trace.jsonl" --read-aloud
printf 'read-aloud: %s %% of the speed without it (limit 90 %%); with --trace %s %%\n' \
  "$(( readAloudRatio * 100 / plainRatio ))" "$(( lastRatio * 100 / traceRatio ))"
rm -f "$records/trace.jsonl"
measure "with --audio-out" - --audio-out "$work/session.wav"
memory="$records"
records="$work"
measure "records file on disk" - 
records="$memory"

# Memory must not grow with the length of the run.
for variant in "without trace" "with trace and audio"; do
  if [ "$variant" = "without trace" ]; then set --; else set -- --trace "$work/trace.jsonl" --audio-out "$work/s.wav"; fi
  short="$(run "$work/session.keys" "$@" | awk '{ print $2 }')"
  long="$(run "$work/long.keys" "$@" | awk '{ print $2 }')"
  verdict=ok
  if [ "$long" -ge 10240 ] || [ "$short" -ge 10240 ]; then verdict="TOO MUCH (limit 10240 KiB)"; status=1; fi
  printf 'peak memory %-21s %6d KiB for the session, %6d KiB for one 4 x as long: %s\n' "$variant" "$short" \
    "$long" "$verdict"
done
exit "$status"
