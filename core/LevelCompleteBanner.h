#pragma once
// The level-complete moment: when the level's last character goes down, a banner pops in over
// the stage and confetti rains across the screen until the next level is built. Visual only:
// it watches the level's PuppetCountManager and changes nothing of the level flow. When the
// level-complete panel comes up instead (ShowLevelComplete), only the confetti plays.
//
// The component is the confetti (a full-screen graphic); `banner` is the object shown and
// scaled in (its children carry the texts); `figuresText`, when set, is given the level's
// figure as the banner comes up: "3 / 3 CHARACTERS DOWN".
#include <random>
#include <vector>

#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

namespace Torvik::Smackaroo::Scripts::Managers {
class PuppetCountManager;
}

namespace Torvik::Smackaroo::Scripts::Ui {

class LevelCompleteBanner : public engine::Graphic {
  SMK_CLASS(LevelCompleteBanner, engine::Graphic)
 public:
  engine::Ref<engine::SceneObject> banner;
  engine::Ref<engine::Text> figuresText;
  engine::Ref<engine::Texture> confettiSprite;  // none: plain rectangles
  int confettiCount = 90;
  float popTime = 0.35f;  // seconds of the banner's scale-in

  void OnEnabled() override;
  void OnDisabled() override;
  void OnFirstFrame() override;
  void OnFrame() override;
  void Populate(engine::UIDrawList& out, const engine::UIDrawContext& ctx) const override;
  bool HitTest(engine::Vec2) const override { return false; }

  bool playing() const { return _playing; }
  // The figure line for `down` of `total` characters.
  static std::string Figures(int down, int total);

 private:
  struct Piece {
    engine::Vec2 pos, vel;  // in the rectangle's units, y up
    float angle = 0, spin = 0, size = 1, flutter = 0;
    engine::Color color;
  };
  void Play();
  void Hide();
  // Handler of ShowLevelComplete: the level-complete panel is the screen, the banner stays down.
  void PanelShown();

  engine::Ref<Managers::PuppetCountManager> _counter;
  bool _playing = false;
  bool _started = false;  // played for this counter already
  bool _panel = false;    // the level-complete panel shows for this counter
  float _t = 0;
  std::vector<Piece> _pieces;
  std::mt19937 _rng{7};
};

}  // namespace Torvik::Smackaroo::Scripts::Ui
