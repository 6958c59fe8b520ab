#pragma once
#include <array>
#include <cstdint>

#include "engine/core/Enum.h"
#include "engine/core/Object.h"
#include "engine/ui/Canvas.h"
#include "game/audio/AudioFile.h"
#include "game/common/Singleton.h"
#include "game/shell/Global.h"

enum class SceneType : int32_t { 主界面 = 0, 游戏界面 = 1 };

template <>
struct engine::EnumTraits<SceneType> {
  static constexpr std::array<EnumMember<SceneType>, 2> members{{
      {SceneType::主界面, "主界面", "main screen"},
      {SceneType::游戏界面, "游戏界面", "game screen"},
  }};
};

// Base of the two scene controllers: at its first frame the scene's canvas becomes the global
// canvas and the scene's music starts.
template <class T>
class SceneSystem : public Singleton<T> {
 public:
  ::SceneType SceneType = ::SceneType::主界面;
  engine::Ref<engine::ui::Canvas> UICanvas;

  // Registers as the scene's controller and takes the canvas on its own object.
  void Awake() override {
    Singleton<T>::Awake();
    if (this->IsDestroy()) return;
    if (auto* canvas = this->template GetComponent<engine::ui::Canvas>()) UICanvas = canvas;
  }

  void Start() override {
    if (Global* g = Global::Instance()) g->UICanvas = UICanvas;
    switch (SceneType) {
      case ::SceneType::游戏界面: AudioMusic::播放游戏界面音乐(); break;
      case ::SceneType::主界面: AudioMusic::播放主界面音乐(); break;
    }
  }
};
