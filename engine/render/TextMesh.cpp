/*
 * Turns a string into world-space glyph quads and measures the block they fill. LocalSize and
 * BuildGlyphs choose the same pixel size and the same pixel-to-unit factor, so the measured size
 * and the drawn text agree only while both are changed together.
 */
#include "engine/render/TextMesh.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/render/Texture.h"

namespace engine {

SMK_REGISTER(TextMesh, "Engine.TextMesh") {
  SMK_FIELD(text);
  SMK_FIELD(fontSize);
  SMK_FIELD(characterSize);
  SMK_FIELD(lineSpacing);
  SMK_FIELD(anchor);
  SMK_FIELD(alignment);
  SMK_FIELD(color);
  SMK_FIELD(offsetZ);
  r.Method("SetText", &TextMesh::SetText);
}

namespace {
// Glyphs are laid out at least this big so magnified world text stays sharp.
constexpr float kLayoutPixels = 64;

// Reads the enum value as a cell in a 3 by 3 grid, so the enumerators' order matters. MiddleRight
// is 5: column 2 gives fx 1, row 1 gives fy 0.5, and the offset is (-w, h / 2).
Vec2 AnchorOffset(TextMeshAnchor a, float w, float h) {
  int i = static_cast<int>(a);
  float fx = (i % 3) * 0.5f;        // 0 left, 0.5 centre, 1 right
  float fy = (i / 3) * 0.5f;        // 0 upper, 0.5 middle, 1 lower
  return {-w * fx, h * fy};         // layout's origin is its top-left corner
}
}  // namespace

Vec2 TextMesh::LocalSize() const {
  const Font* font = Font::Default();
  if (!font || text.empty()) return {};
  float px = std::max(kLayoutPixels, EmSize());
  TextStyle st;
  st.size = px;
  st.lineSpacing = lineSpacing;
  Vec2 sz = font->Measure(text, st);
  // Cancels the layout size again: fontSize 0 means an em of 13, laid out at 64 pixels, so 64
  // pixels become 1.3 units.
  float unit = characterSize * EmSize() * 0.1f / px;
  return sz * unit;
}

const Texture* TextMesh::BuildGlyphs(std::vector<TextMeshGlyph>& out) const {
  out.clear();
  const Font* font = Font::Default();
  if (!font || text.empty()) return nullptr;
  float px = std::max(kLayoutPixels, EmSize());
  TextStyle st;
  st.size = px;
  st.align = alignment;
  st.lineSpacing = lineSpacing;
  TextLayout l = font->Layout(text, st);
  if (!l.atlas) return nullptr;
  const float unit = characterSize * EmSize() * 0.1f / px;
  Vec2 off = AnchorOffset(anchor, l.width, l.height);
  const Mat4 m = transform() ? transform()->localToWorldMatrix() : Mat4::Identity();
  // The anchor offset is in layout pixels, so it is added before scaling by unit.
  auto P = [&](float x, float y) { return m.MultiplyPoint3x4({(x + off.x) * unit, (y + off.y) * unit, offsetZ}); };
  for (const GlyphQuad& q : l.quads) {
    TextMeshGlyph g;
    g.corners[0] = P(q.x0, q.y0);
    g.corners[1] = P(q.x1, q.y0);
    g.corners[2] = P(q.x1, q.y1);
    g.corners[3] = P(q.x0, q.y1);
    g.uv[0] = {q.u0, q.v0};
    g.uv[1] = {q.u1, q.v0};
    g.uv[2] = {q.u1, q.v1};
    g.uv[3] = {q.u0, q.v1};
    out.push_back(g);
  }
  return l.atlas;
}

Bounds TextMesh::worldBounds() const {
  Bounds b = RendererComponent::worldBounds();
  Vec2 s = LocalSize();
  b.extents = Vec3{s.x, s.y, 0.01f} * 0.5f;
  return b;
}

}  // namespace engine
