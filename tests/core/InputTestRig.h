#pragma once
// A small weapon rig assembled in code for the input and punch tests: a 540x960 canvas with the
// full-screen play area, a button in its top-left corner, the aim marker and the hint hand; a
// camera at the origin looking along +z (the level camera); an aim wall on layer 8 in front of
// it; and a controller whose looking pivot sits below and right of the camera.
//
// Input goes through the engine's pointer queue, so every press is routed by the UI exactly as
// in the game: Press/Move/Release queue an event, Frame() runs one 1/60 s world frame.
#include <gtest/gtest.h>

#include "core/ControllerBase.h"
#include "core/DebugInputBlocker.h"
#include "core/InputHandling.h"
#include "core/PlayerPrefsHandler.h"
#include "core/PrefsData.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Input.h"
#include "engine/render/Camera.h"
#include "engine/store/Store.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace input_test {

using namespace Torvik::Smackaroo::Scripts;
using Components::InputHandling;
using Systems::Controllers::ControllerBase;

constexpr int kAimLayer = 8;
constexpr float kWallZ = 10;  // front face of the aim wall (world z)

class InputRigTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::World::Get().Reset();
    engine::Store::DeleteAll();
    engine::Screen::width = 540;
    engine::Screen::height = 960;
    engine::Time::timeScale = 1;
    BuildUi();
    BuildWorld();
  }
  void TearDown() override {
    engine::Store::DeleteAll();
    engine::World::Get().Reset();
  }

  void BuildUi() {
    engine::RectTransform* canvasRt = engine::CreateUIObject("Canvas");
    auto* canvas = canvasRt->sceneObject()->AddComponent<engine::Canvas>();
    canvas->scaleMode = engine::CanvasScaleMode::ConstantPixelSize;
    canvas->scaleFactor = 1;

    engine::RectTransform* area = engine::CreateUIObject("PlayArea", canvasRt);
    area->SetAnchors({0, 0}, {1, 1});
    area->SetSizeDelta({0, 0});
    area->SetAnchoredPosition({0, 0});
    area->sceneObject()->AddComponent<engine::Image>()->color = engine::Color::Clear();
    playArea = area->sceneObject()->AddComponent<InputHandling>();

    engine::RectTransform* marker = engine::CreateUIObject("AimTarget", canvasRt);
    marker->SetSizeDelta({40, 40});
    marker->sceneObject()->AddComponent<engine::Image>()->raycastTarget = false;
    target = marker;

    engine::RectTransform* hand = engine::CreateUIObject("HintHand", canvasRt);
    hand->sceneObject()->AddComponent<engine::Image>()->raycastTarget = false;
    hintHand = hand->sceneObject();

    // A button over the top-left corner: x 0..100, y 860..960.
    engine::RectTransform* button = engine::CreateUIObject("Button", canvasRt);
    button->SetAnchors({0, 1}, {0, 1});
    button->SetPivot({0, 1});
    button->SetSizeDelta({100, 100});
    button->SetAnchoredPosition({0, 0});
    button->sceneObject()->AddComponent<engine::Image>();
    button->sceneObject()->AddComponent<engine::Button>();
    engine::Canvas::ForceUpdateCanvases();
  }

  void BuildWorld() {
    camera = engine::SceneObject::Create("LevelCamera")->AddComponent<engine::Camera>();
    wall = MakeWall("AimWall", {0, 0, kWallZ + 0.5f}, {200, 200, 1});
  }

  static engine::BoxCollider* MakeWall(const std::string& name, engine::Vec3 centre, engine::Vec3 size,
                                       int layer = kAimLayer) {
    engine::SceneObject* o = engine::SceneObject::Create(name);
    o->SetLayer(layer);
    o->transform()->SetPosition(centre);
    auto* box = o->AddComponent<engine::BoxCollider>();
    box->size = size;
    return box;
  }

  // Adds a controller of class C on a new, inactive object "Controller", wired to the rig.
  // The object is its own looking pivot; a child "RayPoint" at the pivot is the ray origin.
  template <class C>
  C* MakeController(Enums::PunchType type = Enums::PunchType::Simple) {
    engine::SceneObject* o = engine::SceneObject::Create("Controller");
    o->SetActive(false);
    o->transform()->SetPosition({0.3f, -0.4f, 0.4f});
    C* c = o->AddComponent<C>();
    c->controllerType = type;
    c->lookingPivot = o->transform();
    c->hittingRayPoint = engine::SceneObject::Create("RayPoint", o->transform())->transform();
    c->inputHandling = playArea;
    c->handIcon = hintHand;
    c->target = target;
    c->aimingLayer = 1 << kAimLayer;
    c->hittingLayer = 1 << kAimLayer;
    c->mainCam = camera;
    return c;
  }

  static void Frame() { engine::World::Get().Frame(1.0f / 60); }
  static void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  static void Press(engine::Vec2 p) { engine::Input::InjectPointer(p, true); }
  static void Move(engine::Vec2 p) { engine::Input::InjectPointerMove(p); }
  static void Release(engine::Vec2 p) { engine::Input::InjectPointer(p, false); }

  // Where the camera's ray through a screen point meets the wall's front face.
  engine::Vec3 WallPointAt(engine::Vec2 screen) const {
    engine::Ray r = camera->ScreenPointToRay(screen);
    float t = (kWallZ - r.origin.z) / r.direction.z;
    return r.origin + r.direction * t;
  }

  engine::Ref<InputHandling> playArea;
  engine::Ref<engine::Transform> target;
  engine::Ref<engine::SceneObject> hintHand;
  engine::Ref<engine::Camera> camera;
  engine::Ref<engine::BoxCollider> wall;
};

// Expects two directions to agree to within a small angle.
inline void ExpectSameDirection(engine::Vec3 a, engine::Vec3 b, const char* what) {
  a = a.Normalized();
  b = b.Normalized();
  EXPECT_NEAR(a.x, b.x, 1e-3f) << what;
  EXPECT_NEAR(a.y, b.y, 1e-3f) << what;
  EXPECT_NEAR(a.z, b.z, 1e-3f) << what;
}

}  // namespace input_test
