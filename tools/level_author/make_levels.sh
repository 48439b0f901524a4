#!/usr/bin/env bash
# Rebuilds the game's levels from their code: writes every authored level into the build folder
# (BUILD_DIR/authored-levels, not kept in the repository) with the level lists (tools/level_author),
# then bakes the authored levels into the level templates the game loads (tools/bake_levels.sh).
# Run it after changing a level or the character template; the tests check that the committed
# templates and lists are what these two steps make.
#   tools/level_author/make_levels.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD_DIR="${1:-build}"
cmake --build "$BUILD_DIR" --target level_author level_baker >/dev/null
rm -rf "$BUILD_DIR/authored-levels"
"$BUILD_DIR/tools/level_author" --assets assets --out "$BUILD_DIR/authored-levels" --doc docs/levels.md
tools/bake_levels.sh "$BUILD_DIR"
