/*
 * Probe and Recorder turn calls into text that a test can compare. Probe appends to its own calls
 * vector, while Recorder appends to the vector behind CallLog(), so entries from several objects
 * fall into one sequence. Probe's fields span scalars, an enum, references, lists and callback
 * lists.
 */
#pragma once
// Small registered classes the data tests load, copy and call.
#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/data/CallbackList.h"

namespace datatest {

// Angry is 5 although it is second in the list, so its value and its position differ.
enum class Mood { Calm = 0, Angry = 5 };
SMK_ENUM(Mood, "Test.Data.Mood", Calm, Angry)

struct Waypoint {
  SMK_RECORD(Waypoint)
  engine::Vec3 pos;
  float wait = 0;
  engine::Ref<engine::Transform> marker;
};

class Note : public engine::DataAsset {
  SMK_CLASS(Note, engine::DataAsset)
 public:
  int level = 0;
  std::string title;
  std::vector<std::string> names;
  Mood mood = Mood::Calm;
  engine::Ref<engine::TextAsset> text;
};

class Probe : public engine::Behaviour {
  SMK_CLASS(Probe, engine::Behaviour)
 public:
  int count = 0;
  float speed = 0;
  double precise = 0;
  bool flag = false;
  std::string label;
  Mood mood = Mood::Calm;
  engine::Vec2 size;
  engine::Vec3 offset;
  engine::Quat turn;
  engine::Color tint;
  int mask = 0;
  engine::Ref<engine::Transform> target;
  engine::Ref<Probe> buddy;
  engine::Ref<engine::SceneObject> other;
  engine::Ref<Note> note;
  engine::Ref<engine::SceneObject> crateTemplate;
  std::vector<Waypoint> route;
  std::vector<int> numbers;
  // std::vector<bool> packs its elements into bits, so no bool* can point at one.
  std::vector<bool> switches;
  engine::CallbackList onHit;
  engine::IntCallbackList onPick;

  // Bindable methods, recorded in `calls` (run-time state, not a field).
  std::vector<std::string> calls;
  void Ping() { calls.push_back(name() + ".Ping"); }
  void PingInt(int v) { calls.push_back(name() + ".PingInt(" + std::to_string(v) + ")"); }
  // std::to_string prints six decimals: 1.5 on an object named A gives "A.PingFloat(1.500000)".
  void PingFloat(float v) { calls.push_back(name() + ".PingFloat(" + std::to_string(v) + ")"); }
  // The inner parentheses are needed because + binds tighter than ?:.
  void PingBool(bool v) { calls.push_back(name() + ".PingBool(" + (v ? "true" : "false") + ")"); }
  void PingString(const std::string& v) { calls.push_back(name() + ".PingString(" + v + ")"); }
  // A null object is logged as "none".
  void PingObject(engine::SceneObject* o) { calls.push_back(name() + ".PingObject(" + (o ? o->name() : "none") + ")"); }
};

// A shared call log for tests that need order across objects.
std::vector<std::string>& CallLog();

class Recorder : public engine::Behaviour {
  SMK_CLASS(Recorder, engine::Behaviour)
 public:
  int value = 0;
  void OnCreated() override { CallLog().push_back("created " + name()); }
  // Reads value at call time: 3 on R gives "R 3".
  void Record() { CallLog().push_back(name() + " " + std::to_string(value)); }
};

}  // namespace datatest
