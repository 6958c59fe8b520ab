#pragma once
// The 今日 page and the lobby's 今日 card. The page shows today's date in UTC, today's best and
// runs, the streak and the last fourteen days as a strip of marks (ink for a day won, an ink frame
// for a day played, paper for a day missed), and starts today's run for one energy point. Both
// follow the daily book and the clock: a finished run, or a day that turned (or a clock that
// jumped) while the lobby is open, shows at the next frame; at rest they write nothing.
#include <array>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "game/gameplay/DailyBook.h"
#include "game/lobby/DailySummary.h"
#include "game/ui/EffectManager.h"

namespace engine::ui {
class Image;
}

class UIView;

// A page's content, active only while its view shows or moves: a closed page then costs a
// resting lobby nothing but its frame (every walk of the UI passes by what is inactive).
class ContentWhileShown : public engine::Component {
 public:
  engine::Ref<UIView> view;
  engine::Ref<engine::GameObject> content;
  void Update() override;
};

// Keeps a DailySummary of the shared book for today, made again only when the day or the book moved.
class DailyWatch {
 public:
  // The summary, and whether it changed since the last call.
  bool Refresh();
  const DailySummary& summary() const { return summary_; }

 private:
  DailySummary summary_;
  int64_t day_ = -1;
  int revision_ = -1;
};

class Plan_Daily : public engine::Component {
 public:
  engine::Ref<BtnEffectManager> back;
  engine::Ref<BtnEffectManager> start;
  engine::Ref<engine::ui::Text> date;
  engine::Ref<engine::ui::Text> best;
  engine::Ref<engine::ui::Text> runs;
  engine::Ref<engine::ui::Text> streak;
  // The strip's marks, oldest first, each with the day of the month in a text of its own.
  std::array<engine::Ref<engine::ui::Image>, DailyBook::kStripDays> marks;
  std::array<engine::Ref<engine::ui::Text>, DailyBook::kStripDays> markDays;
  engine::Color ink{0, 0, 0, 1};
  engine::Color paper{1, 1, 1, 1};
  engine::Color wash{0.9f, 0.9f, 0.9f, 1};
  // The page's content: while it is closed the page looks at nothing.
  engine::Ref<engine::GameObject> content;

  void Start() override;
  void Update() override;
  const DailySummary& summary() const { return watch_.summary(); }

 private:
  void Show();
  DailyWatch watch_;
};

class DailyCard : public engine::Component {
 public:
  engine::Ref<engine::ui::Text> caption;
  void Update() override;

 private:
  DailyWatch watch_;
};
