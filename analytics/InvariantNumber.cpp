/*
 * Turns numbers to text and back for stored amounts and logs, with NaN and the infinities spelled
 * out before the engine's shortest-text routine is reached.
 */
#include "analytics/InvariantNumber.h"

#include <cmath>

#include "engine/core/NumberText.h"

namespace {
template <class T>
std::string Shortest(T value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  return engine::ShortestText(value);
}
}  // namespace

std::string InvariantNumber::ToText(double value) { return Shortest(value); }
std::string InvariantNumber::ToText(float value) { return Shortest(value); }

bool InvariantNumber::TryParse(std::string_view text, double& out) {
  size_t b = text.find_first_not_of(" \t\r\n"), e = text.find_last_not_of(" \t\r\n");
  if (b == std::string_view::npos) return false;
  std::string_view t = text.substr(b, e - b + 1);
  // One leading plus is dropped, so "+5" reads as 5; "+" alone and "++5" fail.
  if (!t.empty() && t.front() == '+') t.remove_prefix(1);
  if (t.empty() || t.front() == '+') return false;
  double v = 0;
  auto [p, ec] = engine::ParseNumber(t.data(), t.data() + t.size(), v);
  // The number must fill the trimmed text: "12abc" leaves characters over and is refused.
  if (ec != std::errc() || p != t.data() + t.size()) return false;
  out = v;
  return true;
}
