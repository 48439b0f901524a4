#pragma once
// One weapon's help text: shown while that weapon is equipped until it is retired once, which
// is remembered in the store ("IsShown" + the weapon's name). An attack retires it, unless the
// weapon is a special controller (the freezer and acid hands): their text changes to
// alternateText once a character is frozen and only a take-down or the level's end retires it.
#include <string>

#include "core/GameState.h"
#include "core/PunchType.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"

namespace Torvik::Smackaroo::Scripts::Ui {

class HelpTextShower : public engine::Behaviour {
  SMK_CLASS(HelpTextShower, engine::Behaviour)
 public:
  Enums::PunchType punchTypeForThisText = Enums::PunchType::Simple;
  engine::Ref<engine::SceneObject> helpText;
  std::string alternateText;
  engine::Ref<engine::Text> text;
  bool isSpecialController = false;

  void OnEnabled() override;
  void OnDisabled() override;
  void OnFirstFrame() override;

  void RemoveHelpText(Enums::GameState state);
  void RemoveHelpText();
  void ShowTextIfNotShownAlready(int index, Enums::PunchType type);
  void UpdateTheText();
  void HideTheText(engine::Transform* target);

  bool IsShowing() const;

 private:
  void Retire();
};

}  // namespace Torvik::Smackaroo::Scripts::Ui
