/*
 * Builds a fresh four-object rig with an animation player for each test and offers short factories
 * for clips and controllers, so a test body holds little more than its curves, its frames and its
 * checks. The fixture owns every clip and controller it makes, and the raw pointers it hands out
 * stay good until teardown. Tests assign a controller to the player and then step the whole world
 * frame by frame. Derived fixtures that override the set-up must call this one first, because the
 * rig does not exist before it.
 */
#pragma once
// A small rig and helpers shared by the animation tests: "Alien" (the player) with
// Hips/Spine/Head below it, clips and controllers made in code.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/AnimationPlayer.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace animtest {

using namespace engine;

inline void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

class AnimationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    World::Get().Reset();
    root = SceneObject::Create("Alien");
    hips = SceneObject::Create("Hips", root->transform())->transform();
    spine = SceneObject::Create("Spine", hips)->transform();
    head = SceneObject::Create("Head", spine)->transform();
    spine->SetLocalPosition({0, 1, 0});
    head->SetLocalPosition({0, 0.5f, 0});
    player = root->AddComponent<AnimationPlayer>();
  }
  void TearDown() override {
    // The world is reset before the containers are emptied, so the clips and controllers outlive
    // the scene that refers to them.
    World::Get().Reset();
    controllers.clear();
    clips.clear();
  }

  // The vector holds pointers, so adding more clips never moves one that a test already uses.
  AnimationClip* NewClip(const std::string& name, float length, ClipWrapMode wrap = ClipWrapMode::Once) {
    clips.push_back(std::make_unique<AnimationClip>());
    AnimationClip* c = clips.back().get();
    c->SetName(name);
    c->SetLength(length);
    c->wrapMode = wrap;
    return c;
  }
  // Moves "Hips" along x from 0 to `distance` over the clip.
  AnimationClip* SlideClip(const std::string& name, float length, float distance, ClipWrapMode wrap = ClipWrapMode::Once) {
    AnimationClip* c = NewClip(name, length, wrap);
    c->AddCurve("Hips", CurveProperty::LocalPosition).AddKey(0.0f, Vec3{0, 0, 0}).AddKey(length, Vec3{distance, 0, 0});
    return c;
  }
  AnimatorController* NewController() {
    controllers.push_back(std::make_unique<AnimatorController>());
    AnimatorController* c = controllers.back().get();
    c->SetName("TestController");
    // State calls in the tests pass layer 0, which is this one.
    c->AddLayer("Base Layer");
    return c;
  }
  void Frame(float dt = 0.1f, int count = 1) {
    for (int i = 0; i < count; ++i) World::Get().Frame(dt);
  }
  float HipsX() const { return hips->localPosition().x; }

  SceneObject* root = nullptr;
  Transform* hips = nullptr;
  Transform* spine = nullptr;
  Transform* head = nullptr;
  AnimationPlayer* player = nullptr;
  std::vector<std::unique_ptr<AnimationClip>> clips;
  std::vector<std::unique_ptr<AnimatorController>> controllers;
};

}  // namespace animtest
