/*
 * Feeds made-up pointer and key events into the input layer, without opening a window, and checks
 * what a game would read from it. Injected events wait until a world frame runs its input step, so
 * the tests inject first, run a frame, then query. The later tests record a scripted session to a
 * temporary file, replay it and compare frame by frame, then feed the replay reader damaged files.
 * Input, screen size and world are global state, so the fixture resets the world around each test.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/platform/Input.h"

using namespace engine;

namespace {

class InputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    World::Get().Reset();
    // Replay scaling depends on this size: the 270x480 recording below is exactly half of it in
    // both directions.
    Screen::width = 540;
    Screen::height = 960;
  }
  // Names in files_ may repeat or belong to files that were never written; std::filesystem::remove
  // just returns false for a path that isn't there.
  void TearDown() override {
    World::Get().Reset();
    for (auto& f : files_) std::filesystem::remove(f);
  }
  // Builds a path and notes it for removal, but creates nothing. The process id keeps test
  // processes running at the same time apart; within one process the same name gives the same path
  // again.
  std::string TempFile(const std::string& name) {
    auto p = std::filesystem::temp_directory_path() / ("smk_input_" + std::to_string(::getpid()) + "_" + name);
    files_.push_back(p);
    return p.string();
  }
  static void Frame() { World::Get().Frame(1.0f / 60); }
  std::vector<std::filesystem::path> files_;
};

// What a game can see of the input after one frame. The defaulted comparison covers every field,
// positions included, so a replay has to match exactly and not just closely.
struct PointerState {
  bool down, up, held;
  Vec3 pos;
  int touches;
  bool space;
  bool operator==(const PointerState&) const = default;
};
// Values are given in field order; the first three are all bool, so swapping them would still
// compile.
PointerState Now() {
  return {Input::GetMouseButtonDown(0), Input::GetMouseButtonUp(0), Input::GetMouseButton(0), Input::mousePosition(),
          Input::touchCount(), Input::GetKey(KeyCode::Space)};
}

TEST_F(InputTest, PointerGoesDownIsHeldAndGoesUpInFollowingFrames) {
  Input::InjectPointer({100, 200}, true);
  EXPECT_FALSE(Input::GetMouseButton(0));  // nothing changes until the input step
  Frame();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_EQ(Input::mousePosition(), Vec3(100, 200, 0));
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);

  Input::InjectPointerMove({130, 180});
  Frame();
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 3.0f);  // 30 px * 0.1
  // The pointer went from y 200 to 180, so -20 px * 0.1.
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), -2.0f);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vec2(30, -20));

  // A frame without new events: the touch stays but its movement falls back to zero.
  Frame();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
  EXPECT_EQ(Input::GetAxis("Mouse X"), 0);

  Input::InjectPointer({130, 180}, false);
  Frame();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetMouseButton(0));
  ASSERT_EQ(Input::touchCount(), 1);  // the touch reports its end in this frame
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  Frame();
  EXPECT_FALSE(Input::GetMouseButtonUp(0));
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, ATapShorterThanAFrameIsSeenDownThenUp) {
  // Three button changes are queued before a single frame. Each frame takes one of them and leaves
  // the rest queued: down at x 10, up at x 12, down again at x 14.
  Input::InjectPointer({10, 10}, true);
  Input::InjectPointer({12, 10}, false);
  Input::InjectPointer({14, 10}, true);
  Frame();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_FALSE(Input::GetMouseButtonUp(0));
  Frame();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_EQ(Input::mousePosition().x, 12);
  Frame();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_EQ(Input::mousePosition().x, 14);
}

// The frame that sees a press sees it where the finger went down, however far it moved before
// the frame was sampled; the movement is seen in the next frame.
TEST_F(InputTest, AFrameSeesAPressWhereItWentDownAndTheMovementAfterItNext) {
  Input::InjectPointerMove({50, 50});
  Input::InjectPointer({100, 200}, true);
  Input::InjectPointerMove({140, 260});
  Input::InjectPointerMove({160, 300});
  Frame();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_EQ(Input::mousePosition(), Vec3(100, 200, 0));
  Frame();
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  EXPECT_EQ(Input::mousePosition(), Vec3(160, 300, 0));
  // Both moves queued behind the press arrive as one step, measured from the press point: 160 -
  // 100 and 300 - 200.
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vec2(60, 100));
  // while held, movement within a frame is applied as it comes
  Input::InjectPointerMove({170, 310});
  Input::InjectPointerMove({180, 320});
  Frame();
  EXPECT_EQ(Input::mousePosition(), Vec3(180, 320, 0));
}

TEST_F(InputTest, KeysByCodeAndName) {
  Input::InjectKey(KeyCode::Space, true);
  Input::InjectKey(KeyCode::A, true);
  Frame();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
  EXPECT_TRUE(Input::GetKeyDown("space"));
  EXPECT_TRUE(Input::GetKey("A"));
  EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), -1);
  Frame();
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::Space));
  EXPECT_TRUE(Input::GetKey(KeyCode::Space));
  Input::InjectKey(KeyCode::Space, false);
  Frame();
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
  EXPECT_FALSE(Input::GetKey(KeyCode::Space));
  EXPECT_FALSE(Input::GetKeyDown("no such key"));
  EXPECT_STREQ(Input::KeyName(KeyCode::Escape), "escape");
  EXPECT_EQ(Input::KeyFromName("escape"), KeyCode::Escape);
  LogCapture log;
  // An unknown axis reads as 0, and asking twice logs a single error, so a query made every frame
  // doesn't flood the log.
  EXPECT_EQ(Input::GetAxis("Fire9"), 0);
  EXPECT_EQ(Input::GetAxis("Fire9"), 0);
  EXPECT_EQ(log.Count(LogLevel::Error, "Fire9"), 1);
}

// A scripted session: what happens at which frame.
void Script(int frame) {
  // Frames not listed inject nothing, which puts held and idle frames into the recording too. The
  // tap in frame 9 spreads over two frames, with its release seen in frame 10.
  switch (frame) {
    case 2: Input::InjectPointer({270, 300}, true); break;
    case 3: Input::InjectPointerMove({280, 320}); break;
    case 4: Input::InjectPointerMove({300, 350}); break;
    case 6: Input::InjectPointer({310, 360}, false); break;
    case 7: Input::InjectKey(KeyCode::Space, true); break;
    case 8: Input::InjectKey(KeyCode::Space, false); break;
    case 9:  // a tap inside one frame
      Input::InjectPointer({50, 60}, true);
      Input::InjectPointer({50, 60}, false);
      break;
    default: break;
  }
}

TEST_F(InputTest, ARecordingReplaysToTheSamePointerStatesFrameByFrame) {
  const std::string file = TempFile("session.jsonl");
  ASSERT_TRUE(Input::StartRecording(file));
  std::vector<PointerState> live;
  // Runs past the last scripted event, so the tap's late release and some idle frames are compared
  // as well.
  for (int f = 1; f <= 14; ++f) {
    Script(f);
    Frame();
    live.push_back(Now());
  }
  Input::StopRecording();

  World::Get().Reset();  // a fresh run
  ASSERT_TRUE(Input::StartReplay(file));
  std::vector<PointerState> replayed;
  for (int f = 1; f <= 14; ++f) {
    // Presses and releases at a far-off position on alternate frames, so any live input leaking
    // through would show up in the comparison.
    Input::InjectLivePointer({1, 1}, f % 2 == 0);  // the window's own input is ignored meanwhile
    Frame();
    replayed.push_back(Now());
  }
  ASSERT_EQ(replayed.size(), live.size());
  for (size_t i = 0; i < live.size(); ++i) EXPECT_EQ(replayed[i], live[i]) << "frame " << i + 1;
  EXPECT_TRUE(Input::replayFinished());
  // Indices are one less than frame numbers: live[1] is the press of frame 2, live[5] the release
  // of frame 6. Without this check two runs in which nothing happened would also compare equal.
  EXPECT_TRUE(live[1].down && live[5].up && live[8].down && live[9].up);  // the script did happen
}

TEST_F(InputTest, ReplayAtAnotherScreenSizeScalesPositions) {
  const std::string file = TempFile("small.jsonl");
  // The stream is a temporary, closed at the end of the statement, so the text is on disk before
  // the replay opens it.
  std::ofstream(file) << R"({"input":"smackaroo","version":1,"screen":[270,480]})" "\n"
                      << R"({"frame":1,"x":100,"y":200,"buttons":1,"keys":[]})" "\n";
  LogCapture log;
  ASSERT_TRUE(Input::StartReplay(file));
  EXPECT_TRUE(log.Contains("scaling pointer positions"));
  Frame();
  // 540 / 270 and 960 / 480 are both 2, so (100, 200) becomes (200, 400).
  EXPECT_EQ(Input::mousePosition(), Vec3(200, 400, 0));
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
}

TEST_F(InputTest, BrokenRecordingsAreRefusedWithTheLine) {
  struct Case {
    const char* text;
    const char* expect;
  } cases[] = {
      {"", "empty recording"},
      {"{\"frame\":1}\n", "missing header"},
      {"{\"input\":\"smackaroo\",\"version\":2}\n", "unsupported recording version"},
      {"{\"input\":\"smackaroo\",\"version\":1}\nnot json\n", ":2: not a JSON object"},
      {"{\"input\":\"smackaroo\",\"version\":1}\n{\"x\":1}\n", "missing \"frame\""},
      {"{\"input\":\"smackaroo\",\"version\":1}\n{\"frame\":3}\n{\"frame\":3}\n", ":3: frames must increase"},
      {"{\"input\":\"smackaroo\",\"version\":1}\n{\"frame\":1,\"buttons\":9}\n", "\"buttons\" must be 0..7"},
      {"{\"input\":\"smackaroo\",\"version\":1}\n{\"frame\":1,\"keys\":[\"hyper\"]}\n", "unknown key"},
      // values of the wrong type are refused like any other damage, never thrown out of the reader
      {"{\"input\":7,\"version\":1}\n", "missing header"},
      {"{\"input\":\"smackaroo\",\"version\":\"1\"}\n", "unsupported recording version"},
      {"{\"input\":\"smackaroo\",\"version\":1,\"screen\":[\"w\",\"h\"]}\n", ":1: \"screen\""},
      {"{\"input\":\"smackaroo\",\"version\":1}\n{\"frame\":1,\"x\":\"left\"}\n", ":2: \"x\""},
      {"{\"input\":\"smackaroo\",\"version\":1}\n{\"frame\":1,\"buttons\":\"all\"}\n", "\"buttons\" must be 0..7"},
      {"{\"input\":\"smackaroo\",\"version\":1}\n{\"frame\":1,\"keys\":[{}]}\n", "unknown key"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string file = TempFile("bad.jsonl");
    // Every case reuses the same path, so the previous text has to be cut away first.
    std::ofstream(file, std::ios::trunc) << c.text;
    std::string err;
    LogCapture log;
    EXPECT_FALSE(Input::StartReplay(file, &err));
    EXPECT_NE(err.find(c.expect), std::string::npos) << err;
    // A refused file must not leave a replay half started.
    EXPECT_FALSE(Input::isReplaying());
  }
  std::string err;
  // TempFile only names the file, so there is nothing to open here.
  EXPECT_FALSE(Input::StartReplay(TempFile("missing.jsonl"), &err));
  EXPECT_NE(err.find("cannot read"), std::string::npos);
}

}  // namespace
