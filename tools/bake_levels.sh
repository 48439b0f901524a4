#!/usr/bin/env bash
# Bakes every authored level (BUILD_DIR/authored-levels/*.level.json, written by tools/level_author)
# into its level template (assets/Resources/NewLevels/<name>.template.json). The authored levels
# hold full copies of the character template: after a change to the template, write them again
# first (tools/level_author/make_levels.sh does both), or the bake records the old character as
# edits. The tests check that the committed templates are up to date.
#   tools/bake_levels.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${1:-build}"
AUTHORED="$BUILD_DIR/authored-levels"
cmake --build "$BUILD_DIR" --target level_baker >/dev/null
shopt -s nullglob
levels=("$AUTHORED"/*.level.json)
if [ ${#levels[@]} -eq 0 ]; then
  echo "bake_levels: no authored levels in $AUTHORED (tools/level_author/make_levels.sh writes them)" >&2
  exit 1
fi
for f in "${levels[@]}"; do
  name=$(basename "$f" .level.json)
  "$BUILD_DIR/tools/level_baker" --assets assets "$f" "assets/Resources/NewLevels/$name.template.json"
done
