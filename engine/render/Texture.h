#pragma once
// Textures: pixels in memory (RGBA8 or single-channel alpha), uploaded to the GPU the first time
// something draws with them and again whenever `version()` changes. Loaded from PNG files
// (".png" resources) or made in code. Pixel rows run bottom to top, as OpenGL expects, so
// texture coordinate (0,0) is the bottom-left corner of the picture.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Asset.h"

namespace engine {

enum class TextureFormat : uint8_t { RGBA8, Alpha8 };
enum class FilterMode : uint8_t { Point, Bilinear };
SMK_ENUM(FilterMode, "Engine.FilterMode", Point, Bilinear)
enum class WrapMode : uint8_t { Repeat, Clamp };
SMK_ENUM(WrapMode, "Engine.WrapMode", Repeat, Clamp)

class Texture : public Asset {
  SMK_CLASS(Texture, Asset)
 public:
  Texture() = default;
  Texture(int width, int height, TextureFormat format = TextureFormat::RGBA8);

  int width() const { return width_; }
  int height() const { return height_; }
  TextureFormat format() const { return format_; }
  int bytesPerPixel() const { return format_ == TextureFormat::RGBA8 ? 4 : 1; }
  const std::vector<uint8_t>& pixels() const { return pixels_; }

  // Replaces size, format and pixels (rows bottom to top). Bumps the version.
  void SetPixels(int width, int height, TextureFormat format, std::vector<uint8_t> pixels);
  void SetPixel(int x, int y, Color c);
  Color GetPixel(int x, int y) const;
  // Marks the pixels changed after writing through MutablePixels().
  std::vector<uint8_t>& MutablePixels() { ++version_; return pixels_; }

  FilterMode filterMode = FilterMode::Bilinear;
  WrapMode wrapMode = WrapMode::Repeat;
  uint32_t version() const { return version_; }

  // A 1x1 white texture: what untextured drawing samples.
  static Texture* White();
  // PNG (or any format stb_image reads); null and *error set when the file cannot be read.
  static std::unique_ptr<Texture> LoadFile(const std::filesystem::path& file, std::string* error = nullptr);
  static std::unique_ptr<Texture> LoadMemory(const uint8_t* data, size_t size, std::string* error = nullptr);

 private:
  int width_ = 0, height_ = 0;
  TextureFormat format_ = TextureFormat::RGBA8;
  std::vector<uint8_t> pixels_;
  uint32_t version_ = 1;
};

}  // namespace engine
