#pragma once
// Base of every component of which at most one may exist at a time. The first instance of T to be
// created registers as T::Instance(); a later one logs a warning and destroys its whole object,
// leaving the first in place. The registration goes when its instance is destroyed. Nothing is
// ever created on demand: Instance() is null until a scene (or the global object) holds a T.
//
// Derived components that do more at creation override Awake, call Singleton<T>::Awake() first
// and stop when IsDestroy() says they were a duplicate. An OnDestroy override calls
// Singleton<T>::OnDestroy(); work at destruction usually goes into DestroyFun instead.
#include <functional>
#include <string>
#include <typeinfo>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/TypeName.h"

template <class T>
class Singleton : public engine::Component {
 public:
  // Runs when this component is destroyed, duplicate or not.
  std::function<void()> DestroyFun;

  // This component was a duplicate and has destroyed itself.
  bool IsDestroy() const { return isDestroy; }

  // The registered instance, or null.
  static T* Instance() { return _instance.get(); }

  void Awake() override {
    T* self = static_cast<T*>(this);
    if (_instance && _instance.get() != self) {
      // The C++ class name, even for a class that names itself for resources.
      engine::Log::Warning("发现重复的单例 " + engine::BareTypeName(typeid(T)) + "，已自动销毁");
      engine::Destroy(gameObject());
      isDestroy = true;
      return;
    }
    _instance = engine::Ref<T>(self);
  }

  void OnDestroy() override {
    if (_instance.get() == static_cast<T*>(this)) _instance.reset();
    if (DestroyFun) {
      auto fun = DestroyFun;
      fun();
    }
  }

 private:
  bool isDestroy = false;
  // A Ref, so Instance() can never hand out a destroyed component even if OnDestroy was skipped.
  static inline engine::Ref<T> _instance;
};
