/*
 * Makes the shop's component classes and its animation enum known to the engine's type system, and
 * connects the character code to the shop's skin data. The connection is a function stored in
 * CharacterSkinHandler::PropsForSkin, so a character can ask for a skin's props without knowing
 * about the unlocking manager. RegisterShopTypes has to run before anything relies on that
 * function being set.
 */
#include "shop/RegisterTypes.h"

#include "characters/CharacterSkinHandler.h"
#include "shop/FeatureUnlockPanel.h"
#include "shop/LootUI.h"
#include "shop/MegaDealPanel.h"
#include "shop/NextUnlockText.h"
#include "shop/PunchScrollItem.h"
#include "shop/PunchShopItem.h"
#include "shop/PunchUnlockingManager.h"
#include "shop/RandomItemShower.h"
#include "shop/RewardController.h"
#include "shop/RewardedProfile.h"
#include "shop/ScrollableShop.h"
#include "shop/ShopItemScaler.h"
#include "shop/ShopPanel.h"
#include "shop/ShopSystem.h"
#include "shop/SkinShopItem.h"
#include "shop/SkinShopSystem.h"
#include "shop/SkinUnlockingManager.h"
#include "shop/TabItem.h"
#include "shop/TabSystem.h"

namespace Torvik::Smackaroo::Scripts {

void RegisterShopTypes() {
  // The flag is set before the work starts, so a repeated or nested call returns at once and the
  // hook below is assigned a single time.
  static bool done = false;
  if (done) return;
  done = true;
  ::Torvik::Smackaroo::Scripts::Ui::FeatureUnlockPanel::StaticClass();
  ::Torvik::Smackaroo::Scripts::Ui::FeaturePanelOpener::StaticClass();
  ::Torvik::Smackaroo::Scripts::Ui::LootUI::StaticClass();
  ::Torvik::Smackaroo::Scripts::Ui::MegaDealPanel::StaticClass();
  ::Torvik::Smackaroo::Scripts::Ui::NextUnlockText::StaticClass();
  ::Torvik::Smackaroo::Scripts::Systems::PunchScrollItem::StaticClass();
  ::Torvik::Smackaroo::Scripts::Systems::PunchShopItem::StaticClass();
  ::Torvik::Smackaroo::Scripts::Managers::PunchUnlockingManager::StaticClass();
  ::Torvik::Smackaroo::Scripts::Ui::RandomItemShower::StaticClass();
  ::Torvik::Smackaroo::Scripts::Ui::RewardController::StaticClass();
  ::Torvik::Smackaroo::Scripts::Systems::Rewarded::RewardedProfile::StaticClass();
  ::Torvik::Smackaroo::Scripts::Systems::ScrollableShop::StaticClass();
  ::Torvik::Smackaroo::Scripts::Systems::ShopItemScaler::StaticClass();
  ::Torvik::Smackaroo::Scripts::Ui::ShopPanel::StaticClass();
  ::Torvik::Smackaroo::Scripts::Systems::ShopSystem::StaticClass();
  ::Torvik::Smackaroo::Scripts::Systems::SkinShopItem::StaticClass();
  ::Torvik::Smackaroo::Scripts::Systems::SkinShopSystem::StaticClass();
  ::Torvik::Smackaroo::Scripts::Managers::SkinUnlockingManager::StaticClass();
  ::Torvik::Smackaroo::Scripts::Ui::TabItem::StaticClass();
  ::Torvik::Smackaroo::Scripts::Ui::TabSystem::StaticClass();
  // AnimationState, the type of ShopItemScaler's curAnimState, is an enum and has no StaticClass,
  // so its type information is requested this way.
  engine::EnumInfoOf<::Torvik::Smackaroo::Scripts::Systems::AnimationState>();

  // A character's skin props come from the skin unlocking manager (none: no props).
  Components::CharacterSkinHandler::PropsForSkin = [](Enums::SkinType type) {
    // The manager is looked up on each call and not captured, so the hook can be set before a
    // manager exists and uses whichever one is current when a character asks.
    if (Managers::SkinUnlockingManager* manager = Managers::SkinUnlockingManager::Instance.get())
      return manager->GetPropsForSkin(type);
    // The type is spelled out because the lambda's return type is deduced, and a bare pair of
    // braces would give the compiler nothing to deduce from.
    return std::vector<Components::Skin*>{};
  };
}

}  // namespace Torvik::Smackaroo::Scripts
