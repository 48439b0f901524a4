#pragma once
// The ears of the scene, usually on the main camera. The most recently enabled listener that
// is still active and enabled is the one used; with none, sounds are heard from the world
// origin facing +z.
#include "engine/core/Component.h"

namespace engine {

class AudioListener : public Behaviour {
  SMK_CLASS(AudioListener, Behaviour)
 public:
  ~AudioListener() override;
  void OnEnabled() override;
  void OnDisabled() override;
  // The listener in use, or null.
  static AudioListener* Active();
};

}  // namespace engine
