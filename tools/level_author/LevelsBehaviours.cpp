#include "tools/level_author/LevelsBehaviours.h"
#include "tools/level_author/LevelPalette.h"

#include <cmath>

#include "engine/data/Resources.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Mesh.h"
#include "engine/render/Material.h"
#include "engine/render/RendererComponent.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBuilders.h"

namespace smk::tools::authoring {

using namespace engine;

namespace {

const Color kArcade{0.20f, 0.10f, 0.28f, 1};

// ---- callback lists

json Call(const Object* target, const std::string& method) {
  return {{"target", RefTo(target)}, {"methodName", method}};
}
json Call(const Object* target, const std::string& method, bool arg) {
  return {{"target", RefTo(target)}, {"methodName", method}, {"argKind", "Bool"}, {"boolArg", arg}};
}
json Calls(std::initializer_list<json> calls) {
  json list = json::array();
  for (const json& c : calls) list.push_back(c);
  return {{"calls", list}};
}

// A character whose take-down runs `calls` (its HitAction is the action it does when it goes down).
SceneObject* Trigger(SceneObject* c, const json& calls) {
  Set(Get(c, "AlienProfile"), {{"triggerAnAction", true}});
  Add(c, "HitAction", {{"actionEvent", calls}});
  return c;
}

SceneObject* Empty(LevelBuilder& l, const std::string& name, Transform* parent, Vec3 at, Vec3 euler = {}) {
  SceneObject* o = SceneObject::Create(name, parent ? parent : l.root()->transform());
  o->transform()->SetLocalPosition(at);
  o->transform()->SetLocalEulerAngles(euler);
  return o;
}

SceneObject* Box(LevelBuilder& l, const std::string& name, Vec3 at, Vec3 size, const std::string& material,
                 bool solid = true, Transform* parent = nullptr, Vec3 euler = {}) {
  return l.Block(name, parent, at, size, {"Meshes/Cube", material}, solid, euler);
}

// A kinematic body on a solid block, so it moves in the physics world when its transform (or a
// parent's) is moved, and can be set free by a callback.
RigidBody* Body(SceneObject* o, float mass) {
  auto* rb = o->AddComponent<RigidBody>();
  rb->mass = mass;
  rb->isKinematic = true;
  return rb;
}

// A screen-space canvas of the level: under the game's own canvas (a negative sorting order)
// for pictures only, over it for a button that takes touches. Its other elements take none.
RectTransform* LevelCanvas(LevelBuilder& l, const std::string& name, int sortingOrder) {
  RectTransform* canvas = ui::CreateCanvas(name, {540, 960}, sortingOrder);
  canvas->SetParent(l.root()->transform(), false);
  return canvas;
}

Text* Label(Transform* parent, const std::string& name, const std::string& text, Vec2 size, float fontSize, Color color) {
  ui::Style style = ui::DefaultStyle();
  style.fontSize = fontSize;
  style.text = color;
  Text* t = ui::CreateText(name, parent, text, size, style);
  t->alignment = TextAnchor::MiddleCenter;
  t->outlineWidth = 2;
  t->raycastTarget = false;
  return t;
}

}  // namespace

// A barn whose two doors swing open a step with each take-down (TweenRotation on each hinge).
void BehBarnDoor(LevelBuilder& l) {
  l.Camera({0, 2.5f, -6.8f}, {11, 0, 0}, 50, kDusk, 0.3f);
  l.Ground({12, 0, 14}, "Stage/Grass", {0, 0, 2});
  // the barn: back and side walls, a front wall either side of the door way, a roof
  const float front = 3.2f, back = 5.2f;
  Box(l, "BarnBack", {0, 1.5f, back}, {4.4f, 3.0f, 0.2f}, "Stage/PaintRed");
  for (float sx : {-1.0f, 1.0f}) {
    Box(l, "BarnSide", {sx * 2.1f, 1.5f, (front + back) / 2}, {0.2f, 3.0f, back - front}, "Stage/PaintRed");
    Box(l, "BarnFront", {sx * 1.7f, 1.5f, front}, {1.0f, 3.0f, 0.2f}, "Stage/PaintRed");
  }
  Box(l, "Lintel", {0, 2.75f, front}, {2.4f, 0.5f, 0.2f}, "Stage/PaintRed");
  Box(l, "Roof", {0, 3.1f, (front + back) / 2}, {4.6f, 0.2f, back - front + 0.4f}, "Stage/Wood");
  for (float x : {-0.8f, 0.1f, 0.9f}) Box(l, "Hay", {x, 0.35f, 4.6f}, {0.8f, 0.7f, 0.7f}, "Stage/Gold");
  Box(l, "Hay", {-0.35f, 1.05f, 4.6f}, {0.8f, 0.7f, 0.7f}, "Stage/Gold");

  // each leaf hangs from a hinge on the door way's side and turns outwards, towards the yard
  std::vector<Component*> hinges;
  for (float sx : {-1.0f, 1.0f}) {
    SceneObject* hinge = Empty(l, sx < 0 ? "LeftHinge" : "RightHinge", nullptr, {sx * 1.2f, 0, front - 0.12f});
    SceneObject* leaf = Box(l, "Door", {-sx * 0.6f, 1.25f, 0}, {1.18f, 2.5f, 0.08f}, "Stage/Wood", true, hinge->transform());
    Body(leaf, 6);
    Box(l, "Brace", {0, 0, -0.8f}, {0.9f, 0.12f, 0.5f}, "Stage/PaintRed", false, leaf->transform(), {0, 0, sx * 55});
    hinges.push_back(Add(hinge, "TweenRotation",
                         {{"rotationFactor", json::array({Vec({0, -sx * 35, 0}), Vec({0, -sx * 75, 0}), Vec({0, -sx * 115, 0})})},
                          {"rotationTime", 0.6f}}));
  }
  const json open = Calls({Call(hinges[0], "LocalRotateTransform"), Call(hinges[1], "LocalRotateTransform")});
  Trigger(l.Character({{-1.5f, 0, 1.0f}, kFacing + 15}, "Farmer"), open);
  Trigger(l.Character({{0.2f, 0, 0.6f}, kFacing}), open);
  Trigger(l.Character({{1.6f, 0, 1.3f}, kFacing - 20}, "Milkmaid"), open);
}

// A dock crane carries its load one stop along the boom with each take-down
// (TransformingAction); the first take-down also sends a gull round its flight path (PlayAnim;
// later calls while it flies do nothing).
void BehCrane(LevelBuilder& l) {
  l.Camera({0, 2.1f, -7.4f}, {3, 0, 0}, 54, kSky, 0.3f);
  l.Ground({14, 0, 16}, "Stage/Stone", {0, 0, 3});
  Box(l, "Harbour", {0, -0.02f, 8.5f}, {14, 0.05f, 5}, "Stage/PaintBlue", false);
  // the crane: a mast on the left and a boom reaching over the quay
  Box(l, "Mast", {-2.7f, 1.4f, 4.0f}, {0.3f, 2.8f, 0.3f}, "Stage/PaintRed");
  Box(l, "Boom", {-0.3f, 2.75f, 4.0f}, {5.2f, 0.18f, 0.22f}, "Stage/PaintRed", false);
  Box(l, "Cab", {-2.7f, 2.2f, 3.7f}, {0.6f, 0.5f, 0.45f}, "Stage/Metal", false);

  SceneObject* load = Empty(l, "Load", nullptr, {-2.0f, 2.62f, 4.0f});
  Box(l, "Trolley", {0, 0, 0}, {0.35f, 0.12f, 0.35f}, "Stage/Metal", false, load->transform());
  Box(l, "Cable", {0, -0.3f, 0}, {0.03f, 0.6f, 0.03f}, "Stage/Metal", false, load->transform());
  Body(Box(l, "Cargo", {0, -0.9f, 0}, {0.7f, 0.6f, 0.7f}, "Stage/Crate", true, load->transform()), 4);
  std::vector<json> stops;
  for (float x : {-0.6f, 0.8f, 2.0f}) stops.push_back(RefTo(Empty(l, "Stop", nullptr, {x, 2.62f, 4.0f})->transform()));
  Component* crane = Add(load, "TransformingAction", {{"transformingPivot", RefTo(load->transform())}, {"movingPositions", stops}});

  // the gull: waits on the mast top, then flies a loop over the quay and lands back
  SceneObject* gull = Empty(l, "Gull", nullptr, {-2.7f, 2.95f, 4.0f});
  l.Block("Body", gull->transform(), {0, 0, 0}, {0.5f, 0.22f, 0.22f}, {"Meshes/Sphere", "Stage/Snow"}, false);
  l.Block("Beak", gull->transform(), {0.27f, 0.02f, 0}, {0.1f, 0.05f, 0.05f}, {"Meshes/Cube", "Stage/Gold"}, false);
  for (float sx : {-1.0f, 1.0f})
    Box(l, "Wing", {0, 0.06f, sx * 0.3f}, {0.26f, 0.03f, 0.45f}, "Stage/Snow", false, gull->transform(), {sx * 20, 0, 0});
  Add(gull, "PathTween", {{"waypoints", json::array({Vec({-1.6f, 2.3f, 3.2f}), Vec({0.0f, 1.9f, 2.4f}), Vec({2.0f, 2.0f, 2.8f}),
                                                     Vec({1.4f, 2.4f, 4.4f}), Vec({-0.8f, 2.6f, 4.4f}), Vec({-2.7f, 2.95f, 4.0f})})},
                          {"duration", 6.0f},
                          {"pathType", "CatmullRom"},
                          {"orientToPath", true},
                          {"ease", "InOutSine"},
                          {"autoplay", false}});
  Component* flight = Add(gull, "PlayAnim", {{"path", RefTo(Get(gull, "PathTween"))}});

  Trigger(l.Character({{-1.3f, 0, 1.2f}, kFacing + 15}, "Docker"),
          Calls({Call(crane, "TransformTheObject"), Call(flight, "PlayTheSplineAnim")}));
  Trigger(l.Character({{0.5f, 0, 2.4f}, kFacing - 5}, "Foreman"),
          Calls({Call(crane, "TransformTheObject"), Call(flight, "PlayTheSplineAnim")}));
  Trigger(l.Character({{1.8f, 0, 0.9f}, kFacing - 25}), Calls({Call(crane, "TransformTheObject"), Call(flight, "PlayTheSplineAnim")}));
}

// A take-down trips the hoist (DelayedAction): a moment later the crate it holds drops on a
// leaning tower of boxes, which stands still until something touches it
// (CollisionRigidBodyActivation) and then tumbles down.
void BehWarehouse(LevelBuilder& l) {
  l.Camera({0, 2.2f, -7.2f}, {5, 0, 0}, 52, kIndoor, 0.3f);
  l.Ground({12, 0, 12}, "Stage/Tile", {0, 0, 2});
  Box(l, "Backdrop", {0, 2.25f, 4.6f}, {12, 4.5f, 0.3f}, "Stage/Wall");
  Box(l, "Rail", {0, 3.3f, 3.2f}, {5.0f, 0.15f, 0.15f}, "Stage/Metal", false);
  for (float x : {-2.4f, 2.4f}) Box(l, "Column", {x, 1.65f, 3.2f}, {0.2f, 3.3f, 0.2f}, "Stage/Metal");

  // the hoist holds a crate over the tower of boxes, a little off its top so it knocks it over
  SceneObject* hoist = Box(l, "Hoist", {1.3f, 3.05f, 3.2f}, {0.45f, 0.35f, 0.45f}, "Stage/PaintRed");
  Box(l, "Chain", {1.3f, 2.75f, 3.2f}, {0.03f, 0.3f, 0.03f}, "Stage/Metal", false);
  SceneObject* crate = Box(l, "HoistedCrate", {1.3f, 2.3f, 3.2f}, {0.6f, 0.6f, 0.6f}, "Stage/Crate");
  RigidBody* crateBody = Body(crate, 6);
  Component* trip = Add(hoist, "DelayedAction", {{"delay", 0.8f}, {"actionEvent", Calls({Call(crateBody, "SetKinematic", false)})}});

  // a leaning tower of boxes that stands only because nothing has touched it yet
  for (int i = 0; i < 4; ++i) {
    SceneObject* box = Box(l, "TowerBox", {0.55f + 0.13f * i, 0.24f + 0.48f * i, 3.2f}, {0.46f, 0.46f, 0.46f}, "Stage/Wood");
    Body(box, 1.5f);
    Add(box, "CollisionRigidBodyActivation");
  }
  const json pull = Calls({Call(trip, "DoAction")});
  Trigger(l.Character({{-1.5f, 0, 1.8f}, kFacing + 20}, "Packer"), pull);
  Trigger(l.Character({{-0.2f, 0, 1.2f}, kFacing}), pull);
  Trigger(l.Character({{1.4f, 0, 1.0f}, kFacing - 20}, "Porter"), pull);
}

// Signal posts: each take-down raises the next signal (MiniEventInvoker); the post listening
// for it (MiniEventListener) lights its lamp and sends a spark down the wire to the next post
// (ParticleFollower), which lights that post's lamp once the spark is there (EnableDelayedEvent).
void BehRelay(LevelBuilder& l) {
  l.Camera({0, 2.0f, -7.2f}, {3, 0, 0}, 52, kNight, 0.3f);
  l.Fog({0.12f, 0.14f, 0.25f, 1}, 1, 9, 26);
  l.Ground({14, 0, 14}, "Stage/Grass", {0, 0, 2});
  constexpr int kPosts = 4;
  const float height = 1.7f;
  std::vector<SceneObject*> tops, lampsOn;
  for (int i = 0; i < kPosts; ++i) {
    const float x = -2.4f + 1.6f * i, z = 3.0f + 0.35f * i;
    Box(l, "Post", {x, height / 2, z}, {0.14f, height, 0.14f}, "Stage/Wood");
    Box(l, "Arm", {x, height - 0.2f, z}, {0.6f, 0.06f, 0.06f}, "Stage/Wood", false);
    l.Block("Lamp", nullptr, {x, height + 0.12f, z}, {0.26f, 0.26f, 0.26f}, {"Meshes/Sphere", "Props/Materials/LampOff"}, false);
    SceneObject* on = l.Block("LampOn", nullptr, {x, height + 0.12f, z}, {0.3f, 0.3f, 0.3f}, {"Meshes/Sphere", "Props/Materials/LampOn"},
                              false);
    on->SetActive(false);
    lampsOn.push_back(on);
    tops.push_back(Empty(l, "WireEnd", nullptr, {x, height - 0.2f, z}));
    if (i > 0) {
      const Vec3 a = tops[i - 1]->transform()->position(), b = tops[i]->transform()->position();
      const Vec3 mid = (a + b) * 0.5f, d = b - a;
      Box(l, "Wire", mid, {d.Length(), 0.02f, 0.02f}, "Stage/Metal", false, nullptr,
          {0, -std::atan2(d.z, d.x) * 57.29578f, 0});
    }
  }
  SceneObject* box = Box(l, "SignalBox", {-3.1f, 0.4f, 2.2f}, {0.5f, 0.8f, 0.4f}, "Stage/Metal");
  Component* invoker = Add(box, "MiniEventInvoker");
  for (int i = 0; i + 1 < kPosts; ++i) {
    SceneObject* spark = Empty(l, "Spark", nullptr, {});
    Add(spark, "ParticleSystem", {{"playOnAwake", false},
                                  {"loop", true},
                                  {"rateOverTime", 0},
                                  {"startSpeed", 0.05f},
                                  {"startLifetime", 1.6f},
                                  {"startSize", 0.1f},
                                  {"startColor", Col({1, 1, 1, 1})},
                                  {"simulationSpace", "World"},
                                  {"maxParticles", 200},
                                  {"sizeOverLifetimeEnabled", true},
                                  {"sizeOverLifetimeStart", 3.0f},
                                  {"sizeOverLifetimeEnd", 0.8f},
                                  {"sharedMaterials", json::array({RefTo(Resources::Load<Material>("Props/Materials/Spark"))})}});
    Add(spark, "ParticleFollower", {{"pointA", RefTo(tops[i]->transform())},
                                    {"pointB", RefTo(tops[i + 1]->transform())},
                                    {"lightningDuration", 1.0f},
                                    {"particleSystem", RefTo(Get(spark, "ParticleSystem"))}});
    Add(spark, "EnableDelayedEvent", {{"delay", 1.0f}, {"actionEvent", Calls({Call(lampsOn[i + 1], "SetActive", true)})}});
    spark->SetActive(false);
    Add(Empty(l, "Listener", nullptr, tops[i]->transform()->localPosition()), "MiniEventListener",
        {{"eventIdToRespond", i}, {"onMiniEventListened", Calls({Call(lampsOn[i], "SetActive", true), Call(spark, "SetActive", true)})}});
  }
  const json signal = Calls({Call(invoker, "InvokeMiniEvent")});
  Trigger(l.Character({{-1.6f, 0, 1.0f}, kFacing + 15}, "Signalman"), signal);
  Trigger(l.Character({{0.0f, 0, 1.6f}, kFacing}), signal);
  Trigger(l.Character({{1.6f, 0, 0.8f}, kFacing - 15}, "Lineman"), signal);
}

// A sorting shed: the belt and the mill race scroll (TextureAnimate), and a parcel rides the
// belt to and fro with its tag over it on the screen (WorldPosFollower).
void BehConveyor(LevelBuilder& l) {
  engine::Camera* cam = l.Camera({0, 2.6f, -6.8f}, {12, 0, 0}, 50, kSky, 0.3f);
  l.Ground({12, 0, 12}, "Stage/Sand", {0, 0, 2});
  const float beltZ = 1.5f, beltTop = 0.7f;
  SceneObject* belt = Box(l, "Belt", {0, beltTop - 0.05f, beltZ}, {5.2f, 0.1f, 0.9f}, "Props/Materials/Belt");
  Add(belt, "TextureAnimate", {{"myRenderer", RefTo(belt->GetComponent<RendererComponent>())}, {"speedX", 0.6f}, {"speedY", 0.0f}});
  for (float x : {-2.3f, 0.0f, 2.3f})
    for (float dz : {-0.38f, 0.38f}) Box(l, "Leg", {x, (beltTop - 0.1f) / 2, beltZ + dz}, {0.08f, beltTop - 0.1f, 0.08f}, "Stage/Metal", false);
  SceneObject* race = Box(l, "MillRace", {0, 0.01f, 5.6f}, {10, 0.02f, 1.6f}, "Props/Materials/Water", false);
  Add(race, "TextureAnimate", {{"myRenderer", RefTo(race->GetComponent<RendererComponent>())}, {"speedX", -0.25f}, {"speedY", 0.05f}});

  SceneObject* parcel = Box(l, "Parcel", {-2.0f, beltTop + 0.2f, beltZ}, {0.5f, 0.4f, 0.45f}, "Stage/Crate");
  Body(parcel, 2);
  Add(parcel, "PathTween", {{"waypoints", json::array({Vec({2.0f, beltTop + 0.2f, beltZ})})},
                            {"duration", 3.5f},
                            {"pathType", "Linear"},
                            {"ease", "InOutSine"},
                            {"loops", -1},
                            {"loopType", "Yoyo"},
                            {"autoplay", true}});

  RectTransform* canvas = LevelCanvas(l, "ConveyorCanvas", -1);
  Image* tagBack = ui::CreateImage("ParcelTag", canvas, {150, 40}, {0.98f, 0.85f, 0.25f, 0.92f});
  tagBack->raycastTarget = false;
  Label(tagBack->rectTransform(), "Text", "FRAGILE", {150, 40}, 24, {0.15f, 0.1f, 0.05f, 1});
  Add(tagBack->sceneObject(), "WorldPosFollower",
      {{"mainCamera", RefTo(cam)}, {"target", RefTo(parcel->transform())}, {"offset", Vec({0, 0.55f, 0})}});

  // the sorters work behind the belt
  l.Character({{-1.6f, 0, 2.3f}, kFacing + 15}, "Sorter");
  l.Character({{0.1f, 0, 2.5f}, kFacing});
  l.Character({{1.7f, 0, 2.2f}, kFacing - 20}, "Checker");
}

// An arcade: the prize sits behind its frame in the corner of the screen (UIPlacer puts the 3D
// trophy there), and a poster button by it promotes another game (CrossPromo).
void BehArcade(LevelBuilder& l) {
  engine::Camera* cam = l.Camera({0, 2.4f, -6.6f}, {10, 0, 0}, 50, kArcade, 0.3f);
  l.Ground({12, 0, 12}, "Stage/Carpet", {0, 0, 2});
  Box(l, "Backdrop", {0, 2.25f, 4.4f}, {12, 4.5f, 0.3f}, "Stage/PaintPurple");
  const float cabinets[] = {-2.0f, -0.7f, 0.6f, 1.9f};
  const char* screens[] = {"Stage/PaintBlue", "Stage/PaintRed", "Props/Materials/LampOn", "Stage/PaintBlue"};
  for (int i = 0; i < 4; ++i) {
    SceneObject* cab = Box(l, "Cabinet", {cabinets[i], 0.85f, 3.6f}, {0.8f, 1.7f, 0.7f}, "Stage/Metal");
    (void)cab;
    Box(l, "Screen", {cabinets[i], 1.25f, 3.24f}, {0.6f, 0.45f, 0.02f}, screens[i], false);
  }

  RectTransform* canvas = LevelCanvas(l, "ArcadeCanvas", 1);
  // the prize frame, low on the left where the floor is bare
  Image* frame = ui::CreateImage("PrizeFrame", canvas, {130, 150}, {1, 1, 1, 0.2f});
  frame->raycastTarget = false;
  frame->rectTransform()->SetAnchors({0, 0}, {0, 0});
  frame->rectTransform()->SetAnchoredPosition({85, 345});
  Label(frame->rectTransform(), "Caption", "PRIZE", {130, 30}, 22, {1, 0.9f, 0.3f, 1})
      ->rectTransform()
      ->SetAnchoredPosition({0, -58});
  SceneObject* prize = Empty(l, "Prize", nullptr, {0, 0, 0});
  SceneObject* cup = Empty(l, "Cup", prize->transform(), {});
  l.Block("Bowl", cup->transform(), {0, 0.08f, 0}, {0.26f, 0.2f, 0.26f}, {"Meshes/Sphere", "Stage/Gold"}, false);
  l.Block("Stem", cup->transform(), {0, -0.1f, 0}, {0.05f, 0.08f, 0.05f}, {"Meshes/Cylinder", "Stage/Gold"}, false);
  l.Block("Foot", cup->transform(), {0, -0.18f, 0}, {0.18f, 0.03f, 0.18f}, {"Meshes/Cylinder", "Stage/Gold"}, false);
  for (float sx : {-1.0f, 1.0f})
    l.Block("Handle", cup->transform(), {sx * 0.15f, 0.1f, 0}, {0.04f, 0.1f, 0.04f}, {"Meshes/Sphere", "Stage/Gold"}, false);
  Add(cup, "TweenAnimation", {{"kind", "LocalRotate"},
                              {"duration", 3.0f},
                              {"ease", "Linear"},
                              {"loops", -1},
                              {"endValue", Vec({0, 360, 0})},
                              {"rotateMode", "FastBeyond360"}});
  Add(prize, "UIPlacer", {{"itemToMove", RefTo(prize->transform())},
                          {"worldCamera", RefTo(cam)},
                          {"screenPoint", RefTo(frame->rectTransform())},
                          {"distance", 3.5f}});

  // the promotion: a poster button under the prize
  ui::Style poster = ui::DefaultStyle();
  poster.fontSize = 20;
  poster.control = {0.98f, 0.82f, 0.2f, 1};
  Button* promo = ui::CreateButton("MoreGames", canvas, "MORE GAMES", {150, 48}, poster);
  auto* promoRect = SceneObject::Cast<RectTransform>(promo->transform());
  promoRect->SetAnchors({0, 0}, {0, 0});
  promoRect->SetAnchoredPosition({85, 245});
  Add(promo->sceneObject(), "CrossPromo",
      {{"promoLink", "https://play.google.com/store/search?q=ragdoll%20games&c=apps"}, {"myBtn", RefTo(promo)}});

  l.Character({{-1.4f, 0, 2.4f}, kFacing + 10}, "Player1");
  l.Character({{0.0f, 0, 1.0f}, kFacing}, "Champion");
  l.Character({{1.3f, 0, 2.3f}, kFacing - 10}, "Player2");
}

// A lawn: take-downs knock two marker pegs upright and then flat again and grow a flower
// (GrassNailProfile); the "keep off" boards in front of two of the players always fly away
// backwards, whichever way they are struck (DamageReceiverSpecificDirection).
void BehLawn(LevelBuilder& l) {
  l.Camera({0, 2.3f, -6.6f}, {9, 0, 0}, 50, kSky, 0.3f);
  l.Ground({12, 0, 12}, "Stage/Grass", {0, 0, 2});
  Box(l, "Hedge", {0, 0.5f, 4.4f}, {9, 1.0f, 0.6f}, "Stage/Grass");

  // the pegs lie in the grass on their pivots at the foot; the flower grows by the hedge
  std::vector<SceneObject*> pegs;
  for (float x : {-2.2f, 2.2f}) {
    SceneObject* peg = Empty(l, "Peg", nullptr, {x, 0.02f, 2.6f}, {0, 0, x < 0 ? 85.0f : -85.0f});
    Box(l, "Stake", {0, 0.45f, 0}, {0.12f, 0.9f, 0.12f}, "Stage/PaintRed", false, peg->transform());
    Box(l, "Flag", {0.17f, 0.75f, 0}, {0.26f, 0.18f, 0.02f}, "Stage/Snow", false, peg->transform());
    pegs.push_back(peg);
  }
  SceneObject* flower = Empty(l, "Flower", nullptr, {0.0f, 0, 3.8f});
  flower->transform()->SetLocalScale({0.4f, 0.4f, 0.4f});
  l.Block("FlowerStem", flower->transform(), {0, 0.5f, 0}, {0.06f, 0.5f, 0.06f}, {"Meshes/Cylinder", "Stage/Grass"}, false);
  l.Block("Bloom", flower->transform(), {0, 1.05f, 0}, {0.45f, 0.45f, 0.12f}, {"Meshes/Sphere", "Stage/PaintPurple"}, false);
  l.Block("Heart", flower->transform(), {0, 1.05f, -0.07f}, {0.16f, 0.16f, 0.05f}, {"Meshes/Sphere", "Stage/Gold"}, false);
  SceneObject* keeper = Empty(l, "Groundskeeper", nullptr, {0, 0, 0});
  Component* nails = Add(keeper, "GrassNailProfile",
                         {{"firstNail", RefTo(pegs[0]->transform())},
                          {"secondNail", RefTo(pegs[1]->transform())},
                          {"itemToScale", RefTo(flower->transform())},
                          {"scaleIncrement", Vec({0.3f, 0.3f, 0.3f})},
                          {"maxScale", 1.0f},
                          {"vectorOne", Vec({0, 0, 0})},
                          {"vectorTwo", Vec({0, 0, 85})},
                          {"vectorThree", Vec({0, 0, 0})},
                          {"vectorFour", Vec({0, 0, -85})}});

  // boards that always fly off along their own forward axis: away from the camera
  for (float x : {-1.3f, 1.3f}) {
    SceneObject* board = Box(l, "KeepOffBoard", {x, 0.75f, 0.75f}, {0.6f, 0.4f, 0.05f}, "Stage/Wood");
    Box(l, "Notice", {0, 0, -0.6f}, {0.85f, 0.6f, 0.2f}, "Stage/Snow", false, board->transform());
    RigidBody* rb = Body(board, 1);
    Add(board, "DamageReceiverSpecificDirection", {{"body", RefTo(rb)}, {"pushForce", 6.0f}});
  }

  // whoever goes down, the first take-down raises one peg, the second the other, the third
  // lays both flat again; each one grows the flower
  Component* order = Add(keeper, "CounterAction",
                         {{"counterActions", json::array({Calls({Call(nails, "FirstHit"), Call(nails, "ScaleItem")}),
                                                          Calls({Call(nails, "SecondHit"), Call(nails, "ScaleItem")}),
                                                          Calls({Call(nails, "FirstDrop"), Call(nails, "SecondDrop"),
                                                                 Call(nails, "ScaleItem")})})}});
  const json next = Calls({Call(order, "DoAction")});
  Trigger(l.Character({{-1.3f, 0, 1.3f}, kFacing + 10}, "Croquet"), next);
  Trigger(l.Character({{0.1f, 0, 2.0f}, kFacing}), next);
  Trigger(l.Character({{1.3f, 0, 1.2f}, kFacing - 10}, "Umpire"), next);
}

namespace {

// A soft toy: skinned meshes without bones (they draw where they are placed), a light body that
// stands still until something pushes it, and the prop receiver for skinned meshes: the freezer
// and the acid hand cover its body, a weapon or a flung body knocks it off.
SceneObject* Teddy(LevelBuilder& l, Vec3 at, float yaw, const std::string& fur) {
  Mesh* sphere = Resources::Load<Mesh>("Meshes/Sphere");
  if (!sphere) throw AuthoringError("no mesh Meshes/Sphere");
  auto skin = [&](SceneObject* o, const std::string& material) {
    Add(o, "SkinnedMeshRenderer", {{"sharedMesh", RefTo(sphere)},
                                   {"sharedMaterials", json::array({RefTo(Resources::Load<Material>(material))})}});
  };
  SceneObject* teddy = Empty(l, "Teddy", nullptr, at + Vec3{0, 0.17f, 0}, {0, yaw, 0});
  teddy->transform()->SetLocalScale({0.28f, 0.34f, 0.24f});
  skin(teddy, fur);
  // a collider of the body's own shape: a sphere round the squashed body would stand out past
  // its sides and take presses meant for the shopkeepers behind
  auto* shape = teddy->AddComponent<MeshCollider>();
  shape->SetSharedMesh(sphere);
  shape->SetConvex(true);
  Body(teddy, 0.4f);
  SceneObject* head = Empty(l, "Head", teddy->transform(), {0, 0.78f, 0});
  head->transform()->SetLocalScale({0.78f, 0.62f, 0.9f});
  skin(head, fur);
  for (float sx : {-1.0f, 1.0f}) {
    SceneObject* ear = Empty(l, "Ear", head->transform(), {sx * 0.38f, 0.42f, 0});
    ear->transform()->SetLocalScale({0.34f, 0.34f, 0.2f});
    skin(ear, fur);
  }
  SceneObject* snout = Empty(l, "Snout", head->transform(), {0, -0.08f, -0.42f});
  snout->transform()->SetLocalScale({0.36f, 0.3f, 0.3f});
  skin(snout, "Stage/Sand");
  Add(teddy, "SkinnedHitProps", {{"force", 1.5f}, {"forceDirection", Vec({0.2f, 0.3f, 0.1f})}, {"takeHitFromBoya", true}});
  return teddy;
}

}  // namespace

// A toy shop: soft toys on the counter between the shopkeepers, in the beam's path as it sweeps
// from one to the next (SkinnedHitProps).
void BehToyShop(LevelBuilder& l) {
  l.Camera({0, 2.3f, -6.4f}, {9, 0, 0}, 50, kIndoor, 0.3f);
  l.Ground({12, 0, 12}, "Stage/Carpet", {0, 0, 2});
  Box(l, "Backdrop", {0, 2.25f, 4.4f}, {12, 4.5f, 0.3f}, "Stage/PaintPurple");
  Box(l, "Shelf", {0, 1.6f, 4.1f}, {5, 0.08f, 0.4f}, "Stage/Wood");
  for (float x : {-1.8f, -0.6f, 0.6f, 1.8f}) Teddy(l, {x, 1.64f, 4.05f}, 180, x < 0 ? "Stage/Wood" : "Stage/Gold");
  // the counter runs between the shopkeepers, its toys at their chest height
  Box(l, "Counter", {0, 0.5f, 1.35f}, {3.8f, 1.0f, 0.5f}, "Stage/Wood");
  const char* furs[] = {"Stage/PaintBlue", "Stage/Gold", "Stage/PaintRed", "Stage/Wood", "Stage/PaintBlue"};
  for (int i = 0; i < 5; ++i) Teddy(l, {-1.6f + 0.8f * i, 1.0f, 1.35f}, 180 + (i - 2) * 12.0f, furs[i]);
  l.Character({{-1.2f, 0, 2.1f}, kFacing + 10}, "Shopkeeper");
  l.Character({{0.2f, 0, 2.3f}, kFacing}, "Toymaker");
  l.Character({{1.5f, 0, 2.0f}, kFacing - 15}, "Customer");
}

}  // namespace smk::tools::authoring
