#pragma once
// Immediate 2D drawing for screen-space passes (the UI): quads, images, triangles and text in
// screen pixels, origin at the bottom-left corner of the back buffer, y up (the same space as
// Input::mousePosition).
//
// Use it only inside a pass registered with Renderer::AddOverlayPass; the passes run after every
// camera has drawn, in registration order, and each pass's shapes are drawn in call order (later
// calls on top). Outside a pass, and in the headless front end, calls only count what they would
// have drawn (see Stats), so UI code can run unchanged everywhere.
//
// Clipping: PushClip intersects a screen rectangle with the current one; PopClip restores it.
// Transforms: PushTransform applies a 2D affine map to everything drawn until PopTransform
// (rotated or scaled UI elements); clip rectangles are not transformed.
#include <cstddef>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/render/Font.h"

namespace engine {

class Texture;

struct Vertex2D {
  Vec2 pos;  // pixels
  Vec2 uv;
  Color color;
};

// x' = a*x + c*y + tx, y' = b*x + d*y + ty
struct Affine2D {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
  Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  Affine2D operator*(const Affine2D& o) const;  // this after o
  static Affine2D Translate(Vec2 t) { return {1, 0, 0, 1, t.x, t.y}; }
  static Affine2D Scale(Vec2 s) { return {s.x, 0, 0, s.y, 0, 0}; }
  static Affine2D Rotate(float degreesCounterClockwise);
  // Rotation and scale about a pivot point.
  static Affine2D About(Vec2 pivot, float degreesCounterClockwise, Vec2 scale = {1, 1});
};

struct Draw2DStats {
  size_t quads = 0;       // quads and images (text counts one quad per glyph)
  size_t triangles = 0;   // every triangle, quads included
  size_t textRuns = 0;
  size_t batches = 0;     // GPU draw calls (window front end only)
};

class Draw2D {
 public:
  // A filled axis-aligned rectangle.
  static void Rect(const engine::Rect& r, Color color);
  // A texture (null: white) stretched over r, tinted; uv is the part of the texture shown.
  static void Image(const engine::Rect& r, const Texture* texture, Color tint = Color::White(),
                    const engine::Rect& uv = {0, 0, 1, 1});
  // Any four corners in order bottom-left, bottom-right, top-right, top-left.
  static void Quad(const Vec2 corners[4], const Vec2 uvs[4], const Texture* texture, Color tint);
  // A triangle list (count a multiple of 3), e.g. radial fills.
  static void Triangles(const Vertex2D* vertices, size_t count, const Texture* texture);
  // Text laid out in a box: style.align and style.valign place it; style.wrapWidth 0 wraps at
  // the box width when wrap is true. Text that overflows the box is not cut (clip for that).
  static void Text(const engine::Rect& box, std::string_view text, const TextStyle& style, Color color,
                   bool wrap = true, const Font* font = nullptr);
  // Text with its block's top-left corner at a point.
  static void TextAt(Vec2 topLeft, std::string_view text, const TextStyle& style, Color color,
                     const Font* font = nullptr);

  static void PushClip(const engine::Rect& r);
  static void PopClip();
  static engine::Rect CurrentClip();  // the whole screen when nothing is pushed
  static void PushTransform(const Affine2D& t);  // composed with the current transform
  static void PopTransform();

  // True when shapes reach pixels (window front end, inside an overlay pass).
  static bool Drawing();
  // Counts of the current frame so far (reset at the start of every frame's overlay passes).
  static const Draw2DStats& Stats();

  // Engine-internal: the renderer opens and closes the frame's 2D drawing.
  static void BeginFrame(int screenWidth, int screenHeight, bool drawing);
  static void FlushPass();
};

}  // namespace engine
