#pragma once
// The OpenGL entry points the GPU back end draws with: libepoxy on the desktop (OpenGL 3.3 core
// or ES 3.0, whichever context the window made), the browser's WebGL 2 (OpenGL ES 3.0) on the web.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace engine::gl {

// True for desktop OpenGL, false for OpenGL ES.
inline bool IsDesktop() {
#ifdef __EMSCRIPTEN__
  return false;
#else
  return epoxy_is_desktop_gl();
#endif
}

// The context's version times ten (33 for 3.3).
inline int Version() {
#ifdef __EMSCRIPTEN__
  return 30;  // WebGL 2
#else
  return epoxy_gl_version();
#endif
}

}  // namespace engine::gl
