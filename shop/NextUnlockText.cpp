/*
 * Shows the player which weapon or skin unlocks next. Each frame OnFrame reads the level count,
 * lets Next choose the nearer candidate from the two managers, and has Describe word it. The label
 * is written only when the wording changes, and is emptied when nothing is due.
 */
#include "shop/NextUnlockText.h"

#include "core/PrefsData.h"
#include "core/PunchType.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "shop/PunchUnlockingManager.h"
#include "shop/SkinUnlockingManager.h"

namespace Torvik::Smackaroo::Scripts::Ui {

using Enums::PunchType;
using Helpers::PrefsData;

namespace {
// The names the shop's cards give the weapons (the weapon table's labels).
std::string WeaponName(PunchType t) {
  // A weapon without a table row falls back to its enum name.
  const smk::weapon_table::WeaponRow* row = Enums::FindWeaponRow(t);
  return row ? row->label : engine::EnumName(t);
}

std::string Upper(std::string s) {
  // toupper is undefined for negative values, which a plain char can hold, hence the cast to
  // unsigned char.
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

template <class T>
T* FindInScene() {
  engine::Scene* scene = engine::World::Get().activeScene();
  if (!scene) return nullptr;
  for (engine::SceneObject* root : scene->GetRootObjects())
    if (T* c = root->GetComponentInChildren<T>(true)) return c;
  return nullptr;
}
}  // namespace

// Looks only at the entry under each current index, not further down the lists; an index out of
// range, an empty entry, a premium weapon or a level already passed gives no candidate. False
// leaves out untouched.
bool NextUnlockText::Next(const Managers::PunchUnlockingManager* weapons, const Managers::SkinUnlockingManager* skins,
                          int levelCount, Unlock& out) {
  bool found = false;
  if (weapons) {
    const int i = PrefsData::GetCurPunchSpawningIndex;
    if (i >= 0 && i < static_cast<int>(weapons->punchesData.size())) {
      const auto* d = weapons->punchesData[static_cast<size_t>(i)].get();
      if (d && !d->isPremium && d->levelToUnlockAfter >= levelCount) {
        out = {WeaponName(d->punchType), true, d->levelToUnlockAfter};
        found = true;
      }
    }
  }
  if (skins) {
    const int i = PrefsData::GetCurSkinSpawningIndex;
    if (i >= 0 && i < static_cast<int>(skins->skinsData.size())) {
      const auto* d = skins->skinsData[static_cast<size_t>(i)].get();
      // The comparison is strict, so a tie goes to the weapon: weapon at 12 and skin at 12 gives
      // the weapon, skin at 11 gives the skin.
      if (d && d->levelToUnlockAfter >= levelCount && (!found || d->levelToUnlockAfter < out.level)) {
        out = {Upper(engine::EnumName(d->skinType)), false, d->levelToUnlockAfter};
        found = true;
      }
    }
  }
  return found;
}

// With countdown on and an unlock at level 12, level 9 gives "IN 3 LEVELS", level 11 "NEXT LEVEL"
// and level 12 the "NEW" line.
std::string NextUnlockText::Describe(const Unlock& u, int levelCount, bool countdown) {
  if (!countdown) return "NEXT: " + u.name + " AT LEVEL " + std::to_string(u.level);
  const int away = u.level - levelCount;
  if (away <= 0) return std::string(u.weapon ? "NEW WEAPON: " : "NEW SKIN: ") + u.name + "!";
  if (away == 1) return u.name + " NEXT LEVEL";
  return u.name + " IN " + std::to_string(away) + " LEVELS";
}

void NextUnlockText::OnFrame() {
  engine::Text* label = text ? text.get() : GetComponent<engine::Text>();
  if (!label) return;
  // The scene search repeats each frame only while both managers are missing; finding one ends it.
  if (!_looked || (!_weapons && !_skins)) {
    _looked = true;
    _weapons = FindInScene<Managers::PunchUnlockingManager>();
    _skins = Managers::SkinUnlockingManager::Instance.get() ? Managers::SkinUnlockingManager::Instance.get()
                                                             : FindInScene<Managers::SkinUnlockingManager>();
  }
  const int level = PrefsData::GetLevelCount;
  Unlock u;
  const std::string shown = Next(_weapons.get(), _skins.get(), level, u) ? Describe(u, level, countdown) : "";
  if (shown == _shown) return;
  _shown = shown;
  label->SetText(shown);
}

}  // namespace Torvik::Smackaroo::Scripts::Ui

using Torvik::Smackaroo::Scripts::Ui::NextUnlockText;
SMK_REGISTER(NextUnlockText, "Torvik.Smackaroo.Scripts.Ui.NextUnlockText") {
  SMK_FIELD(text);
  SMK_FIELD(countdown);
}
