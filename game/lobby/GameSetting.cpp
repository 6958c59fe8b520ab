#include "game/lobby/GameSetting.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiTweens.h"
#include "game/audio/AudioSystem.h"
#include "game/data/PlayersDataController.h"
#include "game/ui/UIPlatform.h"

namespace {
engine::ui::CanvasGroup* GroupOf(const engine::Ref<engine::ui::RectTransform>& rt) {
  return rt ? rt->GetComponent<engine::ui::CanvasGroup>() : nullptr;
}
::SettingData* Settings() {
  auto* c = PlayersDataController::Instance();
  return c ? c->SettingData.get() : nullptr;
}
}  // namespace

void GameSetting::Start() {
  engine::Ref<GameSetting> self(this);
  if (设置)
    设置->ClickFun = [self] {
      if (self) self->窗口动画();
    };
  if (音乐)
    音乐->ClickFun = [self] {
      if (self) self->音乐静音();
    };
  if (音效)
    音效->ClickFun = [self] {
      if (self) self->音效静音();
    };
  if (!Show && Vertical) {
    const engine::Vec2 size = Vertical->rect().size();
    const engine::Vec2 at = Vertical->anchoredPosition();
    engine::Log::Info(fmt::format("({:.1f}, {:.1f}) ({:.1f}, {:.1f})", size.x, size.y, at.x, at.y));
    Vertical->SetAnchoredPosition({size.x, at.y});
    if (auto* group = GroupOf(Vertical)) group->alpha = 0;
  }
  if (const ::SettingData* s = Settings()) {
    if (音乐) 音乐->ChangeStatus(s->音乐静音);
    if (音效) 音效->ChangeStatus(s->音效静音);
  }
}

void GameSetting::窗口动画() {
  if (!Vertical) return;
  if (UIPlatform::IsReducedMotion()) {
    CalmDrawerAnimation();
    return;
  }
  if (!设置窗口动画.IsActive()) {
    engine::Sequence seq = engine::NewSequence();
    seq.Pause();
    seq.Append(engine::TweenAnchorPosX(Vertical.get(), 0, 0.35f));
    if (auto* group = GroupOf(Vertical)) seq.Join(engine::TweenFade(group, 1, 0.35f));
    seq.SetAutoKill(false).SetTarget(this);
    设置窗口动画 = seq;
  }
  const bool wasOpen = Show;
  Show = !Show;
  if (wasOpen) 设置窗口动画.PlayBackwards();
  else 设置窗口动画.Restart();
}

// Calm motion: the drawer fades in where it stands open and fades out there, and only then goes
// back beyond the edge, where the sliding drawer rests closed (so it takes no taps while closed).
void GameSetting::CalmDrawerAnimation() {
  auto* group = GroupOf(Vertical);
  engine::KillTweens(Vertical.get());
  if (group) engine::KillTweens(group);
  const bool wasOpen = Show;
  Show = !Show;
  engine::Ref<engine::ui::RectTransform> rect = Vertical;
  const engine::Vec2 at = rect->anchoredPosition();
  if (!wasOpen) {
    rect->SetAnchoredPosition({0, at.y});
    if (group) engine::TweenFade(group, 1, 0.35f).SetTarget(this);
    return;
  }
  auto away = [rect] {
    if (rect) rect->SetAnchoredPosition({rect->rect().width, rect->anchoredPosition().y});
  };
  if (group) engine::TweenFade(group, 0, 0.35f).SetTarget(this).OnComplete(away);
  else away();
}

// Exactly as the settings page does it: the record and the audio system each flip their own
// flag, and both started from the saved settings.
void GameSetting::音乐静音() {
  if (::SettingData* s = Settings())
    s->数据改变存档([](::SettingData& d) {
      d.音乐静音 = !d.音乐静音;
      if (AudioSystem* audio = AudioSystem::Instance()) audio->音乐静音();
    });
}

void GameSetting::音效静音() {
  if (::SettingData* s = Settings())
    s->数据改变存档([](::SettingData& d) {
      d.音效静音 = !d.音效静音;
      if (AudioSystem* audio = AudioSystem::Instance()) audio->音效静音();
    });
}

void GameSetting::OnDestroy() { engine::KillTweens(this); }
