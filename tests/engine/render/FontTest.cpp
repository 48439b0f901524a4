/*
 * Checks text measuring and layout with the default font, UTF-8 decoding, and the bookkeeping of
 * the 2D drawing layer. Font::Layout breaks a text into lines and glyph quads, and Measure gives
 * the size of the block, so the tests compare those numbers rather than pixels. The exact widths
 * depend on the font, so they are checked against other measurements. The Draw2D tests need no
 * font: they run an overlay pass through world frames and follow the clip stack and transforms by
 * hand.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/render/Draw2D.h"
#include "engine/render/Font.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

using namespace engine;

namespace {

class FontTest : public ::testing::Test {
 protected:
  void SetUp() override {
    font_ = Font::Default();
    // A skip in SetUp also skips the test body, so the tests can use font_ without checking it for
    // null.
    if (!font_) GTEST_SKIP() << "DejaVu Sans is not installed";
  }
  const Font* font_ = nullptr;
};

TEST_F(FontTest, MeasuresScaleWithSizeAndLinesStack) {
  TextStyle s16, s32;
  s16.size = 16;
  s32.size = 32;
  Vec2 a = font_->Measure("Level 12", s16), b = font_->Measure("Level 12", s32);
  EXPECT_GT(a.x, 40);
  // The width may be off by half a pixel, since glyph sizes need not scale exactly.
  EXPECT_NEAR(b.x, a.x * 2, 0.5f);
  EXPECT_NEAR(a.y, font_->LineHeight(16), 1e-3f);
  EXPECT_NEAR(font_->Measure("a\nb\nc", s16).y, font_->LineHeight(16) * 3, 1e-3f);
  EXPECT_EQ(font_->Measure("", s16).x, 0);
  // Trailing spaces do not widen a line.
  EXPECT_FLOAT_EQ(font_->Measure("Hi   ", s16).x, font_->Measure("Hi", s16).x);
}

TEST_F(FontTest, WrapsAtSpacesAndSplitsWordsLongerThanTheWidth) {
  TextStyle st;
  st.size = 20;
  float word = font_->Measure("Smack", st).x;
  // Room for one word but not for two, so three words must give three lines. The space at each
  // break does not count towards the width, which is why the first line is as wide as the word
  // alone.
  st.wrapWidth = word * 1.5f;
  TextLayout l = font_->Layout("Smack Smack Smack", st);
  ASSERT_EQ(l.lines.size(), 3u);
  for (auto& line : l.lines) EXPECT_LE(line.width, st.wrapWidth + 0.01f);
  EXPECT_NEAR(l.lines[0].width, word, 0.01f);
  // A word wider than the width is split rather than overflowing.
  st.wrapWidth = word * 0.5f;
  TextLayout split = font_->Layout("Smack", st);
  EXPECT_GE(split.lines.size(), 2u);
  for (auto& line : split.lines) EXPECT_LE(line.width, st.wrapWidth + 0.01f);
}

TEST_F(FontTest, AlignmentPlacesLinesWithinTheBlock) {
  TextStyle st;
  st.size = 24;
  st.wrapWidth = 300;
  for (TextAlign a : {TextAlign::Left, TextAlign::Center, TextAlign::Right}) {
    st.align = a;
    TextLayout l = font_->Layout("Hi", st);
    ASSERT_EQ(l.lines.size(), 1u);
    ASSERT_GT(l.quads.size(), 0u);
    // The first and last quads are the outer glyphs of the single line. With a wrap width of 300,
    // centred text has its middle near 150 and right-aligned text ends near 300.
    float left = l.quads.front().x0, right = l.quads.back().x1;
    float mid = (left + right) / 2;
    if (a == TextAlign::Left) {
      EXPECT_LT(left, 5);
    }
    if (a == TextAlign::Center) {
      EXPECT_NEAR(mid, 150, 4);
    }
    if (a == TextAlign::Right) {
      EXPECT_GT(right, 295);
    }
  }
  // Glyphs hang below the top: the first baseline is one ascent down.
  st.align = TextAlign::Left;
  TextLayout l = font_->Layout("H", st);
  // y grows upwards from the top of the block at 0, so the baseline is negative.
  EXPECT_NEAR(l.lines[0].baseline, -font_->Ascent(24), 1e-3f);
  EXPECT_NEAR(l.quads[0].y0, l.lines[0].baseline, 1.5f);  // 'H' sits on the baseline
  EXPECT_LT(l.quads[0].y1, 0.5f);
}

TEST_F(FontTest, Utf8AndUnknownCharacters) {
  EXPECT_EQ(Font::DecodeUtf8("aé€"), (std::vector<uint32_t>{'a', 0xE9, 0x20AC}));
  EXPECT_EQ(Font::DecodeUtf8("\xC3"), (std::vector<uint32_t>{0xFFFD}));   // cut short
  // A stray continuation byte becomes one replacement character, and decoding goes on with the
  // next byte, so the z survives.
  EXPECT_EQ(Font::DecodeUtf8("\x80z"), (std::vector<uint32_t>{0xFFFD, 'z'}));
  TextStyle st;
  st.size = 16;
  // Characters outside the atlas still take room (drawn as '?'), so layout never loses text.
  EXPECT_NEAR(font_->Measure("\xE4\xB8\xAD", st).x, font_->Measure("?", st).x, 1e-3f);
  TextLayout l = font_->Layout("Grüße", st);
  // One quad per character, not per byte: the two non-ASCII letters take two bytes each, so the
  // text has seven bytes.
  EXPECT_EQ(l.quads.size(), 5u);
  ASSERT_NE(l.atlas, nullptr);
  EXPECT_EQ(l.atlas->format(), TextureFormat::Alpha8);
}

TEST(Draw2DTest, PassesRunHeadlessAndOnlyCount) {
  World::Get().Reset();
  int runs = 0;
  int id = Renderer::AddOverlayPass([&] {
    ++runs;
    Draw2D::PushClip({0, 0, 100, 100});
    Draw2D::Rect({10, 10, 50, 20}, Color::White());
    // An image without a texture still counts as a quad.
    Draw2D::Image({0, 0, 10, 10}, nullptr);
    Draw2D::PopClip();
    EXPECT_FALSE(Draw2D::Drawing());
  });
  World::Get().Frame(1.0f / 60);
  World::Get().Frame(1.0f / 60);
  EXPECT_EQ(runs, 2);
  // Two quads, although the pass has run twice: the counts start again each frame. Nothing is
  // drawn, so there are no batches.
  EXPECT_EQ(Draw2D::Stats().quads, 2u);
  EXPECT_EQ(Draw2D::Stats().batches, 0u);
  // The pass holds a reference to the local counter, so it must be removed before the test ends.
  // The next frame shows that it no longer runs.
  Renderer::RemoveOverlayPass(id);
  World::Get().Frame(1.0f / 60);
  EXPECT_EQ(runs, 2);
}

TEST(Draw2DTest, ClipsIntersectAndTransformsCompose) {
  Draw2D::BeginFrame(200, 100, false);
  EXPECT_EQ(Draw2D::CurrentClip(), Rect(0, 0, 200, 100));
  Draw2D::PushClip({50, -10, 300, 50});
  // The clip runs from x = 50 to 350 and y = -10 to 40, and is cut to the 200x100 screen, leaving
  // 150x40.
  EXPECT_EQ(Draw2D::CurrentClip(), Rect(50, 0, 150, 40));
  Draw2D::PushClip({0, 0, 60, 60});
  // A nested clip can only shrink the current one: x from 0 to 60 meets 50 to 200, leaving 10, and
  // the height stays 40.
  EXPECT_EQ(Draw2D::CurrentClip(), Rect(50, 0, 10, 40));
  Draw2D::PopClip();
  Draw2D::PopClip();
  EXPECT_EQ(Draw2D::CurrentClip(), Rect(0, 0, 200, 100));
  Affine2D t = Affine2D::About({10, 10}, 90, {2, 2});
  // The offset (1, 0) from the pivot is scaled to (2, 0) and turned by 90 degrees to (0, 2), which
  // gives (10, 12).
  Vec2 p = t.Apply({11, 10});  // one unit right of the pivot -> two units up
  EXPECT_NEAR(p.x, 10, 1e-4f);
  EXPECT_NEAR(p.y, 12, 1e-4f);
}

}  // namespace
