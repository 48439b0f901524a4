/*
 * Keeps one settings switch, its stored flag and its look in step. OnFirstFrame derives _isOn from
 * the flag; from then on a press flips _isOn, and AdjustTheSettings writes the flag from it before
 * anything is logged, sent or redrawn. StoredWhenOn holds the one difference in meaning between
 * the flags, so reading and writing both go through it.
 */
#include "menus/SettingsAdjuster.h"

#include "analytics/ProgressionHandler.h"
#include "core/AudioManager.h"
#include "core/GameEvents.h"
#include "core/PrefsData.h"
#include "engine/tweens/Tweens.h"

namespace Torvik::Smackaroo::Scripts::Ui {

using Managers::AudioManager;
using Managers::GameEvents;
using Helpers::PrefsData;

int SettingsAdjuster::StoredFlag(SettingType type) {
  switch (type) {
    case SettingType::Sound: return PrefsData::IsSoundOn;
    case SettingType::Vibration: return PrefsData::IsVibrationOn;
    case SettingType::Music: return PrefsData::IsMusicOn;
    case SettingType::MatureLevels: return PrefsData::IsMatureLevels;
  }
  // Reached only when the type is none of the four listed values; StoreFlag ignores such a type.
  return 0;
}

void SettingsAdjuster::StoreFlag(SettingType type, int value) {
  switch (type) {
    case SettingType::Sound: PrefsData::IsSoundOn = value; break;
    case SettingType::Vibration: PrefsData::IsVibrationOn = value; break;
    case SettingType::Music: PrefsData::IsMusicOn = value; break;
    case SettingType::MatureLevels: PrefsData::IsMatureLevels = value; break;
  }
}

int SettingsAdjuster::StoredWhenOn(SettingType type) { return type == SettingType::MatureLevels ? 1 : 0; }

void SettingsAdjuster::OnFirstFrame() {
  _isOn = StoredFlag(settingType) == StoredWhenOn(settingType);
  MoveKnob();
  SetGraphics();
}

void SettingsAdjuster::MoveKnob() {
  // The knob is optional. Only its local x changes, gliding over 0.15 s, on the first frame too.
  if (adjusterKnob) engine::Tweens::LocalMoveX(adjusterKnob.get(), _isOn ? onPos : offPos, 0.15f).SetEase(engine::Ease::Linear);
}

void SettingsAdjuster::SetGraphics() {
  auto show = [](engine::Image* image, engine::Texture* on, engine::Texture* off, bool isOn) {
    // With neither picture set, the image keeps the one it already has.
    if (image && (on || off)) image->sprite = isOn ? on : off;
  };
  show(sliderImage.get(), onSliderSprite.get(), offSliderSprite.get(), _isOn);
  show(knobImage.get(), onKnobSprite.get(), offKnobSprite.get(), _isOn);
  show(knobDescriptionImage.get(), onKnobDesSprite.get(), offKnobDesSprite.get(), _isOn);
  if (sliderImage && !onSliderSprite && !offSliderSprite) sliderImage->color = _isOn ? onSliderColor : offSliderColor;
}

void SettingsAdjuster::AdjustTheSettings() {
  // Flips the shown state, not the stored flag, so OnFirstFrame must have run first.
  _isOn = !_isOn;
  const int on = StoredWhenOn(settingType);
  // The off value is the other one of 0 and 1: Sound has on = 0 and stores 1 when turned off,
  // MatureLevels has on = 1 and stores 0. A stray flag of 2 shows off, so the first press replaces
  // it with the on value.
  StoreFlag(settingType, _isOn ? on : 1 - on);
  auto* progression = ProgressionHandler::Instance.get();
  switch (settingType) {
    case SettingType::Sound:
      if (progression) progression->ReviewsErrorEvent("AdjustSound");
      break;
    case SettingType::Vibration:
      if (progression) progression->ReviewsErrorEvent("AdjustVibrations");
      break;
    case SettingType::Music:
      if (progression) progression->ReviewsErrorEvent("AdjustMusic");
      // Sent after StoreFlag, so a listener that reads the music flag gets the new value.
      GameEvents::AdjustSettingsEvent.Send();
      break;
    case SettingType::MatureLevels: break;
  }
  SetGraphics();
  MoveKnob();
  if (AudioManager::Instance) AudioManager::Instance->PlaySound("BtnPress");
}

}  // namespace Torvik::Smackaroo::Scripts::Ui

using Torvik::Smackaroo::Scripts::Ui::SettingsAdjuster;
SMK_REGISTER(SettingsAdjuster, "Torvik.Smackaroo.Scripts.Ui.SettingsAdjuster") {
  SMK_FIELD(settingType);
  SMK_FIELD(onPos);
  SMK_FIELD(offPos);
  SMK_FIELD(adjusterKnob);
  SMK_FIELD(sliderImage);
  SMK_FIELD(knobImage);
  SMK_FIELD(knobDescriptionImage);
  SMK_FIELD(offSliderSprite);
  SMK_FIELD(onSliderSprite);
  SMK_FIELD(offKnobSprite);
  SMK_FIELD(onKnobSprite);
  SMK_FIELD(offKnobDesSprite);
  SMK_FIELD(onKnobDesSprite);
  SMK_FIELD(onSliderColor);
  SMK_FIELD(offSliderColor);
  // Whatever value this holds at the start, OnFirstFrame replaces it with the one derived from the
  // stored flag.
  SMK_FIELD(_isOn);
  SMK_METHOD(AdjustTheSettings);
  SMK_METHOD(SetGraphics);
}
