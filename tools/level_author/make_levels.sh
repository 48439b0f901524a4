#!/usr/bin/env bash
# Rebuilds the game's levels from their code: writes every authored level and the level lists
# (tools/level_author), then bakes the authored levels into the level templates the game loads
# (tools/bake_levels.sh). Run it after changing a level or the character template; the tests
# check that the committed files are what these two steps make.
#   tools/level_author/make_levels.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD_DIR="${1:-build}"
cmake --build "$BUILD_DIR" --target level_author level_baker >/dev/null
rm -f assets/Authored/*.level.json
"$BUILD_DIR/tools/level_author" --assets assets --doc docs/levels.md
tools/bake_levels.sh "$BUILD_DIR"
