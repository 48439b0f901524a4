/*
 * Builds the quads of a label from a font layout made in screen pixels. Populate finds the
 * element's scale, lays the text out at that pixel size or reuses the cached layout, and divides
 * by the scale again to place the block in local units. Glyph corners then go through the
 * element's matrix once and are stamped for the rim, the shadow and the fill, in that order.
 */
#include "engine/ui/Text.h"

#include <cmath>
#include <vector>

#include "engine/render/Font.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIDrawList.h"

namespace engine {

SMK_REGISTER(Text, "Engine.UI.Text") {
  SMK_FIELD(text);
  SMK_FIELD(fontSize);
  SMK_FIELD(alignment);
  SMK_FIELD(horizontalOverflow);
  SMK_FIELD(verticalOverflow);
  SMK_FIELD(lineSpacing);
  SMK_FIELD(outlineColor);
  SMK_FIELD(outlineWidth);
  r.Method("SetText", &Text::SetText);
}

struct Text::Cache {
  std::string text;
  float size = 0, wrap = 0, lineSpacing = 0;
  TextAlign align = TextAlign::Left;
  TextLayout layout;
};

namespace {
TextAlign AlignOf(TextAnchor a) {
  // The remainder picks the column, so TextAnchor has to run left, centre, right in each row: 5 %
  // 3 = 2 is Right.
  int h = static_cast<int>(a) % 3;
  return h == 0 ? TextAlign::Left : (h == 1 ? TextAlign::Center : TextAlign::Right);
}
}  // namespace

Vec2 Text::PreferredSize() const {
  Font* font = Font::Default();
  RectTransform* rt = rectTransform();
  if (!font || text.empty() || fontSize <= 0) return {};
  TextStyle st;
  st.size = fontSize;
  st.lineSpacing = lineSpacing;
  st.align = AlignOf(alignment);
  if (horizontalOverflow == HorizontalWrapMode::Wrap && rt) st.wrapWidth = std::max(1.0f, rt->rect().width);
  return font->Measure(text, st);
}

void Text::Populate(UIDrawList& out, const UIDrawContext& ctx) const {
  RectTransform* rt = rectTransform();
  Font* font = Font::Default();
  if (!rt || !font || text.empty() || fontSize <= 0) return;
  Rect r = rt->rect();
  const Mat4& m = rt->localToWorldMatrix();
  // pixels per local unit, from the element's vertical axis on screen
  float px = std::sqrt(m.at(0, 1) * m.at(0, 1) + m.at(1, 1) * m.at(1, 1));
  // px divides lengths below, so an element scaled to nothing is skipped.
  if (px <= 1e-6f) return;

  TextStyle st;
  // With a scale of 2, size 24 is laid out at 48 pixels.
  st.size = fontSize * px;
  st.lineSpacing = lineSpacing;
  st.align = AlignOf(alignment);
  bool wrap = horizontalOverflow == HorizontalWrapMode::Wrap;
  if (wrap) st.wrapWidth = std::max(1.0f, r.width * px);
  // Position and colours are not part of the key: a label that only moves or fades keeps its
  // layout, one that changes scale is laid out again.
  if (!cache_ || cache_->text != text || cache_->size != st.size || cache_->wrap != st.wrapWidth ||
      cache_->align != st.align || cache_->lineSpacing != st.lineSpacing) {
    if (!cache_) cache_ = std::make_shared<Cache>();
    cache_->text = text;
    cache_->size = st.size;
    cache_->wrap = st.wrapWidth;
    cache_->align = st.align;
    cache_->lineSpacing = st.lineSpacing;
    cache_->layout = font->Layout(text, st, true);
  }
  const TextLayout& l = cache_->layout;
  if (!l.atlas || l.quads.empty()) return;

  // When wrapping, a rectangle at least one pixel wide is filled by the block, so the horizontal
  // shift is zero and the layout's own alignment places the lines.
  float blockW = (wrap ? st.wrapWidth : l.width) / px;
  float blockH = l.height / px;
  float left = r.x + (r.width - blockW) * HorizontalFraction(alignment);
  float top = r.y + r.height - (r.height - blockH) * VerticalFractionFromTop(alignment);
  float descent = font->Descent(st.size) / px;
  // Half a pixel of slack keeps rounding from dropping a line that just fits.
  float bottomLimit = r.y - 0.5f / px;

  out.SetState(l.atlas, ctx);
  const Color fill = DrawColor(ctx);
  // Corners of the shown glyphs on screen, once; outline stamps are the same corners moved by
  // an offset already taken through the element's matrix.
  struct Corners {
    Vec2 p[4];
    Vec2 uv[4];
  };
  static thread_local std::vector<Corners> shown;  // reused: no allocation per frame
  shown.clear();
  auto at = [&](float x, float y) {
    Vec3 w = m.MultiplyPoint3x4({left + x / px, top + y / px, 0});
    return Vec2{w.x, w.y};
  };
  for (const TextLine& line : l.lines) {
    // The first line that reaches too low ends the loop, so those after it are left out as well.
    if (verticalOverflow == VerticalWrapMode::Truncate && top + line.baseline / px - descent < bottomLimit) break;
    for (size_t i = line.firstQuad; i < line.firstQuad + line.quadCount; ++i) {
      const GlyphQuad& q = l.quads[i];
      shown.push_back({{at(q.x0, q.y0), at(q.x0, q.y1), at(q.x1, q.y1), at(q.x1, q.y0)},
                       {{q.u0, q.v0}, {q.u0, q.v1}, {q.u1, q.v1}, {q.u1, q.v0}}});
    }
  }
  auto glyphs = [&](Color col, float dx, float dy) {
    const Vec3 o = m.MultiplyVector({dx, dy, 0});
    const Vec2 d{o.x, o.y};
    for (const Corners& c : shown)
      out.AddQuad({c.p[0] + d, c.uv[0], col}, {c.p[1] + d, c.uv[1], col}, {c.p[2] + d, c.uv[2], col},
                  {c.p[3] + d, c.uv[3], col});
  };
  if (outlineWidth > 0 && outlineColor.a > 0) {
    // the glyphs stamped round a circle in the rim colour, then once more a little lower as a
    // drop shadow, under the fill
    Color rim = outlineColor;
    // A label fading out takes its rim and shadow along.
    rim.a *= fill.a;
    const float w = outlineWidth;
    // Eight stamps 45 degrees apart; with shadow and fill, 50 glyphs make 500 quads.
    for (int k = 0; k < 8; ++k) {
      const float a = static_cast<float>(k) * kPi / 4;
      glyphs(rim, std::cos(a) * w, std::sin(a) * w);
    }
    Color shadow = rim;
    shadow.a *= 0.6f;
    glyphs(shadow, w * 0.6f, -w * 1.6f);
  }
  glyphs(fill, 0, 0);
}

}  // namespace engine
