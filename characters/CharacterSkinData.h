#pragma once
// Where one character wears the props of one skin type.
#include <vector>

#include "characters/SkinAttachmentPoint.h"
#include "core/SkinType.h"

namespace Torvik::Smackaroo::Scripts::Components {

struct CharacterSkinData {
  SMK_RECORD(CharacterSkinData)
 public:
  Enums::SkinType skinType = Enums::SkinType::Simple;
  std::vector<SkinAttachmentPoint> attachmentPoints;
};

}  // namespace Torvik::Smackaroo::Scripts::Components
