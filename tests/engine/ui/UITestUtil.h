#pragma once
// Small builders shared by the UI tests: a canvas at a known screen size and plain elements.
#include <gtest/gtest.h>

#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/platform/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace uitest {

using namespace engine;

class UITest : public ::testing::Test {
 protected:
  void SetUp() override {
    World::Get().Reset();
    Screen::width = 540;
    Screen::height = 960;
  }
  void TearDown() override { World::Get().Reset(); }

  // A 540x960 canvas with one canvas unit per pixel.
  static RectTransform* MakeCanvas(int sortingOrder = 0, const char* name = "Canvas") {
    RectTransform* rt = CreateUIObject(name);
    auto* c = rt->sceneObject()->AddComponent<Canvas>();
    c->scaleMode = CanvasScaleMode::ConstantPixelSize;
    c->scaleFactor = 1;
    c->sortingOrder = sortingOrder;
    Canvas::ForceUpdateCanvases();
    return rt;
  }

  // A fixed-size element whose centre sits `pos` from its parent's centre.
  static RectTransform* Box(const char* name, Transform* parent, Vec2 pos, Vec2 size) {
    RectTransform* rt = CreateUIObject(name, parent);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(pos);
    return rt;
  }
  // The same with an image that takes touches.
  static Image* ImageBox(const char* name, Transform* parent, Vec2 pos, Vec2 size, Color c = Color::White()) {
    Image* img = Box(name, parent, pos, size)->sceneObject()->AddComponent<Image>();
    img->color = c;
    return img;
  }
  // An element filling its parent.
  static RectTransform* Fill(const char* name, Transform* parent) {
    RectTransform* rt = CreateUIObject(name, parent);
    rt->SetAnchors({0, 0}, {1, 1});
    rt->SetSizeDelta({0, 0});
    rt->SetAnchoredPosition({0, 0});
    return rt;
  }

  // One pointer frame routed straight through the event system.
  static void Pointer(Vec2 p, bool pressed, bool released, bool held) {
    PointerSample s;
    s.position = p;
    s.pressed = pressed;
    s.released = released;
    s.held = held;
    EventSystem::Get().Process(s);
  }
  static void Tap(Vec2 p) {
    Pointer(p, true, false, true);
    Pointer(p, false, true, false);
  }
};

inline void ExpectRect(const Rect& got, const Rect& want, const char* what) {
  EXPECT_NEAR(got.x, want.x, 1e-3f) << what;
  EXPECT_NEAR(got.y, want.y, 1e-3f) << what;
  EXPECT_NEAR(got.width, want.width, 1e-3f) << what;
  EXPECT_NEAR(got.height, want.height, 1e-3f) << what;
}

}  // namespace uitest
