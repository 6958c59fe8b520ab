/*
 * Shows the daily summary on a page and on a card, which hold a DailyWatch each. Their updates ask
 * the watch whether the summary changed and write texts and colours only then; the page also draws
 * once in Start. Separately, a page's content is switched on and off along with its view.
 */
#include "game/lobby/Plan_Daily.h"

#include <string>

#include "engine/ui/UI.h"
#include "game/lobby/MainScene.h"
#include "game/ui/UIView.h"

namespace {

void SetText(engine::ui::Text* t, const std::string& s) {
  if (t && t->text != s) t->text = s;
}

}  // namespace

void ContentWhileShown::Update() {
  if (!view || !content) return;
  // Content stays active while the view still moves, even if IsShow is already false.
  const bool on = view->IsShow || view->Status == ShowStatus::动画中;
  if (content->activeSelf() != on) content->SetActive(on);
}

bool DailyWatch::Refresh() {
  const DailyDate today = TodayUtc();
  // Every frame of a resting lobby comes here: it costs a look at the clock and nothing else.
  if (today.DayNumber() == day_ && DailyBook::LatestRevision() == revision_) return false;
  const DailyBook& book = DailyBook::Shared();
  day_ = today.DayNumber();
  revision_ = DailyBook::LatestRevision();
  DailySummary next = DailySummary::Of(book, today);
  // Day and revision are stored before this test, so a change that leaves the summary equal is
  // worked out once and not again at the next frame.
  if (next == summary_) return false;
  summary_ = std::move(next);
  return true;
}

void Plan_Daily::Start() {
  if (back) back->ClickFun = MainScene::BackToLobby;
  if (start)
    start->ClickFun = [] {
      if (MainScene* lobby = MainScene::Instance()) lobby->StartDaily();
    };
  watch_.Refresh();
  Show();
}

void Plan_Daily::Update() {
  // A closed page skips the watch; its first update after opening catches up with what changed
  // meanwhile.
  if (content && !content->activeInHierarchy()) return;
  if (watch_.Refresh()) Show();
}

void Plan_Daily::Show() {
  const DailySummary& s = watch_.summary();
  SetText(date.get(), s.date);
  SetText(best.get(), s.best);
  SetText(runs.get(), s.runs);
  SetText(streak.get(), s.streak);
  for (std::size_t i = 0; i < marks.size(); ++i) {
    // strip and stripDays are read with the index of marks, so they need at least kStripDays
    // entries.
    const DayMark m = s.strip[i];
    if (engine::ui::Image* mark = marks[i].get())
      mark->color = m == DayMark::Won ? ink : m == DayMark::Played ? wash : paper;
    if (engine::ui::Text* day = markDays[i].get()) {
      SetText(day, std::to_string(s.stripDays[i]));
      day->color = m == DayMark::Won ? paper : ink;
    }
  }
}

void DailyCard::Update() {
  if (watch_.Refresh()) SetText(caption.get(), watch_.summary().card);
}
