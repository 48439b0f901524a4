#pragma once
// Text drawn in the world (labels over characters, counters on the stage). The text lies in
// the object's x/y plane and reads correctly seen from its -z side (a camera looking along the
// object's forward axis). One em is characterSize * fontSize / 10 world units; fontSize 0 means 13.
// `anchor` picks which point of the text block sits at the object's origin; `alignment` lines
// up the lines of a multi-line text among themselves.
#include <string>

#include "engine/render/Font.h"
#include "engine/render/RendererComponent.h"

namespace engine {

// Which point of the text block sits at the object's origin (the UI has its own TextAnchor).
enum class TextMeshAnchor : int {
  UpperLeft = 0, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight
};
SMK_ENUM(TextMeshAnchor, "Engine.TextMeshAnchor", UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight,
         LowerLeft, LowerCenter, LowerRight)

struct TextMeshGlyph {
  Vec3 corners[4];  // world space: bottom-left, bottom-right, top-right, top-left
  Vec2 uv[4];
};

class TextMesh : public RendererComponent {
  SMK_CLASS(TextMesh, RendererComponent)
 public:
  std::string text;
  int fontSize = 0;
  float characterSize = 1;
  float lineSpacing = 1;
  TextMeshAnchor anchor = TextMeshAnchor::UpperLeft;
  TextAlign alignment = TextAlign::Left;
  Color color = Color::White();
  float offsetZ = 0;

  void SetText(const std::string& t) { text = t; }
  const std::string& GetText() const { return text; }

  // Size of the text block in the object's local units (unscaled).
  Vec2 LocalSize() const;
  // World-space glyph quads and the atlas they sample (null when the font is missing).
  const Texture* BuildGlyphs(std::vector<TextMeshGlyph>& out) const;
  bool HasContent() const override { return !text.empty(); }
  bool IsTransparent() const override { return true; }
  Bounds worldBounds() const override;

 private:
  float EmSize() const { return static_cast<float>(fontSize > 0 ? fontSize : 13); }
};

}  // namespace engine
