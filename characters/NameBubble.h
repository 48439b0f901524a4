#pragma once
// The name bubble of one character. The name-label manager picks the carrier of each level and
// calls ActivateNameLabel: a copy of the bubble template then floats at `bubbleSpawnPosition`
// under this node, shows the player's label, faces the camera and, joined to the character's
// bodies, goes free with them when the character goes down. Label changes (OnLabelUpdated)
// show, hide or re-letter the carrier's bubble.
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/routines/Routine.h"

namespace Torvik::Smackaroo::Scripts::Components {

class AlienProfile;
class BubbleProfile;

class NameBubble : public engine::Behaviour {
  SMK_CLASS(NameBubble, engine::Behaviour)
 public:
  engine::Ref<AlienProfile> playerProfile;
  engine::Ref<BubbleProfile> bubbleProfile;
  engine::Vec3 bubbleSpawnPosition;
  engine::Ref<BubbleProfile> bubbleObject;
  bool _isBubblePlayer = false;

  void OnCreated() override;
  void OnEnabled() override;
  void OnDisabled() override;

  void UpdateText();
  // `runner` carries the spawning routine (the caller's component).
  void ActivateNameLabel(engine::Component* runner);
  engine::Routine SpawnBubble();
  void MakeSpeechBubbleKinematic();

  bool isCarrier() const { return _isBubblePlayer; }
};

}  // namespace Torvik::Smackaroo::Scripts::Components
