/*
 * Keeps the list of enabled cameras and does the math between world, viewport and screen points.
 * OnEnabled and OnDisabled maintain a shared list of plain pointers that main and AllInDrawOrder
 * read. The conversions take position and rotation from Placement and the visible area from
 * pixelRect and aspect, so they follow the current screen size and transform with nothing cached.
 * Screen points are first turned into positions within the camera's viewport, then into its local
 * frame.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Scratch.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"

namespace engine {

SMK_REGISTER(Camera, "Engine.Camera") {
  SMK_FIELD(fieldOfView);
  SMK_FIELD(nearClipPlane);
  SMK_FIELD(farClipPlane);
  SMK_FIELD(rect);
  SMK_FIELD(depth);
  SMK_FIELD(cullingMask);
  SMK_FIELD(clearFlags);
  SMK_FIELD(backgroundColor);
  SMK_FIELD(orthographic);
  SMK_FIELD(orthographicSize);
}

namespace {
std::vector<Camera*>& Enabled() {
  static std::vector<Camera*> v;
  return v;
}
uint64_t& EnableCounter() {
  static uint64_t n = 0;
  return n;
}
}  // namespace

Camera::Camera() { Renderer::EnsureRegistered(); }

void Camera::OnEnabled() {
  // A camera that is disabled and enabled again gets a higher number and a place at the end of the
  // list, so it then draws after others of equal depth.
  enableOrder_ = ++EnableCounter();
  Enabled().push_back(this);
}

// The list does not own its cameras, so one must leave it before it is destroyed, or main and
// AllInDrawOrder would read a dangling pointer.
void Camera::OnDisabled() {
  auto& v = Enabled();
  v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

Camera* Camera::main() {
  for (Camera* c : Enabled())
    if (c->sceneObject() && c->sceneObject()->CompareTag("MainCamera")) return c;
  return nullptr;
}

std::vector<Camera*> Camera::AllInDrawOrder() {
  std::vector<Camera*> v;
  AllInDrawOrder(v);
  return v;
}

void Camera::AllInDrawOrder(std::vector<Camera*>& out) {
  // assign reuses the capacity of out, so a caller that keeps its vector avoids an allocation per
  // frame.
  out.assign(Enabled().begin(), Enabled().end());
  StableSortSmall(out.begin(), out.end(), [](Camera* a, Camera* b) {
    if (a->depth != b->depth) return a->depth < b->depth;
    return a->enableOrder_ < b->enableOrder_;
  });
}

Rect Camera::pixelRect() const {
  float x0 = Clamp01(rect.x), y0 = Clamp01(rect.y);
  // The edges are clipped, not the size: x = 0.5 with width 1 ends at 1, so on a 540 pixel wide
  // screen the result starts at 270 and is 270 wide. A rect wholly off the screen gets size 0.
  float x1 = Clamp01(rect.x + rect.width), y1 = Clamp01(rect.y + rect.height);
  float W = static_cast<float>(Screen::width), H = static_cast<float>(Screen::height);
  return {x0 * W, y0 * H, std::max(0.0f, x1 - x0) * W, std::max(0.0f, y1 - y0) * H};
}

float Camera::aspect() const {
  Rect r = pixelRect();
  return (r.height > 0 && r.width > 0) ? r.width / r.height : 1.0f;  // no area: any finite value
}

namespace {
// Camera placement without scale: view space is the camera's local frame (x right, y up, z forward).
void Placement(const Camera& c, Vec3& pos, Quat& rot) {
  Transform* t = c.transform();
  pos = t ? t->position() : Vec3{};
  rot = t ? t->rotation() : Quat{};
}
}  // namespace

Mat4 Camera::worldToCameraMatrix() const {
  Vec3 p;
  Quat q;
  Placement(*this, p, q);
  // With unit scale the matrix can be inverted even when the object itself is scaled to zero.
  return Mat4::TRS(p, q, Vec3::One()).Inverse();
}

Mat4 Camera::projectionMatrix() const {
  // Keeps the near plane above zero and the far plane beyond it, so the projection never divides
  // by an empty depth range.
  float n = std::max(1e-4f, nearClipPlane), f = std::max(n + 1e-3f, farClipPlane);
  if (orthographic) {
    float h = orthographicSize, w = h * aspect();
    return Mat4::Ortho(-w, w, -h, h, n, f);
  }
  return Mat4::Perspective(Clamp(fieldOfView, 0.01f, 179.0f), aspect(), n, f);
}

Ray Camera::ViewportPointToRay(Vec3 vp) const {
  Vec3 pos;
  Quat rot;
  Placement(*this, pos, rot);
  float ndcX = vp.x * 2 - 1, ndcY = vp.y * 2 - 1;
  float n = nearClipPlane;
  if (orthographic) {
    float h = orthographicSize, w = h * aspect();
    Vec3 local{ndcX * w, ndcY * h, n};
    return Ray(pos + rot * local, rot * Vec3::Forward());
  }
  float t = std::tan(Clamp(fieldOfView, 0.01f, 179.0f) * kDeg2Rad * 0.5f);
  // The depth of this vector is 1, so dir * n lies exactly on the near plane. With a 60 degree
  // field of view t is about 0.577, and the middle of the top edge gives (0, 0.577, 1).
  Vec3 dir{ndcX * t * aspect(), ndcY * t, 1};
  return Ray(pos + rot * (dir * n), rot * dir);
}

Ray Camera::ScreenPointToRay(Vec3 sp) const {
  Rect r = pixelRect();
  // A viewport without area has no position to measure, so the ray goes through its centre.
  float vx = r.width > 0 ? (sp.x - r.x) / r.width : 0.5f;
  float vy = r.height > 0 ? (sp.y - r.y) / r.height : 0.5f;
  return ViewportPointToRay({vx, vy, 0});
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
  Vec3 pos;
  Quat rot;
  Placement(*this, pos, rot);
  Vec3 v = rot.Inverse() * (world - pos);
  if (orthographic) {
    float h = orthographicSize, w = h * aspect();
    return {(v.x / w + 1) * 0.5f, (v.y / h + 1) * 0.5f, v.z};
  }
  float t = std::tan(Clamp(fieldOfView, 0.01f, 179.0f) * kDeg2Rad * 0.5f);
  // Keeps the division finite for points level with the camera while preserving their side. The
  // returned z is the original depth; where it is negative the point is behind the camera and its
  // x and y are mirrored, so callers should check z first.
  float z = std::fabs(v.z) < 1e-6f ? (v.z < 0 ? -1e-6f : 1e-6f) : v.z;
  float ndcX = v.x / (z * t * aspect());
  float ndcY = v.y / (z * t);
  return {(ndcX + 1) * 0.5f, (ndcY + 1) * 0.5f, v.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
  Vec3 vp = WorldToViewportPoint(world);
  Rect r = pixelRect();
  return {r.x + vp.x * r.width, r.y + vp.y * r.height, vp.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 sp) const {
  Vec3 pos;
  Quat rot;
  Placement(*this, pos, rot);
  Rect r = pixelRect();
  float vx = r.width > 0 ? (sp.x - r.x) / r.width : 0.5f;
  float vy = r.height > 0 ? (sp.y - r.y) / r.height : 0.5f;
  float ndcX = vx * 2 - 1, ndcY = vy * 2 - 1;
  Vec3 local;
  if (orthographic) {
    float h = orthographicSize, w = h * aspect();
    local = {ndcX * w, ndcY * h, sp.z};
  } else {
    float t = std::tan(Clamp(fieldOfView, 0.01f, 179.0f) * kDeg2Rad * 0.5f);
    // The view widens with distance, so the offset is multiplied by the depth: at z = 10 and 60
    // degrees the top edge lies about 5.77 above the axis. At z = 0 every pixel gives the camera's
    // own position.
    local = {ndcX * t * aspect() * sp.z, ndcY * t * sp.z, sp.z};
  }
  return pos + rot * local;
}

}  // namespace engine
