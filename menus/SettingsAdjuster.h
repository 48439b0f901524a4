#pragma once
// One switch of the settings panel, showing its stored flag. The sound, vibration and music
// flags are the inverse of what their switch shows (stored 0 shows on; turning the switch off
// stores 1); the mature-levels flag says whether mature levels are played (1: played), so its
// switch shows on for 1 and stores 1 when turned on. Any other stored value shows off.
//
//   Sound         "Sound"        logs "AdjustSound"
//   Vibration     "Vibrations"   logs "AdjustVibrations"
//   Music         "Music"        logs "AdjustMusic" and sends AdjustSettingsEvent
//   MatureLevels  "MatureLevels" nothing
//
// Without pictures the slider image is tinted with onSliderColor / offSliderColor instead.
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"

namespace Torvik::Smackaroo::Scripts::Ui {

class SettingsAdjuster : public engine::Behaviour {
  SMK_CLASS(SettingsAdjuster, engine::Behaviour)
 public:
  enum class SettingType { Sound = 0, Vibration = 1, Music = 2, MatureLevels = 3 };

  SettingType settingType = SettingType::Sound;
  float onPos = 0;
  float offPos = 0;
  engine::Ref<engine::Transform> adjusterKnob;
  engine::Ref<engine::Image> sliderImage;
  engine::Ref<engine::Image> knobImage;
  engine::Ref<engine::Image> knobDescriptionImage;
  engine::Ref<engine::Texture> offSliderSprite;
  engine::Ref<engine::Texture> onSliderSprite;
  engine::Ref<engine::Texture> offKnobSprite;
  engine::Ref<engine::Texture> onKnobSprite;
  engine::Ref<engine::Texture> offKnobDesSprite;
  engine::Ref<engine::Texture> onKnobDesSprite;
  engine::Color onSliderColor{0.30f, 0.78f, 0.36f, 1};
  engine::Color offSliderColor{0.55f, 0.55f, 0.58f, 1};
  bool _isOn = false;

  void OnFirstFrame() override;

  void AdjustTheSettings();
  void SetGraphics();

  // The stored flag of a setting, and the value it holds while the switch shows on.
  static int StoredFlag(SettingType type);
  static int StoredWhenOn(SettingType type);
  static void StoreFlag(SettingType type, int value);

 private:
  void MoveKnob();
};

SMK_ENUM(SettingsAdjuster::SettingType, "Torvik.Smackaroo.Scripts.Ui.SettingsAdjuster.SettingType", Sound, Vibration,
         Music, MatureLevels)

}  // namespace Torvik::Smackaroo::Scripts::Ui
