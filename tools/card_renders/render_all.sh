#!/bin/sh
# Draws every shop card picture into assets/Resources/Renders/ with the card_renders tool of the
# given build folder (default: build). Runs under Xvfb when there is no display.
set -e
here=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-build}
tool="$here/$build/tools/card_renders"
out="$here/assets/Resources/Renders"
mkdir -p "$out"
run() {
  if [ -n "$DISPLAY" ]; then "$tool" "$@"; else xvfb-run -a -s "-screen 0 640x480x24" "$tool" "$@"; fi
}
# every weapon of the weapon table (core/weapons.json), each to its card picture
python3 "$here/tools/asset_writer/weapons.py" name card | while read -r w card; do
  run --weapon "$w" --out "$here/assets/Resources/$card.png" </dev/null || echo "card_renders: $w has no picture"
done
for s in Simple Viking Pirate Doctor Mickey Speaker King Mummy Magician Alien Japanese; do
  run --skin "$s" --out "$out/Skin_$s.png"
done
