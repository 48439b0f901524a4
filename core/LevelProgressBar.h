#pragma once
// This level's characters as a bar: one segment per character, lit as each goes down (a lit
// segment pops in), so the player sees at a glance how many are left. Over 12 characters the
// segments would be slivers: the bar then fills continuously. Follows the level being played
// (LevelProgressText::CurrentCounter); draws nothing while no level is shown.
#include <vector>

#include "engine/ui/Graphic.h"

namespace Torvik::Smackaroo::Scripts::Managers {
class PuppetCountManager;
}

namespace Torvik::Smackaroo::Scripts::Ui {

class LevelProgressBar : public engine::Graphic {
  SMK_CLASS(LevelProgressBar, engine::Graphic)
 public:
  engine::Color litColor{1.0f, 0.80f, 0.16f, 1};
  engine::Color emptyColor{0.10f, 0.13f, 0.22f, 0.72f};
  engine::Color rimColor{1, 1, 1, 0.9f};
  float gap = 0.12f;       // between segments, of a segment's width
  float popSeconds = 0.3f;

  void OnFrame() override;
  void Populate(engine::UIDrawList& out, const engine::UIDrawContext& ctx) const override;
  bool HitTest(engine::Vec2) const override { return false; }

  int total() const { return _total; }
  int lit() const { return _lit; }

 private:
  int _total = 0, _lit = 0;
  std::vector<float> _litFor;  // seconds each lit segment has been lit
};

}  // namespace Torvik::Smackaroo::Scripts::Ui
