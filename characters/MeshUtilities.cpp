// The small mesh and material components of character and skin templates.
#include "characters/MaterialSwapper.h"
#include "characters/MaterialSwitcher.h"
#include "characters/MeshEnabler.h"
#include "characters/MeshSpawner.h"
#include "characters/SkinnedMeshUpdater.h"
#include "engine/core/Transform.h"
#include "engine/platform/Input.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RendererComponent.h"

namespace Torvik::Smackaroo::Scripts::Helpers {

// Pressing the space bar applies `original` by hand.
void SkinnedMeshUpdater::OnFrame() {
  if (engine::Input::GetKeyDown(engine::KeyCode::Space)) UpdateMe();
}

void SkinnedMeshUpdater::UpdateMe() { UpdateMeshRenderer(original.get()); }

// Gives the first active skinned renderer under this node the other renderer's mesh, and binds it
// to this character's own skeleton by matching node names. Without a source or an active renderer
// nothing changes.
void SkinnedMeshUpdater::UpdateMeshRenderer(engine::SkinnedMeshRenderer* newMeshRenderer) {
  if (!newMeshRenderer) return;
  engine::SkinnedMeshRenderer* own = nullptr;
  for (auto* r : sceneObject()->GetComponentsInChildren<engine::SkinnedMeshRenderer>(false))
    if (r->sceneObject()->activeInHierarchy()) {
      own = r;
      break;
    }
  if (!own) return;
  own->sharedMesh = newMeshRenderer->sharedMesh;
  // Every node under this one is collected once, so that each bone can be searched for by name.
  std::vector<engine::Transform*> nodes;
  sceneObject()->VisitDepthFirst(true, [&](const engine::SceneObject* o) {
    nodes.push_back(o->transform());
    return true;
  });
  // Vertices refer to bones by index, so the order and the size must match the source. A bone with
  // no match keeps its slot as null: Hips, Tail, Head on a skeleton without Tail gives Hips, null,
  // Head.
  std::vector<engine::Transform*> bones(newMeshRenderer->bones.size(), nullptr);
  for (size_t j = 0; j < bones.size(); ++j) {
    engine::Transform* wanted = newMeshRenderer->bones[j].get();
    if (!wanted) continue;
    for (engine::Transform* n : nodes)
      if (n->sceneObject()->name() == wanted->sceneObject()->name()) {
        // The first node in depth-first order wins when several share a name.
        bones[j] = n;
        break;
      }
  }
  own->SetBones(bones);
}

void MaterialSwitcher::SwitchMaterial() {
  // Set from the template or through SetTheFlag; it has to be set before SwitchMaterial runs to
  // have an effect.
  if (keepSameMat) return;
  if (engine::SkinnedMeshRenderer* m = mesh.get()) m->SetMaterial(matToSwitchTo.get());
}

void MaterialSwitcher::SetTheFlag(bool val) { keepSameMat = val; }

void MeshEnabler::EnableItems() {
  int n = _curEnabledIndex + enablingOffset;
  // The bound is strict, so n never equals the length and the last entry is not activated here.
  if (n >= static_cast<int>(objectsList.size()) || n < 1) return;
  for (int i = 0; i < n; ++i) {
    if (engine::SceneObject* o = objectsList[static_cast<size_t>(i)].get()) o->SetActive(true);
    // Counts entries from 0 again on each call, so the total grows by n and not by the offset.
    // With an offset of 2 and eight objects it goes 0, 2, 6; the next n is 8 and the call returns.
    // Empty entries count too.
    ++_curEnabledIndex;
  }
}

void MeshSpawner::OnFirstFrame() {
  // Only the mesh is replaced; the renderer's bones and material are left alone, unlike in
  // UpdateMeshRenderer.
  if (engine::SkinnedMeshRenderer* r = render.get()) r->sharedMesh = meshToAdd;
}

}  // namespace Torvik::Smackaroo::Scripts::Helpers

using Torvik::Smackaroo::Scripts::Helpers::MaterialSwapper;
using Torvik::Smackaroo::Scripts::Helpers::MaterialSwitcher;
using Torvik::Smackaroo::Scripts::Helpers::MeshEnabler;
using Torvik::Smackaroo::Scripts::Helpers::MeshSpawner;
using Torvik::Smackaroo::Scripts::Helpers::SkinnedMeshUpdater;

SMK_REGISTER(SkinnedMeshUpdater, "Torvik.Smackaroo.Scripts.Helpers.SkinnedMeshUpdater") {
  SMK_FIELD(original);
  SMK_METHOD(UpdateMeshRenderer);
  SMK_METHOD(UpdateMe);
}

SMK_REGISTER(MaterialSwitcher, "Torvik.Smackaroo.Scripts.Helpers.MaterialSwitcher") {
  SMK_FIELD(matToSwitchTo);
  SMK_FIELD(mesh);
  SMK_FIELD(keepSameMat);
  SMK_METHOD(SwitchMaterial);
  SMK_METHOD(SetTheFlag);
}

// _curEnabledIndex is not registered, as it is running state that starts at 0.
SMK_REGISTER(MeshEnabler, "Torvik.Smackaroo.Scripts.Helpers.MeshEnabler") {
  SMK_ARRAY(objectsList);
  SMK_FIELD(enablingOffset);
  SMK_METHOD(EnableItems);
}

SMK_REGISTER(MeshSpawner, "Torvik.Smackaroo.Scripts.Helpers.MeshSpawner") {
  SMK_FIELD(render);
  SMK_FIELD(meshToAdd);
}

SMK_REGISTER(MaterialSwapper, "Torvik.Smackaroo.Scripts.Helpers.MaterialSwapper") {}
