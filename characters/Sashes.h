#pragma once
// A sash with the player's title and name ("My Bob"; the two are always joined, "None"
// included). It hides its object and announces it (LabelRegister) when created.
#include "engine/core/SceneObject.h"

namespace engine {
class TextMesh;
}

namespace Torvik::Smackaroo::Scripts::Components {

class Sashes : public engine::Behaviour {
  SMK_CLASS(Sashes, engine::Behaviour)
 public:
  engine::Ref<engine::TextMesh> sashesText;
  engine::Ref<engine::SceneObject> sashesObject;

  void OnCreated() override;
};

}  // namespace Torvik::Smackaroo::Scripts::Components
