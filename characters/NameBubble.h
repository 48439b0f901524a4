#pragma once
// The name bubble of one character. The name-label manager picks the carrier of each level and
// calls ActivateNameLabel: a copy of the bubble template then floats at `bubbleSpawnPosition`
// under this node, shows the player's label, faces the camera and, joined to the character's
// bodies, goes free with them when the character goes down. However the character goes down
// (HitReceive while its profile says it is down), also shattered or dissolved where its bodies
// stay put, the bubble goes free and falls, its colliders on (the acid switches off every
// collider of the character). Label changes (OnLabelUpdated) show, hide or re-letter the
// carrier's bubble.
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
  // HitReceive listener: lets the bubble fall once its own character is down.
  void CharacterDown(engine::Transform* target);

  bool isCarrier() const { return _isBubblePlayer; }
};

}  // namespace Torvik::Smackaroo::Scripts::Components
