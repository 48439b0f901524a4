/*
 * Averages frame timings over a short ring buffer and reports them with the renderer's counts, as
 * an overlay box in a window or as JSON on stdout when headless. Enable registers the end-of-frame
 * step that feeds the one static Window, and DrawBox and Line only read from it. Times are
 * therefore smoothed, while counts such as draw calls belong to the last frame alone.
 */
#include "app/FrameStats.h"

#include <chrono>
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

// A running window over the last frames: their CPU times and the wall time between them.
struct Window {
  static constexpr int kFrames = 30;
  engine::World::FrameTimes times[kFrames];
  double gaps[kFrames] = {};
  int count = 0, next = 0;
  // The clock's zero value marks that no frame has been seen yet.
  std::chrono::steady_clock::time_point last{};

  void Add() {
    const auto now = std::chrono::steady_clock::now();
    const bool first = last == std::chrono::steady_clock::time_point{};
    const double gap = first ? 0 : std::chrono::duration<double>(now - last).count();
    last = now;
    // The first call has no earlier moment to measure from. Storing its zero gap would count a
    // frame that took no time and raise the rate.
    if (first) return;
    times[next] = engine::World::Get().lastFrameTimes();
    gaps[next] = gap;
    // Wraps from 29 to 0 and overwrites the oldest entry. Slots 0 to count - 1 are filled at every
    // stage, and the sums don't depend on their order.
    next = (next + 1) % kFrames;
    if (count < kFrames) ++count;
  }
  // Milliseconds per frame on average.
  engine::World::FrameTimes MeanMs() const {
    engine::World::FrameTimes m;
    for (int i = 0; i < count; ++i) {
      m.logic += times[i].logic, m.physics += times[i].physics, m.render += times[i].render;
      m.other += times[i].other, m.total += times[i].total;
    }
    // Turns summed seconds into mean milliseconds: 30 frames totalling 0.48 s give 0.48 * 1000 /
    // 30 = 16 ms. An empty window gives 0.
    const double k = count ? 1000.0 / count : 0;
    m.logic *= k, m.physics *= k, m.render *= k, m.other *= k, m.total *= k;
    return m;
  }
  double Fps() const {
    double sum = 0;
    for (int i = 0; i < count; ++i) sum += gaps[i];
    // Frames over total time, not a mean of single rates, so a slow frame weighs by its length: 30
    // gaps totalling 0.5 s give 60.
    return sum > 0 ? count / sum : 0;
  }
};

Window& W() {
  static Window w;
  return w;
}

void DrawBox() {
  const engine::RenderStats& s = engine::Renderer::LastFrameStats();
  const engine::World::FrameTimes ms = W().MeanMs();
  char text[384];
  std::snprintf(text, sizeof text,
                "%.0f fps   frame %.2f ms\nlogic %.2f  physics %.2f  draw %.2f ms\n"
                "draw calls %d (+%d shadow)\nstate changes %d\ntriangles %" PRId64 "\nrenderers %d (%d instanced)\ncameras %d",
                W().Fps(), ms.total, ms.logic, ms.physics, ms.render, s.drawCalls, s.shadowDrawCalls, s.stateChanges,
                s.triangles, s.renderers, s.instanced, s.cameras);
  engine::TextStyle style;
  style.size = 18;
  // Bottom left, clear of the level's buttons and counters at the top.
  engine::Draw2D::Rect({6, 6, 390, 170}, engine::Color{0, 0, 0, 0.65f});
  engine::Draw2D::TextAt({14, 170}, text, style, engine::Color{1, 1, 0.4f, 1});
}
}  // namespace

std::string FrameStats::Line() {
  const engine::RenderStats& s = engine::Renderer::LastFrameStats();
  const engine::World::FrameTimes ms = W().MeanMs();
  char line[512];
  std::snprintf(line, sizeof line,
                "{\"frame\":%" PRId64 ",\"fps\":%.1f,\"frameMs\":%.3f,\"logicMs\":%.3f,\"physicsMs\":%.3f,\"drawMs\":%.3f,\"otherMs\":%.3f,"
                "\"cameras\":%d,\"renderers\":%d,\"instanced\":%d,\"drawCalls\":%d,\"shadowDrawCalls\":%d,"
                "\"stateChanges\":%d,\"triangles\":%" PRId64 ",\"particles\":%d}",
                engine::Time::frameCount, W().Fps(), ms.total, ms.logic, ms.physics, ms.render, ms.other, s.cameras, s.renderers,
                s.instanced, s.drawCalls, s.shadowDrawCalls, s.stateChanges, s.triangles, s.particles);
  return line;
}

void FrameStats::Enable(bool headless) {
  // A second registration would add every frame twice, with a tiny gap between the two, and spoil
  // the averages. The first call's mode stays in force.
  if (g_enabled) return;
  g_enabled = true;
  if (!headless) {
    engine::World::Get().AddSystem(engine::Phase::EndOfFrame, [] { W().Add(); });
    engine::Renderer::AddOverlayPass(&DrawBox);
    return;
  }
  engine::Renderer::SetPlanWithoutGpu(true);
  engine::World::Get().AddSystem(engine::Phase::EndOfFrame, [] {
    // Runs on every frame, before the print check, so that gaps span single frames and the printed
    // line includes the newest one.
    W().Add();
    if (engine::Time::frameCount % 60 != 0) return;
    std::printf("%s\n", Line().c_str());
    // Stdout to a pipe or file is usually buffered in blocks; flushing lets a reader see each line
    // at once.
    std::fflush(stdout);
  });
}

}  // namespace smackaroo
