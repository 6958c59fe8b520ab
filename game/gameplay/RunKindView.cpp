#include "game/gameplay/RunKindView.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioConfig.h"
#include "game/audio/AudioFile.h"
#include "game/audio/AudioSystem.h"
#include "game/gameplay/GameProcess.h"
#include "game/gameplay/GameSettlement.h"
#include "game/gameplay/GridController.h"
#include "game/gameplay/RunKind.h"
#include "game/gameplay/TapFeedback.h"

void RunKindView::Start() {
  // A replay is marked as one (回放) and is neither of these, whatever run came before it.
  const bool replay = GameProcess::IsReplaying();
  const char* word = replay ? nullptr : NextRun::IsDaily() ? "今日" : NextRun::IsPractice() ? "练习" : nullptr;
  for (const auto& stamp : stamps) {
    if (!stamp) continue;
    if (auto* text = stamp->GetComponentInChildren<engine::ui::Text>(true); text && word) text->text = word;
    stamp->SetActive(word != nullptr);
  }
}

void RunKindView::Update() {
  const GameProcess* p = GameProcess::Instance();
  if (!NextRun::IsPractice() || NextRun::pace <= 0 || !p || !p->正常() || p->replay()) return;
  // Beat k falls at k / pace seconds of the run. A frame that came late clicks once and goes on
  // from the beat it is at: a burst of clicks would be no pace at all.
  const double t = engine::Time::timeAsDouble() - p->StartTime();
  const auto due = static_cast<long long>(std::floor(t * NextRun::pace + 1e-9));
  if (due < nextBeat_) return;
  nextBeat_ = due + 1;
  ++beats_;
  ::AudioSystem* audio = AudioFile::AudioSystem();
  ::AudioConfig* config = AudioFile::AudioConfig();
  // The soft knock of the game's buttons, on the effects' source: the effects' switch mutes it.
  if (audio && config) audio->PlaySFX(config->通用按钮点击UI, beatVolume, 1.0f);
}

bool RunKindView::StartAgainInPlace() {
  GameProcess* p = GameProcess::Instance();
  if (!NextRun::IsPractice() || !p || p->replay() || !grid || !grid->built()) return false;
  p->ResetForAnotherRun();
  grid->Redeal(p->seed);
  if (feedback) {
    if (feedback->missMark) feedback->missMark->SetActive(false);
    for (const auto& flash : feedback->flashes)
      if (flash) flash->SetActive(false);
  }
  if (settlement) settlement->gameObject()->SetActive(false);
  // A lost run stopped the music; the new one plays under it again.
  AudioMusic::播放游戏界面音乐();
  beats_ = 0;
  nextBeat_ = 0;
  p->游戏开始();
  return true;
}
