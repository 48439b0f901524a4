#pragma once
// Keeps a queued character untouchable until its turn: beside a CharacterSpawn, it switches off
// the "Ragdoll"-layer colliders of the spawned character when enabled and switches them back on
// at the first mini event whose id reaches its opening id. The opening id is
// `enableOnMiniEventId`, or, when that is negative, the id the character's own
// MiniEventListener responds to; without either (or without a spawned character) the gate
// stays open. Switched off and on again while closed, the gate still holds every collider it
// closed, so its turn opens them all.
//
// `waitingSign` (optional) shows while the gate is closed: the player sees that this character
// waits its turn, rather than pressing on it in vain.
//
// The gate sits beside the marker, or on the character itself: levels made by the level baker
// carry a designer's gate as a component of the character, which the pool adds to the copy it
// spawns under the marker, so a gate on a spawned character uses the marker it came from.
#include <vector>

#include "engine/core/SceneObject.h"

namespace engine {
class Collider;
}

namespace Torvik::Smackaroo::Scripts::Pooling {
class CharacterSpawn;
}

namespace Torvik::Smackaroo::Scripts::Components {

class QueuedCharacterGate : public engine::Behaviour {
  SMK_CLASS(QueuedCharacterGate, engine::Behaviour)
 public:
  int enableOnMiniEventId = -1;
  engine::Ref<engine::SceneObject> waitingSign;
  engine::Ref<Pooling::CharacterSpawn> _spawn;
  std::vector<engine::Ref<engine::Collider>> _closed;
  int _openOn = 0;
  bool _isOpen = false;

  void OnEnabled() override;
  void OnDisabled() override;

  void Close();
  void Open();
  void OnMiniEvent(int id);

  bool isOpen() const { return _isOpen; }

 private:
  void ShowWaiting(bool closed);
  // The id the first MiniEventListener in the character responds to (inactive nodes included).
  static bool ListenerIdIn(engine::SceneObject* character, int& id);
};

}  // namespace Torvik::Smackaroo::Scripts::Components
