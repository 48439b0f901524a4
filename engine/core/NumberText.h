#pragma once
// Numbers to and from text, the same on every machine: '.' as the decimal point whatever the
// locale, and the shortest text that reads back as the same value. The engine's stand-ins for
// std::to_chars and std::from_chars on floating point, which not every standard library the
// engine is built with has; where the library has them they are used as they are.
//
//   ShortestText(0.1) == "0.1", ShortestText(1e20) == "1e+20", ShortestText(2.5f) == "2.5"
//   ParseNumber("2.5x", ...) reads 2.5 and points at the 'x'
//
// Reading follows std::from_chars in its general format: no leading spaces, no '+', no hex; "inf"
// and "nan" are read; a value beyond the type's range gives result_out_of_range and leaves the
// target as it was; no number at all gives invalid_argument.
#include <string>
#include <system_error>

namespace engine {

struct NumberParse {
  const char* ptr;  // just past the number read (first when none was)
  std::errc ec;
};

std::string ShortestText(double value);
std::string ShortestText(float value);
NumberParse ParseNumber(const char* first, const char* last, double& value);
NumberParse ParseNumber(const char* first, const char* last, float& value);

namespace detail {
// What the functions above do where the standard library has no floating-point to_chars and
// from_chars (built everywhere, so that it is checked against the library's own).
std::string PortableShortestText(double value);
std::string PortableShortestText(float value);
NumberParse PortableParseNumber(const char* first, const char* last, double& value);
NumberParse PortableParseNumber(const char* first, const char* last, float& value);
}  // namespace detail

}  // namespace engine
