#include "game/shell/Config.h"

#include <algorithm>
#include <cmath>
#include <regex>
#include <string>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "game/util/FloatExtensions.h"

namespace {
template <class T>
T* FirstInLoadedScenes() {
  for (engine::Scene* s : engine::World::Current().scenes())
    for (auto& root : s->roots())
      if (T* t = root->GetComponentInChildren<T>(true)) return t;
  return nullptr;
}
}  // namespace

Config* Config::Instance() {
  if (!instance) instance = engine::Ref<Config>(FirstInLoadedScenes<Config>());
  return instance.get();
}

std::pair<int32_t, int32_t> Config::ExtractResolution(ResolutionType r) {
  static const std::regex pattern(R"(Size_(\d+)x(\d+))");
  const std::string name(engine::EnumName(r));
  std::smatch m;
  if (std::regex_search(name, m, pattern)) {
    try {
      return {std::stoi(m[1].str()), std::stoi(m[2].str())};
    } catch (const std::exception&) {}
  }
  return {1920, 1080};
}

namespace {
// Beyond these shapes (width ÷ height) the portrait design is only a strip of the screen.
constexpr float kNarrowest = 0.25f, kWidest = 4.f;
}  // namespace

void Config::Awake() {
  instance = engine::Ref<Config>(this);
  engine::Log::Info(std::string(engine::EnumName(DesignResolution)));
  ScaleCanvas();
}

void Config::Update() {
  if (!followScreen || ScreenShape::Current() == scaledFor_) return;
  ScreenShape::WarnOnce(fmt::format("屏幕在场景显示时改变({})，界面随之重排", ScreenShape::Current().Describe()));
  ScaleCanvas();
}

void Config::ScaleCanvas() {
  engine::ui::CanvasScaler* canvasScaler = scaler ? scaler.get() : FirstInLoadedScenes<engine::ui::CanvasScaler>();
  const auto [dw, dh] = DesignSize();
  scaledFor_ = ScreenShape::Current();
  const engine::Rect safe = scaledFor_.safe;
  const auto [rw, rh] = followScreen ? std::pair{int32_t(std::lround(safe.width)), int32_t(std::lround(safe.height))}
                                     : RealSize();
  engine::Log::Info(fmt::format("设计分辨率{}x{},当前分辨率{}x{}", dw, dh, rw, rh));
  const float sx = followScreen ? safe.width / float(dw) : float(rw) / float(dw);
  const float sy = followScreen ? safe.height / float(dh) : float(rh) / float(dh);
  float target = FloatExtensions::Round(std::min(sx, sy), 2);
  if (followScreen) {
    const float aspect = safe.height > 0 ? safe.width / safe.height : 0;
    if (!(aspect >= kNarrowest && aspect <= kWidest))
      ScreenShape::WarnOnce(fmt::format("屏幕({})过于狭长，界面缩在其中一块", scaledFor_.Describe()));
    // A screen a few pixels across rounds to nothing: its exact scale still shows the design.
    if (!(target > 0)) target = std::min(sx, sy);
    if (!(target > 0) || !std::isfinite(target)) return;
  }
  if (!canvasScaler) {
    engine::Log::Warning("场景中没有画布缩放组件，无法ScaleCanvas");
    return;
  }
  engine::Log::Info(fmt::format("{},当前的缩放比例:{},目标比例:{}", canvasScaler->gameObject()->name,
                                canvasScaler->scaleFactor, target));
  // The canvas is only ever scaled down, unless the scene asks for a larger screen's scale too.
  if (target <= 1 || allowUpscale) canvasScaler->scaleFactor = target;
}
