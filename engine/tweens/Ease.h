#pragma once
// The easing functions of the tweens. Each maps progress 0..1 to 0..1 (Back and Elastic leave
// that range on the way). The numbers are fixed: a serialised ease field holds them.
// Unset selects the default ease of the tweens, OutQuad; Custom means "use the tween's curve".
#include "engine/core/Reflection.h"

namespace engine {

enum class Ease : int {
  Unset = 0,
  Linear = 1,
  InSine = 2, OutSine = 3, InOutSine = 4,
  InQuad = 5, OutQuad = 6, InOutQuad = 7,
  InCubic = 8, OutCubic = 9, InOutCubic = 10,
  InQuart = 11, OutQuart = 12, InOutQuart = 13,
  InQuint = 14, OutQuint = 15, InOutQuint = 16,
  InExpo = 17, OutExpo = 18, InOutExpo = 19,
  InCirc = 20, OutCirc = 21, InOutCirc = 22,
  InElastic = 23, OutElastic = 24, InOutElastic = 25,
  InBack = 26, OutBack = 27, InOutBack = 28,
  InBounce = 29, OutBounce = 30, InOutBounce = 31,
  Flash = 32, InFlash = 33, OutFlash = 34, InOutFlash = 35,
  Custom = 36,
};
SMK_ENUM(Ease, "Engine.Ease", Unset, Linear, InSine, OutSine, InOutSine, InQuad, OutQuad, InOutQuad, InCubic, OutCubic,
         InOutCubic, InQuart, OutQuart, InOutQuart, InQuint, OutQuint, InOutQuint, InExpo, OutExpo, InOutExpo, InCirc,
         OutCirc, InOutCirc, InElastic, OutElastic, InOutElastic, InBack, OutBack, InOutBack, InBounce, OutBounce,
         InOutBounce, Flash, InFlash, OutFlash, InOutFlash, Custom)

constexpr Ease kDefaultEase = Ease::OutQuad;
constexpr float kDefaultOvershoot = 1.70158f;

// `overshoot`: how far Back eases go past the ends (1.70158 gives the classic 10%); the
// amplitude of Elastic eases (values below 1 count as 1); the number of flashes of Flash eases
// (rounded, at least 1). `period`: the oscillation period of Elastic eases (0: 0.3, or 0.45 for
// InOutElastic). Unset and Custom evaluate as the default ease; a value outside the enumeration
// as Linear. t is clamped to 0..1.
float EvaluateEase(Ease ease, float t, float overshoot = kDefaultOvershoot, float period = 0);

}  // namespace engine
