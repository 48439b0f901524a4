/*
 * Turns elapsed real time into a press amount from 0 to 1 and derives both the hand's offset and
 * its scale from it. Each frame is computed from the rest position captured on the first frame, so
 * errors do not add up.
 */
#include "core/HintHandLoop.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

namespace Torvik::Smackaroo::Scripts::Ui {

void HintHandLoop::OnFirstFrame() {
  if (auto* rt = GetComponent<engine::RectTransform>()) _rest = rt->anchoredPosition();
}

void HintHandLoop::OnFrame() {
  auto* rt = GetComponent<engine::RectTransform>();
  if (!rt || period <= 0) return;
  _t = std::fmod(_t + engine::Time::unscaledDeltaTime, period);
  const float u = _t / period;
  // 0..0.25 pressing, 0.25..0.5 held, 0.5..0.7 releasing, then resting
  float press = 0;
  if (u < 0.25f) press = u / 0.25f;
  else if (u < 0.5f) press = 1;
  else if (u < 0.7f) press = 1 - (u - 0.5f) / 0.2f;
  // Smoothstep eases both ends: a quarter of the way down, 0.25 becomes 0.0625 * 2.5 = 0.156,
  // about 5.6 of 36 units.
  press = press * press * (3 - 2 * press);
  rt->SetAnchoredPosition({_rest.x, _rest.y - travel * press});
  const float s = 1 + (pressedScale - 1) * press;
  transform()->SetLocalScale({s, s, 1});
}

}  // namespace Torvik::Smackaroo::Scripts::Ui

using Torvik::Smackaroo::Scripts::Ui::HintHandLoop;
SMK_REGISTER(HintHandLoop, "Torvik.Smackaroo.Scripts.Ui.HintHandLoop") {
  SMK_FIELD(period);
  SMK_FIELD(travel);
  SMK_FIELD(pressedScale);
}
