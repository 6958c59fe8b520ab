#pragma once
// What shows the lobby's energy besides its number: the row of stars, built with the energy
// maximum and set on every change, so a paid run darkens a star and regained points light them
// again; and, while the energy is spent, a reminder at the top-up button (a swinging pointer and
// a pulsing line). It follows the player's record through the field watcher.
//
// The row holds one star a point up to the five the bar has room for. A record may hold any
// maximum (a hand-edited file, a later game's rule): beyond five each star stands for a share of
// it and the number beside the row tells the energy, so the lobby costs the same whatever the
// record says, and the energy rules still keep the record's own values.
#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Resources.h"
#include "game/data/Players_Energy.h"
#include "game/debug/WatchController.h"
#include "game/lobby/StarController.h"

class EnergyDisplay : public engine::Component {
 public:
  engine::Ref<StarController> Stars;
  // Built under reminderParent while the energy is 0, destroyed once it is not.
  engine::Template spentReminder;
  engine::Ref<engine::GameObject> reminderParent;

  // The reminder is showing.
  bool IsReminding() const { return static_cast<bool>(hint_); }

  static constexpr int kMaxStars = 5;
  // The stars of a row for the maximum `max`.
  static int ShownStars(int32_t max);
  // The lit stars of that row of `stars` for `energy` out of `max`: the energy itself while each
  // star is a point; in shares beyond, with none lit only when spent and all only when full.
  static int LitStars(int32_t energy, int32_t max, int stars);

  void Start() override;
  void OnDestroy() override;

 private:
  void 体力改变(int32_t val);
  void 上限改变(int32_t val);
  void Build(int32_t max);
  void Settled();
  void Remind();
  int Lit() const;

  std::shared_ptr<Players_Energy> energy_;  // the record's energy, holding the record
  WatchKey now_, max_;
  bool settled_ = false;
  engine::Ref<engine::GameObject> hint_;
};
