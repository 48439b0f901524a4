#pragma once
// The ad-break screen: while its object is active it counts 2 s and then shows the due
// interstitial through the facade and switches itself off. In the window it shows a panel
// ("Ad break", a bar filling over the 2 s) over the level.
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

namespace engine {
class RectTransform;
}

class AdsUI : public engine::Behaviour {
  SMK_CLASS(AdsUI, engine::Behaviour)
 public:
  static constexpr float kBreakSeconds = 2.0f;
  float elapsed = 0;

  void OnEnabled() override;
  void OnDisabled() override;
  void OnFrame() override;

 private:
  void ShowPanel(bool visible);
  engine::Ref<engine::SceneObject> panel_;
  engine::Ref<engine::RectTransform> bar_;
};
