/*
 * Shrinks the UI canvas by the ratio of two resolutions, both parsed from enum names. Awake
 * registers the component and scales at once; ScaleCanvas takes the first scaler found in the
 * loaded scenes and otherwise only logs a warning.
 */
#include "game/shell/Config.h"

#include <algorithm>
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
// Scenes are searched in order, then their roots, and the first match wins, so a second canvas
// scaler is never touched.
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
    // std::stoi throws when the digits overflow an int; the catch then falls through to the
    // default size.
    try {
      return {std::stoi(m[1].str()), std::stoi(m[2].str())};
    } catch (const std::exception&) {}
  }
  return {1920, 1080};
}

void Config::Awake() {
  instance = engine::Ref<Config>(this);
  engine::Log::Info(std::string(engine::EnumName(DesignResolution)));
  ScaleCanvas();
}

void Config::ScaleCanvas() {
  auto* scaler = FirstInLoadedScenes<engine::ui::CanvasScaler>();
  const auto [dw, dh] = DesignSize();
  const auto [rw, rh] = RealSize();
  engine::Log::Info(fmt::format("设计分辨率{}x{},当前分辨率{}x{}", dw, dh, rw, rh));
  const float sx = float(rw) / float(dw);
  const float sy = float(rh) / float(dh);
  // The smaller ratio lets both dimensions fit. Designed for 1920x1080 and shown at 1600x720, the
  // ratios are 0.833 and 0.667, giving 0.67; at 2560x1440 the result is 1.33 and the canvas is
  // left alone.
  const float target = FloatExtensions::Round(std::min(sx, sy), 2);
  if (!scaler) {
    engine::Log::Warning("场景中没有画布缩放组件，无法缩放画布");
    return;
  }
  engine::Log::Info(
      fmt::format("{},当前的缩放比例:{},目标比例:{}", scaler->gameObject()->name, scaler->scaleFactor, target));
  // The canvas is only ever scaled down.
  if (target <= 1) scaler->scaleFactor = target;
}
