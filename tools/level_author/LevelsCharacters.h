#pragma once
// Levels about the characters themselves: bystanders that glance at every take-down, a player
// character dressed in the equipped skin under its name bubble, a queue behind a gate.
#include "tools/level_author/Authoring.h"

namespace smk::tools::authoring {

// Spectators in a stand turn their heads towards each character that goes down.
void Bystanders(LevelBuilder& l);
// The first character wears the equipped skin and carries the player's name bubble.
void PlayerCharacter(LevelBuilder& l);
// A queue at a counter: each waiting character can be hit only once the one before it is down.
void Queue(LevelBuilder& l);

}  // namespace smk::tools::authoring
