#pragma once
// The settings button. It shows an attention marker at the end of level
// FetchedDataSettingAlertLevel until the button is first pressed (stored "ClickedOnSetting").
// The listener is added once, however often the button is enabled, and removed when it is
// destroyed.
#include "engine/core/SceneObject.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "core/GameState.h"

namespace Torvik::Smackaroo::Scripts::Ui {

class SettingBtnSetter : public engine::Behaviour {
  SMK_CLASS(SettingBtnSetter, engine::Behaviour)
 public:
  engine::Ref<engine::Image> settingBtn;
  engine::Ref<engine::Texture> defaultSprite;
  engine::Ref<engine::Texture> newSprite;
  engine::Ref<engine::SceneObject> alertObject;

  void OnEnabled() override;
  void OnFirstFrame() override;
  void OnDestroyed() override;

  void SettingButtonClicked();
  void CheckAlert(Enums::GameState state);

 private:
  bool _listening = false;
};

}  // namespace Torvik::Smackaroo::Scripts::Ui
