/*
 * Turns a TrueType file into metrics, glyph atlases and positioned quads. Load keeps the file's
 * bytes in memory, has stb_truetype parse them and numbers the codepoints of kRanges as slots. An
 * atlas is baked the first time its size step is asked for, then kept in a mutable map so that
 * const methods can fill it. Layout decodes the text, breaks it into spans of codepoints, measures
 * the lines and, when glyphs are wanted, scales the atlas rectangle of each slot to the requested
 * size. Advances and vertical metrics come from the font data at the exact size, so measuring
 * bakes nothing.
 */
#include "engine/render/Font.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>

#include "engine/core/Log.h"
#include "engine/data/Resources.h"
#include "engine/render/Texture.h"

// Private copy of the rasteriser: static so other modules may embed their own.
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#endif
#include <stb/stb_truetype.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace engine {

namespace {

// Under the resources folder.
constexpr const char* kDefaultFontFile = "Fonts/DejaVuSans.ttf";

// The table's order defines slot numbers: Load counts through it and AtlasForStep packs through
// it, so both must walk the same entries. The second number is a length, not an end: {0x20, 0x5F}
// is 0x20 to 0x7E, slots 0 to 94, and 0xA0 gets slot 95.
struct Range {
  uint32_t first, count;
};
// What the atlases hold; anything else is drawn as '?'.
constexpr Range kRanges[] = {
    {0x20, 0x5F},    // printable ASCII
    {0xA0, 0x60},    // Latin-1
    {0x100, 0x80},   // Latin Extended-A
    {0x370, 0x90},   // Greek
    {0x400, 0x100},  // Cyrillic
    {0x2010, 0x18},  // dashes, quotes, bullet, ellipsis
    {0x20AC, 0x1},   // euro
};
constexpr float kSizeSteps[] = {12, 16, 20, 24, 32, 40, 48, 64, 80, 96, 128};

// Relies on the steps being in ascending order. 18 gives 20, 12 gives 12, and 200 falls through to
// 128, which Layout then enlarges by 200 / 128 = 1.56.
float StepFor(float size) {
  for (float s : kSizeSteps)
    if (size <= s) return s;
  return kSizeSteps[std::size(kSizeSteps) - 1];
}

}  // namespace

struct Font::Impl {
  // stb_truetype keeps a pointer into these bytes in info, so the vector must not change or go
  // away while info is in use.
  std::vector<unsigned char> data;
  stbtt_fontinfo info{};
  float ascentUnits = 0, descentUnits = 0, lineGapUnits = 0;  // font units
  std::unordered_map<uint32_t, int> glyphSlot;  // codepoint -> index into packed arrays
  std::vector<uint32_t> slotCodepoint;

  struct Atlas {
    std::unique_ptr<Texture> texture;
    std::vector<stbtt_packedchar> chars;  // by slot
    float step = 0;
    bool ok = false;
  };
  // Keyed by the exact floats StepFor returns. References handed out stay valid while further
  // steps are added, because map nodes do not move.
  mutable std::map<float, Atlas> atlases;

  float Scale(float size) const { return stbtt_ScaleForMappingEmToPixels(&info, size); }

  // Maps a codepoint without a slot to the slot of '?'; -1 comes back only when '?' has none
  // either.
  int Slot(uint32_t cp) const {
    auto it = glyphSlot.find(cp);
    if (it != glyphSlot.end()) return it->second;
    auto q = glyphSlot.find('?');
    return q == glyphSlot.end() ? -1 : q->second;
  }

  const Atlas& AtlasForStep(float step) const {
    auto it = atlases.find(step);
    if (it != atlases.end()) return it->second;
    // The entry exists before baking starts, so a failed bake is remembered with ok false and not
    // tried again.
    Atlas& a = atlases[step];
    a.step = step;
    a.chars.assign(slotCodepoint.size(), stbtt_packedchar{});
    // Small sizes get horizontal oversampling for crisper strokes when scaled by filtering.
    unsigned int over = step <= 32 ? 2 : 1;
    for (int dim = 256; dim <= 4096; dim *= 2) {
      std::vector<unsigned char> px(static_cast<size_t>(dim) * dim, 0);
      stbtt_pack_context pc;
      if (!stbtt_PackBegin(&pc, px.data(), dim, dim, 0, 1, nullptr)) break;
      stbtt_PackSetOversampling(&pc, over, 1);
      std::vector<stbtt_pack_range> ranges;
      size_t slot = 0;
      for (const Range& r : kRanges) {
        stbtt_pack_range pr{};
        // STBTT_POINT_SIZE makes the size mean the em square, as Scale does; a plain number would
        // mean ascent to descent, and the pictures would not fit the metrics.
        pr.font_size = STBTT_POINT_SIZE(step);
        pr.first_unicode_codepoint_in_range = static_cast<int>(r.first);
        pr.num_chars = static_cast<int>(r.count);
        pr.chardata_for_range = a.chars.data() + slot;
        slot += r.count;
        ranges.push_back(pr);
      }
      int packed = stbtt_PackFontRanges(&pc, data.data(), 0, ranges.data(), static_cast<int>(ranges.size()));
      stbtt_PackEnd(&pc);
      if (!packed && dim < 4096) continue;  // did not fit: try a bigger atlas
      // stb packs rows top to bottom; textures here run bottom to top.
      std::vector<uint8_t> flipped(px.size());
      for (int y = 0; y < dim; ++y)
        std::copy_n(px.begin() + static_cast<size_t>(y) * dim, dim, flipped.begin() + static_cast<size_t>(dim - 1 - y) * dim);
      a.texture = std::make_unique<Texture>();
      a.texture->SetName("FontAtlas" + std::to_string(static_cast<int>(step)));
      a.texture->SetPixels(dim, dim, TextureFormat::Alpha8, std::move(flipped));
      a.texture->wrapMode = WrapMode::Clamp;
      a.ok = true;
      break;
    }
    if (!a.ok) Log::Error("Font: could not bake a glyph atlas for size " + std::to_string(step));
    return a;
  }
};

Font::~Font() = default;

std::unique_ptr<Font> Font::Load(const std::filesystem::path& file, std::string* error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    if (error) *error = "cannot open font " + file.string();
    return nullptr;
  }
  std::unique_ptr<Font> f(new Font());
  f->impl_ = std::make_unique<Impl>();
  Impl& im = *f->impl_;
  im.data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  int offset = stbtt_GetFontOffsetForIndex(im.data.data(), 0);
  if (im.data.empty() || offset < 0 || !stbtt_InitFont(&im.info, im.data.data(), offset)) {
    if (error) *error = "not a TrueType font: " + file.string();
    return nullptr;
  }
  int asc = 0, desc = 0, gap = 0;
  stbtt_GetFontVMetrics(&im.info, &asc, &desc, &gap);
  im.ascentUnits = static_cast<float>(asc);
  // stb_truetype reports descent as negative; the sign is turned here so that LineHeight can add
  // it.
  im.descentUnits = static_cast<float>(-desc);
  im.lineGapUnits = static_cast<float>(gap);
  int slot = 0;
  for (const Range& r : kRanges)
    for (uint32_t i = 0; i < r.count; ++i, ++slot) {
      im.glyphSlot[r.first + i] = slot;
      im.slotCodepoint.push_back(r.first + i);
    }
  return f;
}

// Only success is cached: after a failure the next call builds the candidates again, so a
// resources root set later is still found, while reported keeps the error from being logged twice.
Font* Font::Default() {
  // The game's own copy of DejaVu Sans, in its resources; before the resources are set (tools,
  // tests), the assets folder named by SMK_ASSETS_DIR.
  static Font* font = nullptr;
  static bool reported = false;
  if (font) return font;
  std::vector<std::filesystem::path> candidates;
  if (!Resources::Root().empty()) candidates.push_back(Resources::Root() / kDefaultFontFile);
  if (const char* dir = std::getenv("SMK_ASSETS_DIR"); dir && *dir)
    candidates.push_back(std::filesystem::path(dir) / "Resources" / kDefaultFontFile);
  std::string lastError;
  for (const auto& c : candidates) {
    std::error_code ec;
    if (!std::filesystem::exists(c, ec)) continue;
    if (auto f = Load(c, &lastError)) return font = f.release();  // lives for the process
  }
  if (!reported) {
    reported = true;
    Log::Error(std::string("Font: ") + kDefaultFontFile + " is not in the resources; text will not be drawn" +
               (lastError.empty() ? std::string() : " (" + lastError + ")"));
  }
  return nullptr;
}

float Font::Ascent(float size) const { return impl_->ascentUnits * impl_->Scale(size); }
float Font::Descent(float size) const { return impl_->descentUnits * impl_->Scale(size); }
float Font::LineHeight(float size) const {
  return (impl_->ascentUnits + impl_->descentUnits + impl_->lineGapUnits) * impl_->Scale(size);
}

// A codepoint without a slot is measured as the '?' that will be drawn for it, so widths and
// pictures agree.
float Font::Advance(uint32_t cp, float size) const {
  int slot = impl_->Slot(cp);
  uint32_t drawn = slot >= 0 ? impl_->slotCodepoint[slot] : cp;
  int adv = 0, lsb = 0;
  stbtt_GetCodepointHMetrics(&impl_->info, static_cast<int>(drawn), &adv, &lsb);
  return adv * impl_->Scale(size);
}

float Font::Kerning(uint32_t a, uint32_t b, float size) const {
  return stbtt_GetCodepointKernAdvance(&impl_->info, static_cast<int>(a), static_cast<int>(b)) * impl_->Scale(size);
}

const Texture* Font::AtlasFor(float size) const {
  const auto& a = impl_->AtlasForStep(StepFor(size));
  return a.ok ? a.texture.get() : nullptr;
}

// E2 82 AC decodes as 2, then 2 << 6 | 2 = 0x82, then 0x82 << 6 | 0x2C = 0x20AC. A broken sequence
// yields U+FFFD.
std::vector<uint32_t> Font::DecodeUtf8(std::string_view s) {
  std::vector<uint32_t> out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    uint32_t cp = 0;
    int extra = 0;
    if (c < 0x80) { cp = c; }
    else if ((c & 0xE0) == 0xC0) { cp = c & 0x1F; extra = 1; }
    else if ((c & 0xF0) == 0xE0) { cp = c & 0x0F; extra = 2; }
    else if ((c & 0xF8) == 0xF0) { cp = c & 0x07; extra = 3; }
    else { out.push_back(0xFFFD); ++i; continue; }  // stray continuation byte
    bool bad = i + static_cast<size_t>(extra) >= s.size() && extra > 0;  // cut short
    size_t j = 1;
    for (; !bad && j <= static_cast<size_t>(extra); ++j) {
      unsigned char cc = static_cast<unsigned char>(s[i + j]);
      if ((cc & 0xC0) != 0x80) { bad = true; break; }
      cp = (cp << 6) | (cc & 0x3F);
    }
    // Skips only the lead byte, so a valid character after it survives: C3 41 gives U+FFFD and
    // then 'A'.
    if (bad) { out.push_back(0xFFFD); ++i; continue; }
    out.push_back(cp);
    i += 1 + extra;
  }
  return out;
}

Vec2 Font::Measure(std::string_view text, const TextStyle& style) const {
  TextLayout l = Layout(text, style, false);
  return {l.width, l.height};
}

TextLayout Font::Layout(std::string_view text, const TextStyle& style, bool withGlyphs) const {
  TextLayout out;
  const float size = std::max(1.0f, style.size);
  out.size = size;
  std::vector<uint32_t> cps = DecodeUtf8(text);
  for (auto& c : cps)
    if (c == '\t') c = ' ';
  const size_t n = cps.size();

  std::vector<float> adv(n), kern(n, 0.0f);
  for (size_t i = 0; i < n; ++i) {
    adv[i] = cps[i] == '\n' || cps[i] == '\r' ? 0 : Advance(cps[i], size);
    // kern[i] belongs between i - 1 and i; the sums below leave it out for the first codepoint of
    // a line.
    if (i > 0 && cps[i - 1] != '\n') kern[i] = Kerning(cps[i - 1], cps[i], size);
  }

  // Line breaking: [start, end) ranges of codepoints.
  struct Span { size_t start, end; };
  std::vector<Span> spans;
  const float wrap = style.wrapWidth;
  size_t lineStart = 0;
  float width = 0;
  long lastSpace = -1;
  auto widthOf = [&](size_t a, size_t b) {
    float w = 0;
    for (size_t k = a; k < b; ++k) w += adv[k] + (k > a ? kern[k] : 0);
    return w;
  };
  for (size_t i = 0; i < n; ++i) {
    uint32_t c = cps[i];
    if (c == '\n') {
      spans.push_back({lineStart, i});
      lineStart = i + 1;
      width = 0;
      lastSpace = -1;
      continue;
    }
    if (c == '\r') continue;
    float a = adv[i] + (i > lineStart ? kern[i] : 0);
    // A space never triggers a break, so spaces may hang past the edge, and i > lineStart leaves
    // at least one codepoint on a line however narrow the wrap. With advances of 10, no kerning
    // and wrap 45, "ab cde" overflows at 'd' (40 + 10), breaks at the space and gives [0, 2) and
    // [3, 6).
    if (wrap > 0 && c != ' ' && i > lineStart && width + a > wrap) {
      if (lastSpace >= static_cast<long>(lineStart)) {
        spans.push_back({lineStart, static_cast<size_t>(lastSpace)});
        lineStart = static_cast<size_t>(lastSpace) + 1;
      } else {
        spans.push_back({lineStart, i});
        lineStart = i;
      }
      lastSpace = -1;
      // The codepoints after the space have already been passed and now belong to the new line, so
      // its width is summed afresh.
      width = widthOf(lineStart, i);
      a = adv[i] + (i > lineStart ? kern[i] : 0);
    }
    if (c == ' ') lastSpace = static_cast<long>(i);
    width += a;
  }
  // Pushed even when empty, which gives empty text one line and text ending in '\n' a blank last
  // one.
  spans.push_back({lineStart, n});

  const float lineHeight = LineHeight(size) * style.lineSpacing;
  const float ascent = Ascent(size);
  const float k = size / StepFor(size);
  const Impl::Atlas* atlas = nullptr;
  if (withGlyphs) {
    const Impl::Atlas& a = impl_->AtlasForStep(StepFor(size));
    if (a.ok) atlas = &a;
  }
  out.atlas = atlas ? atlas->texture.get() : nullptr;

  for (const Span& sp : spans) {
    TextLine line;
    line.baseline = -ascent - lineHeight * static_cast<float>(out.lines.size());
    size_t end = sp.end;
    while (end > sp.start && (cps[end - 1] == ' ' || cps[end - 1] == '\r')) --end;  // trailing spaces
    line.width = widthOf(sp.start, end);
    out.width = std::max(out.width, line.width);
    out.lines.push_back(line);
  }
  out.height = lineHeight * static_cast<float>(out.lines.size());

  // With wrapping, lines align within the wrap width and not the widest line: wrap 200 and a
  // centred line of 80 start the pen at 60.
  const float alignWidth = wrap > 0 ? wrap : out.width;
  for (size_t li = 0; li < spans.size(); ++li) {
    TextLine& line = out.lines[li];
    float pen = 0;
    if (style.align == TextAlign::Center) pen = (alignWidth - line.width) * 0.5f;
    else if (style.align == TextAlign::Right) pen = alignWidth - line.width;
    line.firstQuad = out.quads.size();
    for (size_t i = spans[li].start; i < spans[li].end; ++i) {
      uint32_t c = cps[i];
      if (c == '\r') continue;
      if (i > spans[li].start) pen += kern[i];
      if (atlas && c != ' ') {
        int slot = impl_->Slot(c);
        if (slot >= 0) {
          const stbtt_packedchar& pc = atlas->chars[static_cast<size_t>(slot)];
          const float W = static_cast<float>(atlas->texture->width());
          const float H = static_cast<float>(atlas->texture->height());
          if (pc.x1 > pc.x0 && pc.y1 > pc.y0) {
            GlyphQuad q;
            q.x0 = pen + pc.xoff * k;
            // xoff2 and yoff2 are drawn extents; the atlas rectangle of an oversampled glyph is
            // twice as wide, so x1 - x0 cannot give the size.
            q.x1 = pen + pc.xoff2 * k;
            // stb offsets run down from the baseline, so they are subtracted: baseline -15, yoff
            // -12 and k 1 put the top at -3.
            q.y1 = line.baseline - pc.yoff * k;   // top
            q.y0 = line.baseline - pc.yoff2 * k;  // bottom
            q.u0 = pc.x0 / W;
            q.u1 = pc.x1 / W;
            // Matches the row flip in AtlasForStep: stb's upper edge y0 becomes the larger v.
            q.v1 = 1.0f - pc.y0 / H;
            q.v0 = 1.0f - pc.y1 / H;
            q.codepoint = c;
            q.line = static_cast<int>(li);
            out.quads.push_back(q);
          }
        }
      }
      pen += adv[i];
    }
    line.quadCount = out.quads.size() - line.firstQuad;
  }
  return out;
}

}  // namespace engine
