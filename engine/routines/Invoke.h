#pragma once
// Named delayed calls: call a component's method by name after some seconds of scaled time.
//
//   Invoke(this, "DissolveMe", 1.0f);          // DissolveMe registered with r.Method("DissolveMe", ...)
//   InvokeRepeating(this, "LookAtCamera", 0.1f, 0.1f);
//   CancelInvoke(this, "Destruction");
//
// - The method is looked up in the class's member table (SMK_REGISTER ... r.Method): only
//   methods without an argument qualify. An unknown name logs a warning and schedules nothing.
// - Each call schedules one more pending call: invoking a name twice calls it twice.
// - Calls are due on scaled time (Time::time), so they wait while the time scale is 0, and run in
//   the routine phase of the frame, at the earliest in the next frame; several due in one frame
//   run in the order of their due times.
// - They fire whether or not the component's object is active or the component enabled (an
//   arrow deactivated with a pending "Destruction" is still removed); they end when the
//   component is destroyed, and CancelInvoke removes them.
// - A repeating call fires at most once per frame; when a frame is longer than the period the
//   missed repeats are skipped, not run in a burst.
// Main thread only.
#include <string>

namespace engine {

class Component;

// False (and a warning) when `c` is null or has no such method without arguments.
bool Invoke(Component* c, const std::string& methodName, float seconds);
// First call after `firstDelay`, then every `period` seconds (period must be above 0).
bool InvokeRepeating(Component* c, const std::string& methodName, float firstDelay, float period);
// Removes every pending call of that name on `c`.
void CancelInvoke(Component* c, const std::string& methodName);
// Removes every pending call on `c`.
void CancelInvoke(Component* c);
bool IsInvoking(const Component* c, const std::string& methodName);
bool IsInvoking(const Component* c);

}  // namespace engine
