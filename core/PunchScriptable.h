#pragma once
// Per-weapon design data. One asset per weapon (assets/Resources/Data/Punch_*.asset.json);
// shared by every user and mutable for the process, never written back: the unlock flag and
// the ad counter persist in the key/value store under keys derived from `uniqueId`.
#include <string>

#include "core/PunchType.h"
#include "engine/core/Asset.h"

namespace Torvik::Smackaroo::Scripts::ScriptableData {

class PunchScriptable : public engine::DataAsset {
  SMK_CLASS(PunchScriptable, engine::DataAsset)
 public:
  Enums::PunchType punchType = Enums::PunchType::Simple;
  bool isPremium = false;
  int levelToUnlockAfter = 0;  // level count at whose completion the weapon unlocks
  int adsToWatch = 0;          // rewarded ads that unlock it early
  int adCounter = 0;           // ads watched so far
  std::string renderPath;
  engine::Color gradientColor;
  engine::Color particlesColor;
  std::string uniqueId;  // store key of the unlocked flag

  // adCounter = stored "CurAds" + uniqueId, with the current adCounter as the default.
  void FetchTheData();
  // Stores adCounter under "CurAds" + uniqueId.
  void SaveTheData();
  // Stores 1 under uniqueId.
  void UnlockAndSave();
  // Whether the player owns the weapon at level count `levelCount`: its stored flag is 1 (an
  // unlock by progress, the loot box or ads), or it unlocks by progress (not premium) and the
  // level count is past its unlock level. A premium weapon unlocks only by ads.
  bool IsUnlocked(int levelCount) const;

  std::string AdCounterKey() const { return "CurAds" + uniqueId; }
};

}  // namespace Torvik::Smackaroo::Scripts::ScriptableData
