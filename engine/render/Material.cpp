/*
 * Holds a shader name with maps of named colours, floats, textures, offsets and scales, and builds
 * such materials from JSON. The getters answer with a neutral default for a name that is not in
 * the map and add no entry, while the setters insert or overwrite. LoadFile reads the file into a
 * string, hands it to FromJsonText and then names the result after the file. Clone and the two
 * shared defaults supply materials without a file.
 */
#include "engine/render/Material.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/data/JsonText.h"

#include "engine/core/Log.h"

namespace engine {

SMK_REGISTER(Material, "Engine.Material") {
  SMK_FIELD(shader);
  SMK_FIELD(renderQueue);
}

Material::Material() { SetName("Material"); }
Material::Material(const std::string& shaderName) : shader(shaderName) { SetName(shaderName); }

// The new material starts out named after its shader, and CopyPropertiesFrom does not touch the
// name, so the name is set last. Textures are copied as references, so both materials point at the
// same Texture objects.
std::unique_ptr<Material> Material::Clone() const {
  auto m = std::make_unique<Material>(shader);
  m->CopyPropertiesFrom(*this);
  m->SetName(name() + " (Instance)");
  return m;
}

void Material::CopyPropertiesFrom(const Material& o) {
  shader = o.shader;
  renderQueue = o.renderQueue;
  colors_ = o.colors_;
  floats_ = o.floats_;
  textures_ = o.textures_;
  offsets_ = o.offsets_;
  scales_ = o.scales_;
}

bool Material::HasProperty(const std::string& n) const {
  // Offsets and scales do not count: a name with only a texture scale set is still reported as
  // absent.
  return colors_.count(n) || floats_.count(n) || textures_.count(n);
}

Color Material::GetColor(const std::string& n) const {
  auto it = colors_.find(n);
  return it == colors_.end() ? Color::White() : it->second;
}
void Material::SetColor(const std::string& n, Color c) { colors_[n] = c; }
float Material::GetFloat(const std::string& n) const {
  auto it = floats_.find(n);
  return it == floats_.end() ? 0.0f : it->second;
}
void Material::SetFloat(const std::string& n, float v) { floats_[n] = v; }
Texture* Material::GetTexture(const std::string& n) const {
  auto it = textures_.find(n);
  return it == textures_.end() ? nullptr : it->second.get();
}
void Material::SetTexture(const std::string& n, Texture* t) { textures_[n] = Ref<Texture>(t); }
Vec2 Material::GetTextureOffset(const std::string& n) const {
  auto it = offsets_.find(n);
  return it == offsets_.end() ? Vec2{} : it->second;
}
void Material::SetTextureOffset(const std::string& n, Vec2 o) { offsets_[n] = o; }
Vec2 Material::GetTextureScale(const std::string& n) const {
  auto it = scales_.find(n);
  return it == scales_.end() ? Vec2{1, 1} : it->second;
}
void Material::SetTextureScale(const std::string& n, Vec2 s) { scales_[n] = s; }

int Material::EffectiveRenderQueue() const {
  // Any value from 0 up is an explicit queue, so 0 overrides the shader's own; a negative one
  // selects by shader name.
  if (renderQueue >= 0) return renderQueue;
  return shader == "Particles" ? 3000 : 2000;
}

Material* Material::Default() {
  static Material* m = [] {
    auto* d = new Material("Lit");  // lives for the process
    d->SetName("Default-Material");
    return d;
  }();
  return m;
}

Material* Material::DefaultParticles() {
  static Material* m = [] {
    auto* d = new Material("Particles");
    d->SetName("Default-Particle");
    return d;
  }();
  return m;
}

namespace {
bool ReadColor(const nlohmann::json& v, Color& c) {
  // Checking the size and every element first keeps get<float>() from throwing on a non-number.
  // [1, 0, 0] is read with alpha 1.
  if (!v.is_array() || (v.size() != 3 && v.size() != 4)) return false;
  for (const auto& x : v)
    if (!x.is_number()) return false;
  c = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>(), v.size() == 4 ? v[3].get<float>() : 1.0f};
  return true;
}
bool ReadVec2(const nlohmann::json& v, Vec2& out) {
  if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) return false;
  out = {v[0].get<float>(), v[1].get<float>()};
  return true;
}
}  // namespace

std::unique_ptr<Material> Material::FromJsonText(const std::string& text, const std::string& where, std::string* error,
                                                 const TextureResolver& resolveTexture) {
  // Writes the message, prefixed with the source name, if the caller wants one, and returns null
  // so that a check can end with return fail(...).
  auto fail = [&](const std::string& e) -> std::unique_ptr<Material> {
    if (error) *error = where + ": " + e;
    return nullptr;
  };
  nlohmann::json j;
  std::string why;
  if (!ParseJsonText(text, j, &why)) return fail(why);
  if (!j.is_object()) return fail("a material file holds one JSON object");
  auto m = std::make_unique<Material>();
  if (j.contains("shader")) {
    if (!j["shader"].is_string()) return fail("\"shader\" must be a name");
    m->shader = j["shader"].get<std::string>();
  }
  if (j.contains("renderQueue")) {
    if (!j["renderQueue"].is_number_integer()) return fail("\"renderQueue\" must be an integer");
    m->renderQueue = j["renderQueue"].get<int>();
  }
  // This shorthand is stored first, so a "_Color" entry under "colors" overwrites it.
  if (j.contains("color")) {
    Color c;
    if (!ReadColor(j["color"], c)) return fail("\"color\" must be [r, g, b] or [r, g, b, a]");
    m->SetColor("_Color", c);
  }
  // A missing key counts as success. A value that is not an object is reported through fail right
  // here and leaves err empty; a bad entry is reported by fn through err.
  auto forEachObject = [&](const char* key, auto fn) -> bool {
    if (!j.contains(key)) return true;
    if (!j[key].is_object()) {
      fail(std::string("\"") + key + "\" must be an object of named values");
      return false;
    }
    for (auto it = j[key].begin(); it != j[key].end(); ++it)
      if (!fn(it.key(), it.value())) return false;
    return true;
  };
  std::string err;
  // The && chain stops at the first section that fails, so later sections are not read and err
  // keeps the first message.
  bool ok = forEachObject("colors", [&](const std::string& k, const nlohmann::json& v) {
    Color c;
    if (!ReadColor(v, c)) { err = "colour \"" + k + "\" must be [r, g, b] or [r, g, b, a]"; return false; }
    m->SetColor(k, c);
    return true;
  }) && forEachObject("floats", [&](const std::string& k, const nlohmann::json& v) {
    if (!v.is_number()) { err = "float \"" + k + "\" must be a number"; return false; }
    m->SetFloat(k, v.get<float>());
    return true;
  }) && forEachObject("offsets", [&](const std::string& k, const nlohmann::json& v) {
    Vec2 o;
    if (!ReadVec2(v, o)) { err = "offset \"" + k + "\" must be [x, y]"; return false; }
    m->SetTextureOffset(k, o);
    return true;
  }) && forEachObject("scales", [&](const std::string& k, const nlohmann::json& v) {
    Vec2 o;
    if (!ReadVec2(v, o)) { err = "scale \"" + k + "\" must be [x, y]"; return false; }
    m->SetTextureScale(k, o);
    return true;
  }) && forEachObject("textures", [&](const std::string& k, const nlohmann::json& v) {
    if (!v.is_string()) { err = "texture \"" + k + "\" must be a resource name"; return false; }
    // Without a resolver the name is stored with a null texture and no warning; with one, a failed
    // lookup warns but does not fail the load.
    Texture* t = resolveTexture ? resolveTexture(v.get<std::string>()) : nullptr;
    if (resolveTexture && !t) Log::Warning(where + ": texture \"" + v.get<std::string>() + "\" not found; drawing untextured");
    m->SetTexture(k, t);
    return true;
  });
  // An empty err means forEachObject has already written the message, and calling fail(err) would
  // replace it with a blank one.
  if (!ok) return err.empty() ? nullptr : fail(err);
  return m;
}

std::unique_ptr<Material> Material::LoadFile(const std::filesystem::path& file, std::string* error,
                                             const TextureResolver& resolveTexture) {
  std::ifstream in(file);
  if (!in) {
    if (error) *error = "cannot open " + file.string();
    return nullptr;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  auto m = FromJsonText(ss.str(), file.string(), error, resolveTexture);
  if (m) {
    std::string stem = file.filename().string();
    // Cuts at the first dot, so "Ghost.mat.json" becomes "Ghost".
    if (auto p = stem.find('.'); p != std::string::npos) stem = stem.substr(0, p);
    m->SetName(stem);
  }
  return m;
}

}  // namespace engine
