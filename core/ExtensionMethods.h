#pragma once
// Small transform and UI helpers shared by several subsystems.
#include "engine/core/Transform.h"

namespace engine {
class CanvasGroup;
class RectTransform;
}  // namespace engine

namespace Torvik::Smackaroo::Scripts::Helpers {

class ExtensionMethods {
 public:
  ExtensionMethods() = delete;

  // Sets the local scale so the world scale becomes `scale`: local scale one, read the world
  // scale that gives, then divide the wanted scale by it axis by axis.
  static void SetGlobalScale(engine::Transform* transform, engine::Vec3 scale);
  // Makes `transform` a child of `parent` with zero local position and zero local Euler angles.
  static void ZeroOutThePosAndRot(engine::Transform* transform, engine::Transform* parent);

  // Alpha 0 / 1 with interactivity and touch blocking off / on, at once.
  static void HideCanvas(engine::CanvasGroup* group);
  static void ShowCanvas(engine::CanvasGroup* group);
  // Stops the group's tweens, switches interactivity and touch blocking off / on at once and
  // fades the alpha from where it is to 0 / 1 over 0.25 s.
  static void SmoothHideCanvas(engine::CanvasGroup* group);
  static void SmoothShowCanvas(engine::CanvasGroup* group);
  // Stops the rectangle's tweens, then over 0.5 s (linear) moves both anchors to the centre
  // (0.5, 0.5) and the local position to zero.
  static void CenterTheRect(engine::RectTransform* rect);
};

}  // namespace Torvik::Smackaroo::Scripts::Helpers
