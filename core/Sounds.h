#pragma once
// One named sound of the AudioManager: its own source and how it plays.
#include <string>

#include "engine/audio/AudioSource.h"

namespace Torvik::Smackaroo::Scripts::Managers {

struct Sounds {
  SMK_RECORD(Sounds)
  std::string name;
  engine::Ref<engine::AudioSource> source;
  float volume = 0.5f;
  float pitch = 1;
  bool loop = false;
};

}  // namespace Torvik::Smackaroo::Scripts::Managers
