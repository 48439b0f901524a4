/*
 * Shows the renderer's figures for the last frame in one of two ways, chosen once at start-up.
 * With a window, an overlay pass draws them as text in a box; headless, the renderer is told to
 * plan without a GPU and an end-of-frame system prints the JSON from Line(). Both read
 * Renderer::LastFrameStats() afresh, so no figures are kept here.
 */
#include "app/FrameStats.h"

#include <cinttypes>
#include <cstdio>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Draw2D.h"
#include "engine/render/Font.h"
#include "engine/render/Renderer.h"

namespace smackaroo {

namespace {
bool g_enabled = false;

void DrawBox() {
  const engine::RenderStats& s = engine::Renderer::LastFrameStats();
  char text[256];
  std::snprintf(text, sizeof text,
                "draw calls %d (+%d shadow)\nstate changes %d\ntriangles %" PRId64 "\nrenderers %d (%d instanced)\ncameras %d",
                s.drawCalls, s.shadowDrawCalls, s.stateChanges, s.triangles, s.renderers, s.instanced, s.cameras);
  engine::TextStyle style;
  style.size = 18;
  // Bottom left, clear of the level's buttons and counters at the top.
  engine::Draw2D::Rect({6, 6, 300, 128}, engine::Color{0, 0, 0, 0.65f});
  engine::Draw2D::TextAt({14, 128}, text, style, engine::Color{1, 1, 0.4f, 1});
}
}  // namespace

std::string FrameStats::Line() {
  const engine::RenderStats& s = engine::Renderer::LastFrameStats();
  char line[320];
  std::snprintf(line, sizeof line,
                "{\"frame\":%" PRId64 ",\"cameras\":%d,\"renderers\":%d,\"instanced\":%d,\"drawCalls\":%d,\"shadowDrawCalls\":%d,"
                "\"stateChanges\":%d,\"triangles\":%" PRId64 ",\"particles\":%d}",
                engine::Time::frameCount, s.cameras, s.renderers, s.instanced, s.drawCalls, s.shadowDrawCalls,
                s.stateChanges, s.triangles, s.particles);
  return line;
}

void FrameStats::Enable(bool headless) {
  // A second call must not register again, or the box would be drawn twice or each line printed
  // twice. The first call's choice of headless stands.
  if (g_enabled) return;
  g_enabled = true;
  if (!headless) {
    engine::Renderer::AddOverlayPass(&DrawBox);
    return;
  }
  engine::Renderer::SetPlanWithoutGpu(true);
  engine::World::Get().AddSystem(engine::Phase::EndOfFrame, [] {
    // Frames 60, 120 and 180 print and those between them do not, which is once a second at 60
    // frames per second.
    if (engine::Time::frameCount % 60 != 0) return;
    std::printf("%s\n", Line().c_str());
    std::fflush(stdout);
  });
}

}  // namespace smackaroo
