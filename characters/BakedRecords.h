/*
 * Plain data that CharacterPool replays on a fresh copy of a template. A record finds its place by
 * an object path, and for components also by a class name and an index among those of that class.
 * Records that may point outside the copy carry a direct reference too. They have no behaviour of
 * their own, and their order in a marker's lists is the order of application.
 */
#pragma once
// The records a level-authoring tool bakes into a character marker: every difference between a
// character template and the character as placed in the level.
#include <string>

#include "characters/OverrideKind.h"
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace Torvik::Smackaroo::Scripts::Pooling {

class CharacterSpawn;

struct BakedOverride {
  SMK_RECORD(BakedOverride)
 public:
  // Child names joined by "/" from below the character's root; the empty path is the root itself.
  std::string path;
  std::string type;
  int typeIndex = 0;
  std::string prop;
  int elem = 0;
  OverrideKind kind = OverrideKind::Float;
  float f = 0;
  int i = 0;
  std::string s;
  engine::Vec4 v;
  engine::Ref<engine::Object> o;
};

struct BakedAddedComponent {
  SMK_RECORD(BakedAddedComponent)
 public:
  std::string path;
  std::string typeName;
  engine::Ref<engine::Component> template_;
};

struct BakedComponentState {
  SMK_RECORD(BakedComponentState)
 public:
  std::string path;
  std::string typeName;
  // Counted from zero among components of the same class on that object: 1 is the second one.
  int typeIndex = 0;
  engine::Ref<engine::Component> template_;
};

struct BakedRemovedComponent {
  SMK_RECORD(BakedRemovedComponent)
 public:
  std::string path;
  std::string typeName;
  int typeIndex = 0;
};

struct BakedRemovedObject {
  SMK_RECORD(BakedRemovedObject)
 public:
  std::string path;
};

struct BakedAttachment {
  SMK_RECORD(BakedAttachment)
 public:
  std::string parentPath;
  engine::Ref<engine::Transform> child;
  engine::Vec3 localPosition;
  engine::Quat localRotation;
  engine::Vec3 localScale{1, 1, 1};
  int siblingIndex = 0;
};

struct BakedArraySize {
  SMK_RECORD(BakedArraySize)
 public:
  engine::Ref<engine::Object> owner;
  std::string ownerPath;
  std::string ownerType;
  int ownerTypeIndex = 0;
  std::string arrayPath;
  int size = 0;
};

struct BakedBackReference {
  SMK_RECORD(BakedBackReference)
 public:
  engine::Ref<engine::Object> owner;
  std::string ownerPath;
  std::string ownerType;
  int ownerTypeIndex = 0;
  std::string field;
  int elementIndex = 0;  // kept for the authoring tools; the build does not read it
  std::string targetPath;
  std::string targetType;
  int targetTypeIndex = 0;
  engine::Ref<CharacterSpawn> targetSpawn;
  // Taken first when set; the target path, type and spawn are then not consulted.
  engine::Ref<engine::Object> directTarget;
};

}  // namespace Torvik::Smackaroo::Scripts::Pooling
