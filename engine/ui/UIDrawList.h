#pragma once
// What a canvas draws in one frame: triangles in screen pixels (origin bottom left) with
// texture coordinates and colours, in batches that share a texture and a clip rectangle.
// Graphics fill it, the window front end draws it after the 3D cameras, and tests read it.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Texture;

struct UIVertex {
  Vec2 position;
  Vec2 uv;
  Color color;
};

struct UIBatch {
  const Texture* texture = nullptr;  // null: untextured (white)
  bool clipped = false;
  Rect clip;                         // screen pixels, when clipped
  uint32_t first = 0;                // first vertex
  uint32_t count = 0;                // vertices, three per triangle
};

// The state graphics draw in: the alpha of the panel groups above them and the clip
// rectangle of the clipping parents above them.
struct UIDrawContext {
  float alpha = 1;
  bool clipped = false;
  Rect clip;
};

class UIDrawList {
 public:
  void Clear();
  // Starts a new batch when the texture or the clip changes.
  void SetState(const Texture* texture, const UIDrawContext& ctx);
  void AddTriangle(const UIVertex& a, const UIVertex& b, const UIVertex& c);
  // Corners in the order bottom left, top left, top right, bottom right.
  void AddQuad(const UIVertex& bl, const UIVertex& tl, const UIVertex& tr, const UIVertex& br);

  const std::vector<UIVertex>& vertices() const { return vertices_; }
  const std::vector<UIBatch>& batches() const { return batches_; }
  size_t triangleCount() const { return vertices_.size() / 3; }

 private:
  std::vector<UIVertex> vertices_;
  std::vector<UIBatch> batches_;
  const Texture* texture_ = nullptr;
  UIDrawContext ctx_;
  bool open_ = false;
};

// Intersection of two rectangles (zero size when they do not overlap).
Rect IntersectRects(const Rect& a, const Rect& b);

}  // namespace engine
