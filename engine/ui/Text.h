#pragma once
// A text label in its rectangle, in DejaVu Sans.
//
// fontSize is in canvas units (the label is rasterised at its size in pixels, so it stays
// sharp at any canvas scale). outlineWidth > 0 draws the glyphs with a dark rim. alignment places the block of lines in the rectangle. With
// horizontalOverflow Wrap, lines break at spaces to fit the width; Overflow keeps each line
// whole. With verticalOverflow Truncate, lines that do not fit the height are left out;
// Overflow draws them past the edge. The size never adapts to the rectangle (no best fit).
#include <memory>
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

enum class HorizontalWrapMode { Wrap, Overflow };
SMK_ENUM(HorizontalWrapMode, "Engine.UI.HorizontalWrapMode", Wrap, Overflow)
enum class VerticalWrapMode { Truncate, Overflow };
SMK_ENUM(VerticalWrapMode, "Engine.UI.VerticalWrapMode", Truncate, Overflow)

class Text : public Graphic {
  SMK_CLASS(Text, Graphic)
 public:
  std::string text;
  float fontSize = 24;
  TextAnchor alignment = TextAnchor::UpperLeft;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
  float lineSpacing = 1;
  // A rim of outlineColor drawn around every glyph, outlineWidth canvas units wide (0: none),
  // so that light text stays legible on a light stage.
  Color outlineColor{0.05f, 0.06f, 0.1f, 0.85f};
  float outlineWidth = 0;

  const std::string& GetText() const { return text; }
  void SetText(const std::string& t) { text = t; }
  // Size of the laid-out text in canvas units (wrapped at the rectangle's width when wrapping).
  Vec2 PreferredSize() const;

  void Populate(UIDrawList& out, const UIDrawContext& ctx) const override;

 private:
  // The last layout, reused while the text and its pixel size and width stay the same.
  struct Cache;
  mutable std::shared_ptr<Cache> cache_;
};

}  // namespace engine
