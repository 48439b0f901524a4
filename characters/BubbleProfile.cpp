/*
 * Writes the stored label on both faces of a name balloon, turns the balloon with the camera on a
 * repeating timer, and slides it sideways each late frame to keep it on screen.
 * StartRepeatingLookAt records the resting place that the sliding starts from. Turning and sliding
 * both end once the balloon's rigid body stops being kinematic.
 */
#include "characters/BubbleProfile.h"

#include <algorithm>
#include <limits>

#include "characters/DamageReceiverForNameLabel.h"
#include "characters/NameLabel.h"
#include "core/PrefsData.h"
#include "engine/core/Screen.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/render/RendererComponent.h"
#include "engine/render/TextMesh.h"
#include "engine/routines/Invoke.h"

namespace Torvik::Smackaroo::Scripts::Helpers {

std::string NameLabel::Stored() {
  return Text(std::string(PrefsData::SelectedTitle), std::string(PrefsData::SelectedPunchingName));
}

}  // namespace Torvik::Smackaroo::Scripts::Helpers

namespace Torvik::Smackaroo::Scripts::Components {

namespace {
constexpr float kFacingPeriod = 0.1f;
}

namespace {
// The camera the bubble is seen through: the main camera, else the first camera in drawing
// order that draws the bubble's layer (a level's own camera).
engine::Camera* ViewingCamera(const engine::SceneObject* bubble) {
  if (engine::Camera* cam = engine::Camera::main()) return cam;
  // The mask holds one bit per layer: a bubble on layer 5 needs bit 32 set.
  for (engine::Camera* cam : engine::Camera::AllInDrawOrder())
    if (cam->cullingMask & (1 << bubble->layer())) return cam;
  return nullptr;
}
}  // namespace

void BubbleProfile::Initialize(AlienProfile* playerProfile) {
  if (engine::Camera* cam = ViewingCamera(sceneObject())) _mainCamera = cam->transform();
  if (DamageReceiverForNameLabel* d = damager.get()) d->alienProfile = playerProfile;
  UpdateText();
}

void BubbleProfile::UpdateText() {
  std::string label = Helpers::NameLabel::Stored();
  if (engine::TextMesh* t = bubbleText.get()) t->SetText(label);
  if (engine::TextMesh* t = backBubbleText.get()) t->SetText(label);
}

void BubbleProfile::StartRepeatingLookAt() {
  // A repeated call keeps the first place; recording again could take an already shifted position
  // as the rest.
  if (!_hung) {
    _hung = true;
    _hungAt = transform()->localPosition();
  }
  engine::InvokeRepeating(this, "LookAtCamera", kFacingPeriod, kFacingPeriod);
}

void BubbleProfile::OnLateFrame() {
  if (!_hung) return;
  engine::RigidBody* rb = bubbleRigidbody.get();
  if (rb && !rb->isKinematic) {
    _hung = false;  // knocked free: the physics has it now
    return;
  }
  KeepInsideScreen();
}

void BubbleProfile::KeepInsideScreen() {
  engine::Transform* camTransform = _mainCamera.get();
  // Without a cached camera the search runs again on each call, and its result is not stored.
  engine::Camera* cam = camTransform ? camTransform->GetComponent<engine::Camera>() : ViewingCamera(sceneObject());
  if (!cam) return;
  // Starting from the rest place keeps shifts from adding up over frames, and lets the balloon
  // return once there is room.
  transform()->SetLocalPosition(_hungAt);
  // The balloon's extent across the screen, from the corners of its parts' bounds.
  float left = std::numeric_limits<float>::max(), right = std::numeric_limits<float>::lowest();
  for (engine::RendererComponent* r : sceneObject()->GetComponentsInChildren<engine::RendererComponent>(false)) {
    const engine::Bounds b = r->worldBounds();
    for (int i = 0; i < 8; ++i) {
      // The bits of i choose the signs: i = 5 gives +x, -y, +z.
      const engine::Vec3 corner = b.center + engine::Vec3{i & 1 ? b.extents.x : -b.extents.x,
                                                          i & 2 ? b.extents.y : -b.extents.y,
                                                          i & 4 ? b.extents.z : -b.extents.z};
      const engine::Vec3 s = cam->WorldToScreenPoint(corner);
      if (s.z <= 0) return;  // behind the camera: nothing to keep in
      left = std::min(left, s.x);
      right = std::max(right, s.x);
    }
  }
  // With no renderer found, left and right keep their starting extremes, so left exceeds right.
  if (left > right) return;
  const float width = static_cast<float>(engine::Screen::width), margin = kEdgeMargin * width;
  float step = 0;
  // With width 1000 and margin 20, a span from -30 to 400 moves by 50. A span wider than 960
  // cannot clear both margins, so it is centred.
  if (right - left > width - 2 * margin) step = width / 2 - (left + right) / 2;
  else if (left < margin) step = margin - left;
  else if (right > width - margin) step = width - margin - right;
  if (step == 0) return;
  // The step is in screen units, so the pivot is projected, moved in x and projected back at the
  // same depth.
  const engine::Vec3 at = cam->WorldToScreenPoint(transform()->position());
  transform()->SetPosition(cam->ScreenToWorldPoint({at.x + step, at.y, at.z}));
}

void BubbleProfile::CancelCameraLookAt() { engine::CancelInvoke(this, "LookAtCamera"); }

void BubbleProfile::LookAtCamera() {
  engine::RigidBody* rb = bubbleRigidbody.get();
  // Once the body is dynamic the timer cancels itself, or it would keep overwriting the rotation
  // physics gives.
  if (rb && !rb->isKinematic) {
    CancelCameraLookAt();
    return;
  }
  engine::Transform* cam = _mainCamera.get();
  if (!cam) return;
  engine::Vec3 away = transform()->position() - cam->position();
  // Closer than 0.0001 units to the camera there is no usable direction, so the rotation stays.
  if (away.SqrLength() < 1e-8f) return;
  // The target lies beyond the balloon, as far behind it as the camera is in front.
  transform()->LookAt(transform()->position() + away);
}

}  // namespace Torvik::Smackaroo::Scripts::Components

using Torvik::Smackaroo::Scripts::Components::BubbleProfile;

SMK_REGISTER(BubbleProfile, "Torvik.Smackaroo.Scripts.Components.BubbleProfile") {
  SMK_FIELD(bubbleText);
  SMK_FIELD(backBubbleText);
  SMK_FIELD(bubbleRigidbody);
  SMK_FIELD(damager);
  SMK_METHOD(UpdateText);
  SMK_METHOD(StartRepeatingLookAt);
  SMK_METHOD(CancelCameraLookAt);
  // The repeating call and its cancel name this method by string, so a rename must reach both.
  SMK_METHOD(LookAtCamera);
}
