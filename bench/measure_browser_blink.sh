#!/usr/bin/env bash
# The browser's main thread at a blinking "?" and at a key prompt, beside a bare canvas page that puts
# the same 30 x 30 rectangle twice a second (the floor), all in one headless Chromium and measured in
# the same seconds (bench/measure_browser_blink.mjs says what is measured). Builds the site first.
#   bench/measure_browser_blink.sh [ROUNDS]        (default 7 rounds of 4 s)
# Environment: TALLYWHIRL_BEFORE_SITE=DIR measures another build of the site beside this one; TRACE=N
# lists the main threads' tasks during round N; PROFILE=S samples the tutor's script for S seconds.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
"$here/tools/web" build >/dev/null
"$here/tools/web-deps.sh" --test-tools
cd "$here/build/web/test-tools"
ROUNDS="${1:-${ROUNDS:-7}}" TALLYWHIRL_SITE="$here/build/web/site" exec node "$here/bench/measure_browser_blink.mjs"
