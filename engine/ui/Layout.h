#pragma once
// The layout pass: canvases size their root rectangles, layout groups place their children,
// and every rect transform is placed by its fields, parents before children.
#include "engine/core/Math.h"

namespace engine {
class RectTransform;
namespace ui_detail {
// Lays out `rt` inside `parentRect` and then everything below it.
void LayoutTree(RectTransform* rt, const Rect& parentRect);
}  // namespace ui_detail
}  // namespace engine
