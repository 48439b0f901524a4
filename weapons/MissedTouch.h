#pragma once
// Where a touch of a beam or rope weapon went when it reached no one. The weapon casts its
// hitting ray on every frame of the touch and tells each hit here; a hit on anything but the
// stage (a character, a prop, a lever, a breakable) means the touch reached something. At the
// lift, a touch that reached nothing and whose last ray met the stage leaves the miss mark (a
// puff and a mark that shrinks away) where that ray met it. A touch that ends otherwise (the
// level's end, a drop) leaves no mark.
#include "damage/SceneServices.h"
#include "engine/physics/Physics.h"

namespace Torvik::Smackaroo::Scripts::Systems::Controllers {

class MissedTouch {
 public:
  // A new touch: nothing met yet.
  void Begin() { *this = MissedTouch{}; }
  // The touch did something with what it met (seized it, acted on it).
  void Reached() { reached_ = true; }
  // This frame's hitting ray met `hit`.
  void Met(const engine::RaycastHit& hit) {
    engine::Collider* collider = hit.collider.get();
    engine::SceneObject* node = collider ? collider->sceneObject() : nullptr;
    if (!node) return;
    onStage_ = Helpers::SceneServices::IsStage(node);
    if (!onStage_) {
      const Helpers::NodeCapabilities caps = Helpers::NodeCapabilities::Of(node);
      if (caps.hitAble() || caps.attachable() || caps.freezable() || caps.dissolvable() || caps.prop() ||
          caps.breakable() || caps.action())
        reached_ = true;
      return;
    }
    stage_ = node;
    point_ = hit.point;
    normal_ = hit.normal;
  }
  // The finger lifted: the mark of a miss.
  void End() {
    if (!reached_ && onStage_) Helpers::SceneServices::MarkMiss(stage_.get(), point_, normal_);
    Begin();
  }
  bool reached() const { return reached_; }

 private:
  bool reached_ = false;
  bool onStage_ = false;  // the last hit was on the stage
  engine::Ref<engine::SceneObject> stage_;
  engine::Vec3 point_, normal_;
};

}  // namespace Torvik::Smackaroo::Scripts::Systems::Controllers
