/*
 * Collects 2D shapes into one shared vertex list and sends it to the GPU a pass at a time.
 * BeginFrame sets the screen size, resets the counts and decides whether anything is drawn; shapes
 * then go through Emit, and FlushPass submits the batches and empties the lists and stacks.
 * Transforms are applied to vertices as they are added, while the clip is stored with the batch.
 * When drawing is off, the calls still update the counts but store no geometry.
 */
#include "engine/render/Draw2D.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/GpuBackend.h"
#include "engine/render/Texture.h"

namespace engine {

Affine2D Affine2D::operator*(const Affine2D& o) const {
  // (this ∘ o)(p) = this(o(p))
  return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
          a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
}

Affine2D Affine2D::Rotate(float deg) {
  float r = deg * kDeg2Rad, cs = std::cos(r), sn = std::sin(r);
  return {cs, sn, -sn, cs, 0, 0};
}

// Read the product from right to left: move the pivot to the origin, scale, rotate, move back.
// With pivot (10, 0), 90 degrees and scale 1, the point (11, 0) becomes (1, 0), then (0, 1), then
// (10, 1).
Affine2D Affine2D::About(Vec2 pivot, float deg, Vec2 scale) {
  return Translate(pivot) * Rotate(deg) * Scale(scale) * Translate({-pivot.x, -pivot.y});
}

namespace {

struct State {
  int width = 0, height = 0;
  bool drawing = false;
  std::vector<Vertex2D> vertices;
  std::vector<gpu::Batch2D> batches;
  std::vector<Rect> clips;
  std::vector<Affine2D> transforms;
  Draw2DStats stats;
};

State& S() {
  static State s;
  return s;
}

Rect ScreenRect() { return {0, 0, static_cast<float>(S().width), static_cast<float>(S().height)}; }

Rect Intersect(const Rect& a, const Rect& b) {
  float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
  // Rectangles that don't overlap give a size of 0, not a negative one: x spans 0 to 10 and 20 to
  // 25 give x0 = 20, x1 = 10 and width 0. Emit drops shapes under such a clip.
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

const Affine2D* CurrentTransform() { return S().transforms.empty() ? nullptr : &S().transforms.back(); }

// Appends triangles; merges with the previous batch when texture and clip match.
void Emit(const Vertex2D* v, size_t count, const Texture* tex) {
  State& s = S();
  // Counted before the early returns, so triangles that are clipped away or not drawn are
  // included.
  s.stats.triangles += count / 3;
  if (!s.drawing || count == 0) return;
  Rect clip = Draw2D::CurrentClip();
  if (clip.width <= 0 || clip.height <= 0) return;
  if (!tex) tex = Texture::White();
  // Only the last batch may be extended, because joining an earlier one would change the drawing
  // order. Textures A, B, A under one clip therefore make three batches.
  if (s.batches.empty() || s.batches.back().texture != tex || !(s.batches.back().clip == clip)) {
    gpu::Batch2D b;
    b.texture = tex;
    b.clip = clip;
    b.first = s.vertices.size();
    s.batches.push_back(b);
  }
  const Affine2D* t = CurrentTransform();
  for (size_t i = 0; i < count; ++i) {
    Vertex2D x = v[i];
    // Since positions are final here, a change of transform doesn't need a new batch.
    if (t) x.pos = t->Apply(x.pos);
    s.vertices.push_back(x);
  }
  s.batches.back().count += count;
}

void EmitQuad(const Vec2 p[4], const Vec2 uv[4], Color c, const Texture* tex) {
  // Corners 0-1-2 and 0-2-3 form two triangles that share the diagonal from 0 to 2.
  Vertex2D v[6] = {{p[0], uv[0], c}, {p[1], uv[1], c}, {p[2], uv[2], c},
                   {p[0], uv[0], c}, {p[2], uv[2], c}, {p[3], uv[3], c}};
  ++S().stats.quads;
  Emit(v, 6, tex);
}

}  // namespace

void Draw2D::BeginFrame(int w, int h, bool drawing) {
  State& s = S();
  s.width = w;
  s.height = h;
  s.drawing = drawing;
  s.vertices.clear();
  s.batches.clear();
  s.clips.clear();
  s.transforms.clear();
  s.stats = {};
}

void Draw2D::FlushPass() {
  State& s = S();
  if (s.drawing && !s.batches.empty()) {
    gpu::DrawBatches2D(s.vertices, s.batches, s.width, s.height);
    // Added up over the passes of a frame; only BeginFrame resets the stats.
    s.stats.batches += s.batches.size();
  }
  s.vertices.clear();
  s.batches.clear();
  s.clips.clear();  // a pass cannot leak its clip or transform into the next one
  s.transforms.clear();
}

bool Draw2D::Drawing() { return S().drawing; }
const Draw2DStats& Draw2D::Stats() { return S().stats; }

void Draw2D::Rect(const engine::Rect& r, Color color) { Image(r, nullptr, color); }

void Draw2D::Image(const engine::Rect& r, const Texture* texture, Color tint, const engine::Rect& uv) {
  Vec2 p[4] = {{r.x, r.y}, {r.x + r.width, r.y}, {r.x + r.width, r.y + r.height}, {r.x, r.y + r.height}};
  Vec2 t[4] = {{uv.x, uv.y}, {uv.x + uv.width, uv.y}, {uv.x + uv.width, uv.y + uv.height}, {uv.x, uv.y + uv.height}};
  EmitQuad(p, t, tint, texture);
}

void Draw2D::Quad(const Vec2 corners[4], const Vec2 uvs[4], const Texture* texture, Color tint) {
  static const Vec2 full[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  EmitQuad(corners, uvs ? uvs : full, tint, texture);
}

void Draw2D::Triangles(const Vertex2D* vertices, size_t count, const Texture* texture) {
  Emit(vertices, count - count % 3, texture);
}

void Draw2D::TextAt(Vec2 topLeft, std::string_view text, const TextStyle& style, Color color, const Font* font) {
  if (!font) font = Font::Default();
  if (!font || text.empty()) return;
  ++S().stats.textRuns;
  // With drawing off, Layout is told to skip glyphs, so no atlas is baked just for counting.
  TextLayout l = font->Layout(text, style, S().drawing);
  if (!S().drawing) {
    S().stats.quads += text.size();  // an estimate is enough where nothing is drawn
    return;
  }
  for (const GlyphQuad& q : l.quads) {
    Vec2 p[4] = {{topLeft.x + q.x0, topLeft.y + q.y0}, {topLeft.x + q.x1, topLeft.y + q.y0},
                 {topLeft.x + q.x1, topLeft.y + q.y1}, {topLeft.x + q.x0, topLeft.y + q.y1}};
    Vec2 t[4] = {{q.u0, q.v0}, {q.u1, q.v0}, {q.u1, q.v1}, {q.u0, q.v1}};
    EmitQuad(p, t, color, l.atlas);
  }
}

void Draw2D::Text(const engine::Rect& box, std::string_view text, const TextStyle& style, Color color, bool wrap,
                  const Font* font) {
  if (!font) font = Font::Default();
  if (!font || text.empty()) return;
  TextStyle st = style;
  // A wrap width set in the style wins over the width of the box.
  if (wrap && st.wrapWidth <= 0) st.wrapWidth = box.width;
  if (!wrap) st.wrapWidth = 0;
  ++S().stats.textRuns;
  TextLayout l = font->Layout(text, st, S().drawing);
  if (!S().drawing) {
    // Counts bytes, so spaces and the extra bytes of multi-byte characters are included.
    S().stats.quads += text.size();
    return;
  }
  // Glyph y values are negative offsets from the top of the block. For a box at y 100 with height
  // 40 and text 20 high, Middle gives top = 130, so the block spans 110 to 130.
  float top = box.y + box.height;
  if (st.valign == TextVAlign::Middle) top = box.y + (box.height + l.height) * 0.5f;
  else if (st.valign == TextVAlign::Bottom) top = box.y + l.height;
  // Layout aligned lines within its own width (or the wrap width); move them into the box.
  float layoutWidth = st.wrapWidth > 0 ? st.wrapWidth : l.width;
  for (const TextLine& line : l.lines) {
    float inLayout = 0, inBox = 0;
    if (st.align == TextAlign::Center) {
      inLayout = (layoutWidth - line.width) * 0.5f;
      inBox = (box.width - line.width) * 0.5f;
    } else if (st.align == TextAlign::Right) {
      inLayout = layoutWidth - line.width;
      inBox = box.width - line.width;
    }
    float dx = box.x + inBox - inLayout;
    for (size_t i = line.firstQuad; i < line.firstQuad + line.quadCount; ++i) {
      const GlyphQuad& q = l.quads[i];
      Vec2 p[4] = {{dx + q.x0, top + q.y0}, {dx + q.x1, top + q.y0}, {dx + q.x1, top + q.y1}, {dx + q.x0, top + q.y1}};
      Vec2 t[4] = {{q.u0, q.v0}, {q.u1, q.v0}, {q.u1, q.v1}, {q.u0, q.v1}};
      EmitQuad(p, t, color, l.atlas);
    }
  }
}

// Intersecting with the current clip means a nested clip can only shrink the visible area.
void Draw2D::PushClip(const engine::Rect& r) { S().clips.push_back(Intersect(CurrentClip(), r)); }
void Draw2D::PopClip() {
  if (!S().clips.empty()) S().clips.pop_back();
}
Rect Draw2D::CurrentClip() { return S().clips.empty() ? ScreenRect() : S().clips.back(); }

void Draw2D::PushTransform(const Affine2D& t) {
  const Affine2D* cur = CurrentTransform();
  // The new transform acts on points first and the enclosing one after it. The product is computed
  // before push_back can move the element cur points to.
  S().transforms.push_back(cur ? *cur * t : t);
}
void Draw2D::PopTransform() {
  if (!S().transforms.empty()) S().transforms.pop_back();
}

}  // namespace engine
