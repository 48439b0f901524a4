#include "tools/level_author/Crowd.h"

#include <cmath>
#include <cstdint>
#include <map>

#include "characters/AlienProfile.h"
#include "characters/CharacterSkinHandler.h"
#include "characters/Dissolver.h"
#include "characters/Skin.h"
#include "characters/SkinsPropsData.h"
#include "engine/core/Clone.h"
#include "engine/core/World.h"
#include "engine/data/Resources.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RendererComponent.h"
#include "tools/level_author/Levels.h"

namespace smk::tools::authoring {

using namespace engine;
using Torvik::Smackaroo::Scripts::Components::AlienProfile;
using Torvik::Smackaroo::Scripts::Components::CharacterSkinHandler;
using Torvik::Smackaroo::Scripts::Components::Dissolver;
using Torvik::Smackaroo::Scripts::Components::Skin;
using Torvik::Smackaroo::Scripts::Enums::SkinType;
using Torvik::Smackaroo::Scripts::ScriptableData::SkinsPropsData;

namespace {

const std::string kMaterials = "Characters/Materials/";

// The skins' materials each part of the body may take; the template's own colour first.
const std::vector<std::string> kShirts = {"Shirt",     "SkinRed",   "SkinGold",  "SkinGinger", "SkinSkyBlue",
                                          "SkinYellow", "SkinPurple", "SkinNavy", "SkinWhite",  "SkinSteel"};
const std::vector<std::string> kTrousers = {"Pants",      "SkinNavy", "SkinBlack", "SkinSteel",
                                            "SkinPurple", "SkinStraw", "SkinRed",  "SkinGinger"};
// Mostly the template's green, now and then another alien.
const std::vector<std::string> kTones = {"Skin", "Skin", "Skin", "SkinSkyBlue", "SkinIvory", "SkinGold", "SkinPurple"};

// Builds: a whole size and a torso width, small enough that every level stays what its code
// made it (the level author still checks every weapon against the result).
constexpr float kSizeLow = 0.93f, kSizeHigh = 1.07f;
constexpr float kWidthLow = 0.9f, kWidthHigh = 1.15f;
// How often a character wears a hat, and a face prop (a beard, a mask, an eye patch...).
constexpr float kHatChance = 0.7f, kFaceChance = 0.3f;

// Variants of the ice, acid and dissolve materials: the template's bright ones and deep ones.
const std::vector<std::string> kIce = {"Materials/Ice", "Materials/IceDeep"};
const std::vector<std::string> kAcid = {"Materials/Acid", "Materials/AcidDeep"};
const std::vector<std::string> kDissolve = {"Materials/Dissolve", "Materials/DissolveDeep"};

std::map<const SceneObject*, const SceneObject*>& Twins() {
  static std::map<const SceneObject*, const SceneObject*> twins;
  return twins;
}

// A repeatable stream of numbers in [0, 1) from a level name and a character index.
class Draws {
 public:
  Draws(const std::string& level, int index) {
    state_ = 1469598103934665603ull;  // FNV-1a over "level#index"
    for (char ch : level + "#" + std::to_string(index)) state_ = (state_ ^ static_cast<unsigned char>(ch)) * 1099511628211ull;
  }
  float Next() {
    std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);  // splitmix64
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    z ^= z >> 31;
    return static_cast<float>(z >> 40) / static_cast<float>(1ull << 24);
  }
  size_t Pick(size_t n) { return std::min(n - 1, static_cast<size_t>(Next() * static_cast<float>(n))); }
  float Between(float lo, float hi) { return lo + (hi - lo) * Next(); }

 private:
  std::uint64_t state_;
};

Material* LoadMaterial(const std::string& name) {
  Material* m = Resources::Load<Material>(name);
  if (!m) throw AuthoringError("no material " + name);
  return m;
}

std::string PathIn(const SceneObject* root, const SceneObject* o) {
  std::string path;
  for (const SceneObject* p = o; p && p != root; p = p->parent()) path = path.empty() ? p->name() : p->name() + "/" + path;
  return path;
}

// Every renderer of `root` by its path below the root.
std::map<std::string, RendererComponent*> Renderers(SceneObject* root) {
  std::map<std::string, RendererComponent*> out;
  for (RendererComponent* r : root->GetComponentsInChildren<RendererComponent>(true))
    out.emplace(PathIn(root, r->sceneObject()), r);
  return out;
}

Material* First(const RendererComponent* r) { return r->sharedMaterials.empty() ? nullptr : r->sharedMaterials[0].get(); }

// Gives every part that wears `from` in the template the material `to`, unless the level's code
// already dressed one of them otherwise.
void Recolour(SceneObject* c, const std::map<std::string, RendererComponent*>& templ, Material* from, Material* to) {
  if (from == to) return;
  std::map<std::string, RendererComponent*> mine = Renderers(c);
  std::vector<RendererComponent*> parts;
  for (auto& [path, r] : templ) {
    if (First(r) != from) continue;
    auto it = mine.find(path);
    if (it == mine.end()) continue;  // a part the character lost
    if (First(it->second) != from) return;
    parts.push_back(it->second);
  }
  for (RendererComponent* r : parts) {
    std::vector<Ref<Material>> list = r->sharedMaterials;
    list[0] = to;
    r->SetSharedMaterials(list);
  }
}

float Luminance(Color c) {
  auto lin = [](float v) { return v <= 0.03928f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
  return 0.2126f * lin(c.r) + 0.7152f * lin(c.g) + 0.0722f * lin(c.b);
}

std::string MostApart(const std::vector<std::string>& variants, Color ground) {
  std::string best;
  float bestRatio = -1;
  for (const std::string& name : variants) {
    const float ratio = ContrastRatio(LoadMaterial(name)->color(), ground);
    if (ratio > bestRatio) {
      bestRatio = ratio;
      best = name;
    }
  }
  return best;
}

// The colour of the floor the characters stand on (the sky's where a level has none).
Color GroundColour(LevelBuilder& level) {
  Transform* root = level.root()->transform();
  for (int i = 0; i < root->childCount(); ++i) {
    SceneObject* o = root->GetChild(i)->sceneObject();
    if (!o->CompareTag("Ground")) continue;
    if (auto* r = o->GetComponent<RendererComponent>(); r && First(r)) return First(r)->color();
  }
  if (auto* cam = level.root()->GetComponentInChildren<engine::Camera>(true)) return cam->backgroundColor;
  return Color::White();
}

// The skins' props a character wears on its head, as (template, where) pairs: hats (the loose
// ones, which fall off a dissolving head) and face props. The player's starting skin is left
// out, so its cap marks the player's character alone.
struct HeadProp {
  Skin* prop;
  Transform* bone;
  Vec3 at;
};
void HeadProps(const CharacterSkinHandler* handler, Transform* head, std::vector<HeadProp>& hats,
               std::vector<HeadProp>& faces) {
  auto* data = Resources::Load<SkinsPropsData>("Data/SkinsPropsData");
  if (!data) throw AuthoringError("no Data/SkinsPropsData");
  for (const auto& record : data->skinsPropsArray) {
    if (record.skinType == SkinType::Simple) continue;
    int i = handler->GetSkinToSpawnIndex(record.skinType);
    if (i < 0) continue;
    const auto& points = handler->skinData[static_cast<size_t>(i)].attachmentPoints;
    for (size_t k = 0; k < record.props.size() && k < points.size(); ++k) {
      Skin* prop = record.props[k].get();
      if (!prop || points[k].parent.get() != head) continue;
      (prop->nonSkinnedBodyParts.empty() ? faces : hats).push_back({prop, head, points[k].localPosition});
    }
  }
}

// Puts a copy of a prop on the character as the skin handler would, but for good: a worn copy
// (the handler takes it off when the character puts on the player's skin) whose meshes join the
// character's ice and acid. It has no body of its own: it stays on the head and dissolves with
// it. Each of its pieces takes a box around its mesh on the head's layer that passes what
// reaches it on to the head, as the antenna does: a press on the hat is a press on the head.
void Wear(const HeadProp& p, AlienProfile* profile, CharacterSkinHandler* handler) {
  SceneObject* copy = Instantiate(p.prop->sceneObject(), p.bone, false);
  copy->transform()->SetLocalPosition(p.at);
  for (Collider* c : copy->GetComponents<Collider>()) DestroyImmediate(c);
  for (RigidBody* rb : copy->GetComponents<RigidBody>()) DestroyImmediate(rb);
  for (SkinnedMeshRenderer* piece : copy->GetComponentsInChildren<SkinnedMeshRenderer>(true)) {
    const Mesh* mesh = piece->mesh();
    if (!mesh) continue;
    SceneObject* o = piece->sceneObject();
    o->SetLayer(p.bone->sceneObject()->layer());
    auto* box = o->AddComponent<BoxCollider>();
    box->SetCenter(mesh->bounds().center);
    box->SetSize(mesh->bounds().extents * 2.0f);
    Add(o, "PartRelay", {{"part", RefTo(p.bone->sceneObject())}});
  }
  Skin* skin = copy->GetComponent<Skin>();
  skin->nonSkinnedBodyParts.clear();
  skin->Initialize(profile, handler->transform());
  handler->spawnedSkin.emplace_back(skin);
}

void Dress(SceneObject* c, Draws& d, const SceneObject* templ, const CoverMaterials& cover) {
  auto* profile = c->GetComponent<AlienProfile>();
  auto* handler = c->GetComponent<CharacterSkinHandler>();
  if (!profile || !handler) throw AuthoringError(Where(c) + ": not a character with a skin handler");
  const std::map<std::string, RendererComponent*> original = Renderers(const_cast<SceneObject*>(templ));

  // colours: a shirt, trousers of another colour, and the body's tone
  const std::string shirt = kShirts[d.Pick(kShirts.size())];
  std::string trousers = kTrousers[d.Pick(kTrousers.size())];
  if (trousers == shirt) trousers = kTrousers[0] == shirt ? kTrousers[1] : kTrousers[0];
  std::string tone = kTones[d.Pick(kTones.size())];
  if (tone == shirt || tone == trousers) tone = kTones[0];
  Recolour(c, original, LoadMaterial(kMaterials + "Shirt"), LoadMaterial(kMaterials + shirt));
  Recolour(c, original, LoadMaterial(kMaterials + "Pants"), LoadMaterial(kMaterials + trousers));
  Recolour(c, original, LoadMaterial(kMaterials + "Skin"), LoadMaterial(kMaterials + tone));

  // build: the size (unless the level's code sized it) and the torso's width
  const float size = d.Between(kSizeLow, kSizeHigh);
  const float width = d.Between(kWidthLow, kWidthHigh);
  if (c->transform()->localScale() == templ->transform()->localScale()) c->transform()->SetLocalScale({size, size, size});
  for (const char* torso : {"Model/Hips/HipsMesh", "Model/Hips/Spine/SpineMesh"}) {
    Transform* mine = c->transform()->Find(torso);
    Transform* theirs = templ->transform()->Find(torso);
    if (!mine || !theirs || mine->localScale() != theirs->localScale()) continue;
    const Vec3 s = theirs->localScale();
    mine->SetLocalScale({s.x * width, s.y, s.z * width});
  }

  // a hat and a face prop from the skins
  const bool hat = d.Next() < kHatChance;
  const float hatPick = d.Next();
  const bool face = d.Next() < kFaceChance;
  const float facePick = d.Next();
  if (Transform* head = c->transform()->Find("Model/Hips/Spine/Head")) {
    std::vector<HeadProp> hats, faces;
    HeadProps(handler, head, hats, faces);
    auto pick = [](const std::vector<HeadProp>& from, float u) {
      return from[std::min(from.size() - 1, static_cast<size_t>(u * static_cast<float>(from.size())))];
    };
    if (hat && !hats.empty()) Wear(pick(hats, hatPick), profile, handler);
    if (face && !faces.empty()) Wear(pick(faces, facePick), profile, handler);
  }

  // ice, acid and dissolve that stand out from the ground (unless the level's code chose them)
  Material* ice = LoadMaterial(kIce[0]);
  Material* acid = LoadMaterial(kAcid[0]);
  Material* dissolve = LoadMaterial(kDissolve[0]);
  if (profile->frozenMat.get() == ice) profile->frozenMat = LoadMaterial(cover.ice);
  if (profile->venomMat.get() == acid) profile->venomMat = LoadMaterial(cover.acid);
  for (Dissolver* part : c->GetComponentsInChildren<Dissolver>(true))
    if (part->acidMat.get() == dissolve) part->acidMat = LoadMaterial(cover.dissolve);
}

}  // namespace

float ContrastRatio(Color a, Color b) {
  float la = Luminance(a), lb = Luminance(b);
  if (la < lb) std::swap(la, lb);
  return (la + 0.05f) / (lb + 0.05f);
}

CoverMaterials CoverFor(Color ground) {
  return {MostApart(kIce, ground), MostApart(kAcid, ground), MostApart(kDissolve, ground)};
}

void SameLook(SceneObject* copy, SceneObject* original) { Twins()[copy] = original; }

void DressCrowd(LevelBuilder& level) {
  const SceneObject* templ = Resources::LoadTemplate(kCharacterTemplate);
  if (!templ) throw AuthoringError("no character template \"" + kCharacterTemplate + "\"");
  const CoverMaterials cover = CoverFor(GroundColour(level));
  const std::vector<SceneObject*>& all = level.characters();
  for (size_t k = 0; k < all.size(); ++k) {
    size_t key = k;
    if (auto it = Twins().find(all[k]); it != Twins().end())
      for (size_t j = 0; j < all.size(); ++j)
        if (all[j] == it->second) key = j;
    Draws d(level.name(), static_cast<int>(key));
    Dress(all[k], d, templ, cover);
  }
  Twins().clear();
}

}  // namespace smk::tools::authoring
