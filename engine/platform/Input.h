#pragma once
// Input: one pointer model for mouse and touch, keys, and recorded input.
//
// The primary pointer is the left mouse button or the first finger; both feed the same state:
//   GetMouseButtonDown(0)  went down this frame      GetMouseButtonUp(0)  went up this frame
//   GetMouseButton(0)      is held                  mousePosition()      pixels, origin bottom-left
//   touchCount()/GetTouch(0): the primary pointer as touch 0 while held and in the frame it
//   went up (phase Ended). Buttons 1 and 2 are the right and middle mouse buttons.
//   GetAxis("Mouse X"/"Mouse Y"): pointer movement this frame in pixels times 0.1.
//
// Sampling: front ends (and tests, and the automatic player through InjectPointer/InjectKey)
// queue events at any time; the Phase::Input step of each frame applies the queue in order.
// A button that changes twice within one frame (a tap shorter than a frame) keeps the second
// change for the next frame, so "went down" and "went up" are each seen in some frame. In the
// frame the primary pointer goes down, mousePosition is where it went down: movement queued
// after the press is applied from the next frame.
//
// Recording and replay: StartRecording writes the state applied each frame (JSON lines, only
// frames where something changed); StartReplay feeds a recording back frame by frame by
// Time::frameCount and ignores live pointer and key input meanwhile, so a run with the same seed
// and frame time replays exactly. File format:
//   {"input":"smackaroo","version":1,"screen":[540,960]}
//   {"frame":12,"x":270,"y":480,"buttons":1,"keys":["space"]}
// (buttons: bit 0 left/primary, bit 1 right, bit 2 middle; keys: names of keys held).
// A recording made at another screen size is scaled to the current one (logged). Frame numbers
// are absolute, so record and replay from the start of a run (as --record/--replay do).
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Math.h"

namespace engine {

// Values follow ASCII for printable keys (letters are lowercase), as the templates store them.
enum class KeyCode : int {
  None = 0,
  Backspace = 8, Tab = 9, Return = 13, Escape = 27, Space = 32,
  Alpha0 = 48, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  A = 97, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Delete = 127,
  UpArrow = 273, DownArrow = 274, RightArrow = 275, LeftArrow = 276,
  F1 = 282, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  LeftShift = 304, RightShift = 303, LeftControl = 306, RightControl = 305,
};

enum class TouchPhase : uint8_t { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vec2 position;       // pixels, origin bottom-left
  Vec2 deltaPosition;  // movement this frame
  TouchPhase phase = TouchPhase::Began;
  int tapCount = 1;
};

class Input {
 public:
  // Reading (game code) ----------------------------------------------------
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  static bool GetMouseButton(int button);
  static Vec3 mousePosition();  // z is 0
  static int touchCount();
  static Touch GetTouch(int index);  // index 0 only; others give a default touch
  // "Mouse X", "Mouse Y" (pointer movement), "Horizontal", "Vertical" (arrow keys and WASD,
  // -1..1); an unknown name logs one error and reads 0.
  static float GetAxis(std::string_view name);
  static bool GetKeyDown(KeyCode key);
  static bool GetKey(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  // By name: "space", "escape", "return", "a".."z", "0".."9", "up", "down", "left", "right".
  static bool GetKeyDown(std::string_view name);
  static bool GetKey(std::string_view name);
  static bool anyKeyDown();

  // Feeding (front ends, tests, automatic player) ---------------------------
  // Moves the primary pointer to pos (pixels, bottom-left) and sets it held or not.
  static void InjectPointer(Vec2 pos, bool down);
  static void InjectPointerMove(Vec2 pos);
  static void InjectMouseButton(int button, bool down, Vec2 pos);
  static void InjectKey(KeyCode key, bool down);
  // Live front-end input is ignored during a replay; injections are not.
  static void InjectLivePointer(Vec2 pos, bool down);
  static void InjectLivePointerMove(Vec2 pos);
  static void InjectLiveMouseButton(int button, bool down, Vec2 pos);
  static void InjectLiveKey(KeyCode key, bool down);

  // Recording and replay --------------------------------------------------------
  static bool StartRecording(const std::string& path, std::string* error = nullptr);
  static void StopRecording();
  static bool isRecording();
  static bool StartReplay(const std::string& path, std::string* error = nullptr);
  static void StopReplay();
  static bool isReplaying();
  // True once the replay has applied its last recorded frame.
  static bool replayFinished();
  static int64_t replayLastFrame();

  // Applies the queued events (the Phase::Input step; tests may call it directly).
  static void Sample();
  // Registers the Phase::Input step (done at start-up; idempotent). A module whose own input
  // step must see this frame's state (the UI's pointer routing) calls it before registering.
  static void EnsureRegistered();
  // Clears all state, the queue, and stops recording/replay (World reset does this).
  static void Reset();

  static const char* KeyName(KeyCode key);  // "space", "a", ...; "" for unnamed keys
  static KeyCode KeyFromName(std::string_view name);  // KeyCode::None when unknown
};

}  // namespace engine
