/*
 * Turns pointer, button and key events into a per-frame state that game code polls. The Inject
 * calls append to a queue. Sample, registered as a world system in the input phase, clears the
 * last frame's edges, applies a due replay snapshot, drains as much of the queue as one frame may
 * show, then hands the result to the recorder. One shared state object holds the queue, the held
 * sets, the edge sets, the recording and the replay. Recordings are JSON lines, a header and then
 * full snapshots, which StartReplay checks and loads.
 */
#include "engine/platform/Input.h"

#include <algorithm>
#include <cstdio>
#include <deque>
#include <fstream>
#include <set>
#include <sstream>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "engine/data/JsonText.h"

#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {

namespace {

constexpr float kMouseAxisScale = 0.1f;
constexpr int kButtons = 3;

// The Inject functions fill this by position in braces, so the field order must stay in step with
// them. Key events carry no position, and Sample leaves the pointer alone for them.
struct Event {
  enum Kind { Move, Button, Key } kind = Move;
  // Set by the InjectLive calls. Sample discards such events during a replay, while plainly
  // injected ones still take effect.
  bool live = false;
  Vec2 pos;
  int button = 0;
  bool down = false;
  KeyCode key = KeyCode::None;
};

// The state a recording stores per frame.
struct Snapshot {
  Vec2 pos;
  // Bit b stands for button b, so 5 means buttons 0 and 2 are held.
  uint8_t buttons = 0;
  std::set<int> keys;
  // WriteRecording uses this to skip frames in which nothing changed.
  bool operator==(const Snapshot&) const = default;
};

struct ReplayFrame {
  int64_t frame = 0;
  Snapshot state;
};

// The held sets last until a release; the down and up sets describe one Sample and are emptied at
// the start of the next.
struct State {
  std::deque<Event> queue;
  Vec2 pos, prevPos;
  uint8_t held = 0, down = 0, up = 0;
  std::set<int> keysHeld, keysDown, keysUp;

  bool recording = false;
  std::ofstream recFile;
  std::string recPath;
  // While false, the first sample is written whatever it holds, so recLast from an earlier
  // recording is not compared.
  bool recWroteAny = false;
  int64_t recLastFrame = -1;
  Snapshot recLast;

  bool replaying = false;
  // Reaching the end sets this but leaves replaying true, so live events stay blocked until
  // StopReplay.
  bool replayDone = false;
  std::vector<ReplayFrame> replay;
  size_t replayNext = 0;
  float replayScaleX = 1, replayScaleY = 1;
  std::set<std::string> unknownAxes;
};

// Built on first call, so it is ready even when registration or an event comes during static
// initialisation.
State& S() {
  static State s;
  return s;
}

const std::unordered_map<std::string_view, KeyCode>& NamedKeys() {
  static const std::unordered_map<std::string_view, KeyCode> m = [] {
    // The keys are views of string literals, which live as long as the program and end in a zero.
    // KeyName relies on that when it returns data() as a C string.
    std::unordered_map<std::string_view, KeyCode> r{
        {"space", KeyCode::Space},       {"escape", KeyCode::Escape},     {"return", KeyCode::Return},
        {"enter", KeyCode::Return},      {"tab", KeyCode::Tab},           {"backspace", KeyCode::Backspace},
        {"delete", KeyCode::Delete},     {"up", KeyCode::UpArrow},        {"down", KeyCode::DownArrow},
        {"left", KeyCode::LeftArrow},    {"right", KeyCode::RightArrow},  {"left shift", KeyCode::LeftShift},
        {"right shift", KeyCode::RightShift}, {"left ctrl", KeyCode::LeftControl},
        {"right ctrl", KeyCode::RightControl},
    };
    static const char* letters[] = {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m",
                                    "n", "o", "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z"};
    // Relies on the letter codes being consecutive from A; the digit and function key loops below
    // need the same of Alpha0 and F1.
    for (int i = 0; i < 26; ++i) r[letters[i]] = static_cast<KeyCode>(static_cast<int>(KeyCode::A) + i);
    static const char* digits[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
    for (int i = 0; i < 10; ++i) r[digits[i]] = static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + i);
    static const char* fkeys[] = {"f1", "f2", "f3", "f4", "f5", "f6", "f7", "f8", "f9", "f10", "f11", "f12"};
    for (int i = 0; i < 12; ++i) r[fkeys[i]] = static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + i);
    return r;
  }();
  return m;
}

void Enqueue(Event e) {
  Input::EnsureRegistered();
  S().queue.push_back(e);
}

// A call that matches the held state leaves no edge, so a repeated press is not seen as a new one.
// For button 1 the mask is 2: a press sets it in held and down, a release clears it from held and
// sets it in up.
void SetButton(int b, bool d) {
  State& s = S();
  uint8_t bit = static_cast<uint8_t>(1u << b);
  bool was = s.held & bit;
  if (was == d) return;
  if (d) {
    s.held |= bit;
    s.down |= bit;
  } else {
    s.held &= static_cast<uint8_t>(~bit);
    s.up |= bit;
  }
}

void SetKey(int k, bool d) {
  State& s = S();
  bool was = s.keysHeld.count(k) > 0;
  if (was == d) return;
  if (d) {
    s.keysHeld.insert(k);
    s.keysDown.insert(k);
  } else {
    s.keysHeld.erase(k);
    s.keysUp.insert(k);
  }
}

// Moves from the current state to the snapshot through SetButton and SetKey, so edges arise just
// where the two differ.
void ApplySnapshot(const Snapshot& snap) {
  State& s = S();
  s.pos = snap.pos;
  for (int b = 0; b < kButtons; ++b) SetButton(b, (snap.buttons >> b) & 1u);
  // A copy, because SetKey erases from keysHeld and would invalidate the iterator of a loop over
  // the set itself.
  std::set<int> old = s.keysHeld;
  for (int k : old)
    if (!snap.keys.count(k)) SetKey(k, false);
  for (int k : snap.keys) SetKey(k, true);
}

// Keys without a name are written as their decimal code, which TokenToKey reads back.
std::string KeyToken(int k) {
  const char* n = Input::KeyName(static_cast<KeyCode>(k));
  return *n ? std::string(n) : std::to_string(k);
}

// Accepts a key name, a number in a string or a plain JSON integer. 0 means unreadable, and
// StartReplay then refuses the file.
int TokenToKey(const nlohmann::json& j) {
  if (j.is_number_integer()) return j.get<int>();
  if (!j.is_string()) return 0;
  std::string t = j.get<std::string>();
  KeyCode k = Input::KeyFromName(t);
  if (k != KeyCode::None) return static_cast<int>(k);
  try {
    return std::stoi(t);
  } catch (...) {
    return 0;
  }
}

void WriteRecording() {
  State& s = S();
  if (!s.recording) return;
  Snapshot now{s.pos, s.held, s.keysHeld};
  // A gap between recorded frames therefore means that the state stayed as it was.
  if (s.recWroteAny && now == s.recLast) return;
  // One line per frame: a second sample in the same frame is written with the next frame.
  if (Time::frameCount == s.recLastFrame) return;
  nlohmann::json line;
  line["frame"] = Time::frameCount;
  line["x"] = now.pos.x;
  line["y"] = now.pos.y;
  line["buttons"] = now.buttons;
  nlohmann::json keys = nlohmann::json::array();
  for (int k : now.keys) keys.push_back(KeyToken(k));
  line["keys"] = keys;
  s.recFile << line.dump() << '\n';
  s.recFile.flush();  // a recording is a bug report: keep it even if the run crashes
  // Checked after the flush, so that a failure to write buffered data shows here too.
  if (!s.recFile) {
    Log::Error("Input: writing the recording " + s.recPath + " failed; recording stopped");
    s.recording = false;
    s.recFile.close();
  }
  s.recLast = now;
  s.recLastFrame = Time::frameCount;
  s.recWroteAny = true;
}

void ApplyReplay() {
  State& s = S();
  if (!s.replaying || s.replayDone) return;
  // Each snapshot is a complete state, so if several are due the newest replaces the others. With
  // entries at frames 3, 5 and 9 and the clock at 6, both 3 and 5 are consumed and 5 is applied.
  const ReplayFrame* latest = nullptr;
  while (s.replayNext < s.replay.size() && s.replay[s.replayNext].frame <= Time::frameCount)
    latest = &s.replay[s.replayNext++];
  if (latest) {
    Snapshot scaled = latest->state;
    scaled.pos = {scaled.pos.x * s.replayScaleX, scaled.pos.y * s.replayScaleY};
    ApplySnapshot(scaled);
  }
  // Also true at once for a recording with a header and no frames, which finishes without touching
  // the state.
  if (s.replayNext >= s.replay.size()) {
    s.replayDone = true;
    Log::Info("Input: replay finished at frame " + std::to_string(Time::frameCount));
  }
}

}  // namespace

void Input::EnsureRegistered() {
  // The static initialiser runs once, so repeated calls add neither a second system nor a second
  // reset hook.
  static const bool registered = [] {
    World::Get().AddSystem(Phase::Input, [] { Input::Sample(); });
    World::Get().AddResetHook([] { Input::Reset(); });
    return true;
  }();
  (void)registered;
}

// Input is sampled whenever the engine is linked, whoever touches it first.
[[maybe_unused]] static const bool kInputRegistered = (Input::EnsureRegistered(), true);

void Input::Sample() {
  State& s = S();
  s.down = s.up = 0;
  s.keysDown.clear();
  s.keysUp.clear();
  // Taken before the replay and the queue move the pointer, so the frame's delta covers both.
  s.prevPos = s.pos;

  ApplyReplay();

  // Changes made by the replay count too: a button or key it has just switched cannot be switched
  // again by a queued event in this frame.
  uint8_t buttonsChanged = s.down | s.up;
  std::set<int> keysChanged = s.keysDown;
  keysChanged.insert(s.keysUp.begin(), s.keysUp.end());
  // Events are applied strictly in order, and a break leaves the blocked event and all behind it
  // for the next Sample. If a press and a release of one button are queued together, the press
  // shows in this frame and the release in the next, so neither edge is lost.
  while (!s.queue.empty()) {
    const Event& e = s.queue.front();
    if (e.live && s.replaying) {
      s.queue.pop_front();
      continue;
    }
    // A frame that sees the primary pointer go down sees it where it went down: movement
    // after the press (a drag that starts at once) waits for the next frame.
    if ((s.down & 1u) && e.kind != Event::Key && !(e.pos == s.pos)) break;
    if (e.kind == Event::Button) {
      uint8_t bit = static_cast<uint8_t>(1u << e.button);
      // An event that repeats the held state is no change, so it neither waits nor uses up the
      // button's one change for the frame.
      bool changes = ((s.held & bit) != 0) != e.down;
      if (changes && (buttonsChanged & bit)) break;  // second change this frame: next frame
      s.pos = e.pos;
      SetButton(e.button, e.down);
      if (changes) buttonsChanged |= bit;
    } else if (e.kind == Event::Key) {
      int k = static_cast<int>(e.key);
      bool changes = (s.keysHeld.count(k) > 0) != e.down;
      if (changes && keysChanged.count(k)) break;
      SetKey(k, e.down);
      if (changes) keysChanged.insert(k);
    } else {
      s.pos = e.pos;
    }
    s.queue.pop_front();
  }

  WriteRecording();
}

// Clears the held sets directly, so no release edges are reported. Recording and replay end as
// well, but the system and hook stay registered.
void Input::Reset() {
  State& s = S();
  StopRecording();
  StopReplay();
  s.queue.clear();
  s.pos = s.prevPos = {};
  s.held = s.down = s.up = 0;
  s.keysHeld.clear();
  s.keysDown.clear();
  s.keysUp.clear();
  s.unknownAxes.clear();
}

// ------------------------------------------------------------------ reading

static bool ValidButton(int b) { return b >= 0 && b < kButtons; }

// The range check comes first, so the shift never sees a negative or oversized count.
bool Input::GetMouseButtonDown(int b) { return ValidButton(b) && (S().down >> b) & 1u; }
bool Input::GetMouseButtonUp(int b) { return ValidButton(b) && (S().up >> b) & 1u; }
bool Input::GetMouseButton(int b) { return ValidButton(b) && (S().held >> b) & 1u; }
Vec3 Input::mousePosition() { return {S().pos.x, S().pos.y, 0}; }

// The primary button acts as the single touch. Counting the up bit keeps the touch visible for the
// frame of its release, so that GetTouch can report Ended; the next frame has none.
int Input::touchCount() {
  const State& s = S();
  return ((s.held | s.up) & 1u) ? 1 : 0;
}

Touch Input::GetTouch(int index) {
  Touch t;
  if (index != 0 || touchCount() == 0) return t;
  const State& s = S();
  t.position = s.pos;
  t.deltaPosition = s.pos - s.prevPos;
  // Began and Ended win over movement, so a touch that moves in its first or last frame still
  // reports that phase.
  if (s.down & 1u) t.phase = TouchPhase::Began;
  else if (s.up & 1u) t.phase = TouchPhase::Ended;
  else if (t.deltaPosition.x != 0 || t.deltaPosition.y != 0) t.phase = TouchPhase::Moved;
  else t.phase = TouchPhase::Stationary;
  return t;
}

// Mouse axes are the frame's movement times 0.1, so 30 units give 3. Key axes give -1, 0 or 1, and
// opposite keys held together cancel to 0.
float Input::GetAxis(std::string_view name) {
  const State& s = S();
  if (name == "Mouse X") return (s.pos.x - s.prevPos.x) * kMouseAxisScale;
  if (name == "Mouse Y") return (s.pos.y - s.prevPos.y) * kMouseAxisScale;
  auto held = [&](KeyCode k) { return s.keysHeld.count(static_cast<int>(k)) > 0; };
  if (name == "Horizontal")
    return (held(KeyCode::RightArrow) || held(KeyCode::D) ? 1.0f : 0.0f) -
           (held(KeyCode::LeftArrow) || held(KeyCode::A) ? 1.0f : 0.0f);
  if (name == "Vertical")
    return (held(KeyCode::UpArrow) || held(KeyCode::W) ? 1.0f : 0.0f) -
           (held(KeyCode::DownArrow) || held(KeyCode::S) ? 1.0f : 0.0f);
  // insert reports whether the name is new, so an unknown axis polled each frame logs one error
  // until Reset clears the set.
  if (S().unknownAxes.insert(std::string(name)).second)
    Log::Error("Input: axis \"" + std::string(name) + "\" is not set up");
  return 0;
}

bool Input::GetKeyDown(KeyCode k) { return S().keysDown.count(static_cast<int>(k)) > 0; }
bool Input::GetKey(KeyCode k) { return S().keysHeld.count(static_cast<int>(k)) > 0; }
bool Input::GetKeyUp(KeyCode k) { return S().keysUp.count(static_cast<int>(k)) > 0; }
bool Input::GetKeyDown(std::string_view name) {
  KeyCode k = KeyFromName(name);
  return k != KeyCode::None && GetKeyDown(k);
}
bool Input::GetKey(std::string_view name) {
  KeyCode k = KeyFromName(name);
  return k != KeyCode::None && GetKey(k);
}
// Counts mouse buttons as well as keys, and just those pressed in this frame, not ones still held.
bool Input::anyKeyDown() { return !S().keysDown.empty() || (S().down != 0); }

const char* Input::KeyName(KeyCode key) {
  // Return has two names in the table; skipping "enter" makes the answer "return" whatever order
  // the map iterates in.
  for (const auto& [n, k] : NamedKeys())
    if (k == key && n != "enter") return n.data();
  return "";
}

KeyCode Input::KeyFromName(std::string_view name) {
  std::string lower(name);
  // The table holds lower-case names, so this makes lookup ignore case. The unsigned char
  // parameter keeps tolower defined for bytes above 127.
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  auto it = NamedKeys().find(lower);
  return it == NamedKeys().end() ? KeyCode::None : it->second;
}

// ------------------------------------------------------------------ feeding

void Input::InjectPointer(Vec2 pos, bool down) { InjectMouseButton(0, down, pos); }
void Input::InjectPointerMove(Vec2 pos) { Enqueue({Event::Move, false, pos}); }
void Input::InjectMouseButton(int button, bool down, Vec2 pos) {
  if (!ValidButton(button)) return;
  Enqueue({Event::Button, false, pos, button, down});
}
void Input::InjectKey(KeyCode key, bool down) { Enqueue({Event::Key, false, {}, 0, down, key}); }
void Input::InjectLivePointer(Vec2 pos, bool down) { InjectLiveMouseButton(0, down, pos); }
void Input::InjectLivePointerMove(Vec2 pos) { Enqueue({Event::Move, true, pos}); }
void Input::InjectLiveMouseButton(int button, bool down, Vec2 pos) {
  if (!ValidButton(button)) return;
  Enqueue({Event::Button, true, pos, button, down});
}
void Input::InjectLiveKey(KeyCode key, bool down) { Enqueue({Event::Key, true, {}, 0, down, key}); }

// ------------------------------------------------------------------ recording and replay

bool Input::StartRecording(const std::string& path, std::string* error) {
  EnsureRegistered();
  // Closes a running recording first, so the stream can be opened again.
  StopRecording();
  State& s = S();
  s.recFile.open(path, std::ios::out | std::ios::trunc);
  if (!s.recFile) {
    std::string e = "cannot write input recording " + path;
    if (error) *error = e;
    Log::Error("Input: " + e);
    return false;
  }
  // StartReplay checks this line before anything else and uses the screen size to scale pointer
  // positions.
  nlohmann::json header{{"input", "smackaroo"}, {"version", 1}, {"screen", {Screen::width, Screen::height}}};
  s.recFile << header.dump() << '\n';
  s.recFile.flush();
  s.recording = true;
  s.recPath = path;
  s.recWroteAny = false;
  // No frame has been written yet; -1 keeps frame 0 from looking like one that was.
  s.recLastFrame = -1;
  return true;
}

void Input::StopRecording() {
  State& s = S();
  if (!s.recording) return;
  s.recFile.flush();
  s.recFile.close();
  s.recording = false;
}

bool Input::isRecording() { return S().recording; }

bool Input::StartReplay(const std::string& path, std::string* error) {
  EnsureRegistered();
  auto fail = [&](const std::string& e) {
    if (error) *error = e;
    Log::Error("Input: " + e);
    return false;
  };
  std::ifstream in(path);
  if (!in) return fail("cannot read input recording " + path);
  // Frames gather in a local list and reach the shared state after the whole file has passed, so a
  // refused file leaves a running replay untouched.
  std::vector<ReplayFrame> frames;
  std::string line;
  int lineNo = 0;
  int recW = 0, recH = 0;
  bool header = false;
  while (std::getline(in, line)) {
    ++lineNo;
    // Blank lines are skipped but still counted, so the line numbers in error messages match the
    // file.
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    nlohmann::json j;
    std::string where = path + ":" + std::to_string(lineNo);
    std::string why;
    if (!ParseJsonText(line, j, &why)) return fail(where + ": not a JSON object (" + why + ")");
    if (!j.is_object()) return fail(where + ": not a JSON object");
    // Every value is type-checked before it is read: a damaged file is refused, never thrown.
    if (!header) {
      if (!j.contains("input") || j["input"] != "smackaroo") return fail(where + ": not an input recording (missing header)");
      if (!j.contains("version") || !j["version"].is_number() || j["version"].get<double>() != 1)
        return fail(where + ": unsupported recording version");
      if (j.contains("screen")) {
        const auto& sc = j["screen"];
        if (!sc.is_array() || sc.size() != 2 || !sc[0].is_number_integer() || !sc[1].is_number_integer())
          return fail(where + ": \"screen\" must be [width, height]");
        recW = sc[0].get<int>();
        recH = sc[1].get<int>();
      }
      header = true;
      continue;
    }
    if (!j.contains("frame") || !j["frame"].is_number_integer()) return fail(where + ": missing \"frame\"");
    ReplayFrame f;
    f.frame = j["frame"].get<int64_t>();
    // ApplyReplay walks the list once from front to back and needs this order. Equal numbers are
    // refused too, so 10 followed by 10 fails.
    if (!frames.empty() && f.frame <= frames.back().frame) return fail(where + ": frames must increase");
    for (const char* axis : {"x", "y"})
      if (j.contains(axis) && !j[axis].is_number()) return fail(where + ": \"" + axis + "\" must be a number");
    f.state.pos = {j.value("x", 0.0f), j.value("y", 0.0f)};
    if (j.contains("buttons") && !j["buttons"].is_number_integer()) return fail(where + ": \"buttons\" must be 0..7");
    // Read at full width so that the range check sees the real number: 256 cast straight to
    // uint8_t would become 0 and pass.
    int64_t b = j.value("buttons", int64_t{0});
    if (b < 0 || b > 7) return fail(where + ": \"buttons\" must be 0..7");
    f.state.buttons = static_cast<uint8_t>(b);
    if (j.contains("keys")) {
      if (!j["keys"].is_array()) return fail(where + ": \"keys\" must be a list");
      for (const auto& k : j["keys"]) {
        int code = TokenToKey(k);
        if (code == 0) return fail(where + ": unknown key " + k.dump());
        f.state.keys.insert(code);
      }
    }
    frames.push_back(std::move(f));
  }
  if (!header) return fail(path + ": empty recording");
  State& s = S();
  s.replay = std::move(frames);
  s.replayNext = 0;
  s.replaying = true;
  s.replayDone = false;
  s.replayScaleX = s.replayScaleY = 1;
  // A header without a screen size leaves both at 0 and the scale at 1. Recorded at 1000x2000 and
  // replayed at 500x1000, both scales are 0.5, so a pointer at (400, 600) lands at (200, 300).
  if (recW > 0 && recH > 0 && (recW != Screen::width || recH != Screen::height)) {
    s.replayScaleX = static_cast<float>(Screen::width) / recW;
    s.replayScaleY = static_cast<float>(Screen::height) / recH;
    Log::Warning("Input: recording was made at " + std::to_string(recW) + "x" + std::to_string(recH) +
                 ", scaling pointer positions to " + std::to_string(Screen::width) + "x" + std::to_string(Screen::height));
  }
  return true;
}

// Leaves the held buttons and keys as the last snapshot set them; a later release event or Reset
// clears them.
void Input::StopReplay() {
  State& s = S();
  s.replaying = false;
  s.replayDone = false;
  s.replay.clear();
  s.replayNext = 0;
}

bool Input::isReplaying() { return S().replaying; }
// False again after StopReplay, so ask before stopping.
bool Input::replayFinished() { return S().replaying && S().replayDone; }
int64_t Input::replayLastFrame() { return S().replay.empty() ? 0 : S().replay.back().frame; }

}  // namespace engine
