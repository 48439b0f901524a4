#!/usr/bin/env bash
# Bakes every authored level (assets/Authored/*.level.json) into its level template
# (assets/Resources/NewLevels/<name>.template.json). The authored levels hold full copies of the
# character template: after a change to the template, write them again first
# (tools/level_author/make_levels.sh does both), or the bake records the old character as edits.
# The tests check that the committed templates are up to date.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${1:-build}"
cmake --build "$BUILD_DIR" --target level_baker >/dev/null
for f in assets/Authored/*.level.json; do
  name=$(basename "$f" .level.json)
  "$BUILD_DIR/tools/level_baker" --assets assets "$f" "assets/Resources/NewLevels/$name.template.json"
done
