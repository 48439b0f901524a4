#pragma once
// Engine-internal: one GLSL source for both contexts. The built-in shaders are written in the
// common part of GLSL 3.30 and GLSL ES 3.00; what differs is chosen when they are compiled:
//   desktop OpenGL 3.3 core   #version 330 core
//   OpenGL ES 3.0             #version 300 es, and default precisions (highp float and int, and
//                             highp for the sampler types the shaders use), which ES fragment
//                             shaders must have
// A source's own first line, when it is a #version line, is replaced; otherwise the line is put
// in front.
#include <string>
#include <string_view>

namespace engine::gpu {

enum class ShaderDialect { Desktop330, Es300 };

std::string ShaderSourceFor(std::string_view source, ShaderDialect dialect);

}  // namespace engine::gpu
