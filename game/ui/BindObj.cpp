/*
 * Places an object at a bound target plus an offset and can hold it at the edge of a camera's
 * view. An update works the position out into pos_, then writes it at once or, with 强制更新 set,
 * leaves it to a shared pass in the layout phase. Clamping casts a ray from the camera through the
 * target against the frustum planes, and falls back to viewport arithmetic when no plane gives a
 * usable hit.
 */
#include "game/ui/BindObj.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/camera/Geometry.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

using engine::Camera;
using engine::Vec3;

namespace {

// One pass for every follower that writes just before the canvases: a single hook in the
// layout phase, ahead of the layout rebuild.
class BindObjPass : public engine::Service {
 public:
  explicit BindObjPass(engine::World& world) : world_(world) {
    hook_ = world_.AddPhaseHook(
        engine::FramePhase::Layout, [this] { Run(); }, -100);
  }
  // The hook's callback holds this pass by pointer, so it must not outlast it.
  ~BindObjPass() override { world_.RemovePhaseHook(hook_); }
  void Add(BindObj* b) { list_.emplace_back(b); }
  void Remove(BindObj* b) {
    std::erase_if(list_, [b](const engine::Ref<BindObj>& r) { return !r || r.get() == b; });
  }

 private:
  void Run() {
    // Walks a copy: a follower's SetPosFun runs inside this loop and may add or remove followers.
    const auto list = list_;
    for (auto& r : list)
      if (r) r->WriteBeforeCanvases();
  }
  engine::World& world_;
  int hook_ = 0;
  std::vector<engine::Ref<BindObj>> list_;
};

}  // namespace

void BindObj::Bind(engine::GameObject* obj) {
  绑定对象 = engine::Ref<engine::GameObject>(obj);
  IsBind = true;
  更新位置();
}

void BindObj::Bind(Vec3 bindPoint) {
  BindPoint = bindPoint;
  IsBind = true;
  更新位置();
}

void BindObj::Bind(std::function<Vec3()> bindPointFun) {
  BindPointFun = std::move(bindPointFun);
  IsBind = true;
  更新位置();
}

void BindObj::窗口限制(Camera* camera) {
  限制相机 = engine::Ref<Camera>(camera);
  强制更新 = true;
}

// A live bound object wins over the function, and the function over the fixed point, whichever
// Bind came last.
Vec3 BindObj::TargetPoint() const {
  if (绑定对象) return 绑定对象->transform()->position();
  if (BindPointFun) return BindPointFun();
  return BindPoint;
}

void BindObj::更新位置() {
  if (!IsBind) return;
  const Vec3 target = TargetPoint();
  Vec3 p = target + Offset;
  if (限制相机) p = ClampTo(p, target);
  pos_ = p;
  if (!强制更新) Write();
}

void BindObj::Write() { transform()->SetPosition(SetPosFun ? SetPosFun(pos_) : pos_); }

void BindObj::WriteBeforeCanvases() {
  if (IsActiveAndEnabled() && IsBind && 强制更新) Write();
}

Vec3 BindObj::屏幕外(Vec3 pos) { return ClampTo(pos, TargetPoint()); }

Vec3 BindObj::ClampTo(Vec3 pos, Vec3 target) {
  Camera* cam = 限制相机.get();
  if (!cam) cam = Camera::main();
  if (!cam) return pos;
  const Vec3 eye = cam->position();
  if (engine::ApproximatelyEqual(eye, pos)) return pos;
  // A binding by point or by function has no object: the target point stands in for it.
  const Vec3 edge = 计算屏幕边界交点(target, 百分比边距, 固定边距);
  // An edge farther away than the target means the target is in view: with the target at 5 and the
  // edge at 8, `pos` stays; with the target at 12, the edge is used.
  return Vec3::Distance(eye, edge) > Vec3::Distance(eye, target) ? pos : edge;
}

Vec3 BindObj::计算屏幕边界交点(Vec3 w, float p, float f) {
  if (!限制相机) 限制相机 = engine::Ref<Camera>(Camera::main());
  Camera* cam = 限制相机.get();
  if (!cam) return w;
  const Vec3 eye = cam->position();
  const engine::Ray ray(eye, w - eye);
  const auto planes = cam->FrustumPlanes();
  float best = std::numeric_limits<float>::infinity();
  bool found = false;
  Vec3 hit;
  for (int i = 0; i < 4; ++i) {
    float d = 0;
    if (!planes[i].Raycast(ray, d) || !(d > 0) || !(d < best)) continue;
    const Vec3 point = ray.GetPoint(d);
    // The hit lies on the plane it came from; rounding may put it a hair outside.
    const float tolerance = 1e-4f * (1 + d);
    if (!Camera::IsPointInFrustum(planes, point, tolerance)) continue;
    best = d;
    hit = point;
    found = true;
  }
  return found ? hit : 使用数学方法计算(w, p, f);
}

Vec3 BindObj::使用数学方法计算(Vec3 w, float p, float f) {
  Camera* cam = 限制相机 ? 限制相机.get() : Camera::main();
  if (!cam) return w;
  const Vec3 v = cam->WorldToViewportPoint(w);
  // Behind the camera the point is mirrored to the side it would be seen on ahead.
  const Vec3 m = v.z < 0 ? Vec3(1 - v.x, 1 - v.y, -v.z) : v;
  float xMin, yMin, width, height;
  // A fixed margin in pixels takes precedence over the fraction `p`: 50 on a view 1000 pixels wide
  // gives xMin 0.05 and width 0.9.
  if (f > 0) {
    const float pw = float(std::max(cam->pixelWidth(), 1)), ph = float(std::max(cam->pixelHeight(), 1));
    xMin = f / pw;
    yMin = f / ph;
    width = 1 - 2 * f / pw;
    height = 1 - 2 * f / ph;
  } else {
    xMin = yMin = p;
    width = height = 1 - 2 * p;
  }
  // Margins that use up the whole view would turn the range inside out, and the clamps below need
  // min no greater than max.
  width = std::max(width, 0.01f);
  height = std::max(height, 0.01f);
  const float xMax = xMin + width, yMax = yMin + height;
  if (m.x >= xMin && m.x <= xMax && m.y >= yMin && m.y <= yMax && m.z > 0) return w;

  const float dx = m.x - 0.5f, dy = m.y - 0.5f;
  float X, Y;
  if (std::fabs(dx) < 0.001f) {
    X = 0.5f;
    Y = dy > 0 ? yMax : yMin;
  } else if (std::fabs(dy) < 0.001f) {
    X = dx > 0 ? xMax : xMin;
    Y = 0.5f;
  } else {
    const float k = dy / dx;
    // The line from the view's centre is cut at the side it leaves by. For m = (1.5, 0.7) and
    // margins of 0.1, k is 0.2, X becomes 0.9 and Y 0.58. If the other coordinate falls outside
    // its range, that side is used instead.
    if (std::fabs(dx) > std::fabs(dy)) {
      X = dx > 0 ? xMax : xMin;
      Y = k * (X - 0.5f) + 0.5f;
      if (Y < yMin || Y > yMax) {
        Y = Y < yMin ? yMin : yMax;
        X = (Y - 0.5f) / k + 0.5f;
      }
    } else {
      Y = dy > 0 ? yMax : yMin;
      X = (Y - 0.5f) / k + 0.5f;
      if (X < xMin || X > xMax) {
        X = X < xMin ? xMin : xMax;
        Y = k * (X - 0.5f) + 0.5f;
      }
    }
  }
  X = std::clamp(X, xMin, xMax);
  Y = std::clamp(Y, yMin, yMax);
  // The point keeps its depth m.z, so only its place across the view changes.
  return cam->ViewportToWorldPoint({X, Y, m.z});
}

void BindObj::Start() {
  engine::World::Current().GetService<BindObjPass>().Add(this);
  listed_ = true;
}

void BindObj::OnDestroy() {
  if (!listed_) return;
  if (engine::World* w = engine::World::CurrentOrNull())
    if (auto* pass = w->FindService<BindObjPass>()) pass->Remove(this);
}
