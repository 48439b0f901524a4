#pragma once
// A level's characters as a crowd: each gets its own colours, hat and build, and the ice, acid
// and dissolve materials that stand out from the level's ground.
//
// The look of character k of level L is drawn from a hash of L and k, so every run of the level
// author writes the same levels. Colours come from the skins' materials, hats and face props
// from the skins' props (worn where the character's skin handler wears that skin's props).
// What the level's own code already set is kept: a character it dressed keeps those clothes, a
// character it scaled keeps its size.
#include "tools/level_author/Authoring.h"

namespace smk::tools::authoring {

// Dresses every character placed so far. Called once a level is built, before it is finished
// (LevelBuilder::Finish then checks that every weapon still reaches every character).
void DressCrowd(LevelBuilder& level);

// `copy` gets the same look as `original` (twins); both are characters of the level.
void SameLook(engine::SceneObject* copy, engine::SceneObject* original);

// The WCAG contrast ratio of two colours ((L1 + 0.05) / (L2 + 0.05), L the relative luminance
// of the sRGB colour).
float ContrastRatio(engine::Color a, engine::Color b);

// The body materials a frozen or acid-covered character takes on a ground of colour `ground`:
// each the one of its variants that stands out most from the ground.
struct CoverMaterials {
  std::string ice, acid, dissolve;
};
CoverMaterials CoverFor(engine::Color ground);

}  // namespace smk::tools::authoring
