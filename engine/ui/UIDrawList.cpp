/*
 * Gathers triangles in one vertex list and cuts it into batches, each a range of that list.
 * SetState opens a batch and AddTriangle extends the last one, so the state must be set before the
 * triangles it applies to.
 */
#include "engine/ui/UIDrawList.h"

#include <algorithm>

namespace engine {

void UIDrawList::Clear() {
  vertices_.clear();
  batches_.clear();
  open_ = false;
}

void UIDrawList::SetState(const Texture* texture, const UIDrawContext& ctx) {
  // Alpha is left out of the comparison, so graphics that differ only in alpha share a batch.
  bool same = open_ && texture == texture_ && ctx.clipped == ctx_.clipped && (!ctx.clipped || ctx.clip == ctx_.clip);
  if (same) return;
  texture_ = texture;
  ctx_ = ctx;
  open_ = true;
  // A state that received no triangles leaves no empty batch behind.
  if (!batches_.empty() && batches_.back().count == 0) batches_.pop_back();
  UIBatch b;
  b.texture = texture;
  b.clipped = ctx.clipped;
  b.clip = ctx.clip;
  b.first = static_cast<uint32_t>(vertices_.size());
  batches_.push_back(b);
}

void UIDrawList::AddTriangle(const UIVertex& a, const UIVertex& b, const UIVertex& c) {
  if (!open_) SetState(nullptr, UIDrawContext{});
  vertices_.push_back(a);
  vertices_.push_back(b);
  vertices_.push_back(c);
  batches_.back().count += 3;
}

void UIDrawList::AddQuad(const UIVertex& bl, const UIVertex& tl, const UIVertex& tr, const UIVertex& br) {
  AddTriangle(bl, tl, tr);
  AddTriangle(bl, tr, br);
}

Rect IntersectRects(const Rect& a, const Rect& b) {
  float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
  // Both sizes become 0 even if only one axis misses, so callers can test the width alone.
  // Rectangles that merely touch count as apart.
  if (x1 <= x0 || y1 <= y0) return Rect(x0, y0, 0, 0);
  return Rect(x0, y0, x1 - x0, y1 - y0);
}

}  // namespace engine
