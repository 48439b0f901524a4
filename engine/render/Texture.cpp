/*
 * Keeps pixels in memory and loads them from encoded images. LoadFile reads the whole file and
 * hands the bytes to LoadMemory, which decodes them and stores the result through SetPixels.
 * Writes that change pixels raise version_, which is how a holder of an uploaded copy can tell
 * that it is stale.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <fstream>
#include <iterator>

// Private copy of the image decoder: static so other modules may embed their own.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_ONLY_BMP
#define STBI_ONLY_TGA
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#endif
#include <stb/stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace engine {

SMK_REGISTER(Texture, "Engine.Texture") {
  r.template Field<&Texture::filterMode>("filterMode");
  r.template Field<&Texture::wrapMode>("wrapMode");
}

Texture::Texture(int width, int height, TextureFormat format) {
  SetPixels(width, height, format, {});
}

void Texture::SetPixels(int width, int height, TextureFormat format, std::vector<uint8_t> pixels) {
  width_ = std::max(0, width);
  height_ = std::max(0, height);
  format_ = format;
  // format_ has to be set before this, because bytesPerPixel() reads it.
  size_t need = static_cast<size_t>(width_) * height_ * bytesPerPixel();
  // Only missing bytes are filled: an empty vector gives opaque white for RGBA8 and zero alpha for
  // Alpha8, while surplus bytes are cut off.
  pixels.resize(need, format == TextureFormat::RGBA8 ? 255 : 0);
  pixels_ = std::move(pixels);
  ++version_;
}

void Texture::SetPixel(int x, int y, Color c) {
  // Writes outside the picture are ignored and leave the version as it was.
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  // Adding 0.5 rounds to the nearest byte: 0.5 becomes 127.5, then 128.
  auto to8 = [](float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  size_t i = (static_cast<size_t>(y) * width_ + x) * bytesPerPixel();
  if (format_ == TextureFormat::RGBA8) {
    pixels_[i] = to8(c.r);
    pixels_[i + 1] = to8(c.g);
    pixels_[i + 2] = to8(c.b);
    pixels_[i + 3] = to8(c.a);
  } else {
    pixels_[i] = to8(c.a);
  }
  ++version_;
}

Color Texture::GetPixel(int x, int y) const {
  // An empty texture must leave here, since the clamps below would get an upper limit of -1.
  if (width_ == 0 || height_ == 0) return Color::Clear();
  x = std::clamp(x, 0, width_ - 1);
  y = std::clamp(y, 0, height_ - 1);
  size_t i = (static_cast<size_t>(y) * width_ + x) * bytesPerPixel();
  if (format_ == TextureFormat::RGBA8)
    return {pixels_[i] / 255.0f, pixels_[i + 1] / 255.0f, pixels_[i + 2] / 255.0f, pixels_[i + 3] / 255.0f};
  // Alpha8 holds no colour, so it reads as white with the stored alpha.
  return {1, 1, 1, pixels_[i] / 255.0f};
}

Texture* Texture::White() {
  static Texture* t = [] {
    auto* w = new Texture(1, 1, TextureFormat::RGBA8);  // lives for the process
    w->SetName("White");
    return w;
  }();
  return t;
}

std::unique_ptr<Texture> Texture::LoadMemory(const uint8_t* data, size_t size, std::string* error) {
  int w = 0, h = 0, n = 0;
  // This is a global setting of the decoder, so it is set before each decode.
  stbi_set_flip_vertically_on_load(1);  // rows bottom to top
  // The final 4 asks for RGBA whatever the file holds, which is why the copy below counts four
  // bytes per pixel; n receives the file's own channel count.
  stbi_uc* px = stbi_load_from_memory(data, static_cast<int>(size), &w, &h, &n, 4);
  if (!px) {
    if (error) *error = std::string("cannot decode image: ") + stbi_failure_reason();
    return nullptr;
  }
  auto tex = std::make_unique<Texture>();
  tex->SetPixels(w, h, TextureFormat::RGBA8, std::vector<uint8_t>(px, px + static_cast<size_t>(w) * h * 4));
  stbi_image_free(px);
  return tex;
}

std::unique_ptr<Texture> Texture::LoadFile(const std::filesystem::path& file, std::string* error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    if (error) *error = "cannot open " + file.string();
    return nullptr;
  }
  // The extra parentheses keep this from being parsed as a function declaration.
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string err;
  auto tex = LoadMemory(bytes.data(), bytes.size(), &err);
  if (!tex) {
    if (error) *error = file.string() + ": " + err;
    return nullptr;
  }
  // The name is the file name without folder or extension: "ui/hero.png" gives "hero".
  tex->SetName(file.stem().string());
  return tex;
}

}  // namespace engine
