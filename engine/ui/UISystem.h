#pragma once
// The UI module's frame hooks and the walk over every canvas (engine-internal).
//
//   Phase::Input    lay out the canvases, route the primary pointer (EventSystem)
//   overlay pass    lay out again, refresh the controls' tints, draw every canvas in order
// Both are registered the first time a canvas is enabled.
#include <vector>

#include "engine/ui/UIDrawList.h"

namespace engine {

class Graphic;

// Builds what the canvases would draw this frame (the overlay pass draws it; tests read it).
void BuildUIDrawList(UIDrawList& out);

namespace ui_detail {

void EnsureSystems();

struct GraphicEntry {
  Graphic* graphic = nullptr;
  UIDrawContext ctx;
  bool blocksRaycasts = true;
};
// Every active, enabled graphic of every root canvas, in drawing order, with the state of the
// groups and clippers above it.
void CollectGraphics(std::vector<GraphicEntry>& out);

}  // namespace ui_detail
}  // namespace engine
