/*
 * Turns floats and doubles into their shortest round-trip text and back, by one of two routes
 * picked at compile time. Where the library's feature macro promises floating-point std::to_chars
 * and std::from_chars, Shortest and Parse wrap those; elsewhere they forward to portable versions
 * built on snprintf, strtof and strtod, which are compiled either way. The public functions at the
 * end call whichever pair was defined. The portable route looks up the locale's decimal point on
 * each call, since the C functions obey it.
 */
#include "engine/core/NumberText.h"

#include <cerrno>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cctype>
#include <cstring>
#include <type_traits>

namespace engine {


namespace detail {
namespace {

// printf and strtod follow LC_NUMERIC; the texts here always use '.'.
char DecimalPoint() {
  const char* p = std::localeconv()->decimal_point;
  return p && *p ? *p : '.';
}

// Reads at T's own precision: "0.1" equals 0.1f as a float, while the double 0.1 would differ from
// it and push the digit search further.
template <class T>
T ReadBack(const char* text) {
  if constexpr (std::is_same_v<T, float>)
    return std::strtof(text, nullptr);
  else
    return std::strtod(text, nullptr);
}

// The fewest significant digits that read back as `value`, laid out as std::to_chars does
// without a format: fixed or scientific, whichever is shorter (fixed on a tie).
template <class T>
std::string PortableShortest(T value) {
  // These leave early because the steps below need an 'e' in the text, and a NaN never compares
  // equal to itself.
  if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  if (value == 0) return std::signbit(value) ? "-0" : "0";
  const char point = DecimalPoint();
  // 9 and 17 significant digits are enough to tell any two floats or doubles apart, so the last
  // round needs no match.
  constexpr int kMaxDigits = std::is_same_v<T, float> ? 9 : 17;
  char buf[400];  // room for any double in fixed notation (%.0f of 1e308)
  for (int digits = 1; digits <= kMaxDigits; ++digits) {
    std::snprintf(buf, sizeof buf, "%.*e", digits - 1, static_cast<double>(value));
    if (ReadBack<T>(buf) == value || digits == kMaxDigits) break;
  }
  // buf: [-]d[<point>ddd]e<sign>dd
  std::string text(buf);
  const bool negative = text[0] == '-';
  if (negative) text.erase(0, 1);
  const size_t e = text.find('e');
  std::string mantissa;
  for (size_t i = 0; i < e; ++i)
    if (text[i] != point) mantissa += text[i];
  // The power of ten of the first digit: 1234.5 gives mantissa "12345" and exponent 3, hence
  // "1234.5" in fixed form.
  const int exponent = std::atoi(text.c_str() + e + 1);
  while (mantissa.size() > 1 && mantissa.back() == '0') mantissa.pop_back();

  std::string scientific = mantissa.substr(0, 1);
  if (mantissa.size() > 1) scientific += "." + mantissa.substr(1);
  char exp[16];
  std::snprintf(exp, sizeof exp, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
  scientific += exp;

  std::string fixed;
  const int n = static_cast<int>(mantissa.size());
  if (exponent >= 0) {
    if (n <= exponent + 1) {
      // A whole number: fixed notation shows it exactly, as printf's %f does ("1416748288",
      // not "1416748300"), which is never longer.
      std::snprintf(buf, sizeof buf, "%.0f", std::fabs(static_cast<double>(value)));
      fixed = buf;
    }
    else {
      fixed = mantissa.substr(0, static_cast<size_t>(exponent + 1)) + "." + mantissa.substr(static_cast<size_t>(exponent + 1));
    }
  } else {
    // 0.00012 has mantissa "12" and exponent -4, so three zeros follow the point. Its scientific
    // form "1.2e-04" is also 7 characters, and the tie goes to fixed.
    fixed = "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + mantissa;
  }
  const std::string& chosen = fixed.size() <= scientific.size() ? fixed : scientific;
  return negative ? "-" + chosen : chosen;
}

// `value` is written only when the result carries no error.
template <class T>
NumberParse PortableParse(const char* first, const char* last, T& value) {
  // What std::from_chars refuses and strtod would take: leading space, '+', hex.
  const char* p = first;
  if (p != last && *p == '-') ++p;
  if (p == last || !(std::isdigit(static_cast<unsigned char>(*p)) || *p == '.' || *p == 'i' || *p == 'I' ||
                     *p == 'n' || *p == 'N'))
    return {first, std::errc::invalid_argument};
  // "-0x1F" yields -0.0 and points at the 'x'; p differs from first only after a minus sign.
  if (p + 1 < last && p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
    value = static_cast<T>(p != first ? -0.0 : 0.0);  // from_chars reads the "0" alone
    return {p + 1, std::errc()};
  }
  // The range need not end in a null, which strtod requires.
  std::string text(first, last);
  const char point = DecimalPoint();
  if (point != '.') {
    // Swapping one character for another keeps the length, so the end offset found in the copy
    // also holds in the caller's range.
    for (char& c : text) {
      if (c == '.')
        c = point;
      else if (c == point)
        c = '\x01';  // a locale's point is not ours
    }
  }
  // strtod sets errno on failure but never clears it.
  errno = 0;
  char* end = nullptr;
  T v;
  if constexpr (std::is_same_v<T, float>)
    v = std::strtof(text.c_str(), &end);
  else
    v = std::strtod(text.c_str(), &end);
  if (end == text.c_str()) return {first, std::errc::invalid_argument};
  const char* ptr = first + (end - text.c_str());
  // ERANGE may also accompany a subnormal result, which is kept; only overflow to infinity or
  // underflow to zero is refused.
  if (errno == ERANGE && (std::isinf(v) || v == 0)) return {ptr, std::errc::result_out_of_range};
  value = v;
  return {ptr, std::errc()};
}

}  // namespace

std::string PortableShortestText(double value) { return PortableShortest(value); }
std::string PortableShortestText(float value) { return PortableShortest(value); }
NumberParse PortableParseNumber(const char* first, const char* last, double& value) {
  return PortableParse(first, last, value);
}
NumberParse PortableParseNumber(const char* first, const char* last, float& value) {
  return PortableParse(first, last, value);
}

}  // namespace detail

#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L

namespace {
template <class T>
std::string Shortest(T value) {
  // The longest shortest-form double takes 24 characters, so 64 is ample.
  char buf[64];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  return ec == std::errc() ? std::string(buf, end) : std::string();
}
template <class T>
NumberParse Parse(const char* first, const char* last, T& value) {
  auto [ptr, ec] = std::from_chars(first, last, value, std::chars_format::general);
  return {ptr, ec};
}
}  // namespace

#else

namespace {
template <class T>
std::string Shortest(T value) {
  return detail::PortableShortestText(value);
}
template <class T>
NumberParse Parse(const char* first, const char* last, T& value) {
  return detail::PortableParseNumber(first, last, value);
}
}  // namespace

#endif

// Float has its own overload because 0.1f widened to double would print as 0.10000000149011612.
std::string ShortestText(double value) { return Shortest(value); }
std::string ShortestText(float value) { return Shortest(value); }
NumberParse ParseNumber(const char* first, const char* last, double& value) { return Parse(first, last, value); }
NumberParse ParseNumber(const char* first, const char* last, float& value) { return Parse(first, last, value); }

}  // namespace engine
