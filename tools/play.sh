#!/usr/bin/env bash
# Sets up what is missing, builds, and starts the game: in a window when a display is there,
# otherwise a headless automatic run that prints its summary line.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh build
if [ -n "${DISPLAY:-}" ]; then
  exec ./build/app/smackaroo "$@"
else
  echo "play: no display found; running headless with automatic play (set DISPLAY to play in a window)"
  exec ./build/app/smackaroo --headless --autoplay --seconds 60 "$@"
fi
