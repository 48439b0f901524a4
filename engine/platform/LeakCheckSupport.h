#pragma once
// Sanitizer builds only (SMK_SANITIZE): keeps the loaded OpenGL driver (Mesa's *_dri.so) in
// memory until the process ends. The driver is unloaded when the window closes, and memory it
// still holds then reads to the leak checker as leaked from an unknown module, which no
// suppression can name; pinned, its memory stays reachable and real leaks stand out. Does
// nothing in other builds.
namespace engine {

void KeepGraphicsDriverLoadedForLeakChecks();

}  // namespace engine
