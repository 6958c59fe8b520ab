#pragma once
// A row of stars showing a value out of a maximum (the energy out of its maximum): each star is
// lit or dark, and a change of the value animates the stars in between. A star is a Star with a
// one-clip animation player, played forwards to light it and backwards to darken it.
//
// The row keeps its lit stars leftmost: Init builds it all lit or all dark, Set lights or darkens
// from the boundary, and ShowStar marks every star it plays, so Count is always the lit stars.
#include <functional>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Resources.h"
#include "engine/core/Routine.h"

class Star : public engine::Component {
 public:
  // The star counts as lit.
  bool IsShow = false;

  // Plays the clip forwards (lit) or backwards from its end (dark), drawn above its siblings;
  // the player is switched off again once the clip has run. Returns the clip's length.
  float Show(bool isShow = true);
  // Sets IsShow; animates with Show, or poses the clip at its end (lit) or start (dark).
  void SetShow(bool isShow, bool anima = true);
  // Stop the clip and pose it at its start or end, leaving the player as it is.
  void ToStart();
  void ToEnd();

  // The length of the player's first clip (0 without one).
  float AnimationTime() const { return AnimationTime_; }

  void Awake() override;

 private:
  void Pose(float normalizedTime, bool enable);
  engine::Routine DisableAfter(float seconds);

  engine::Ref<engine::anim::Animation> Animation;
  float AnimationTime_ = 0;
  // The switch-off of the last play; a newer play or pose cancels it, so it never cuts one short.
  engine::RoutineHandle pendingDisable_;
};

class StarController : public engine::Component {
 public:
  // One star; its copies carry a Star.
  engine::Template StarTemplate;
  std::vector<engine::Ref<Star>> UIStars;
  // Called when a build has settled.
  std::function<void()> InitSuccess;

  // Stars whose IsShow is true; all stars.
  int Count() const;
  int MaxCount() const { return static_cast<int>(UIStars.size()); }

  // Rebuilds the row with `maxGrade` stars, all lit or all dark without animation; `fun` runs
  // once the layout has settled (two frames later). Without a template it logs an error and
  // leaves the row as it was.
  void Init(int maxGrade, bool show = true, std::function<void()> fun = {});
  void Set(int newVal);
  // Animates the lit count to `newVal` (clamped to 0 … newMaxVal), every star at once. A
  // maximum other than the row's only writes the log line: Set never changes the maximum.
  void Set(int newVal, int newMaxVal);
  // Plays the first `grade` stars one after another, half a clip apart (from the right end when
  // `reverse`, darkening them), then calls `fun`. More stars than the row holds are clamped.
  void ShowStar(int grade, bool reverse = false, std::function<void()> fun = {});

  void Awake() override;

 private:
  void SetLayout(bool on);
  engine::Routine Settle();
  engine::Routine PlayInTurn(int grade, bool reverse, std::function<void()> fun);

  engine::RoutineHandle settling_;
};
