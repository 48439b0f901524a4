/*
 * Runs one endless routine that shows an item, waits, hides it and steps on. An empty slot still
 * takes its turn of waiting.
 */
#include "shop/RandomItemShower.h"

#include "engine/core/Transform.h"
#include "engine/tweens/Tweens.h"

namespace Torvik::Smackaroo::Scripts::Ui {

void RandomItemShower::OnFirstFrame() {
  for (const auto& item : listOfItems)
    if (item) item->SetActive(false);
  // With no items, the index and the modulo by size below would both be invalid.
  if (listOfItems.empty()) return;
  engine::StartRoutine(this, [this]() -> engine::Routine {
    for (;;) {
      engine::SceneObject* item = listOfItems[static_cast<size_t>(_curIndex)].get();
      if (item) {
        item->SetActive(true);
        // Read before the scale is zeroed, as it is the tween's target. The 0.5 s tween fits
        // inside the 1 s wait, so the next round reads the full scale again.
        engine::Vec3 scale = item->transform()->localScale();
        item->transform()->SetLocalScale({0, 0, 0});
        engine::Tweens::Scale(item->transform(), scale, 0.5f);
      }
      co_await _delay;
      if (item) item->SetActive(false);
      _curIndex = (_curIndex + 1) % static_cast<int>(listOfItems.size());
    }
  });
}

}  // namespace Torvik::Smackaroo::Scripts::Ui

using Torvik::Smackaroo::Scripts::Ui::RandomItemShower;
SMK_REGISTER(RandomItemShower, "Torvik.Smackaroo.Scripts.Ui.RandomItemShower") { SMK_ARRAY(listOfItems); }
