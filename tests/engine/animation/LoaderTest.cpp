// The animation file formats: what a good file gives, what a bad file reports, and loading by
// resource name (clips named by controllers, controllers named by templates).
#include "AnimationFixture.h"

#include <filesystem>
#include <fstream>
#include <map>

#include "engine/animation/AnimationLoader.h"
#include "engine/core/Clone.h"
#include "engine/data/Resources.h"

#include <unistd.h>

using namespace animtest;
namespace fs = std::filesystem;

namespace animtest {
// Registered with its method below, so that a template can create it by class name and a clip
// event can call Wave by name.
class WaveProbe : public Behaviour {
  SMK_CLASS(WaveProbe, Behaviour)
 public:
  std::vector<int> waves;
  void Wave(int n) { waves.push_back(n); }
};
}  // namespace animtest
SMK_REGISTER(WaveProbe, "Tests.Animation.WaveProbe") { SMK_METHOD(Wave); }

namespace {

// Key and event times may be given as seconds in "t" or as a frame number, which is divided by the
// frame rate: frame 30 at 30 per second is 1 s, and the event at frame 15 is 0.5 s. The first
// curve mixes both forms.
const char* kWaveClip = R"({
  "frameRate": 30, "frames": 30, "wrapMode": "Loop",
  "curves": [
    {"path": "Hips", "property": "localPosition", "keys": [{"t": 0, "v": [0, 0, 0]}, {"frame": 30, "v": [3, 0, 0]}]},
    {"path": "Hips/Spine/Head", "property": "active", "interpolation": "step", "keys": [{"t": 0, "v": true}]}
  ],
  "events": [{"frame": 15, "function": "Wave", "int": 2}]
})";

// States are numbered in file order, Wave 0, Idle 1 and Lost 2, and the checks below rely on that.
// The default state is deliberately not the first one. A "from" of "*" makes a transition leave
// from any state, and the missing clip is there to be reported.
const char* kController = R"({
  "parameters": [
    {"name": "Shoot", "type": "trigger"},
    {"name": "CannotRotate", "type": "bool", "default": true},
    {"name": "Speed", "type": "float", "default": 1.5},
    {"name": "Mode", "type": "int", "default": 2}
  ],
  "layers": [{
    "name": "Base Layer", "defaultState": "Idle",
    "states": [
      {"name": "Wave", "clip": "Animations/Wave", "speed": 2, "tag": "busy"},
      {"name": "Idle", "clip": {"length": 1, "wrapMode": "Loop"}, "loop": false},
      {"name": "Lost", "clip": "Animations/Missing"}
    ],
    "transitions": [
      {"from": "Idle", "to": "Wave", "conditions": [{"parameter": "Shoot"}], "duration": 0},
      {"from": "Wave", "to": "Idle", "hasExitTime": true, "exitTime": 0.9, "duration": 0.5, "fixedDuration": false},
      {"from": "*", "to": "Lost", "canTransitionToSelf": false,
       "conditions": [{"parameter": "Mode", "mode": "equals", "threshold": 5}, {"parameter": "CannotRotate", "mode": "ifNot"}]}
    ]
  }]
})";

class LoaderTest : public AnimationTest {
 protected:
  void SetUp() override {
    AnimationTest::SetUp();
    // The process id keeps test processes running at the same time out of each other's folder. The
    // removal that follows clears what an earlier process with the same id may have left.
    dir = fs::temp_directory_path() / ("smk-anim-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    Resources::SetRoot(dir);
  }
  void TearDown() override {
    // The scene is reset while the test's resource root is still set. After that the root goes
    // back to the real assets, so later tests in the same process find them, and the folder is
    // deleted last.
    AnimationTest::TearDown();
    Resources::SetRoot(fs::path(SMK_ASSETS_DIR) / "Resources");
    fs::remove_all(dir);
  }
  void Write(const std::string& name, const std::string& text) {
    fs::path p = dir / name;
    // A name such as "Animations/Wave.anim.json" contains a folder, and opening a stream does not
    // create folders.
    fs::create_directories(p.parent_path());
    // The temporary stream closes at the end of this statement, so the text is on disk before a
    // loader reads it.
    std::ofstream(p) << text;
  }
  fs::path dir;
};

TEST_F(LoaderTest, AClipFileGivesCurvesFramesAndEvents) {
  std::string error;
  auto clip = ParseAnimationClip(kWaveClip, "Wave.anim.json", &error);
  ASSERT_TRUE(clip) << error;
  EXPECT_EQ(clip->frameRate, 30);
  EXPECT_NEAR(clip->length(), 1.0f, 1e-6f) << "30 frames at 30 per second";
  EXPECT_EQ(clip->wrapMode, ClipWrapMode::Loop);
  ASSERT_EQ(clip->curves().size(), 2u);
  // The keys run from 0 to 3 over one second, so halfway gives 1.5. This also shows that the key
  // given as a frame landed at 1 s.
  EXPECT_NEAR(clip->curves()[0].Evaluate(0.5f).x, 1.5f, 1e-5f);
  EXPECT_EQ(clip->curves()[1].interpolation(), CurveInterpolation::Step);
  ASSERT_EQ(clip->events().size(), 1u);
  EXPECT_NEAR(clip->events()[0].time, 0.5f, 1e-6f);
  EXPECT_EQ(clip->events()[0].intParameter, 2);
}

TEST_F(LoaderTest, AControllerFileGivesTheStateMachine) {
  AnimationClip* wave = NewClip("Wave", 1.0f);
  std::map<std::string, Object*> known{{"Animations/Wave", wave}};
  // Stands in for the resource lookup: it gives an object only if both the name and the kind
  // match, and otherwise returns null with a reason. The controller can therefore be parsed
  // without touching the disk.
  auto resolve = [&](const std::string& n, const ClassInfo& kind, std::string* why) -> Object* {
    auto it = known.find(n);
    if (it != known.end() && it->second->IsA(kind)) return it->second;
    if (why) *why = "not in the test's table";
    return nullptr;
  };
  // Must exist before the parse, which is when the warning about the missing clip is logged.
  LogCapture log;
  std::string error;
  auto c = ParseAnimatorController(kController, "Test.controller.json", &error, resolve);
  // A clip that cannot be found is only a warning. The controller still loads, and its state
  // "Lost" stays without a clip, as checked further down.
  ASSERT_TRUE(c) << error;
  EXPECT_EQ(log.Count(LogLevel::Warning, "\"Animations/Missing\" not found"), 1);

  ASSERT_EQ(c->parameters().size(), 4u);
  EXPECT_EQ(c->parameters()[0].type, ParameterType::Trigger);
  EXPECT_EQ(c->parameters()[0].nameHash, StringToHash("Shoot"));
  EXPECT_TRUE(c->parameters()[1].defaultBool);
  EXPECT_EQ(c->parameters()[2].defaultFloat, 1.5f);
  EXPECT_EQ(c->parameters()[3].defaultInt, 2);

  const AnimatorLayer& l = c->layers().at(0);
  EXPECT_EQ(l.name, "Base Layer");
  // "Idle" is the second state in the file, so the name resolves to index 1.
  EXPECT_EQ(l.defaultState, 1);
  ASSERT_EQ(l.states.size(), 3u);
  EXPECT_EQ(l.states[0].clip.get(), wave);
  EXPECT_EQ(l.states[0].speed, 2);
  EXPECT_EQ(l.states[0].tagHash, StringToHash("busy"));
  // The full path is the layer name, a dot and the state name, hashed as one string.
  EXPECT_EQ(l.states[0].fullPathHash, StringToHash("Base Layer.Wave"));
  ASSERT_TRUE(l.states[1].clip) << "an inline clip is owned by the controller";
  // The inline clip says Loop and the state says not to loop, so the result is Once.
  EXPECT_EQ(l.states[1].EffectiveWrap(), ClipWrapMode::Once) << "the state's loop setting wins over the clip";
  EXPECT_FALSE(l.states[2].clip);

  ASSERT_EQ(l.transitions.size(), 3u);
  // States hold indices into the layer's transition list, not transitions of their own. Idle owns
  // number 0, and number 2 is kept apart because it has no source state.
  EXPECT_EQ(l.states[1].transitions, (std::vector<int>{0}));
  EXPECT_EQ(l.anyStateTransitions, (std::vector<int>{2}));
  const AnimatorTransition& back = l.transitions[1];
  EXPECT_TRUE(back.hasExitTime);
  EXPECT_FLOAT_EQ(back.exitTime, 0.9f);
  EXPECT_FALSE(back.fixedDuration);
  const AnimatorTransition& any = l.transitions[2];
  EXPECT_FALSE(any.canTransitionToSelf);
  ASSERT_EQ(any.conditions.size(), 2u);
  EXPECT_EQ(any.conditions[0].mode, ConditionMode::Equals);
  EXPECT_EQ(any.conditions[0].threshold, 5);
  EXPECT_EQ(any.conditions[1].mode, ConditionMode::IfNot);
}

// Each text is wrong in one way, and the expected part usually names the place, such as
// "clip.curves[0].keys[0].v", so a test fails if the error loses its path.
struct BadCase {
  const char* what;
  const char* text;
  const char* expected;  // part of the error
};

TEST_F(LoaderTest, BadFilesAreRefusedWithTheirPlace) {
  const BadCase clips[] = {
      {"not JSON", "{", "not valid JSON"},
      {"unknown key", R"({"lenght": 1})", "unknown key \"lenght\""},
      {"wrong kind", R"({"length": "long"})", "clip.length: expected a number"},
      {"bad property", R"({"curves": [{"property": "colour", "keys": [{"t": 0, "v": [0,0,0]}]}]})",
       "clip.curves[0].property: \"colour\" is not one of"},
      {"short value", R"({"curves": [{"property": "localPosition", "keys": [{"t": 0, "v": [0,0]}]}]})",
       "clip.curves[0].keys[0].v: expected an array of 3 numbers"},
      {"zero quaternion", R"({"curves": [{"property": "localRotation", "keys": [{"t": 0, "v": [0,0,0,0]}]}]})",
       "cannot be zero"},
      {"both time forms", R"({"events": [{"t": 0, "frame": 1, "function": "F"}]})", "exactly one of"},
      {"event after the end", R"({"length": 1, "events": [{"t": 2, "function": "F"}]})", "after the end"},
      {"duplicate curve",
       R"({"curves": [{"path": "A", "property": "active", "keys": [{"t": 0, "v": 1}]},
                      {"path": "A", "property": "active", "keys": [{"t": 0, "v": 0}]}]})",
       "a second curve"},
  };
  for (const BadCase& c : clips) {
    std::string error;
    // The parser returns null and fills in the error; nothing of a bad file is handed out.
    EXPECT_FALSE(ParseAnimationClip(c.text, "bad.anim.json", &error)) << c.what;
    EXPECT_NE(error.find(c.expected), std::string::npos) << c.what << ": " << error;
    // Searching backwards from position 0 can only match at the very start, so this is a test for
    // a prefix.
    EXPECT_EQ(error.rfind("bad.anim.json", 0), 0u) << "names the file: " << error;
  }

  // These cases cover what one value alone cannot show: names that must refer to something in the
  // same file, names used twice, a transition nothing could ever trigger, and condition modes that
  // do not fit the type of their parameter. The last one checks that an inline clip's error
  // carries the path of its state.
  const BadCase controllers[] = {
      {"no layers", R"({"layers": []})", "at least one layer"},
      {"unknown default", R"({"layers": [{"defaultState": "X", "states": [{"name": "A"}]}]})", "no state \"X\""},
      {"duplicate state", R"({"layers": [{"states": [{"name": "A"}, {"name": "A"}]}]})", "used twice"},
      {"transition to nowhere", R"({"layers": [{"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "B"}]}]})",
       "transitions[0].to: no state \"B\""},
      {"unknown parameter",
       R"({"layers": [{"states": [{"name": "A"}], "transitions": [{"from": "*", "to": "A", "conditions": [{"parameter": "P"}]}]}]})",
       "no parameter \"P\""},
      {"never taken", R"({"layers": [{"states": [{"name": "A"}, {"name": "B"}], "transitions": [{"from": "A", "to": "B"}]}]})",
       "neither conditions nor an exit time"},
      {"mode unfit for a trigger",
       R"({"parameters": [{"name": "T", "type": "trigger"}], "layers": [{"states": [{"name": "A"}],
          "transitions": [{"from": "*", "to": "A", "conditions": [{"parameter": "T", "mode": "greater"}]}]}]})",
       "does not suit Trigger"},
      {"number without mode",
       R"({"parameters": [{"name": "N", "type": "int"}], "layers": [{"states": [{"name": "A"}],
          "transitions": [{"from": "*", "to": "A", "conditions": [{"parameter": "N"}]}]}]})",
       "needs a \"mode\""},
      {"trigger default", R"({"parameters": [{"name": "T", "type": "trigger", "default": true}], "layers": [{"states": [{"name": "A"}]}]})",
       "a trigger has no default"},
      {"bad inline clip", R"({"layers": [{"states": [{"name": "A", "clip": {"wrap": "Loop"}}]}]})",
       "controller.layers[0].states[0].clip: unknown key \"wrap\""},
  };
  for (const BadCase& c : controllers) {
    std::string error;
    EXPECT_FALSE(ParseAnimatorController(c.text, "bad.controller.json", &error)) << c.what;
    EXPECT_NE(error.find(c.expected), std::string::npos) << c.what << ": " << error;
  }
}

TEST_F(LoaderTest, ResourcesLoadByNameAndTemplatesReferToControllers) {
  // The files carry a double suffix, and the loads below leave it out. The requested type picks
  // it, so the clip "Animations/Wave" and the controller "Animators/Wave" each find their own
  // file.
  Write("Animations/Wave.anim.json", kWaveClip);
  Write("Animations/Broken.anim.json", R"({"curves": 3})");
  Write("Animators/Wave.controller.json", R"({
    "layers": [{"states": [{"name": "Wave", "clip": "Animations/Wave"}]}]})");
  Write("Avatars/Rig.avatar.json", R"({"humanBones": {"Head": "Hips/Spine/Head"}})");
  Write("Characters/Waver.template.json", R"({"objects": [{"name": "Waver", "components": [
      {"class": "AnimationPlayer", "fields": {"controller": {"asset": "Animators/Wave"}, "avatar": {"asset": "Avatars/Rig"}}},
      {"class": "WaveProbe"}],
    "children": [{"name": "Hips", "children": [{"name": "Spine", "children": [{"name": "Head"}]}]}]}]})");

  auto* c = Resources::Load<AnimatorController>("Animators/Wave");
  ASSERT_TRUE(c);
  auto* clip = Resources::Load<AnimationClip>("Animations/Wave");
  // Comparing pointers shows that the clip was loaded once: the controller's reference and the
  // direct load give the same object.
  EXPECT_EQ(c->layers()[0].states[0].clip.get(), clip) << "the controller shares the cached clip";
  auto* avatar = Resources::Load<Avatar>("Avatars/Rig");
  ASSERT_TRUE(avatar);
  // The path comes back as something that may be empty, so it is checked before it is read.
  ASSERT_TRUE(avatar->BonePath("Head"));
  EXPECT_EQ(*avatar->BonePath("Head"), "Hips/Spine/Head");

  LogCapture log;
  // A broken file gives null and one logged error with file and place, where the parser itself
  // would return the text to its caller.
  EXPECT_FALSE(Resources::Load<AnimationClip>("Animations/Broken"));
  EXPECT_EQ(log.Count(LogLevel::Error, "Broken.anim.json: clip.curves: expected an array"), 1);

  SceneObject* tmpl = Resources::LoadTemplate("Characters/Waver");
  ASSERT_TRUE(tmpl);
  // The test runs an instance made from the template, and the bones are looked up in that
  // instance.
  SceneObject* waver = Instantiate(tmpl);
  auto* p = waver->GetComponent<AnimationPlayer>();
  ASSERT_TRUE(p);
  EXPECT_EQ(p->controller.get(), c);
  EXPECT_EQ(p->FindHeadBone(), waver->transform()->Find("Hips/Spine/Head"));
  Frame(0.1f, 7);  // 0.6 s into a one-second loop: the event at 0.5 fired once
  EXPECT_EQ(waver->GetComponent<WaveProbe>()->waves, (std::vector<int>{2}));
  // The first frame only enters the state, so seven frames give 0.6 s, and 0.6 of the 3 units is
  // 1.8.
  EXPECT_NEAR(waver->transform()->Find("Hips")->localPosition().x, 1.8f, 1e-4f);
}

}  // namespace
