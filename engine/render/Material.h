#pragma once
// Materials: a shader name and named properties (colours, floats, textures with offset and
// scale). Shaders and what they read:
//   "Lit"       _Color, _MainTex; one directional light + ambient, fog       (the default)
//   "Unlit"     _Color, _MainTex; no lighting, fog
//   "Ice"       _Color (pale blue), _Glossiness, _FresnelPower; glossy with a bright rim
//   "Acid"      _Color (green), _EmissionColor; lit plus a glow
//   "Dissolve"  _Color, _MainTex, _DissolveAmount (0 whole .. 1 gone), _EdgeColor, _EdgeWidth:
//               pixels vanish in a noise pattern as the amount rises
//   "Particles" _Color, _MainTex (none: a soft round dot); for particle systems and lines
// An unknown shader name draws as "Lit" (one warning per name).
//
// Sharing: renderers hold shared materials; writing to a shared material changes every renderer
// that uses it. RendererComponent::material() gives the renderer its own copy on first use.
//
// File format ".mat.json":
//   {"shader": "Dissolve", "color": [1,1,1,1], "colors": {"_EdgeColor": [0,1,0,1]},
//    "floats": {"_DissolveAmount": 0}, "textures": {"_MainTex": "Textures/Noise"},
//    "offsets": {"_MainTex": [0,0]}, "scales": {"_MainTex": [1,1]}, "renderQueue": 2000}
// Texture names are resources (a ".png" under the resources folder).
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/core/Asset.h"
#include "engine/render/Texture.h"

namespace engine {

class Material : public Asset {
  SMK_CLASS(Material, Asset)
 public:
  Material();
  explicit Material(const std::string& shaderName);
  // A copy with the same shader and properties; its name gets " (Instance)".
  std::unique_ptr<Material> Clone() const;
  void CopyPropertiesFrom(const Material& other);

  std::string shader = "Lit";
  int renderQueue = -1;  // -1: the shader's own (2000 opaque; "Particles" 3000, transparent)

  bool HasProperty(const std::string& name) const;
  Color GetColor(const std::string& name) const;  // white when unset
  void SetColor(const std::string& name, Color c);
  float GetFloat(const std::string& name) const;  // 0 when unset
  void SetFloat(const std::string& name, float v);
  Texture* GetTexture(const std::string& name) const;
  void SetTexture(const std::string& name, Texture* t);
  Vec2 GetTextureOffset(const std::string& name) const;
  void SetTextureOffset(const std::string& name, Vec2 offset);
  Vec2 GetTextureScale(const std::string& name) const;  // (1,1) when unset
  void SetTextureScale(const std::string& name, Vec2 scale);

  // Shorthands for "_Color" and "_MainTex".
  Color color() const { return GetColor("_Color"); }
  void SetColor(Color c) { SetColor("_Color", c); }
  Texture* mainTexture() const { return GetTexture("_MainTex"); }
  void SetMainTexture(Texture* t) { SetTexture("_MainTex", t); }
  Vec2 mainTextureOffset() const { return GetTextureOffset("_MainTex"); }
  void SetMainTextureOffset(Vec2 o) { SetTextureOffset("_MainTex", o); }

  int EffectiveRenderQueue() const;
  bool IsTransparent() const { return EffectiveRenderQueue() >= 2500; }

  const std::map<std::string, Color>& colors() const { return colors_; }
  const std::map<std::string, float>& floats() const { return floats_; }

  // The material drawn when a renderer has none (plain white "Lit").
  static Material* Default();
  static Material* DefaultParticles();

  // Texture names are resolved through `resolveTexture` (null: textures are skipped).
  using TextureResolver = std::function<Texture*(const std::string& name)>;
  static std::unique_ptr<Material> FromJsonText(const std::string& text, const std::string& where, std::string* error,
                                                const TextureResolver& resolveTexture = nullptr);
  static std::unique_ptr<Material> LoadFile(const std::filesystem::path& file, std::string* error = nullptr,
                                            const TextureResolver& resolveTexture = nullptr);

 private:
  std::map<std::string, Color> colors_;
  std::map<std::string, float> floats_;
  std::map<std::string, Ref<Texture>> textures_;
  std::map<std::string, Vec2> offsets_, scales_;
};

}  // namespace engine
