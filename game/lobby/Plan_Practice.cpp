/*
 * Keeps the chosen mode and pace as indices and recolours both rows of buttons after an accepted
 * choice. The start button reads the two when it is clicked and hands them to the lobby.
 */
#include "game/lobby/Plan_Practice.h"

#include "engine/ui/UI.h"
#include "game/gameplay/RunKind.h"
#include "game/lobby/MainScene.h"

int Plan_Practice::pace() const { return NextRun::kPaces[static_cast<std::size_t>(pace_)]; }

void Plan_Practice::ChooseMode(int index) {
  // mode() casts this index straight to 游戏mode, so the order of the buttons must match the enum's
  // values.
  if (index < 0 || index >= 3) return;
  mode_ = index;
  Show();
}

void Plan_Practice::ChoosePace(int index) {
  // Keeps pace_ a valid index into kPaces, which pace() reads without a check.
  if (index < 0 || index >= static_cast<int>(NextRun::kPaces.size())) return;
  pace_ = index;
  Show();
}

void Plan_Practice::Start() {
  if (back) back->ClickFun = MainScene::BackToLobby;
  engine::Ref<Plan_Practice> self(this);
  if (start)
    start->ClickFun = [self] {
      if (!self) return;
      if (MainScene* lobby = MainScene::Instance()) lobby->StartPractice(self->mode(), self->pace());
    };
  for (std::size_t i = 0; i < modes.size(); ++i)
    if (modes[i].button)
      modes[i].button->ClickFun = [self, i] {
        if (self) self->ChooseMode(static_cast<int>(i));
      };
  for (std::size_t i = 0; i < paces.size(); ++i)
    if (paces[i].button)
      paces[i].button->ClickFun = [self, i] {
        if (self) self->ChoosePace(static_cast<int>(i));
      };
  Show();
}

void Plan_Practice::Show() {
  auto mark = [&](std::vector<Choice>& list, int chosen) {
    for (std::size_t i = 0; i < list.size(); ++i) {
      // With chosen 1, entry 1 gets an ink face and a paper word, the others a wash face and an
      // ink word.
      const bool on = static_cast<int>(i) == chosen;
      if (list[i].face) list[i].face->color = on ? ink : wash;
      if (list[i].word) list[i].word->color = on ? paper : ink;
    }
  };
  mark(modes, mode_);
  mark(paces, pace_);
}
