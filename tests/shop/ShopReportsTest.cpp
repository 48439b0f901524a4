// Where both weapon shops are enabled (the grid and the list from the name-label drop-down)
// each handles the same tap: the selection is still reported once to each service, and a tap
// on a locked card vibrates once, only when vibration is switched on.
#include "analytics/AnalyticsManager.h"
#include "analytics/FirebaseManager.h"
#include "analytics/ProgressionHandler.h"
#include "sdk/Journal.h"
#include "sdk/Vibration.h"
#include "shop/PunchScrollItem.h"
#include "shop/ScrollableShop.h"
#include "tests/shop/ShopFixture.h"

namespace shop_test {

using Systems::PunchScrollItem;
using Systems::ScrollableShop;

class BothShopsTest : public ShopTest {
 protected:
  // Grid and list over the same weapons, and the analytics the shops report to.
  void Build() {
    BuildWeaponShop(FiveWeapons());
    engine::SceneObject* listObject = engine::SceneObject::Create("List", Root()->transform());
    list = listObject->AddComponent<ScrollableShop>();
    for (PunchShopItem* card : cards) {
      engine::SceneObject* e = engine::SceneObject::Create("Entry", listObject->transform());
      auto* entry = e->AddComponent<PunchScrollItem>();
      entry->punchType = card->punchType;
      entry->punchData = card->punchData;
      entry->setAsDefault = card == cards[0];
      entry->lockIcon = engine::SceneObject::Create("Lock", e->transform());
      entry->outlineObject = engine::SceneObject::Create("Outline", e->transform());
      entry->unlockingLvlText = engine::SceneObject::Create("Label", e->transform())->AddComponent<engine::Text>();
      list->punchesItems.emplace_back(entry);
    }
    engine::SceneObject* a = engine::SceneObject::Create("Analytics");
    a->SetActive(false);
    auto* firebase = a->AddComponent<FirebaseManager>();
    a->AddComponent<AnalyticsManager>()->firebaseManager = firebase;
    a->AddComponent<ProgressionHandler>();
    a->SetActive(true);
    FirebaseManager::_firebaseInitialized = true;
    Start();
  }
  void TearDown() override {
    FirebaseManager::_firebaseInitialized = false;
    ShopTest::TearDown();
  }
  static int Reports(const std::string& weapon) {
    return static_cast<int>(Journal::Query({"Firebase", "LogEvent", weapon}).size() +
                            Journal::Query({"GameAnalytics", "NewDesignEvent", weapon}).size());
  }
  ScrollableShop* list = nullptr;
};

TEST_F(BothShopsTest, OneTapIsOneReportedSelection) {
  PrefsData::GetLevelCount = 8;
  Build();
  grid->EquipAt(2);
  EXPECT_EQ(PrefsData::GetCurPunchIndex, 2);
  EXPECT_EQ(Reports("Arrow"), 2) << "once to Firebase, once to GameAnalytics";
  Frames(1);
  list->EquipAt(0);
  Frames(1);
  grid->EquipAt(2);
  EXPECT_EQ(Reports("Simple"), 2);
  EXPECT_EQ(Reports("Arrow"), 4) << "a later tap is a selection of its own";
}

TEST_F(BothShopsTest, LockedTapVibratesOnceAndOnlyWithVibrationOn) {
  struct Case {
    int vibrationSetting;  // "Vibrations": 1 means switched off
    int pulses;
  };
  for (Case c : {Case{0, 1}, Case{1, 0}}) {
    SCOPED_TRACE(c.vibrationSetting);
    Restart();
    PrefsData::IsVibrationOn = c.vibrationSetting;
    Build();
    int before = Vibration::PulseCount();
    grid->EquipAt(3);
    EXPECT_EQ(Vibration::PulseCount() - before, c.pulses);
    EXPECT_TRUE(engine::Tweens::IsTweening(cards[3]->transform())) << "the card still shakes";
  }
}

}  // namespace shop_test
