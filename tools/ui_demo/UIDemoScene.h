#pragma once
// The UI demo screen, shared by the ui_demo program and the screenshot test: a panel with a
// title, two buttons, two toggles (one on), a half-filled bar, a half-filled dial and a
// drop-down that is opened. Laid out for a 540x960 screen (one canvas unit per pixel there).
// The pixel positions the screenshot test checks are listed in UIDemoPixels.
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIBuilders.h"

namespace uidemo {

using namespace engine;

struct UIDemoColors {
  Color background{0.12f, 0.14f, 0.20f, 1};
  Color panel{0.86f, 0.88f, 0.92f, 1};
  Color play{0.20f, 0.70f, 0.30f, 1};
  Color shop{0.95f, 0.60f, 0.15f, 1};
  Color barBack{0.30f, 0.30f, 0.30f, 1};
  Color barFill{0.90f, 0.20f, 0.20f, 1};
  Color dial{0.20f, 0.40f, 0.90f, 1};
};

struct UIDemo {
  RectTransform* canvas = nullptr;
  Dropdown* dropdown = nullptr;
  Toggle* sound = nullptr;
  Toggle* music = nullptr;
};

inline RectTransform* Place(RectTransform* rt, Vec2 centreFromPanelCentre) {
  rt->SetAnchoredPosition(centreFromPanelCentre);
  return rt;
}

// Builds the screen in the active scene. Call OpenDropdown afterwards (and let its animation
// run, 0.2 s) for the screenshot state.
inline UIDemo BuildUIDemo() {
  UIDemoColors c;
  UIDemo d;
  d.canvas = ui::CreateCanvas("UI Demo", {540, 960});
  Image* bg = ui::CreateImage("Background", d.canvas, {0, 0}, c.background);
  bg->rectTransform()->SetAnchors({0, 0}, {1, 1});
  bg->rectTransform()->SetAnchoredPosition({0, 0});

  Image* panel = ui::CreateImage("Panel", d.canvas, {460, 800}, c.panel);
  Transform* p = panel->transform();  // centred: x 40..500, y 80..880 on a 540x960 screen

  ui::Style title = ui::DefaultStyle();
  title.fontSize = 40;
  Text* t = ui::CreateText("Title", p, "Smackaroo UI", {400, 60}, title);
  Place(t->rectTransform(), {0, 340});  // y 790..850

  Button* play = ui::CreateButton("Play", p, "Play", {300, 70});
  play->GetComponent<Image>()->color = c.play;
  Place(AsRect(play->transform()), {0, 250});  // centre (270, 730)
  Button* shop = ui::CreateButton("Shop", p, "Shop", {300, 70});
  shop->GetComponent<Image>()->color = c.shop;
  Place(AsRect(shop->transform()), {0, 160});  // centre (270, 640)

  d.sound = ui::CreateToggle("Sound", p, "Sound", {300, 50});
  Place(AsRect(d.sound->transform()), {0, 80});  // box x 120..160, centre (140, 560)
  d.sound->SetIsOnWithoutNotify(true);
  d.music = ui::CreateToggle("Music", p, "Music", {300, 50});
  Place(AsRect(d.music->transform()), {0, 20});  // box centre (140, 500)
  d.music->SetIsOnWithoutNotify(false);

  Image* barBack = ui::CreateImage("Bar", p, {300, 30}, c.barBack);
  Place(barBack->rectTransform(), {0, -50});  // x 120..420, y 415..445
  Image* bar = ui::CreateImage("Fill", barBack->transform(), {300, 30}, c.barFill);
  bar->type = ImageType::Filled;
  bar->fillMethod = FillMethod::Horizontal;
  bar->fillOrigin = 0;
  bar->fillAmount = 0.5f;

  Image* dial = ui::CreateImage("Dial", p, {90, 90}, c.dial);
  Place(dial->rectTransform(), {0, -120});  // centre (270, 360)
  dial->type = ImageType::Filled;
  dial->fillMethod = FillMethod::Radial360;
  dial->fillOrigin = 2;  // from the top, clockwise: the right half and the lower-left eighth
  dial->fillAmount = 0.625f;

  d.dropdown = ui::CreateDropdown("Names", p, {"Ann", "Bob", "Cid"}, {300, 56}, 170);
  Place(AsRect(d.dropdown->transform()), {0, -210});  // centre (270, 270), list below y 238
  d.dropdown->SetValueWithoutNotify(1);
  return d;
}

// Screen points (origin bottom left, 540x960) and what the screenshot shows there.
struct UIDemoPixel {
  const char* what;
  int x, y;
  Color color;
};

inline std::vector<UIDemoPixel> UIDemoPixels() {
  UIDemoColors c;
  const ui::Style& s = ui::DefaultStyle();
  return {
      {"background outside the panel", 10, 10, c.background},
      {"panel beside the buttons", 60, 600, c.panel},
      {"play button, left of its label", 140, 730, c.play},
      {"shop button, left of its label", 140, 640, c.shop},
      {"sound toggle on: its mark", 140, 560, s.accent},
      {"music toggle off: the empty box", 140, 500, s.control},
      {"bar, filled half", 150, 430, c.barFill},
      {"bar, empty half", 390, 430, c.barBack},
      {"dial, filled right half", 300, 360, c.dial},
      {"dial, filled between the bottom and the lower-left corner", 255, 325, c.dial},
      {"dial, empty left of the lower-left corner", 235, 345, c.panel},
      {"dial, empty upper left", 240, 390, c.panel},
      {"open list, first row", 380, 210, s.list},
      {"open list, mark on the chosen second row", 145, 162, s.accent},
      {"open list, no mark on the first row", 145, 210, s.list},
  };
}

}  // namespace uidemo
