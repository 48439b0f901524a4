// Resource loaders of the render module: meshes (".mesh.json"), materials (".mat.json") and
// pictures (".png", ".jpg"), so templates can name them ({"asset": "Materials/Ice"}).
#include "engine/core/Log.h"
#include "engine/data/Resources.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {

// A failed read is logged with the message from LoadFile and becomes null. On success the mesh
// pointer converts to a pointer to Object, and ownership passes to the caller.
std::unique_ptr<Object> LoadMesh(const std::filesystem::path& file, const std::string& name) {
  std::string err;
  auto m = Mesh::LoadFile(file, &err);
  if (!m) {
    Log::Error("Mesh: " + err);
    return nullptr;
  }
  return m;
}

std::unique_ptr<Object> LoadMaterial(const std::filesystem::path& file, const std::string& name) {
  std::string err;
  // The callback resolves a texture name through Resources::Load, so a material gets its pictures
  // by way of the resource system instead of opening files here.
  auto m = Material::LoadFile(file, &err, [](const std::string& tex) { return Resources::Load<Texture>(tex); });
  if (!m) {
    Log::Error("Material: " + err);
    return nullptr;
  }
  return m;
}

std::unique_ptr<Object> LoadPicture(const std::filesystem::path& file, const std::string& name) {
  std::string err;
  auto t = Texture::LoadFile(file, &err);
  if (!t) {
    Log::Error("Texture: " + err);
    return nullptr;
  }
  return t;
}

// The lambda runs during static initialization, so the loaders are registered without a call from
// elsewhere. Meshes and materials both end in .json; the longer suffix tells them apart.
[[maybe_unused]] const bool kLoadersRegistered = [] {
  Resources::RegisterLoader(".mesh.json", Mesh::StaticClass(), LoadMesh);
  Resources::RegisterLoader(".mat.json", Material::StaticClass(), LoadMaterial);
  Resources::RegisterLoader(".png", Texture::StaticClass(), LoadPicture);
  Resources::RegisterLoader(".jpg", Texture::StaticClass(), LoadPicture);
  return true;
}();

}  // namespace

}  // namespace engine
