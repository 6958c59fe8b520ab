/*
 * Maps points between world space, a viewport running 0 to 1 across the view, and screen pixels,
 * and builds rays, frustum planes and a flat 2D projection from the same view size. HalfExtent
 * supplies that size for both perspective and orthographic views, and the screen conversions go
 * through viewport space. Point conversions use the camera's position but not its rotation, with
 * depth measured along world z. Enabled cameras register in a list held by the world, which main()
 * and allCameras() search.
 */
#include "engine/camera/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979f;
// Depths closer than this are taken at this distance, so conversions stay finite at the camera.
constexpr float kMinDepth = 1e-5f;

class CameraList : public Service {
 public:
  explicit CameraList(World&) {}
  std::vector<Ref<Camera>> cameras;
};

CameraList* FindList() {
  World* w = World::CurrentOrNull();
  return w ? w->FindService<CameraList>() : nullptr;
}

// The sign is dropped, so a point 5 behind the camera is scaled like one 5 in front; only the z
// that WorldToViewportPoint returns tells them apart.
float SafeDepth(float z) { return std::max(std::fabs(z), kMinDepth); }

}  // namespace

float Camera::aspect() const {
  if (aspect_) return *aspect_;
  const int h = pixelHeight();
  return h > 0 ? float(pixelWidth()) / float(h) : 1.f;
}

int Camera::pixelWidth() const { return Screen::width(); }
int Camera::pixelHeight() const { return Screen::height(); }

Vec3 Camera::position() const { return transform()->position(); }

// Half the view's width and height at `depth`, which an orthographic view ignores. A field of view
// of 60 at depth 10 gives a half height of tan(30°) × 10, about 5.77.
Vec2 Camera::HalfExtent(float depth) const {
  // A zero or negative aspect would make the view vanish; the smallest sensible one stands in.
  const float a = std::max(aspect(), 1e-6f);
  if (orthographic) return {orthographicSize * a, orthographicSize};
  // Kept below 180 degrees, where the tangent of the half angle has no finite value.
  const float fov = std::clamp(fieldOfView, 1e-3f, 179.f);
  const float h = std::tan(fov * kPi / 360.f) * depth;
  return {h * a, h};
}

Vec3 Camera::WorldToViewportPoint(Vec3 w) const {
  const Vec3 d = w - position();
  const Vec2 half = HalfExtent(orthographic ? 1.f : SafeDepth(d.z));
  return {0.5f + d.x / (2 * half.x), 0.5f + d.y / (2 * half.y), d.z};
}

// `v.z` is the distance from the camera. At 0 a perspective view has no extent, so any x and y
// give the camera's own position.
Vec3 Camera::ViewportToWorldPoint(Vec3 v) const {
  const Vec2 half = HalfExtent(orthographic ? 1.f : std::fabs(v.z));
  return position() + Vec3((v.x - 0.5f) * 2 * half.x, (v.y - 0.5f) * 2 * half.y, v.z);
}

Vec3 Camera::ViewportToScreenPoint(Vec3 v) const { return {v.x * pixelWidth(), v.y * pixelHeight(), v.z}; }

Vec3 Camera::ScreenToViewportPoint(Vec3 s) const {
  const float w = float(std::max(pixelWidth(), 1)), h = float(std::max(pixelHeight(), 1));
  return {s.x / w, s.y / h, s.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 w) const { return ViewportToScreenPoint(WorldToViewportPoint(w)); }
Vec3 Camera::ScreenToWorldPoint(Vec3 s) const { return ViewportToWorldPoint(ScreenToViewportPoint(s)); }

Ray Camera::ViewportPointToRay(Vec2 v) const {
  const Vec3 onNear = ViewportToWorldPoint({v.x, v.y, nearClipPlane});
  if (orthographic) return Ray(onNear, forward());
  // The direction runs from the camera through the near-plane point, so nearClipPlane must be
  // above zero for it to point forward.
  return Ray(onNear, onNear - position());
}

Ray Camera::ScreenPointToRay(Vec2 s) const {
  const Vec3 v = ScreenToViewportPoint({s.x, s.y, 0});
  return ViewportPointToRay({v.x, v.y});
}

// Order: left, right, bottom, top, near, far. Normals face inwards, which IsPointInFrustum relies
// on.
std::array<Plane, 6> Camera::FrustumPlanes() const {
  const Vec3 p = position();
  std::array<Plane, 6> planes;
  if (orthographic) {
    const Vec2 half = HalfExtent(1);
    planes[0] = Plane({1, 0, 0}, Vec3(p.x - half.x, p.y, p.z));
    planes[1] = Plane({-1, 0, 0}, Vec3(p.x + half.x, p.y, p.z));
    planes[2] = Plane({0, 1, 0}, Vec3(p.x, p.y - half.y, p.z));
    planes[3] = Plane({0, -1, 0}, Vec3(p.x, p.y + half.y, p.z));
  } else {
    // The side planes meet at the camera; at one unit of depth they pass the view's edges.
    const Vec2 half = HalfExtent(1);
    // With half.x = 2, the point 3 ahead and 6 to the left gives -6 + 2 × 3 = 0, exactly on the
    // plane.
    planes[0] = Plane({1, 0, half.x}, p);
    planes[1] = Plane({-1, 0, half.x}, p);
    planes[2] = Plane({0, 1, half.y}, p);
    planes[3] = Plane({0, -1, half.y}, p);
  }
  planes[4] = Plane({0, 0, 1}, Vec3(p.x, p.y, p.z + nearClipPlane));
  planes[5] = Plane({0, 0, -1}, Vec3(p.x, p.y, p.z + farClipPlane));
  return planes;
}

bool Camera::IsPointInFrustum(const std::array<Plane, 6>& planes, Vec3 point, float tolerance) {
  return std::all_of(planes.begin(), planes.end(),
                     [&](const Plane& pl) { return pl.GetDistanceToPoint(point) >= -tolerance; });
}

std::optional<Affine2> Camera::ProjectionAt(float worldZ) const {
  const Vec3 p = position();
  const float depth = worldZ - p.z;
  // Written as a negated range so that a NaN depth is refused too.
  if (!(depth >= nearClipPlane && depth <= farClipPlane)) return std::nullopt;
  const Vec2 half = HalfExtent(orthographic ? 1.f : depth);
  const float w = float(pixelWidth()), h = float(pixelHeight());
  Affine2 m;
  m.a = w / (2 * half.x);
  m.d = h / (2 * half.y);
  // Puts the camera's x at mid-screen: 800 pixels over a half width of 10 is 40 per unit, so a
  // camera at x = 3 gets tx = 280, and 3 × 40 + 280 = 400.
  m.tx = w / 2 - p.x * m.a;
  m.ty = h / 2 - p.y * m.d;
  return m;
}

// The camera enabled earliest wins when several are marked main.
Camera* Camera::main() {
  CameraList* list = FindList();
  if (!list) return nullptr;
  for (auto& c : list->cameras)
    if (c && c->isMainCamera && c->IsActiveAndEnabled()) return c.get();
  return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
  std::vector<Camera*> out;
  if (CameraList* list = FindList())
    for (auto& c : list->cameras)
      if (c && c->IsActiveAndEnabled()) out.push_back(c.get());
  return out;
}

void Camera::OnEnable() {
  auto& list = World::Current().GetService<CameraList>().cameras;
  // Removing an old entry first keeps one per camera, and re-enabling moves it to the end of the
  // search order.
  std::erase_if(list, [this](const Ref<Camera>& c) { return !c || c.get() == this; });
  list.emplace_back(this);
}

void Camera::OnDisable() {
  if (CameraList* list = FindList())
    std::erase_if(list->cameras, [this](const Ref<Camera>& c) { return !c || c.get() == this; });
}

}  // namespace engine
