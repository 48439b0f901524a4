#pragma once
// Numbers as analytics names and stored totals write them: invariant culture (a point as the
// decimal separator), the shortest text that reads back as the same value, no leading zeros
// ("4", "3.5", "0.12"). Parsing accepts what the invariant floating-point style accepts
// (surrounding white space, a sign, an exponent) and nothing else.
#include <string>
#include <string_view>

class InvariantNumber {
 public:
  static std::string ToText(double value);
  static std::string ToText(float value);
  static std::string ToText(bool value) { return value ? "True" : "False"; }
  // False (out untouched) for text that is not a number.
  static bool TryParse(std::string_view text, double& out);
};
