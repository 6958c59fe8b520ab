/*
 * Turns the record's energy into lit stars and a reminder. Start takes hold of the energy, builds
 * the row and then watches both fields: a new maximum rebuilds the row, while a new energy only
 * relights it. Until the row reports that it has settled, energy changes leave the stars alone,
 * and Settled catches up with the record.
 */
#include "game/lobby/EnergyDisplay.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "game/data/PlayersDataController.h"
#include "game/util/ObjectExtensions.h"

int EnergyDisplay::ShownStars(int32_t max) { return std::clamp<int32_t>(max, 0, kMaxStars); }

int EnergyDisplay::LitStars(int32_t energy, int32_t max, int stars) {
  if (stars <= 0 || energy <= 0) return 0;
  // Checked before the division, so below it max is larger than both energy and stars and cannot
  // be zero.
  if (energy >= max) return stars;
  // With 5 stars and a maximum of 5, energy 3 lights 3. With a maximum of 100, energy 1 works out
  // at 0 and is raised to 1, while 99 gives 4. The product is 64-bit, so a huge energy cannot
  // overflow.
  if (max <= stars) return energy;
  // Every star a share of the maximum: dark only when spent, all lit only when full.
  return std::clamp(static_cast<int>(int64_t{energy} * stars / max), 1, stars - 1);
}

int EnergyDisplay::Lit() const {
  return energy_ && Stars ? LitStars(energy_->体力, energy_->体力上限, Stars->MaxCount()) : 0;
}

void EnergyDisplay::Start() {
  auto* data = PlayersDataController::Instance();
  if (!data || !data->PlayersSaveData) return;
  // The energy lives inside the record: the watch holds the record through it.
  energy_ = std::shared_ptr<Players_Energy>(data->PlayersSaveData, &data->PlayersSaveData->Energy);
  Build(energy_->体力上限);
  // Called directly so that a player who arrives with no energy sees the reminder without waiting
  // for a change.
  Remind();
  if (WatchController* watch = WatchController::Instance()) {
    now_ = watch->监听(Field<&Players_Energy::体力>(energy_, "体力"),
                       WatchAction<int32_t>(this, &EnergyDisplay::体力改变));
    max_ = watch->监听(Field<&Players_Energy::体力上限>(energy_, "体力上限"),
                       WatchAction<int32_t>(this, &EnergyDisplay::上限改变));
  } else {
    engine::Log::Warning("体力星没有字段监听可用，只显示进入大厅时的体力", this);
  }
}

void EnergyDisplay::OnDestroy() {
  if (WatchController* watch = WatchController::Instance(); watch && energy_) {
    watch->注销监听<int32_t>(now_, WatchAction<int32_t>(this, &EnergyDisplay::体力改变));
    watch->注销监听<int32_t>(max_, WatchAction<int32_t>(this, &EnergyDisplay::上限改变));
  }
}

void EnergyDisplay::Build(int32_t max) {
  if (!Stars) return;
  // Cleared before Init, which is handed the callback that sets it again.
  settled_ = false;
  engine::Ref<EnergyDisplay> self(this);
  Stars->Init(ShownStars(max), true, [self] {
    if (self) self->Settled();
  });
  // Shown as it stands, without a play: only changes animate.
  for (int i = Lit(); i < Stars->MaxCount(); ++i) Stars->UIStars[i]->SetShow(false, false);
}

void EnergyDisplay::Settled() {
  settled_ = true;
  // A change while the row was settling is taken up now.
  if (Stars && energy_ && Stars->Count() != Lit()) Stars->Set(Lit());
}

// The passed value is ignored: Lit reads the record, so this path and Settled agree. The reminder
// does not wait for the row to settle.
void EnergyDisplay::体力改变(int32_t) {
  Remind();
  if (settled_ && Stars) Stars->Set(Lit());
}

void EnergyDisplay::上限改变(int32_t max) { Build(max); }

void EnergyDisplay::Remind() {
  const bool spent = energy_ && energy_->体力 <= 0;
  // hint_ doubles as the state: repeated calls at 0 create no second reminder, and it is reset on
  // removal so the next spent energy can build a new one.
  if (spent && !hint_ && spentReminder) {
    engine::Transform* parent = reminderParent ? reminderParent->transform() : transform();
    hint_ = engine::Ref<engine::GameObject>(ObjectExtensions::创建(spentReminder, parent));
  } else if (!spent && hint_) {
    engine::Destroy(hint_.get());
    hint_.reset();
  }
}
