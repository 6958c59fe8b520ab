/*
 * Confirm, close, the extra buttons and being switched off all go through Claim, which succeeds
 * once, so the first to arrive decides what runs and the rest return early. The claim is made
 * before any callback, so a callback that closes the popup again has no effect.
 */
#include "game/ui/PopTip.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

bool PopTip::Claim() {
  if (closed_) return false;
  closed_ = true;
  return true;
}

namespace {
int livePopups = 0;
}  // namespace

PopTip::PopTip() { ++livePopups; }
PopTip::~PopTip() { --livePopups; }
int PopTip::LiveCount() { return livePopups; }

void PopTip::Start() {
  // The listeners hold a Ref and test it, so a press that arrives after the popup is gone does
  // nothing.
  engine::Ref<PopTip> self(this);
  if (Button_Success)
    Button_Success->onClick.AddListener([self] {
      if (self) self->OnClick();
    });
  if (Button_Close)
    Button_Close->onClick.AddListener([self] {
      if (self) self->Close();
    });
}

void PopTip::OnClick() {
  if (!Claim()) return;
  if (SuccessFun) {
    const bool ticked = Toggle && Toggle->IsOn();
    // Runs a copy, so the callback may replace or clear SuccessFun while it is running.
    auto fun = SuccessFun;
    fun(ticked);
  }
  engine::Destroy(gameObject());
}

void PopTip::Close() {
  if (!Claim()) return;
  engine::Destroy(gameObject());
}

void PopTip::OnDisable() { Close(); }

void PopTip::CloseNull() {
  if (Button_Close) Button_Close->gameObject()->SetActive(false);
}

void PopTip::CreateOtherBtn(const std::string& title, std::function<void()> fun) {
  if (!OtherBtnTemplate || !Main) {
    engine::Log::Warning("弹窗缺少额外按钮的模板或容器，按钮未创建：" + title);
    return;
  }
  engine::GameObject* go = engine::Instantiate(OtherBtnTemplate, Main->gameObject());
  auto* btn = go ? go->GetComponent<Pop_OtherBtn>() : nullptr;
  if (!btn) {
    engine::Log::Warning("额外按钮模板上没有 Pop_OtherBtn：" + title);
    return;
  }
  engine::Ref<PopTip> self(this);
  // The extra button claims the popup itself, so it cannot run after confirm or close.
  btn->Set(title, [self, fun = std::move(fun)] {
    if (!self || !self->Claim()) return;
    if (fun) fun();
    engine::Destroy(self->gameObject());
  });
}

void Pop_OtherBtn::Set(const std::string& str, std::function<void()> fun) {
  if (Text) Text->text = str;
  ClickFun = std::move(fun);
}

void Pop_OtherBtn::Start() {
  if (!Button) return;
  engine::Ref<Pop_OtherBtn> self(this);
  Button->onClick.AddListener([self] {
    if (self && self->ClickFun) {
      auto fun = self->ClickFun;
      fun();
    }
  });
}
