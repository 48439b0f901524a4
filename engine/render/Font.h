#pragma once
// Fonts: a TrueType face (DejaVu Sans from the resources by default) rasterised with stb_truetype into glyph atlases,
// plus text layout and measuring. Measuring and layout need no GPU, so they work headless and
// give the same numbers in every front end.
//
// Sizes are pixel heights of the em square (the "font size" of UI labels). Metrics for any size
// come straight from the font file; glyph pictures come from an atlas baked at the nearest larger
// size step (12, 16, 20, 24, 32, 40, 48, 64, 80, 96, 128) and are scaled, so text above 128 px
// gets softer rather than costing a huge atlas.
//
// Layout coordinates are pixels with y up, measured from the top-left corner of the text block:
// the first line's baseline sits at y = -ascent, later lines lower by lineHeight each. Draw2D::Text
// and TextMesh turn that into screen or world positions.
//
// Characters: UTF-8 text; the atlas holds printable ASCII, Latin-1, Latin Extended-A, Greek,
// Cyrillic and common punctuation (dashes, quotes, bullet, ellipsis, euro). Anything else draws
// as '?'. '\n' breaks a line; with a wrap width, lines also break at spaces (a word longer than
// the width is split).
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Reflection.h"

namespace engine {

class Texture;

enum class TextAlign : uint8_t { Left, Center, Right };
SMK_ENUM(TextAlign, "Engine.TextAlign", Left, Center, Right)
enum class TextVAlign : uint8_t { Top, Middle, Bottom };
SMK_ENUM(TextVAlign, "Engine.TextVAlign", Top, Middle, Bottom)

struct TextStyle {
  float size = 16;           // em height in pixels
  float wrapWidth = 0;       // 0: no wrapping (only '\n' breaks lines)
  TextAlign align = TextAlign::Left;
  TextVAlign valign = TextVAlign::Top;  // used where the text is placed in a box
  float lineSpacing = 1.0f;  // multiplies the font's natural line height
};

struct GlyphQuad {
  float x0, y0, x1, y1;  // pixels, y up, from the block's top-left corner (y0 < y1)
  float u0, v0, u1, v1;  // atlas coordinates (v up)
  uint32_t codepoint;
  int line;
};

struct TextLine {
  size_t firstQuad = 0, quadCount = 0;
  float width = 0;     // advance width of the line (trailing spaces excluded)
  float baseline = 0;  // y of the baseline (negative: below the top)
};

struct TextLayout {
  std::vector<GlyphQuad> quads;
  std::vector<TextLine> lines;
  float width = 0;   // widest line
  float height = 0;  // lines * lineHeight (at least one line)
  float size = 0;
  const Texture* atlas = nullptr;  // what the quads' uv coordinates refer to (null: nothing to draw)
};

class Font {
 public:
  // DejaVu Sans from the game's resources (Fonts/DejaVuSans.ttf), loaded once found; null (and
  // one error logged) while the font file is missing, so callers skip text rather than crash.
  static Font* Default();
  // Any TrueType file; null and *error set when it cannot be read or parsed.
  static std::unique_ptr<Font> Load(const std::filesystem::path& file, std::string* error = nullptr);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // Vertical metrics at a size (pixels).
  float Ascent(float size) const;
  float Descent(float size) const;  // positive: distance below the baseline
  float LineHeight(float size) const;  // ascent + descent + line gap
  float Advance(uint32_t codepoint, float size) const;
  float Kerning(uint32_t a, uint32_t b, float size) const;

  // Width and height of the laid-out block.
  Vec2 Measure(std::string_view text, const TextStyle& style) const;
  // Quads and line breaks; `withGlyphs` false skips the atlas (measuring only).
  TextLayout Layout(std::string_view text, const TextStyle& style, bool withGlyphs = true) const;

  // The atlas baked for a size step (made on first use). Engine-internal, also for tests.
  const Texture* AtlasFor(float size) const;

  static std::vector<uint32_t> DecodeUtf8(std::string_view text);

 private:
  Font() = default;
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
