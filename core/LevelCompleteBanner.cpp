/*
 * Plays the win effect once per level by polling the current counter in OnFrame. A completed
 * counter triggers Play, which fills the list of pieces; OnFrame then moves them and scales the
 * banner, and Populate draws them from the same list. A change of counter ends it through Hide.
 * ShowLevelComplete can arrive before OnFrame notices the win, so it only leaves a flag that Play
 * reads.
 */
#include "core/LevelCompleteBanner.h"

#include <algorithm>
#include <cmath>

#include "core/GameEvents.h"
#include "core/LevelProgressText.h"
#include "core/PuppetCountManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Texture.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIDrawList.h"

namespace Torvik::Smackaroo::Scripts::Ui {

using Managers::PuppetCountManager;

namespace {
const engine::Color kColours[] = {{0.98f, 0.30f, 0.30f, 1}, {1.0f, 0.80f, 0.15f, 1}, {0.25f, 0.80f, 0.45f, 1},
                                  {0.25f, 0.60f, 1.0f, 1},  {0.80f, 0.40f, 0.95f, 1}, {1.0f, 0.55f, 0.15f, 1}};
}

void LevelCompleteBanner::OnEnabled() {
  Managers::GameEvents::ShowLevelComplete.Listen(this, &LevelCompleteBanner::PanelShown);
}
void LevelCompleteBanner::OnDisabled() {
  Managers::GameEvents::ShowLevelComplete.Remove(this, &LevelCompleteBanner::PanelShown);
}
// The banner is taken down at the start, whatever state the scene left it in.
void LevelCompleteBanner::OnFirstFrame() { Hide(); }

void LevelCompleteBanner::PanelShown() {
  _panel = true;
  if (engine::SceneObject* b = banner.get()) b->SetActive(false);
}

void LevelCompleteBanner::Hide() {
  _playing = false;
  _pieces.clear();
  if (engine::SceneObject* b = banner.get()) b->SetActive(false);
}

// The total, not the number down, picks the singular: "1 / 1 CHARACTER DOWN" but "1 / 3 CHARACTERS
// DOWN".
std::string LevelCompleteBanner::Figures(int down, int total) {
  return std::to_string(down) + " / " + std::to_string(total) + (total == 1 ? " CHARACTER DOWN" : " CHARACTERS DOWN");
}

void LevelCompleteBanner::Play() {
  _playing = true;
  if (engine::Text* t = figuresText.get(); t && _counter) {
    const int total = std::max(_counter->totalPuppetsInThisLevel, 0);
    t->SetText(Figures(std::clamp(_counter->_puppetsKilled, 0, total), total));
  }
  _t = 0;
  _pieces.clear();
  engine::RectTransform* rt = rectTransform();
  // Without a rectangle transform the pieces are laid out on 1080 x 1920; OnFrame falls back to
  // the same height.
  const engine::Rect r = rt ? rt->rect() : engine::Rect{0, 0, 1080, 1920};
  std::uniform_real_distribution<float> u(0, 1);
  for (int i = 0; i < confettiCount; ++i) {
    Piece p;
    // two bursts from the lower corners and a curtain from above
    const int kind = i % 3;
    // The left burst flies at 55 to 80 degrees and the right one at 100 to 125, so both rise and
    // lean inwards. Speeds are 0.75 to 1.2 rectangle heights per second, which keeps the look the
    // same at any size.
    if (kind < 2) {
      const float side = kind == 0 ? 0.0f : 1.0f;
      p.pos = {r.x + r.width * side, r.y + r.height * (0.25f + 0.1f * u(_rng))};
      const float a = (kind == 0 ? 55 + 25 * u(_rng) : 100 + 25 * u(_rng)) * engine::kDeg2Rad;
      const float v = r.height * (0.75f + 0.45f * u(_rng));
      p.vel = {std::cos(a) * v, std::sin(a) * v};
    } else {
      // The curtain starts 1.02 to 1.32 heights up, beyond the top edge, so its pieces enter one
      // after another.
      p.pos = {r.x + r.width * u(_rng), r.y + r.height * (1.02f + 0.3f * u(_rng))};
      p.vel = {r.width * (u(_rng) - 0.5f) * 0.2f, -r.height * (0.1f + 0.15f * u(_rng))};
    }
    p.angle = 360 * u(_rng);
    p.spin = (u(_rng) - 0.5f) * 900;
    p.size = r.width * (0.014f + 0.012f * u(_rng));
    p.flutter = u(_rng) * 6.28f;
    // The kind repeats every 3 pieces and the colour every 6, so each source shows two colours:
    // entries 0 and 3 on the left, 1 and 4 on the right, 2 and 5 in the curtain.
    p.color = kColours[static_cast<size_t>(i) % std::size(kColours)];
    _pieces.push_back(p);
  }
  if (engine::SceneObject* b = banner.get(); b && !_panel) {
    b->SetActive(true);
    b->transform()->SetLocalScale({0.01f, 0.01f, 1});
  }
}

void LevelCompleteBanner::OnFrame() {
  PuppetCountManager* now = LevelProgressText::CurrentCounter();
  // This check comes before the one that plays, so _started is cleared for a new counter before it
  // is tested.
  if (now != _counter.get()) {
    if (_playing) Hide();  // the next level is here
    // The panel's event comes with the last take-down, before this frame step sees it.
    if (!now || !now->_hasCompleted) _panel = false;
    _counter = now;
    _started = false;
  }
  if (now && now->_hasCompleted && !_started) {
    _started = true;
    Play();
  }
  if (!_playing) return;

  // Real time, so the confetti and the banner keep their pace when the game's time scale is
  // lowered.
  const float dt = engine::Time::unscaledDeltaTime;
  _t += dt;
  engine::RectTransform* rt = rectTransform();
  const float h = rt ? rt->rect().height : 1920;
  for (Piece& p : _pieces) {
    p.vel.y -= h * 1.1f * dt;                         // gravity
    // 35 % of the speed is left after a second at any frame rate: two half-second steps keep 0.59
    // each, and 0.59 * 0.59 is 0.35.
    p.vel = p.vel * std::pow(0.35f, dt);              // air
    p.vel.y = std::max(p.vel.y, -h * 0.28f);          // paper falls slowly
    p.pos = p.pos + p.vel * dt;
    p.pos.x += std::sin(_t * 5 + p.flutter) * h * 0.03f * dt;
    p.angle += p.spin * dt;
  }
  if (engine::SceneObject* b = banner.get()) {
    // overshoot a little, then settle
    const float k = std::clamp(_t / popTime, 0.0f, 1.0f);
    // The sine alone would end at 1.15; from k = 0.7 on, a linear term takes off up to 0.15. The
    // scale is about 1.03 at 0.7, peaks near 1.04 and lands on exactly 1.
    const float s = k < 1 ? 1.15f * std::sin(k * engine::kPi * 0.5f) + (k > 0.7f ? -0.15f * (k - 0.7f) / 0.3f : 0) : 1.0f;
    b->transform()->SetLocalScale({std::max(s, 0.01f), std::max(s, 0.01f), 1});
  }
}

void LevelCompleteBanner::Populate(engine::UIDrawList& out, const engine::UIDrawContext& ctx) const {
  if (!_playing || _pieces.empty()) return;
  engine::RectTransform* rt = rectTransform();
  if (!rt) return;
  const engine::Mat4& m = rt->localToWorldMatrix();
  out.SetState(confettiSprite.get(), ctx);
  const float alpha = DrawColor(ctx).a;
  for (const Piece& p : _pieces) {
    const float a = p.angle * engine::kDeg2Rad;
    // a paper strip turning over: its width breathes with the flutter
    const float w = p.size * (0.35f + 0.65f * std::abs(std::cos(_t * 7 + p.flutter))), hh = p.size * 0.55f;
    // The axes are half extents, as the corners lie at plus and minus each of them: a strip is at
    // most 2 * size wide and 1.1 * size high.
    const engine::Vec2 ax{std::cos(a) * w, std::sin(a) * w}, ay{-std::sin(a) * hh, std::cos(a) * hh};
    engine::Color c = p.color;
    c.a *= alpha;
    auto v = [&](engine::Vec2 q, float uu, float vv) {
      engine::Vec3 w3 = m.MultiplyPoint3x4({q.x, q.y, 0});
      return engine::UIVertex{{w3.x, w3.y}, {uu, vv}, c};
    };
    out.AddQuad(v(p.pos - ax - ay, 0, 0), v(p.pos - ax + ay, 0, 1), v(p.pos + ax + ay, 1, 1), v(p.pos + ax - ay, 1, 0));
  }
}

}  // namespace Torvik::Smackaroo::Scripts::Ui

using Torvik::Smackaroo::Scripts::Ui::LevelCompleteBanner;
SMK_REGISTER(LevelCompleteBanner, "Torvik.Smackaroo.Scripts.Ui.LevelCompleteBanner") {
  SMK_FIELD(banner);
  SMK_FIELD(figuresText);
  SMK_FIELD(confettiSprite);
  SMK_FIELD(confettiCount);
  SMK_FIELD(popTime);
}
