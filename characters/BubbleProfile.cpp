/*
 * Fills the bubble's two text faces from the stored label and keeps it turned to the camera
 * through a repeating call. Initialize supplies the camera and the damage receiver's character;
 * StartRepeatingLookAt has to be called separately, and the repeated method cancels itself once
 * the body is dynamic.
 */
#include "characters/BubbleProfile.h"

#include "characters/DamageReceiverForNameLabel.h"
#include "characters/NameLabel.h"
#include "core/PrefsData.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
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

void BubbleProfile::Initialize(AlienProfile* playerProfile) {
  if (engine::Camera* cam = engine::Camera::main()) _mainCamera = cam->transform();
  if (DamageReceiverForNameLabel* d = damager.get()) d->alienProfile = playerProfile;
  UpdateText();
}

void BubbleProfile::UpdateText() {
  std::string label = Helpers::NameLabel::Stored();
  if (engine::TextMesh* t = bubbleText.get()) t->SetText(label);
  if (engine::TextMesh* t = backBubbleText.get()) t->SetText(label);
}

// The call is made by name, so this string and the one in CancelCameraLookAt must both follow a
// rename of the method.
void BubbleProfile::StartRepeatingLookAt() { engine::InvokeRepeating(this, "LookAtCamera", kFacingPeriod, kFacingPeriod); }

void BubbleProfile::CancelCameraLookAt() { engine::CancelInvoke(this, "LookAtCamera"); }

void BubbleProfile::LookAtCamera() {
  engine::RigidBody* rb = bubbleRigidbody.get();
  // Without a rigid body this test is passed over and the turning goes on.
  if (rb && !rb->isKinematic) {
    CancelCameraLookAt();
    return;
  }
  engine::Transform* cam = _mainCamera.get();
  if (!cam) return;
  engine::Vec3 away = transform()->position() - cam->position();
  // The limit is a squared length: closer than 0.0001 units there is no usable direction.
  if (away.SqrLength() < 1e-8f) return;
  // Aims at a point beyond the bubble: camera at z 0 and bubble at z 5 give z 10.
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
  SMK_METHOD(LookAtCamera);
}
