#pragma once
// Reading animation assets from text (formats: docs/animation-formats.md).
//
//   .anim.json        an AnimationClip
//   .controller.json  an AnimatorController (clips by resource name, or inline)
//   .avatar.json      an Avatar
//
// The three kinds are registered with Resources at start-up, so Resources::Load<AnimationClip>
// ("Animations/Idle") and template fields that name a clip, controller or avatar find them.
// A file that is not valid JSON, has an unknown key, a value of the wrong kind, a duplicate or
// unknown state name, or a state machine that Validate refuses, loads as nothing, with one
// error naming the file and the place. A clip or event object that names a resource which
// does not exist is not fatal: the state plays no clip (the argument is none) and one warning
// says so.
#include <functional>
#include <memory>
#include <string>

#include "engine/animation/AnimatorController.h"
#include "engine/animation/Avatar.h"

namespace engine {

// Finds another asset by resource name (a controller's clips, an event's object argument).
// Null when there is none; `why` may receive the reason.
using AnimationAssetResolver = std::function<Object*(const std::string& name, const ClassInfo& kind, std::string* why)>;

// `label` names the text in messages (usually the file). On failure: null and *error set.
// Warnings (missing referenced assets) are logged. Without a resolver, names resolve through
// Resources.
std::unique_ptr<AnimationClip> ParseAnimationClip(const std::string& text, const std::string& label,
                                                  std::string* error, const AnimationAssetResolver& resolve = {});
std::unique_ptr<AnimatorController> ParseAnimatorController(const std::string& text, const std::string& label,
                                                            std::string* error,
                                                            const AnimationAssetResolver& resolve = {});
std::unique_ptr<Avatar> ParseAvatar(const std::string& text, const std::string& label, std::string* error);

// Registers the three file kinds with Resources (runs at start-up; calling again is harmless).
void RegisterAnimationLoaders();

}  // namespace engine
