/*
 * Builds the text for the GLSL compiler by putting the chosen dialect's header in front of a
 * source whose own leading #version line has been cut off.
 */
#include "engine/render/ShaderSource.h"

namespace engine::gpu {

namespace {
constexpr std::string_view kDesktopHeader = "#version 330 core\n";
constexpr std::string_view kEsHeader =
    "#version 300 es\n"
    "precision highp float;\n"
    "precision highp int;\n"
    "precision highp sampler2D;\n"
    "precision highp sampler2DShadow;\n";
}  // namespace

std::string ShaderSourceFor(std::string_view source, ShaderDialect dialect) {
  std::string_view body = source;
  size_t start = body.find_first_not_of(" \t\r\n");
  if (start != std::string_view::npos && body.substr(start, 8) == "#version") {
    size_t end = body.find('\n', start);
    // If no line break follows the #version line, nothing is left of the source and the result is
    // the header alone.
    body = end == std::string_view::npos ? std::string_view{} : body.substr(end + 1);
  }
  std::string out(dialect == ShaderDialect::Es300 ? kEsHeader : kDesktopHeader);
  out += body;
  return out;
}

}  // namespace engine::gpu
