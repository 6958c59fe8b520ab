#pragma once
// The loading panel: an object of its own under the global object. It covers the screen with a
// random picture and a random line, takes every tap from the moment it shows until it hides, loads
// a scene behind itself and raises its bar by at most one unit per fixed step towards the real
// progress. When the bar is full it hides and runs the action the new scene left for it.
#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Slider.h"
#include "game/common/Singleton.h"
#include "game/ui/Ellipsis.h"
#include "game/util/AliveTime.h"

class LoadPlane : public Singleton<LoadPlane> {
 public:
  // The action a newly loaded scene leaves. Given with the component it belongs to, it counts as
  // absent once that component is destroyed.
  class LoadedAction {
   public:
    LoadedAction() = default;
    LoadedAction(std::nullptr_t) {}
    template <class F>
    requires std::invocable<F&> &&(!std::same_as<std::remove_cvref_t<F>, LoadedAction>)LoadedAction(F fun)
        : fun_(std::move(fun)) {}
    LoadedAction(const engine::Component* owner, std::function<void()> fun)
        : owner_(owner ? owner->lifeToken() : nullptr), owned_(owner != nullptr), fun_(std::move(fun)) {}

    explicit operator bool() const { return fun_ && (!owned_ || (owner_ && owner_->alive)); }
    void operator()() const {
      if (*this) fun_();
    }

   private:
    std::shared_ptr<engine::LifeToken> owner_;
    bool owned_ = false;
    std::function<void()> fun_;
  };

  engine::Ref<engine::ui::Image> Image_加载图;
  engine::Ref<Ellipsis> 加载提示;
  engine::Ref<engine::ui::Slider> 加载进度条;
  ::AliveTime AliveTime;
  // Called once when the bar is full; cleared before it runs.
  LoadedAction 加载完成Fun;

  // Starts loading `sceneName` behind the panel. While a load runs, a further request is ignored
  // (with a warning); an unknown scene is reported and nothing changes.
  void 加载场景(const std::string& sceneName);
  // Whether 加载场景 would start now; says in the log why not.
  bool CanLoad(const std::string& sceneName) const;
  bool IsLoading() const { return 开始加载; }
  int32_t 加载进度() const { return sliderVale; }
  const std::string& 目标() const { return 目标场景; }

  // The real progress as a whole percentage: a hundredfold rounded, halves to the even neighbour.
  static int32_t 百分比(double hundredfold);

  // Hidden until a load starts.
  void Awake() override;
  void FixedUpdate() override;
  void Update() override;

  // Hides the panel and runs the waiting action (the runner calls it for a scene it started itself).
  void 加载完成();

 private:
  void Set加载进度(int32_t v);
  int32_t 实际加载进度() const;
  void 加载进度变化();

  bool 实际加载完成 = false;
  int32_t sliderVale = 0;
  std::string 目标场景;
  bool 开始加载 = false;
  std::shared_ptr<engine::AsyncOperation> Op;
};
