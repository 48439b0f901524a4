/*
 * Checks number writing and reading against std::to_chars and std::from_chars as the reference.
 * The comparison tests call the portable functions in detail directly, so those are exercised even
 * where the public pair is built on something else. The last test needs no reference: it feeds the
 * output of ShortestText to ParseNumber.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "engine/core/NumberText.h"

using namespace engine;

namespace {

// Without a format or precision, to_chars writes the fewest digits that read back as the same T,
// so a float must not be widened first: 0.1f gives 0.1, but as a double 0.10000000149011612. A
// failure yields a text no number has, so the comparison fails.
template <class T>
std::string LibraryText(T v) {
  char buf[64];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  return ec == std::errc() ? std::string(buf, end) : "?";
}

// The stand-in writes what std::to_chars writes, for values that exercise every layout: whole
// numbers, fractions, the switch between fixed and scientific, the extremes, negative zero.
TEST(NumberText, PortableTextMatchesTheLibrary) {
  const double doubles[] = {0.0, -0.0, 1, -1, 0.1, 0.3, 2.5, 100, 123456789, 1e15, 1e16, 1e17, 1e20, 1.5e22,
                            1e-5, 1e-4, 0.001, 1.0 / 3, -2.0 / 3, 299792458, 6.02214076e23, 1.7976931348623157e308,
                            4.9e-324, 2.2250738585072014e-308, 0.000123456, 12345.678, 1e100};
  for (double d : doubles) EXPECT_EQ(detail::PortableShortestText(d), LibraryText(d)) << d;
  const float floats[] = {0.0f, -0.0f, 1, 0.1f, 2.5f, 1e10f, 3.4028235e38f, 1e-45f, 1.17549435e-38f, 1.0f / 3,
                          16777216.0f, 0.2f, 123.456f, 1e-7f};
  for (float f : floats) EXPECT_EQ(detail::PortableShortestText(f), LibraryText(f)) << f;

  std::mt19937_64 rng(7);
  for (int i = 0; i < 20000; ++i) {
    // Random bits taken as a double spread the exponents over the whole range; about one in 2048
    // is an infinity or NaN and is skipped.
    uint64_t bits = rng();
    double d;
    std::memcpy(&d, &bits, sizeof d);
    if (!std::isfinite(d)) continue;
    ASSERT_EQ(detail::PortableShortestText(d), LibraryText(d)) << d;
    float f = static_cast<float>(d);
    if (std::isfinite(f)) {
      ASSERT_EQ(detail::PortableShortestText(f), LibraryText(f)) << f;
    }
  }
}

// Reading agrees with std::from_chars on value, end and error, including what it refuses.
TEST(NumberText, PortableReadingMatchesTheLibrary) {
  const char* texts[] = {"0", "-0", "2.5", "2.5x", "1e3", "1E-3", "-1.25e+2", ".5", "5.", "inf", "-inf", "nan",
                         "infinity", "1e400", "-1e400", "1e-400", " 1", "+1", "", "-", "x", "0x1p3", "1,5",
                         "123456789012345678901234567890", "3.4028236e38", "1e-50", "e5", ".", "-.5e1"};
  for (const char* t : texts) {
    const std::string s(t);
    // from_chars leaves its output alone when it refuses a text, so for "x" both must still be 42
    // at the end.
    double a = 42, b = 42;
    auto lib = std::from_chars(s.data(), s.data() + s.size(), a, std::chars_format::general);
    auto own = detail::PortableParseNumber(s.data(), s.data() + s.size(), b);
    EXPECT_EQ(own.ec, lib.ec) << '"' << t << '"';
    // The end is compared as an offset: "2.5x" stops at 3, "1,5" at 1.
    EXPECT_EQ(own.ptr - s.data(), lib.ptr - s.data()) << '"' << t << '"';
    // -0 equals 0, so the equality below would miss a lost sign.
    if (!std::isnan(a)) {
      EXPECT_EQ(std::signbit(a), std::signbit(b)) << '"' << t << '"';
    }
    EXPECT_TRUE(a == b || (std::isnan(a) && std::isnan(b))) << '"' << t << "\" " << a << " vs " << b;

    // The range depends on the target type: 1e-50 is an ordinary double but too small for a float.
    float fa = 42, fb = 42;
    auto flib = std::from_chars(s.data(), s.data() + s.size(), fa, std::chars_format::general);
    auto fown = detail::PortableParseNumber(s.data(), s.data() + s.size(), fb);
    EXPECT_EQ(fown.ec, flib.ec) << '"' << t << "\" as float";
    EXPECT_EQ(fown.ptr - s.data(), flib.ptr - s.data()) << '"' << t << "\" as float";
    EXPECT_TRUE(fa == fb || (std::isnan(fa) && std::isnan(fb))) << '"' << t << "\" as float " << fa << " vs " << fb;
  }
}

// Round trip through the engine's own pair, whichever implementation it uses.
TEST(NumberText, ShortestTextReadsBackExactly) {
  for (double d : {0.1, 1.0 / 3, 1e-300, 123.456, -7.25e19}) {
    std::string t = ShortestText(d);
    double back = 0;
    auto r = ParseNumber(t.data(), t.data() + t.size(), back);
    EXPECT_EQ(r.ec, std::errc());
    EXPECT_EQ(back, d) << t;
  }
}

}  // namespace
