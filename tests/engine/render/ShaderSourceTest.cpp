// One shader source for both contexts: the version line (and on ES the default precisions) is
// chosen at load; the source's own version line, if any, is replaced, never kept twice.
#include <gtest/gtest.h>

#include "engine/render/ShaderSource.h"
#include "engine/render/Shaders.h"

using namespace engine::gpu;

namespace {

int Count(const std::string& s, const std::string& what) {
  int n = 0;
  for (size_t p = s.find(what); p != std::string::npos; p = s.find(what, p + 1)) ++n;
  return n;
}

TEST(ShaderSourceTest, TheVersionLineAndPrecisionFollowTheContext) {
  struct Case {
    const char* source;
    ShaderDialect dialect;
    const char* starts;
  } cases[] = {
      {"#version 330 core\nvoid main() {}\n", ShaderDialect::Desktop330, "#version 330 core\nvoid main"},
      {"#version 330 core\nvoid main() {}\n", ShaderDialect::Es300, "#version 300 es\nprecision highp float;\n"},
      {"\n  #version 330 core\nvoid main() {}\n", ShaderDialect::Es300, "#version 300 es\n"},
      {"void main() {}\n", ShaderDialect::Desktop330, "#version 330 core\nvoid main"},
      {"void main() {}\n", ShaderDialect::Es300, "#version 300 es\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    std::string out = ShaderSourceFor(c.source, c.dialect);
    EXPECT_EQ(out.rfind(c.starts, 0), 0u) << out;
    EXPECT_EQ(Count(out, "#version"), 1) << out;
    EXPECT_NE(out.find("void main() {}"), std::string::npos);
    EXPECT_EQ(out.find("precision") != std::string::npos, c.dialect == ShaderDialect::Es300);
  }
  // The built-in shaders keep their bodies whole.
  std::string mesh = ShaderSourceFor(shaders::kMeshFragment, ShaderDialect::Es300);
  EXPECT_NE(mesh.find("uniform sampler2D uMainTex;"), std::string::npos);
  EXPECT_EQ(Count(mesh, "#version"), 1);
}

}  // namespace
