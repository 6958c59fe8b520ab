/*
 * Builds speech bubbles from templates, fits them to their text, reveals them and ends them. Awake
 * makes the bubble transparent, Set fills in the text and starts the lifetime, and Update waits
 * for a measured width, then fits and fades in once. The timer and outside callers all end in
 * Destroy.
 */
#include "game/ui/ChatBubble.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/UI.h"
#include "engine/ui/UiTweens.h"
#include "game/data/ImportExtensions.h"
#include "game/util/LayoutExtensions.h"

void Mood::播放表情(Mood类型 type) {
  state_ = engine::EnumName(type);
  if (ExpressionPlayer) ExpressionPlayer(state_);
}

ChatBubble* ChatBubble::生成气泡(engine::Transform* parent) { return ImportExtensions::创建<ChatBubble>(parent); }
ChatBubble* ChatBubble::生成表情气泡(engine::Transform* parent) {
  return ImportExtensions::创建<ChatBubble>(parent, "Mood");
}

void ChatBubble::Awake() {
  if (MesText) {
    rectTransform = engine::Ref<engine::ui::RectTransform>(engine::ui::RectOf(MesText.get()));
    layoutElement = engine::Ref<engine::ui::LayoutElement>(MesText->GetComponent<engine::ui::LayoutElement>());
  }
  if (!CanvasGroup) CanvasGroup = engine::Ref<engine::ui::CanvasGroup>(GetComponent<engine::ui::CanvasGroup>());
  if (CanvasGroup) CanvasGroup->alpha = 0;
}

void ChatBubble::Update() {
  if (设定完毕 || !rectTransform) return;
  const float width = rectTransform->rect().width;
  // Zero means layout has not measured the text yet, so the next frame tries again and the bubble
  // stays transparent until then.
  if (width == 0) return;
  设定完毕 = true;
  const std::string text = MesText ? MesText->text : std::string();
  // Without a positive maximum there is nothing to measure against: the text keeps its width.
  const bool limited = maxWidth > 0;
  // The overshoot as a share of maxWidth. With maxWidth 200, a width of 230 gives 0.15 and the
  // text keeps its own width (-1 sets no preference); 250 gives 0.25 and is held to 200.
  const float ratio = limited ? (width - maxWidth) / maxWidth : 0.f;
  engine::Log::Info(fmt::format("{}:{}/{}({})", text, width, maxWidth, ratio));
  if (layoutElement) layoutElement->SetPreferredWidth(limited && ratio >= 0.2f ? maxWidth : -1.f);
  if (CanvasGroup) engine::TweenFade(CanvasGroup.get(), 1, kFadeSeconds);
}

ChatBubble* ChatBubble::Set(const std::string& mes) {
  if (MesText) MesText->text = mes;
  engine::Ref<ChatBubble> self(this);
  AliveTime.StartTime(kLifeSeconds, [self] {
    if (self) self->Destroy();
  });
  return this;
}

void ChatBubble::RefreshSet(const std::string& mes) {
  if (MesText) MesText->text = mes;
  // Only the count restarts; the end action given by Set stays in place.
  AliveTime.AliveSecond = 0;
  if (LayoutGroup) LayoutExtensions::Update(LayoutGroup.get());
}

ChatBubble* ChatBubble::SetMood(Mood类型 type) {
  if (表情) {
    表情->gameObject()->SetActive(true);
    表情->播放表情(type);
  }
  return this;
}

void ChatBubble::Destroy() {
  if (destroying_) return;
  // Set before the callback runs, so a BeforeDestroy that calls Destroy again returns at once.
  destroying_ = true;
  if (BeforeDestroy) BeforeDestroy();
  engine::Destroy(gameObject());
}
