/*
 * Lights and darkens a row of stars by playing their clips forwards or backwards. Init builds the
 * row, lets the layout place it, then switches the layout off, because Show moves a star to the
 * end of its siblings and a live layout would rearrange the row. Set starts its changes together,
 * while ShowStar goes through the stars one after another. Count reads IsShow, so that flag has to
 * follow a star's look.
 */
#include "game/lobby/StarController.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/Layout.h"
#include "game/ui/UIPlatform.h"
#include "game/util/AnimationExtensions.h"
#include "game/util/LayoutExtensions.h"
#include "game/util/ObjectExtensions.h"
#include "game/util/TransformExtensions.h"

// ---------------------------------------------------------------------------------------------
// Star

void Star::Awake() {
  Animation = engine::Ref<engine::anim::Animation>(GetComponent<engine::anim::Animation>());
  // The first clip's length decides how long Show waits before switching the player off.
  if (Animation && Animation->clipCount() > 0) AnimationTime_ = Animation->clip(0)->PlayLength();
  else engine::Log::Warning("Star '" + gameObject()->name + "' has no clip to play: it cannot light or darken", this);
}

float Star::Show(bool isShow) {
  transform()->SetAsLastSibling();
  if (UIPlatform::IsReducedMotion()) {
    // Calm motion: the star is lit or dark at once, without its swell and turn.
    Pose(isShow ? 1.f : 0.f, false);
    // A length of 0 makes PlayInTurn wait zero seconds before the next star.
    return 0;
  }
  if (Animation) {
    Animation->SetEnabled(true);
    AnimationExtensions::Play(Animation.get(), !isShow);
  }
  // The wait of an earlier Show would otherwise switch the player off in the middle of this play.
  StopRoutine(pendingDisable_);
  pendingDisable_ = StartRoutine(DisableAfter(AnimationTime_));
  return AnimationTime_;
}

engine::Routine Star::DisableAfter(float seconds) {
  co_await engine::Seconds{seconds};
  if (!Animation) co_return;
  // A play begun after its frame's animation step is a step behind the wait: finish the pose
  // rather than freeze the star a frame short of lit or dark. The pose then stays, as a
  // switched-off player keeps what it wrote last.
  if (Animation->IsPlaying()) {
    // A negative speed runs towards 0, so that is its end pose; otherwise the end is 1.
    if (auto* s = Animation->state()) s->SetNormalizedTime(Animation->speed < 0 ? 0 : 1);
    Animation->Sample();
  }
  Animation->SetEnabled(false);
}

void Star::SetShow(bool isShow, bool anima) {
  // The flag changes before the look, so Count gives the new number while the clips still play.
  IsShow = isShow;
  if (anima) Show(isShow);
  else Pose(isShow ? 1.f : 0.f, true);
}

void Star::Pose(float normalizedTime, bool enable) {
  StopRoutine(pendingDisable_);
  if (!Animation) return;
  if (enable) {
    AnimationExtensions::ToTest(Animation.get(), normalizedTime);
    return;
  }
  // Stop, then the time, then Sample: the pose written is the requested one and not a frame of the
  // running clip.
  Animation->Stop();
  if (auto* s = Animation->state()) s->SetNormalizedTime(normalizedTime);
  Animation->Sample();
}

// ToStart and ToEnd change the look alone; IsShow, and with it Count, keeps its value.
void Star::ToStart() { Pose(0, false); }
void Star::ToEnd() { Pose(1, false); }

// ---------------------------------------------------------------------------------------------
// StarController

void StarController::Awake() { TransformExtensions::DestroyChildren(transform()); }

int StarController::Count() const {
  return static_cast<int>(std::count_if(UIStars.begin(), UIStars.end(), [](const auto& s) { return s && s->IsShow; }));
}

void StarController::SetLayout(bool on) {
  if (auto* fitter = GetComponent<engine::ui::ContentSizeFitter>()) fitter->SetEnabled(on);
  if (auto* group = GetComponent<engine::ui::HorizontalLayoutGroup>()) group->SetEnabled(on);
}

void StarController::Init(int maxGrade, bool show, std::function<void()> fun) {
  if (!StarTemplate) {
    engine::Log::Error("StarController '" + gameObject()->name + "' has no star template: no stars were made", this);
    return;
  }
  TransformExtensions::DestroyChildren(transform());
  UIStars.clear();
  for (int i = 0; i < maxGrade; ++i) {
    Star* star = ObjectExtensions::创建<Star>(StarTemplate, transform());
    if (!star) {
      engine::Log::Error("StarController '" + gameObject()->name + "': its star template makes no Star", this);
      // The stars made so far stay, so the row can be shorter than maxGrade.
      break;
    }
    UIStars.emplace_back(star);
  }
  // An earlier Settle or PlayInTurn may have left the layout off, and the new stars need it to be
  // placed.
  SetLayout(true);
  for (auto& star : UIStars) star->SetShow(show, false);
  if (auto* group = GetComponent<engine::ui::HorizontalLayoutGroup>()) LayoutExtensions::LayoutGroupForceUpdate(group);
  // One build settles once: a newer build's wait replaces an older one's.
  StopRoutine(settling_);
  settling_ = StartRoutine(Settle());
  // Settle reads this two frames later, so setting it after the start is early enough. A second
  // Init before then replaces it, and the older callback does not run.
  InitSuccess = std::move(fun);
}

engine::Routine StarController::Settle() {
  co_await engine::NextFrame{};
  if (auto* group = GetComponent<engine::ui::HorizontalLayoutGroup>()) LayoutExtensions::LayoutGroupForceUpdate(group);
  // The stars keep their places; the row no longer rearranges them as they change order.
  SetLayout(false);
  co_await engine::NextFrame{};
  if (InitSuccess) {
    // The call goes through a copy, so a callback that runs Init again does not replace the
    // function being executed.
    auto fun = InitSuccess;
    fun();
  }
}

void StarController::Set(int newVal) { Set(newVal, MaxCount()); }

void StarController::Set(int newVal, int newMaxVal) {
  newVal = std::max(0, std::min(newVal, newMaxVal));
  engine::Log::Info(fmt::format("{0}/{1} => {2}/{3}", Count(), MaxCount(), newVal, newMaxVal));
  // A different maximum needs a different row, which Init has to build first; here nothing
  // changes.
  if (newMaxVal != MaxCount()) return;
  const int a = Count(), b = newVal;
  const auto play = [this](int i, bool lit) {
    engine::Log::Info(fmt::format("{0} {1}", lit ? "增加" : "减少", i));
    if (Star* star = UIStars[i].get()) star->SetShow(lit);
  };
  // At most one of the two loops runs: 2 to 4 lights indices 2 and 3, 4 to 2 darkens 3 and then 2.
  // This relies on the lit stars being the first ones in the row.
  for (int i = a; i < b; ++i) play(i, true);
  for (int i = a - 1; i >= b; --i) play(i, false);
}

void StarController::ShowStar(int grade, bool reverse, std::function<void()> fun) {
  if (grade > MaxCount()) {
    engine::Log::Warning(
        fmt::format("StarController '{}': {} stars asked for, {} there", gameObject()->name, grade, MaxCount()), this);
    grade = MaxCount();
  }
  StartRoutine(PlayInTurn(std::max(grade, 0), reverse, std::move(fun)));
}

engine::Routine StarController::PlayInTurn(int grade, bool reverse, std::function<void()> fun) {
  SetLayout(false);
  // Init may clear and refill UIStars while this routine waits, so it walks its own copy and skips
  // empty references.
  std::vector<engine::Ref<Star>> stars = UIStars;
  // Darkening starts at the far end: with five stars and grade 2 it takes indices 4 and 3.
  if (reverse) std::reverse(stars.begin(), stars.end());
  for (int i = 0; i < grade && i < static_cast<int>(stars.size()); ++i) {
    Star* star = stars[i].get();
    if (!star) continue;
    // The star's state follows its look, so Count stays true to the lit stars.
    star->IsShow = !reverse;
    // Half the clip's length, so plays overlap: a clip of 1 s starts a star every 0.5 s, and fun
    // runs when the last star is about halfway.
    co_await engine::Seconds{star->Show(!reverse) * 0.5};
  }
  if (fun) fun();
}
