/*
 * Draws the level's kills as a bar. OnFrame copies the counter's figures and keeps one timer per
 * lit segment; Populate only reads them, drawing separate segments for small totals and one
 * continuous fill for larger ones.
 */
#include "core/LevelProgressBar.h"

#include <algorithm>
#include <cmath>

#include "core/LevelProgressText.h"
#include "core/PuppetCountManager.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIDrawList.h"

namespace Torvik::Smackaroo::Scripts::Ui {

namespace {
constexpr int kMostSegments = 12;
}

void LevelProgressBar::OnFrame() {
  Managers::PuppetCountManager* counter = LevelProgressText::CurrentCounter();
  const int total = counter ? std::max(counter->totalPuppetsInThisLevel, 0) : 0;
  const int lit = counter ? std::clamp(counter->_puppetsKilled, 0, total) : 0;
  // Kills only grow within a level, so a drop means a new one even when the totals match.
  if (total != _total || lit < _lit) _litFor.clear();  // another level
  _total = total;
  _lit = lit;
  // Old timers advance before new ones are added, so a fresh segment starts at 0. Afterwards there
  // are exactly _lit timers, which Populate relies on when it indexes them.
  for (float& t : _litFor) t += engine::Time::unscaledDeltaTime;
  while (static_cast<int>(_litFor.size()) < _lit) _litFor.push_back(0);
}

void LevelProgressBar::Populate(engine::UIDrawList& out, const engine::UIDrawContext& ctx) const {
  engine::RectTransform* rt = rectTransform();
  if (!rt || _total <= 0) return;
  const engine::Rect r = rt->rect();
  if (r.width <= 0 || r.height <= 0) return;
  const engine::Mat4& m = rt->localToWorldMatrix();
  const float alpha = DrawColor(ctx).a;
  out.SetState(nullptr, ctx);
  auto quad = [&](float x0, float y0, float x1, float y1, engine::Color c) {
    c.a *= alpha;
    auto v = [&](float x, float y) {
      const engine::Vec3 w = m.MultiplyPoint3x4({x, y, 0});
      return engine::UIVertex{{w.x, w.y}, {0, 0}, c};
    };
    out.AddQuad(v(x0, y0), v(x0, y1), v(x1, y1), v(x1, y0));
  };
  // A light rim around the whole bar keeps it readable over any stage.
  const float rim = std::max(2.0f, r.height * 0.08f);
  quad(r.x - rim, r.y - rim, r.x + r.width + rim, r.y + r.height + rim, rimColor);
  if (_total > kMostSegments) {
    quad(r.x, r.y, r.x + r.width, r.y + r.height, emptyColor);
    quad(r.x, r.y, r.x + r.width * static_cast<float>(_lit) / static_cast<float>(_total), r.y + r.height, litColor);
    return;
  }
  const float n = static_cast<float>(_total);
  // The gap is a fraction of a segment. For 3 segments, gap 0.1 and width 320, a segment is 320 /
  // 3.2 = 100 wide, and they start at 0, 110 and 220.
  const float segment = r.width / (n + gap * (n - 1));
  // Laid under the segments, this shows through the gaps as dividers.
  quad(r.x, r.y, r.x + r.width, r.y + r.height, rimColor);
  for (int i = 0; i < _total; ++i) {
    const float x0 = r.x + static_cast<float>(i) * segment * (1 + gap);
    float grow = 0;
    if (i < _lit && popSeconds > 0) {
      const float k = std::clamp(_litFor[static_cast<size_t>(i)] / popSeconds, 0.0f, 1.0f);
      // The sine is 0 at both ends, so a segment swells by up to 18 % of the bar's height halfway
      // through and returns to its size.
      grow = std::sin(k * engine::kPi) * r.height * 0.18f;  // out and back
    }
    const engine::Color c = i < _lit ? litColor : emptyColor;
    quad(x0 - grow, r.y - grow, x0 + segment + grow, r.y + r.height + grow, c);
  }
}

}  // namespace Torvik::Smackaroo::Scripts::Ui

using Torvik::Smackaroo::Scripts::Ui::LevelProgressBar;
SMK_REGISTER(LevelProgressBar, "Torvik.Smackaroo.Scripts.Ui.LevelProgressBar") {
  SMK_FIELD(litColor);
  SMK_FIELD(emptyColor);
  SMK_FIELD(rimColor);
  SMK_FIELD(gap);
  SMK_FIELD(popSeconds);
}
