/*
 * Scans the raw text for nesting depth first, then parses it without exceptions, and parses a
 * second time only when an error message is needed.
 */
#include "engine/data/JsonText.h"

namespace engine {

int FirstLineNestedDeeperThan(std::string_view text, int maxDepth) {
  int depth = 0, line = 1;
  bool inString = false, escaped = false;
  for (char c : text) {
    if (c == '\n') ++line;
    if (inString) {
      // The character after a backslash is skipped, so an escaped quote does not end the string.
      if (escaped) escaped = false;
      else if (c == '\\') escaped = true;
      else if (c == '"') inString = false;
      continue;
    }
    switch (c) {
      case '"': inString = true; break;
      case '[':
      case '{':
        // With maxDepth 2, "[[[" stops at the third bracket, where depth 3 exceeds 2.
        if (++depth > maxDepth) return line;
        break;
      case ']':
      case '}':
        // Stray closers must not push depth below 0, or later nesting would be undercounted.
        if (depth > 0) --depth;
        break;
      default: break;
    }
  }
  return 0;
}

bool ParseJsonText(std::string_view text, nlohmann::json& out, std::string* error, int maxDepth) {
  out = nullptr;
  if (int line = FirstLineNestedDeeperThan(text, maxDepth)) {
    if (error) *error = "line " + std::to_string(line) + ": nested deeper than " + std::to_string(maxDepth) + " levels";
    return false;
  }
  nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
  if (parsed.is_discarded()) {
    // Parse again for the parser's message, which names the line and column.
    try {
      nlohmann::json probe = nlohmann::json::parse(text);
      (void)probe;
    } catch (const nlohmann::json::exception& e) {
      if (error) *error = std::string("not valid JSON: ") + e.what();
      return false;
    }
    if (error) *error = "not valid JSON";
    return false;
  }
  out = std::move(parsed);
  return true;
}

}  // namespace engine
