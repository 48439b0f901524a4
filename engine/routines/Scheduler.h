#pragma once
// Engine-internal: the routine phase of the frame (routines, named delayed calls, timers).
namespace engine::detail {

// Registers the routine-phase system and the reset and scene-unload hooks once.
void EnsureRoutineSystems();

void RunRoutines();
void StopRoutinesOfDeadOwners();
void ClearRoutines();

void RunDelayedCalls();
void DropDelayedCallsOfDeadTargets();
void ClearDelayedCalls();

void RunTimers();
void ClearTimers();

}  // namespace engine::detail
