#!/usr/bin/env bash
# Starts the workstation: installs what a fresh machine lacks (xvfb-run
# included), builds the
# optimised tree in build/, and opens RECORD.kx7 when given, else a
# demonstration record (24 hours with a mix of rhythms, rate and S-T
# episodes, a sleep period and 48 blood-pressure measurements) that the
# synthetic generators write into build/demo/ on the first run.
#
#   scripts/run.sh [RECORD.kx7]
#   xvfb-run -a scripts/run.sh          # on a machine without a display
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" --target Velmora ecgsynth cuffsynth_tool

record="${1:-}"
if [ -z "$record" ]; then
  mkdir -p build/demo
  record=build/demo/demo24h.kx7
  if [ ! -f "$record" ] || [ ! -f build/demo/demo24h.adf ]; then
    echo "Writing the demonstration record $record (24 hours)..."
    build/tools/ecgsynth/ecgsynth --minutes 1440 --seed 7 --rhythm "$record"
    build/tools/cuffsynth/cuffsynth build/demo/demo24h.adf --count 48 --daily 1410 --seed 7 >/dev/null
  fi
fi
if [ ! -f "$record" ]; then
  echo "No such record: $record" >&2
  exit 1
fi

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ "${QT_QPA_PLATFORM:-}" != "offscreen" ]; then
  echo "No display: \$DISPLAY and \$WAYLAND_DISPLAY are empty." >&2
  echo "Run the workstation under a virtual display:  xvfb-run -a scripts/run.sh $*" >&2
  exit 2
fi

exec build/workstation/app/Velmora "$record"
