/*
 * Zooms by easing a camera's field of view towards a target value. Wheel steps or changes in
 * finger distance move the target within its minimum and maximum, and Update then runs the easing
 * after whichever input path applied. A wheel step begins and ends in one frame, while a pinch has
 * a start, a running state and an end. Both finish in 缩放结束, which has the drag component schedule
 * the return to its followed target.
 */
#include "game/camera/SmoothCameraFOVZoom.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/SmoothDamp.h"
#include "engine/core/Time.h"
#include "engine/ui/GUI.h"

using engine::Input;
using engine::Vec2;

namespace {
constexpr float kDegrees = 180.f / 3.14159265358979f;
}

SimpleCameraDrag::操控模式 SmoothCameraFOVZoom::模式() const {
  return SimpleCameraDrag ? SimpleCameraDrag->模式 : SimpleCameraDrag::操控模式::鼠标;
}

bool SmoothCameraFOVZoom::可拖拽() { return !SimpleCameraDrag || SimpleCameraDrag->可拖拽(); }

engine::Touch SmoothCameraFOVZoom::ZoomTouchA() const {
  for (const auto& t : Input::touches())
    if (t.fingerId == 触摸1id) return t;
  return {};
}

engine::Touch SmoothCameraFOVZoom::ZoomTouchB() const {
  for (const auto& t : Input::touches())
    if (t.fingerId == 触摸2id) return t;
  return {};
}

void SmoothCameraFOVZoom::Start() {
  if (!目标相机) 目标相机 = engine::Ref<engine::Camera>(engine::Camera::main());
  // Taking the target from the camera leaves the easing nothing to do until the first input.
  if (目标相机) 初始视野 = 目标视野 = 目标相机->fieldOfView;
}

void SmoothCameraFOVZoom::Update() {
  if (状态 == 缩放状态::开始缩放) {
    if (模式() == SimpleCameraDrag::操控模式::鼠标) PC_缩放中();
    else 移动端_缩放中();
  } else if (模式() == SimpleCameraDrag::操控模式::鼠标) {
    PC_缩放中();
  } else if (可拖拽()) {
    移动端_检测缩放();
  }
  应用平滑视野();
}

void SmoothCameraFOVZoom::应用平滑视野() {
  if (!目标相机) return;
  目标相机->fieldOfView = engine::SmoothDamp(目标相机->fieldOfView, 目标视野, 视野变化速度, 平滑时间,
                                             std::numeric_limits<float>::infinity(), engine::Time::deltaTime());
  if (std::fabs(目标视野 - 目标相机->fieldOfView) > 0.1f && SimpleCameraDrag) {
    // A changed field of view changes how much of the map is visible, so a position that was
    // within the limits may no longer be. The size must be renewed before the clamp uses it.
    SimpleCameraDrag->重新计算限制位置();
    SimpleCameraDrag->限制位置();
  }
}

void SmoothCameraFOVZoom::PC_缩放中() {
  const float axis = Input::GetAxis("Mouse ScrollWheel");
  if (!(std::fabs(axis) > 0.01f)) return;
  // An axis of 0.1 at sensitivity 0.5 adds 0.1 * 0.5 * -20 = -1 degree, so a positive axis zooms
  // in.
  目标视野 = std::clamp(目标视野 + axis * 缩放灵敏度 * -20.f, 最小视野, 最大视野);
  缩放结束();
}

void SmoothCameraFOVZoom::移动端_检测缩放() {
  if (Input::touchCount() != 2) return;
  触摸1id = Input::GetTouch(0).fingerId;
  触摸2id = Input::GetTouch(1).fingerId;
  if (Input::GetTouch(1).phase == engine::TouchPhase::Began) 缩放开始(ZoomTouchA().position, ZoomTouchB().position);
}

void SmoothCameraFOVZoom::缩放开始(Vec2 a, Vec2 b) {
  初始A点 = a;
  初始距离 = Vec2::Distance(a, b);
  状态 = 缩放状态::开始缩放;
  if (SimpleCameraDrag) SimpleCameraDrag->停止回归();
}

void SmoothCameraFOVZoom::移动端_缩放中() {
  // A third finger ends the pinch just as lifting one does.
  if (Input::touchCount() != 2) {
    缩放结束();
    return;
  }
  const engine::Touch b = ZoomTouchB();
  if (b.phase != engine::TouchPhase::Moved) return;
  const float d = Vec2::Distance(初始A点, b.position);
  // Fingers spreading from 200 to 220 pixels at sensitivity 0.5 add 0.5 * (200 - 220) = -10
  // degrees. The new distance is then stored, so the next step counts only further movement.
  目标视野 = std::clamp(目标视野 + 缩放灵敏度 * (初始距离 - d), 最小视野, 最大视野);
  初始距离 = d;
}

void SmoothCameraFOVZoom::缩放进行(float change) { 目标视野 = std::clamp(目标视野 + change, 最小视野, 最大视野); }

void SmoothCameraFOVZoom::缩放结束() {
  初始距离 = 0;
  状态 = 缩放状态::空闲;
  if (SimpleCameraDrag) SimpleCameraDrag->延迟回归();
}

int SmoothCameraFOVZoom::计算最大视野(const 长方形& map) {
  const float w = map.width(), h = map.height();
  const float d = 目标相机 ? std::fabs(目标相机->position().z) : 0.f;
  const float a = 目标相机 ? 目标相机->aspect() : 0.f;
  engine::Log::Info(fmt::format("W:{},H:{},D:{},A:{}", w, h, d, a));
  if (!(d > 1e-5f) || !(a > 0)) {
    engine::Log::Warning("计算最大视野: 相机在地图平面上或视野没有宽度, 最大视野不变");
    return static_cast<int>(std::ceil(最大视野));
  }
  const float v = 2 * std::atan(h / (2 * d)) * kDegrees;
  const float hz = 2 * std::atan(w / (2 * d * a)) * kDegrees;
  engine::Log::Info(fmt::format("{}", v));
  engine::Log::Info(fmt::format("{}", hz));
  // The larger angle covers the map on both axes, and rounding up keeps it covered. A 10 by 10 map
  // at distance 10 and aspect 2 needs about 53.1 degrees for its height and 28.1 for its width,
  // giving 54.
  const int result = static_cast<int>(std::ceil(std::max(v, hz)));
  engine::Log::Info(fmt::format("{}", result));
  最大视野 = static_cast<float>(result);
  return result;
}

void SmoothCameraFOVZoom::OnGUI() {
  namespace ui = engine::ui;
  const float fov = 目标相机 ? 目标相机->fieldOfView : 0.f;
  ui::GUILayout::BeginArea(guiArea);
  ui::GUILayout::Label(fmt::format("当前视野: {:.1f}°", fov));
  ui::GUILayout::Label(fmt::format("目标视野: {:.1f}°", 目标视野));
  ui::GUILayout::Label(fmt::format("范围: {}° - {}°", 最小视野, 最大视野));
  ui::GUILayout::EndArea();
}
