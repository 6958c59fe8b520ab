#include "game/debug/TouchInfoDisplay.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/GUI.h"
#include "engine/ui/UI.h"
#include "game/shell/GlobalSystem.h"

namespace ui = engine::ui;
using engine::TouchPhase;

const char* TouchPhaseName(TouchPhase phase) {
  switch (phase) {
    case TouchPhase::Began: return "Began";
    case TouchPhase::Moved: return "Moved";
    case TouchPhase::Stationary: return "Stationary";
    case TouchPhase::Ended: return "Ended";
    case TouchPhase::Canceled: return "Canceled";
  }
  return "Unknown";
}

namespace {

const char* ChinesePhase(TouchPhase phase) {
  switch (phase) {
    case TouchPhase::Began: return "开始 (Began)";
    case TouchPhase::Moved: return "移动 (Moved)";
    case TouchPhase::Stationary: return "静止 (Stationary)";
    case TouchPhase::Ended: return "结束 (Ended)";
    case TouchPhase::Canceled: return "取消 (Canceled)";
  }
  return "未知";
}

const char* TrueFalse(bool b) { return b ? "True" : "False"; }

// The first canvas for the overlay: the one it sits in, else the first one of its scene.
ui::Canvas* FindCanvas(engine::GameObject* self) {
  if (auto* c = self->GetComponentInParent<ui::Canvas>()) return c;
  if (engine::Scene* scene = self->scene())
    for (auto& root : scene->roots())
      if (auto* c = root->GetComponentInChildren<ui::Canvas>()) return c;
  return nullptr;
}

}  // namespace

void TouchInfoDisplay::Start() {
  if (!displayText) displayText = engine::Ref<ui::Text>(GetComponent<ui::Text>());
  if (!displayText) CreateDefaultDisplay();
  bool visible = showInBuild;
  if (GlobalSystem::IsRelease() && !showInRelease) visible = false;
  ToggleDisplay(visible);
  if (showTouchHistory) touchHistory_.clear();
}

void TouchInfoDisplay::CreateDefaultDisplay() {
  ui::Canvas* canvas = FindCanvas(gameObject());
  if (!canvas) {
    engine::GameObject* go = ui::CreateUIObject("Touch Info Canvas");
    canvas = go->AddComponent<ui::Canvas>();
    canvas->renderMode = ui::RenderMode::ScreenSpaceOverlay;
    go->AddComponent<ui::GraphicRaycaster>();
    auto* scaler = go->AddComponent<ui::CanvasScaler>();
    scaler->uiScaleMode = ui::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {1920, 1080};
    scaler->matchWidthOrHeight = 0.5f;
  }
  engine::GameObject* panelGo = ui::CreateUIObject("Touch Info Panel", canvas->gameObject());
  auto* rt = ui::RectOf(panelGo);
  rt->SetAnchors({0, 1}, {0, 1});
  rt->pivot = {0, 1};
  rt->SetAnchoredPosition({10, -10});
  rt->sizeDelta = {400, 600};
  panelGo->AddComponent<ui::Image>()->color = engine::Color(0, 0, 0, 0.8f);
  panel = engine::Ref<ui::RectTransform>(rt);
  ownsPanel_ = true;

  engine::GameObject* textGo = ui::CreateUIObject("Touch Info Text", panelGo);
  auto* trt = ui::RectOf(textGo);
  trt->SetAnchors({0, 0}, {1, 1});
  trt->SetOffsetMin({10, 10});
  trt->SetOffsetMax({-10, -10});
  auto* text = textGo->AddComponent<ui::Text>();
  // The game's own face: it has every Chinese character the report prints.
  text->fontSize = 14;
  text->color = engine::Color::white();
  text->alignment = ui::TextAnchor::UpperLeft;
  text->horizontalOverflow = ui::HorizontalWrapMode::Wrap;
  text->verticalOverflow = ui::VerticalWrapMode::Truncate;
  text->raycastTarget = false;
  displayText = engine::Ref<ui::Text>(text);
  engine::Log::Info("已创建触摸信息显示UI");
}

void TouchInfoDisplay::ToggleDisplay(bool show) {
  gameObject()->SetActive(show);
  // The panel it built for itself sits beside it on the canvas: it goes and comes with it, rather
  // than staying behind as an empty black box.
  if (ownsPanel_ && panel) panel->gameObject()->SetActive(show);
}

std::string TouchInfoDisplay::GetTouchSummary() const {
  const auto& touches = engine::Input::touches();
  std::string s = fmt::format("触点:{}", touches.size());
  for (const auto& t : touches) s += fmt::format(",ID{}[{}]", t.fingerId, TouchPhaseName(t.phase));
  return s;
}

void TouchInfoDisplay::Update() {
  const float now = engine::Time::unscaledTime();
  if (now - lastUpdateTime_ < updateInterval) return;
  lastUpdateTime_ = now;
  builder_.clear();
  if (showDeviceInfo) AppendDevice();
  AppendTouches(now);
  if (showTouchHistory) AppendHistory();
  if (displayText) displayText->text = builder_;
  if (showTouchHistory && engine::Input::touchCount() > 0) RecordSample(now);
}

void TouchInfoDisplay::AppendDevice() {
  const int n = engine::Input::touchCount();
  builder_ += "=== 设备信息 ===\n";
  builder_ += "设备型号: " + engine::SystemInfo::deviceModel() + "\n";
  builder_ += "操作系统: " + engine::SystemInfo::operatingSystem() + "\n";
  builder_ += fmt::format("支持多点触控: {}\n", TrueFalse(engine::Input::IsTouchSupported()));
  builder_ += fmt::format("最大触点数: {} (当前)\n", n);
  builder_ += fmt::format("屏幕分辨率: {} × {}\n", engine::Screen::width(), engine::Screen::height());
  builder_ += fmt::format("DPI: {:.1f}\n", engine::Screen::dpi());
  builder_ += "\n";
}

void TouchInfoDisplay::AppendTouches(float now) {
  const auto& touches = engine::Input::touches();
  builder_ += fmt::format("=== 当前触摸 [{}] ===\n", touches.size());
  if (touches.empty()) builder_ += "无触摸输入\n";
  const float w = float(std::max(engine::Screen::width(), 1)), h = float(std::max(engine::Screen::height(), 1));
  for (std::size_t i = 0; i < touches.size(); ++i) {
    const engine::Touch& t = touches[i];
    builder_ += fmt::format("--- 触点 #{} [ID: {}] ---\n", i, t.fingerId);
    builder_ += std::string("  状态: ") + ChinesePhase(t.phase) + "\n";
    builder_ += fmt::format("  位置: ({:.0f}, {:.0f})\n", t.position.x, t.position.y);
    builder_ += fmt::format("  归一化位置: ({:.3f}, ", t.position.x / w) + fmt::format("{:.3f})\n", t.position.y / h);
    if (t.phase == TouchPhase::Moved || t.phase == TouchPhase::Stationary) {
      builder_ += fmt::format("  移动增量: ({:.1f}, {:.1f})\n", t.deltaPosition.x, t.deltaPosition.y);
      // A touch that has had no time since its last change has no speed to show.
      const float speed = t.deltaTime > 0 ? t.deltaPosition.Length() / t.deltaTime : 0.f;
      builder_ += fmt::format("  移动速度: {:.1f} 像素/秒\n", speed);
      builder_ += fmt::format("  时间增量: {:.3f}秒\n", t.deltaTime);
    }
    builder_ += fmt::format("  点击次数: {}\n", t.tapCount);
    builder_ += "  压力: " + (t.pressure > 0 ? fmt::format("{:.2f}", t.pressure) : std::string("不支持")) + "\n";
    builder_ += fmt::format("  半径: {:.1f}像素\n", t.radius);
    builder_ += fmt::format("  半径差值: {:.1f}像素\n", t.radiusVariance);
    auto [it, fresh] = touchStartTimes_.try_emplace(t.fingerId, now);
    (void)fresh;
    builder_ += fmt::format("  持续时间: {:.2f}秒\n", now - it->second);
  }
  builder_ += "\n";
}

void TouchInfoDisplay::AppendHistory() {
  if (touchHistory_.empty()) return;
  builder_ += "=== 触摸历史 ===\n";
  for (const auto& s : touchHistory_) builder_ += s + "\n";
  builder_ += "\n";
}

void TouchInfoDisplay::RecordSample(float now) {
  const auto& touches = engine::Input::touches();
  std::string s = fmt::format("[{:.2f}] 触点: {}", now, touches.size());
  for (const auto& t : touches) s += fmt::format(", ID{}:{}", t.fingerId, TouchPhaseName(t.phase)[0]);
  touchHistory_.push_back(std::move(s));
  while (static_cast<int>(touchHistory_.size()) > std::max(maxHistoryCount, 0)) touchHistory_.pop_front();
}

void TouchInfoDisplay::LateUpdate() {
  const auto& touches = engine::Input::touches();
  std::erase_if(touchStartTimes_, [&](const auto& kv) {
    return std::none_of(touches.begin(), touches.end(), [&](const engine::Touch& t) { return t.fingerId == kv.first; });
  });
}

void TouchInfoDisplay::OnGUI() {
  if ((displayText && displayText->gameObject()->activeInHierarchy()) || !showInBuild) return;
  const auto& touches = engine::Input::touches();
  ui::GUILayout::BeginArea({10, 10, 400, float(engine::Screen::height()) - 20});
  ui::GUILayout::Label("=== 触摸信息 (OnGUI) ===");
  ui::GUILayout::Label(fmt::format("触点数量: {}", touches.size()));
  for (const auto& t : touches)
    ui::GUILayout::Label(fmt::format("ID:{} {} ", t.fingerId, TouchPhaseName(t.phase)) +
                         fmt::format("({:.0f},{:.0f})", t.position.x, t.position.y));
  ui::GUILayout::EndArea();
}
