#pragma once
// Reading JSON text from files the game loads (documents, templates, scenes, data assets, level
// lists, meshes, animations, materials, project settings, input recordings, service sandboxes).
//
// Every reader goes through ParseJsonText: nesting deeper than kMaxJsonDepth is refused before
// the parser builds anything, so no later walk, copy or error message (which prints the value)
// recurses without bound on a damaged or hostile file. Our formats nest fewer than 20 levels.
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace engine {

constexpr int kMaxJsonDepth = 64;

// Parses `text` into `out`. On failure `out` is null and `error` (if given) says why, with the
// line: "line 3: nested deeper than 64 levels" or the parser's own message.
bool ParseJsonText(std::string_view text, nlohmann::json& out, std::string* error = nullptr,
                   int maxDepth = kMaxJsonDepth);

// The line (1-based) at which `text` first nests deeper than `maxDepth`, or 0 when it never does.
// Brackets inside strings do not count.
int FirstLineNestedDeeperThan(std::string_view text, int maxDepth);

}  // namespace engine
