// The game scene's interface at the two phone sizes the game is checked at (540x960 and the
// narrower 390x844): every label's measured text fits its own box and lies inside the picture
// or panel behind it, the unlock panel's buttons lie inside its frame once it is shown, the
// shop's list and the panels end above the banner strip, and a weapon's hint covers no character.
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "characters/CharacterSkinHandler.h"
#include "engine/render/Camera.h"
#include "engine/render/RendererComponent.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIDrawList.h"
#include "shop/FeatureUnlockPanel.h"
#include "shop/NextUnlockText.h"
#include "shop/PunchShopItem.h"
#include "shop/ShopPanel.h"
#include "tests/game/InputGameScene.h"

namespace {

using engine::Rect;
using engine::RectTransform;
using engine::SceneObject;

struct ScreenSize {
  int width, height;
};
const ScreenSize kSizes[] = {{540, 960}, {390, 844}};

// Joins the names from the root down, as in "Canvas/Panel/Label". FillRunTimeTexts picks labels by
// parts of this path, so renaming an object in the scene can stop its label from being filled.
std::string Path(SceneObject* o) {
  std::string p = o->name();
  for (engine::Transform* t = o->transform()->parent(); t; t = t->parent()) p = t->sceneObject()->name() + "/" + p;
  return p;
}

bool Inside(const Rect& inner, const Rect& outer, float slack = 0.5f) {
  return inner.x >= outer.x - slack && inner.y >= outer.y - slack && inner.x + inner.width <= outer.x + outer.width + slack &&
         inner.y + inner.height <= outer.y + outer.height + slack;
}

std::string Describe(const Rect& r) {
  std::ostringstream s;
  s << "(" << r.x << ", " << r.y << " " << r.width << "x" << r.height << ")";
  return s.str();
}

class InterfaceLayoutTest : public input_test::GameSceneTest {
 protected:
  // Call it after SetUp, which puts the size back to 540x960, and let it set the size before the
  // scene loads. The forced canvas update brings the rectangles up to date, so they can be
  // measured without another frame.
  void StartAt(ScreenSize s, const std::string& level = "Level_01") {
    engine::Screen::width = s.width;
    engine::Screen::height = s.height;
    StartGame({level});
    engine::Canvas::ForceUpdateCanvases();
  }
  // Walks every tree with its own stack and no test of the active state, so panels that are hidden
  // at the start are measured too. The order among siblings is reversed, which no caller depends
  // on.
  std::vector<SceneObject*> All() {
    std::vector<SceneObject*> out;
    for (SceneObject* root : engine::World::Get().activeScene()->GetRootObjects()) {
      std::vector<engine::Transform*> stack{root->transform()};
      while (!stack.empty()) {
        engine::Transform* t = stack.back();
        stack.pop_back();
        out.push_back(t->sceneObject());
        for (int i = 0; i < t->childCount(); ++i) stack.push_back(t->GetChild(i));
      }
    }
    return out;
  }
  // The longest texts the game writes at run time into its labels.
  void FillRunTimeTexts() {
    using Torvik::Smackaroo::Scripts::Ui::NextUnlockText;
    const NextUnlockText::Unlock longest{"MAGICIAN", false, 100};
    // The first matching branch wins: a label with a NextUnlockText component is filled through it
    // whatever its path. Labels that match nothing keep the text from the scene.
    for (SceneObject* o : All()) {
      auto* t = o->GetComponent<engine::Text>();
      if (!t) continue;
      const std::string path = Path(o);
      if (o->GetComponent<NextUnlockText>()) {
        auto* n = o->GetComponent<NextUnlockText>();
        // The label's own countdown setting is passed on, so it is measured with the form of text
        // it shows in play.
        t->SetText(NextUnlockText::Describe(longest, 1, n->countdown));
      } else if (path.find("Figures") != std::string::npos) {
        t->SetText("12 / 12 CHARACTERS DOWN");
      } else if (path.find("LevelBar/Count") != std::string::npos) {
        t->SetText("12 / 12");
      } else if (o->name() == "LevelText") {
        t->SetText("Level 100");
      } else if (o->name() == "KillCounter") {
        t->SetText("99999");
      } else if (path.find("FeatureUnlockPanel") != std::string::npos && o->name() == "Count") {
        t->SetText("27/27");
      }
    }
  }
  // Each label's text, as measured with its font, inside its own box; the box inside the
  // nearest picture or panel around it. Returns one line per fault.
  std::vector<std::string> TextFaults(const std::string& where) {
    std::vector<std::string> faults;
    for (SceneObject* o : All()) {
      auto* t = o->GetComponent<engine::Text>();
      auto* rt = o->GetComponent<RectTransform>();
      // Empty labels are skipped, so the run-time texts have to be filled in before this is
      // called.
      if (!t || !rt || t->GetText().empty()) continue;
      Rect box = rt->rect();
      engine::Vec2 need = t->PreferredSize();
      // The outline is drawn on both sides, so a width of 2 adds 4 to the width and 4 to the
      // height needed.
      need.x += 2 * t->outlineWidth;
      need.y += 2 * t->outlineWidth;
      // Both sizes are in the label's own units, unlike the world rectangles compared below. One
      // unit of tolerance: a box 100 wide accepts a text of 101.
      if (need.x > box.width + 1 || need.y > box.height + 1) {
        std::ostringstream s;
        s << where << " " << Path(o) << " \"" << t->GetText() << "\" at " << t->fontSize << ": needs " << need.x << "x"
          << need.y
          << ", its box is " << box.width << "x" << box.height;
        faults.push_back(s.str());
      }
      // The climb starts at the label's own object, so an image there counts as its background.
      // The first visible image ends the search, and a label with none above it has nothing to lie
      // inside and passes.
      for (engine::Transform* p = o->transform(); p; p = p->parent()) {
        auto* img = p->sceneObject()->GetComponent<engine::Image>();
        auto* prt = p->sceneObject()->GetComponent<RectTransform>();
        // An almost transparent image is no visible background, so the search goes on to the
        // parent.
        if (!img || !prt || img->color.a < 0.05f) continue;
        if (!Inside(rt->WorldRect(), prt->WorldRect()))
          faults.push_back(where + " " + Path(o) + " " + Describe(rt->WorldRect()) + " is not inside " +
                           Path(p->sceneObject()) + " " + Describe(prt->WorldRect()));
        break;
      }
    }
    return faults;
  }
};

TEST_F(InterfaceLayoutTest, EveryTextFitsItsBoxAtBothPhoneSizes) {
  std::vector<std::string> faults;
  for (ScreenSize s : kSizes) {
    StartAt(s);
    const std::string where = std::to_string(s.width) + "x" + std::to_string(s.height);
    FillRunTimeTexts();
    for (const std::string& f : TextFaults(where)) faults.push_back(f);
    // the unlock panel's title names each weapon it can offer
    auto* panel = Find<Torvik::Smackaroo::Scripts::Ui::FeatureUnlockPanel>();
    ASSERT_TRUE(panel && panel->titleText);
    std::vector<Torvik::Smackaroo::Scripts::Systems::PunchShopItem*> cards;
    for (SceneObject* root : engine::World::Get().activeScene()->GetRootObjects())
      root->GetComponentsInChildren(cards, true);
    ASSERT_FALSE(cards.empty());
    for (auto* card : cards) {
      // The title is measured once for each card. The other labels were already reported above, so
      // only faults that quote the title's text are kept; otherwise each of them would be repeated
      // for every weapon.
      panel->titleText->SetText("NEW WEAPON: " + card->GetWeaponName());
      for (const std::string& f : TextFaults(where))
        if (f.find("NEW WEAPON") != std::string::npos) faults.push_back(f);
    }
    // Gives the next size an empty world and store. After the last size this leaves a fresh setup
    // for the TearDown that gtest still runs at the end.
    TearDown();
    SetUp();
  }
  std::string all;
  for (const std::string& f : faults) all += f + "\n";
  EXPECT_TRUE(faults.empty()) << all;
}

TEST_F(InterfaceLayoutTest, PanelButtonsInsideTheirPanelAndTheShopListAboveTheBanner) {
  for (ScreenSize s : kSizes) {
    SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
    StartAt(s);
    // the unlock panel as ShowPanel leaves it: frame and buttons at their shown x
    auto* panel = Find<Torvik::Smackaroo::Scripts::Ui::FeatureUnlockPanel>();
    ASSERT_TRUE(panel && panel->frameRect && panel->rewardControllingBtn && panel->playMoreLevelsBtn);
    RectTransform* frame = panel->frameRect.get();
    engine::Vec3 p = frame->localPosition();
    // Only x is set, so y and z stay as the scene has them and no slide has to be played. The
    // frame is placed before the buttons, because each button is compared with the frame's final
    // rectangle.
    frame->SetLocalPosition({panel->framePosition.x, p.y, p.z});
    for (auto* b : {panel->rewardControllingBtn.get(), panel->playMoreLevelsBtn.get()}) {
      auto* brt = b->GetComponent<RectTransform>();
      engine::Vec3 bp = brt->localPosition();
      brt->SetLocalPosition({panel->btnPosition.x, bp.y, bp.z});
      EXPECT_TRUE(Inside(brt->WorldRect(), frame->WorldRect()))
          << Path(b->sceneObject()) << " " << Describe(brt->WorldRect()) << " frame " << Describe(frame->WorldRect());
    }
    EXPECT_TRUE(Inside(frame->WorldRect(), engine::Screen::safeArea())) << Describe(frame->WorldRect());
    // the shop's scrolling list stops at the banner strip's top, so its last row can be seen
    const float bannerTop = engine::Screen::BannerStrip(0.08f).y + engine::Screen::BannerStrip(0.08f).height;
    auto* shop = Find<Torvik::Smackaroo::Scripts::Ui::ShopPanel>();
    ASSERT_TRUE(shop && shop->shopRect && shop->shopRect->viewport);
    RectTransform* viewport = shop->shopRect->viewport.get();
    // World y grows upwards, so a rectangle's y is its lower edge and the strip's top is y plus
    // height. With a strip at y 0 and 70 high, a viewport starting at 69.5 still passes.
    EXPECT_GE(viewport->WorldRect().y, bannerTop - 0.5f) << Describe(viewport->WorldRect());
    // and the panels that stay up while a banner shows end above it
    EXPECT_GE(frame->WorldRect().y, bannerTop - 0.5f) << "unlock panel " << Describe(frame->WorldRect());
    // Without this flag a renamed settings box would match nothing and the loop would pass with no
    // check made.
    bool settingsFound = false;
    for (SceneObject* o : All())
      if (o->name() == "Box" && Path(o).find("SettingsPanel/Box") != std::string::npos) {
        settingsFound = true;
        Rect box = o->GetComponent<RectTransform>()->WorldRect();
        EXPECT_GE(box.y, bannerTop - 0.5f) << "settings " << Describe(box);
      }
    EXPECT_TRUE(settingsFound);
    TearDown();
    SetUp();
  }
}

TEST_F(InterfaceLayoutTest, AHintCoversNoCharacter) {
  for (const char* level : {"Level_01", "Level_05", "Level_09", "Level_12", "Mix_Crowd", "Mix_Finale"}) {
    for (ScreenSize s : kSizes) {
      SCOPED_TRACE(std::string(level) + " " + std::to_string(s.width) + "x" + std::to_string(s.height));
      StartAt(s, level);
      Frames(30);  // the characters are placed and the level camera has settled
      // Falls back to the first camera found in the scene when none is the main one.
      engine::Camera* camera = engine::Camera::main() ? engine::Camera::main() : Find<engine::Camera>();
      ASSERT_TRUE(camera);
      std::vector<Rect> bodies;
      std::vector<Torvik::Smackaroo::Scripts::Components::CharacterSkinHandler*> dolls;
      for (SceneObject* root : engine::World::Get().activeScene()->GetRootObjects()) root->GetComponentsInChildren(dolls);
      ASSERT_FALSE(dolls.empty());
      for (auto* d : dolls) {
        // Starts inside out so that the first corner sets all four values. A character without
        // renderers keeps x1 below x0 and adds no body below.
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (auto* r : d->sceneObject()->GetComponentsInChildren<engine::RendererComponent>()) {
          engine::Bounds b = r->worldBounds();
          for (int c = 0; c < 8; ++c) {
            // The three bits of c choose the minimum or maximum on each axis, which gives the
            // eight corners of the box: c = 5 takes the maximum x, the minimum y and the maximum
            // z. The projected box is at least as large as the body in it, so the check errs on
            // the strict side.
            engine::Vec3 w{c & 1 ? b.max().x : b.min().x, c & 2 ? b.max().y : b.min().y, c & 4 ? b.max().z : b.min().z};
            engine::Vec3 sp = camera->WorldToScreenPoint(w);
            x0 = std::min(x0, sp.x), y0 = std::min(y0, sp.y), x1 = std::max(x1, sp.x), y1 = std::max(y1, sp.y);
          }
        }
        if (x1 > x0) bodies.push_back({x0, y0, x1 - x0, y1 - y0});
      }
      for (SceneObject* o : All()) {
        // rfind from position 0 is a starts-with test. HelpTexts, which shares the prefix, is left
        // out, and hints that are switched off are still checked because All() returns them.
        if (o->name().rfind("Help", 0) != 0 || o->name() == "HelpTexts") continue;
        auto* rt = o->GetComponent<RectTransform>();
        Rect hint = rt->WorldRect();
        for (const Rect& b : bodies) {
          // Needs hint rectangles and projected bodies in the same screen pixels. A shared edge
          // gives an overlap of zero size and is allowed.
          Rect overlap = engine::IntersectRects(hint, b);
          EXPECT_TRUE(overlap.width <= 0 || overlap.height <= 0)
              << o->name() << " " << Describe(hint) << " covers a character at " << Describe(b);
        }
      }
      TearDown();
      SetUp();
    }
  }
}

}  // namespace
