#include "app/AutoPlayShop.h"

#include <string>

#include "app/SceneSearch.h"
#include "core/ControllerBase.h"
#include "core/PrefsData.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/Input.h"
#include "engine/ui/RectTransform.h"
#include "shop/ShopPanel.h"
#include "shop/ShopSystem.h"
#include "shop/SkinShopSystem.h"
#include "shop/TabSystem.h"
#include "weapons/PlaceholderController.h"
#include "weapons/StartingWeapon.h"

namespace smackaroo {

using namespace Torvik::Smackaroo::Scripts;
using Helpers::PrefsData;

namespace {

constexpr int kVisitEveryLevels = 8;
constexpr double kStepSeconds = 0.6;  // between taps: the panel fades and the tab bar settles

enum class Step { Idle, Granted, Opened, SkinsTab, Chosen, Closing };

struct Visitor {
  bool enabled = false;
  bool allowed = true;
  Step step = Step::Idle;
  double stepStart = 0;
  int tapFrames = -1;  // frames since a press was injected, -1: no tap in progress
  engine::Vec2 tapAt;
  int lastVisitLevel = 0;
  int visits = 0;
  bool weaponsTabTapped = false;  // this visit already tapped the weapons tab once

  engine::Ref<Ui::ShopPanel> panel;
  engine::Ref<Systems::ShopSystem> weapons;
  engine::Ref<Systems::SkinShopSystem> skins;
  engine::Ref<Ui::TabSystem> tabs;

  double Now() const { return engine::Time::realtimeSinceStartup; }
  void Go(Step s) {
    step = s;
    stepStart = Now();
  }
  bool Find() {
    if (!panel) panel = FindInActiveScene<Ui::ShopPanel>();
    if (!weapons) weapons = FindInActiveScene<Systems::ShopSystem>();
    if (!skins) skins = FindInActiveScene<Systems::SkinShopSystem>();
    if (!tabs) tabs = FindInActiveScene<Ui::TabSystem>();
    return panel && weapons && skins && tabs;
  }

  bool Due(bool levelOver) const {
    if (!panel || !panel->shopBtn || !panel->shopBtn->activeInHierarchy()) return false;
    if (!levelOver) return false;  // news wait for the pause between two levels
    int level = PrefsData::GetLevelCount;
    if (level - lastVisitLevel >= kVisitEveryLevels) return true;
    if (level == lastVisitLevel) return false;  // one visit per level for news
    return WeaponToEquip() >= 0 || SkinToEquip() >= 0;
  }

  // Starts a tap at the middle of `t` (press now, release two frames later).
  void Tap(engine::Transform* t) {
    auto* rt = engine::SceneObject::Cast<engine::RectTransform>(t);
    if (!rt) return;
    engine::Rect r = rt->WorldRect();
    tapAt = {r.x + r.width / 2, r.y + r.height / 2};
    engine::Input::InjectPointer(tapAt, true);
    tapFrames = 0;
  }
  bool Tapping() {
    if (tapFrames < 0) return false;
    if (++tapFrames == 2) engine::Input::InjectPointer(tapAt, false);
    if (tapFrames >= 3) tapFrames = -1;
    return tapFrames >= 0;
  }

  // Whether the weapon has a controller of its own in the game scene (a stand-in does nothing,
  // so a person would not keep it).
  static bool Playable(Enums::PunchType type) {
    engine::Scene* scene = engine::World::Get().activeScene();
    if (!scene) return false;
    for (engine::SceneObject* root : scene->GetRootObjects())
      for (auto* c : root->GetComponentsInChildren<Systems::Controllers::ControllerBase>(true))
        if (c->GetControllerType() == type)
          return !engine::SceneObject::Cast<Systems::Controllers::PlaceholderController>(c);
    return false;
  }

  // The newest unlocked weapon card in shop order that is not premium-only and not equipped.
  int WeaponToEquip() const {
    if (Systems::Controllers::StartingWeapon::forcedIndex >= 0) return -1;
    int equipped = PrefsData::GetCurPunchIndex;
    for (int i = static_cast<int>(weapons->punchesItems.size()) - 1; i > equipped; --i) {
      Systems::PunchShopItem* c = weapons->ItemAt(i);
      if (c && c->IsUnlocked() && Playable(c->GetPunchType())) return i;
    }
    return -1;
  }
  int SkinToEquip() const {
    int equipped = PrefsData::GetCurSkinIndex;
    for (int i = static_cast<int>(skins->skinsItems.size()) - 1; i > equipped; --i) {
      Systems::SkinShopItem* c = skins->ItemAt(i);
      if (c && c->IsUnlocked()) return i;
    }
    return -1;
  }
  // Brings a card into the shop's scroll view before it is tapped.
  void Reveal(engine::Transform* card) {
    auto* rt = engine::SceneObject::Cast<engine::RectTransform>(card);
    engine::ScrollRect* scroll = panel->shopRect.get();
    if (!rt || !scroll || !scroll->viewRect()) return;
    engine::Rect view = scroll->viewRect()->WorldRect(), r = rt->WorldRect();
    if (r.y >= view.y && r.y + r.height <= view.y + view.height) return;
    scroll->SetVerticalNormalizedPosition(r.y < view.y ? 0.0f : 1.0f);
  }

  void Frame() {
    if (!Find()) return;
    if (Tapping()) return;
    if (Now() - stepStart < kStepSeconds && step != Step::Idle && step != Step::Granted) return;
    switch (step) {
      case Step::Idle:
        return;  // WantsTheFinger grants the visit
      case Step::Granted:
        ++visits;
        weaponsTabTapped = false;
        lastVisitLevel = PrefsData::GetLevelCount;
        engine::Log::Info("AutoPlayShop: visit " + std::to_string(visits) + " at level " +
                          std::to_string(lastVisitLevel) + " (badge " +
                          (weapons->alertBtn && weapons->alertBtn->activeSelf() ? "on" : "off") + ")");
        Tap(panel->shopBtn->transform());
        Go(Step::Opened);
        return;
      case Step::Opened: {
        // the shop opens on the tab it was left on: go to the weapons for a weapon to equip
        if (tabs->CurrentTab() != 0 && !weaponsTabTapped && !tabs->allTabs.empty() && WeaponToEquip() >= 0) {
          weaponsTabTapped = true;
          Tap(tabs->allTabs[0]->activeBtn.get());
          Go(Step::Opened);
          return;
        }
        if (tabs->CurrentTab() == 0) {
          int w = WeaponToEquip();
          if (w >= 0) {
            engine::Log::Info("AutoPlayShop: equips " + engine::EnumName(weapons->ItemAt(w)->GetPunchType()));
            Reveal(weapons->ItemAt(w)->transform());
            Tap(weapons->ItemAt(w)->transform());
            Go(Step::Chosen);
            return;
          }
        }
        if (SkinToEquip() >= 0 && tabs->CurrentTab() != 1 && tabs->allTabs.size() > 1) {
          Tap(tabs->allTabs[1]->activeBtn.get());
          Go(Step::SkinsTab);
          return;
        }
        Go(Step::SkinsTab);
        return;
      }
      case Step::SkinsTab: {
        int s = tabs->CurrentTab() == 1 ? SkinToEquip() : -1;
        if (s >= 0) {
          engine::Log::Info("AutoPlayShop: wears " + engine::EnumName(skins->ItemAt(s)->GetSkinType()));
          Reveal(skins->ItemAt(s)->transform());
          Tap(skins->ItemAt(s)->transform());
          Go(Step::Chosen);
          return;
        }
        if (panel->IsOpen() && panel->backBtn && panel->backBtn->activeInHierarchy()) Tap(panel->backBtn->transform());
        else if (panel->IsOpen()) panel->ClosePanel();  // no back button before the first choice
        Go(Step::Closing);
        return;
      }
      case Step::Chosen:  // a choice closes the shop by itself
        Go(Step::Closing);
        return;
      case Step::Closing:
        if (panel->IsOpen()) {
          panel->ClosePanel();
          return;
        }
        Go(Step::Idle);
        return;
    }
  }
};

Visitor& V() {
  static Visitor v;
  return v;
}

}  // namespace

void AutoPlayShop::Enable() {
  Visitor& v = V();
  if (v.enabled) return;
  v.enabled = true;
  engine::World::Get().AddSystem(engine::Phase::Routines, [] {
    if (V().enabled) V().Frame();
  });
  engine::World::Get().AddResetHook([] {
    bool on = V().enabled, allowed = V().allowed;
    V() = Visitor{};
    V().enabled = on;
    V().allowed = allowed;
  });
}

bool AutoPlayShop::WantsTheFinger(bool levelOver) {
  Visitor& v = V();
  if (!v.enabled) return false;
  if (v.step != Step::Idle) return true;
  if (!v.allowed) return false;
  if (!v.Find() || engine::Input::GetMouseButton(0)) return false;
  if (!v.Due(levelOver)) return false;
  v.Go(Step::Granted);
  return true;
}

bool AutoPlayShop::Visiting() { return V().enabled && V().step != Step::Idle; }

void AutoPlayShop::SetAllowed(bool allowed) { V().allowed = allowed; }

}  // namespace smackaroo
