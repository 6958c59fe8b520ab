/*
 * Runs each entry as its own loop: StartAnimation plays one transition through Set, its end starts
 * Repeat, and Repeat waits and calls StartAnimation again. Entries share the object but not their
 * timing, so two entries of the same type overwrite each other's value.
 */
#include "game/ui/LumoAnimation.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "game/util/ComponentExtensions.h"

engine::ui::CanvasGroup* LumoAnimation::CanvasGroup() {
  if (!_CanvasGroup) _CanvasGroup = gameObject()->GetOrAddComponent<engine::ui::CanvasGroup>();
  return _CanvasGroup.get();
}

void LumoAnimation::Start() {
  for (const LumoAnimationInfo& info : AnimationInfos) StartAnimation(info);
}

namespace {
// The parameters are taken by value because they must survive the wait; self is tested afterwards
// since the object may have gone meanwhile.
engine::Routine Repeat(engine::Ref<LumoAnimation> self, float interval, std::function<void()> next) {
  co_await engine::Seconds{interval};
  if (self) next();
}
}  // namespace

void LumoAnimation::StartAnimation(LumoAnimationInfo info) {
  // Ends the loop on an object that is going away, before a new transition is started on it.
  if (!IsAlive() || IsDestroyPending()) return;
  engine::Ref<LumoAnimation> self(this);
  ComponentExtensions::Transition(
      self,
      [self, info](float p) {
        if (self) self->Set(info, info.StartValue + (info.EndValue - info.StartValue) * p);
      },
      std::max(info.Duration, 0.1f), info.Reverse, 0.f,
      [self, info] {
        if (!self) return;
        self->StartRoutine(Repeat(self, info.Interval, [self, info] {
          if (self) self->StartAnimation(info);
        }));
      });
}

void LumoAnimation::Set(const LumoAnimationInfo& info, float v) {
  if (!IsAlive() || IsDestroyPending()) return;
  engine::Transform* t = transform();
  switch (info.Type) {
    case LumoAnimationType::透明度: CanvasGroup()->alpha = v; break;
    case LumoAnimationType::缩放: t->localScale = {v, v, v}; break;
    case LumoAnimationType::旋转: {
      // Parent turns add up, so they are taken off first: with parents at 30 and 15 degrees and v
      // at 90, the local angle becomes 45.
      float above = 0;
      for (engine::Transform* p = t->parent(); p; p = p->parent()) above += p->localEulerZ;
      t->localEulerZ = v - above;
      break;
    }
  }
}
