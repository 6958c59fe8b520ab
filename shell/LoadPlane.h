#pragma once
#include <functional>
#include <memory>
#include <string>

#include "common/Singleton.h"
#include "engine/core/Scene.h"

// The loading panel: loads a scene behind itself and, once the new scene is in, runs the action
// that scene left for it.
class LoadPlane : public Singleton<LoadPlane> {
 public:
  // Called once when the bar is full, then cleared.
  std::function<void()> 加载完成Fun;

  void 加载场景(const std::string& sceneName);
  void Update() override;

  // Runs and clears 加载完成Fun, if set.
  void 完成加载();

 private:
  std::string 目标场景;
  bool 开始加载 = false;
  std::shared_ptr<engine::AsyncOperation> Op;
};
