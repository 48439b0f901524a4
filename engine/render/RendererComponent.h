#pragma once
// Renderers: components that draw something for the cameras whose culling mask includes their
// object's layer. All share an enabled flag, material slots, shadow flags and a sorting order.
//
// Materials: `sharedMaterials` are the assigned assets (slot i draws sub-mesh i). Writing
// through `material()`/`materials()` first replaces the renderer's slots with copies owned by
// this renderer ("X (Instance)"), so the change shows on this renderer only; `SetMaterial`
// assigns an asset to slot 0 as it is. The copies live as long as the renderer.
//
// Shadows are not drawn; the flags are kept for the templates that set them. ShadowsOnly
// renderers draw nothing.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

// Numbers as the templates store them.
enum class ShadowCastingMode : int { Off = 0, On = 1, TwoSided = 2, ShadowsOnly = 3 };
SMK_ENUM(ShadowCastingMode, "Engine.ShadowCastingMode", Off, On, TwoSided, ShadowsOnly)

class RendererComponent : public Component {
  SMK_CLASS(RendererComponent, Component)
 public:
  RendererComponent();
  ~RendererComponent() override;
  bool HasEnabledFlag() const override { return true; }

  std::vector<Ref<Material>> sharedMaterials;
  ShadowCastingMode shadowCastingMode = ShadowCastingMode::On;
  bool receiveShadows = true;
  int sortingOrder = 0;

  // Slot 0 (none when there are no slots).
  Material* sharedMaterial() const;
  Ref<Material> sharedMaterialRef() const { return Ref<Material>(sharedMaterial()); }
  void SetSharedMaterial(const Ref<Material>& m);
  // The renderer's own copy of slot 0, made on first use.
  Material* material();
  void SetMaterial(Material* m) { SetSharedMaterial(Ref<Material>(m)); }
  std::vector<Material*> materials();  // own copies of every slot
  void SetSharedMaterials(const std::vector<Ref<Material>>& list) { sharedMaterials = list; }
  bool HasOwnMaterial(const Material* m) const;

  bool isVisible() const;  // active, enabled, and not ShadowsOnly
  bool GetEnabled() const { return enabled(); }
  void SetEnabledFlag(bool e) { SetEnabled(e); }

  // World-space bounds for sorting and culling.
  virtual Bounds worldBounds() const;
  // False when there is nothing to draw (no mesh, no points, no particles, empty text).
  virtual bool HasContent() const { return true; }
  virtual bool IsTransparent() const;

 private:
  Material* OwnCopy(size_t slot);
  std::vector<std::unique_ptr<Material>> ownMaterials_;
};

// The mesh a MeshRenderer on the same object draws.
class MeshFilter : public Component {
  SMK_CLASS(MeshFilter, Component)
 public:
  Ref<Mesh> sharedMesh;
  Mesh* mesh() const { return sharedMesh.get(); }
  void SetMesh(Mesh* m) { sharedMesh = Ref<Mesh>(m); }
  Ref<Mesh> sharedMeshRef() const { return sharedMesh; }
  void SetMeshRef(const Ref<Mesh>& m) { sharedMesh = m; }
};

class MeshRenderer : public RendererComponent {
  SMK_CLASS(MeshRenderer, RendererComponent)
 public:
  Mesh* mesh() const;  // the MeshFilter's mesh on the same object
  Bounds worldBounds() const override;
  bool HasContent() const override { return mesh() != nullptr; }
};

// A mesh deformed by bone transforms: vertex i follows boneWeights[i] over `bones` (each
// bone's current world placement times the mesh's bind pose). Bones that are gone leave their
// vertices with the renderer's own transform. Without bone weights the mesh follows the
// renderer's transform like a MeshRenderer. Bones and mesh may be replaced at any time (skins).
class SkinnedMeshRenderer : public RendererComponent {
  SMK_CLASS(SkinnedMeshRenderer, RendererComponent)
 public:
  Ref<Mesh> sharedMesh;
  std::vector<Ref<Transform>> bones;
  Ref<Transform> rootBone;
  bool updateWhenOffscreen = false;

  Mesh* mesh() const { return sharedMesh.get(); }
  void SetMesh(Mesh* m) { sharedMesh = Ref<Mesh>(m); }
  void SetBones(const std::vector<Transform*>& b);

  // Skinned positions and normals in world space (what is drawn this frame).
  void ComputeSkinned(std::vector<Vec3>& positions, std::vector<Vec3>& normals) const;
  Bounds worldBounds() const override;
  bool HasContent() const override { return mesh() != nullptr; }
};

}  // namespace engine
