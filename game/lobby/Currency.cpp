/*
 * Shows coin and diamond amounts and rolls them when the player's record changes. Awake seeds a
 * new bar from the first listed one and hooks up the add buttons' actions; Start then watches the
 * two record fields. A change passes through the animation to RollValue, and each step is written
 * with CurrencyItem::SetValue, which also updates the text. OnDestroy drops the watches and takes
 * the bar off the shared list.
 */
#include "game/lobby/Currency.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "game/data/PlayersDataController.h"
#include "game/shell/Global.h"
#include "game/util/Calc.h"
#include "game/util/ComponentExtensions.h"
#include "game/util/NumberFormat.h"

// ---------------------------------------------------------------------------------------------
// CurrencyItem

void CurrencyItem::Start() {
  if (!AddButton) return;
  engine::Ref<CurrencyItem> self(this);
  // ClickFun is looked up at the click, not copied here, so an owner may set or replace it before
  // or after this Start.
  AddButton->onClick.AddListener([self] {
    if (self && self->ClickFun) self->ClickFun();
  });
}

std::string CurrencyItem::TextHandle() const { return NumberFormat::N0(Value); }

void CurrencyItem::SetValue(int32_t value) {
  Value = std::max(value, 0);
  if (!ValueText) return;
  ValueText->text = Type_ == CurrencyType::limit ? fmt::format("{0}/{1}", Value, MaxValue) : TextHandle();
}

// Type_ and MaxValue must be set before the one-argument call, which builds the text from them:
// SetValue(12, 10) shows "10/10", and a negative amount becomes 0 there.
void CurrencyItem::SetValue(int32_t value, int32_t maxValue) {
  Type_ = CurrencyType::limit;
  Value = std::min(value, maxValue);
  MaxValue = maxValue;
  SetValue(Value);
}

// ---------------------------------------------------------------------------------------------
// Currency

void Currency::Awake() {
  // A new bar starts with the numbers already shown.
  if (!Currencys.empty() && Currencys.front()) {
    const Currency* first = Currencys.front().get();
    SetCurrency(first->Gold ? first->Gold->Value : 0, first->Diamond ? first->Diamond->Value : 0);
  }
  // Listed only after the seeding above, so the front is an older bar and never this one.
  Currencys.emplace_back(this);
  engine::Ref<Currency> self(this);
  if (Gold)
    Gold->ClickFun = [self] {
      if (self) self->GoldClickFun();
    };
  if (Diamond)
    Diamond->ClickFun = [self] {
      if (self) self->DiamondClickFun();
    };
}

void Currency::Start() {
  if (设置面板 && 设置按钮) {
    engine::Ref<::Panel> panel = 设置面板;
    设置按钮->ClickFun = [panel] {
      if (panel) panel->显示面板();
    };
  }
  auto* data = PlayersDataController::Instance();
  WatchController* watch = WatchController::Instance();
  // Without the record or the watcher the bar keeps its seeded numbers, and record_ stays null,
  // which tells OnDestroy that there is nothing to unregister.
  if (!data || !data->PlayersSaveData || !watch) {
    engine::Log::Warning(std::string("货币栏找不到") + (watch ? "玩家存档" : "字段监听") + "，金币和钻石不会更新",
                         this);
    return;
  }
  record_ = data->PlayersSaveData;
  gold_ = watch->监听(Field<&PlayersSaveData::金币>(record_, "金币"), WatchAction<int32_t>(this, &Currency::改变金币),
                      "金币改变", true);
  diamond_ = watch->监听(Field<&PlayersSaveData::钻石>(record_, "钻石"),
                         WatchAction<int32_t>(this, &Currency::改变钻石), "金币改变", true);
}

void Currency::OnDestroy() {
  // The watches are the watcher's to drop: it is the one that must still be there.
  if (WatchController* watch = WatchController::Instance(); watch && record_) {
    watch->注销监听<int32_t>(gold_, WatchAction<int32_t>(this, &Currency::改变金币));
    watch->注销监听<int32_t>(diamond_, WatchAction<int32_t>(this, &Currency::改变钻石));
  }
  // Entries whose bar is already gone are swept out along with this one.
  std::erase_if(Currencys, [this](const engine::Ref<Currency>& c) { return !c || c.get() == this; });
}

void Currency::SetCurrency(int32_t gold, int32_t diamond) {
  if (Gold) Gold->SetValue(gold);
  if (Diamond) Diamond->SetValue(diamond);
}

void Currency::SetAllCurrency(int32_t gold, int32_t diamond) {
  // Loops over a copy, so a bar added or removed meanwhile cannot invalidate the iteration.
  for (const auto& c : std::vector<engine::Ref<Currency>>(Currencys))
    if (c) c->SetCurrency(gold, diamond);
}

void Currency::GoldClickFun() { Global::弹窗("是否观看广告领取奖励?"); }

void Currency::改变金币(int32_t val) { 改变动画(Gold.get(), val); }
void Currency::改变钻石(int32_t val) { 改变动画(Diamond.get(), val); }

int32_t Currency::RollValue(int32_t old, int32_t target, float t) {
  // NaN counts as no progress: std::clamp would let it through, and it has no integer value to
  // convert to. From 10 to 20, t = 0.25 gives 12.5, shown as 12, and t = 1.2 gives 20.
  const double k = std::isnan(t) ? 0.0 : std::clamp(static_cast<double>(t), 0.0, 1.0);
  const double v = static_cast<double>(old) + (static_cast<double>(target) - static_cast<double>(old)) * k;
  // Between two whole numbers of 32 bits, so the rounded value is one too.
  return static_cast<int32_t>(Calc::round(v, 0));
}

void Currency::改变动画(CurrencyItem* item, int32_t 新值) {
  if (!item) return;
  // Read once, before the roll: each step overwrites Value, so reading it inside the callback
  // would compound the progress.
  const int32_t old = item->Value;
  engine::Ref<CurrencyItem> target(item);
  // A change during a running roll starts another from the value shown; both write until they
  // end, the later one last.
  ComponentExtensions::Transition(
      engine::Ref<engine::Component>(this),
      [target, old, 新值](float t) {
        if (target) target->SetValue(RollValue(old, 新值, t));
      },
      0.35f);
}
