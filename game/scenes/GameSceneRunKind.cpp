#include "game/scenes/GameSceneRunKind.h"

#include <cctype>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/UI.h"
#include "game/data/DesktopSettings.h"
#include "game/gameplay/GameSettlement.h"
#include "game/gameplay/GridController.h"
#include "game/gameplay/RhythmCard.h"
#include "game/gameplay/RunKindView.h"
#include "game/gameplay/TapFeedback.h"
#include "game/gameplay/TapsPlot.h"
#include "game/scenes/SceneKit.h"
#include "game/scenes/Theme.h"

namespace scenes {
namespace {

namespace ui = engine::ui;
using engine::Color;
using engine::GameObject;
using engine::Rect;

constexpr Color kInkSoft = Color::FromHex(0x3A342E);
constexpr Color kInkGrey = theme::kInkQuiet;  // as the card's other quiet lines

// A small seal-red stamp with its word in paper white.
GameObject* Stamp(const std::string& name, GameObject* parent, Rect r, int size) {
  GameObject* go = kit::Panel(name, parent, r, theme::kVermilion)->gameObject();
  kit::Label("Text", go, Rect(0, 0, r.width, r.height), "", size, theme::kPaper);
  go->SetActive(false);
  return go;
}

std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

RhythmCard* BuildRhythm(const RunKindParts& in) {
  GameObject* c = in.card;
  auto* rhythm = c->AddComponent<RhythmCard>();
  // Four short lines to the right of the plot, from the caption's row down to its base.
  const char* names[] = {"RhythmMean", "RhythmSpread", "RhythmLongest", "RhythmLanes"};
  engine::Ref<ui::Text>* fields[] = {&rhythm->mean, &rhythm->spread, &rhythm->longest, &rhythm->lanes};
  for (int i = 0; i < 4; ++i)
    *fields[i] = kit::Label(names[i], c, Rect(600, 530 + 34.0f * static_cast<float>(i), 210, 34), "", 24, kInkSoft,
                            ui::TextAnchor::MiddleLeft);

  // The histogram takes the plot's place and the peak line's; the caption above is shared.
  GameObject* view = kit::Box("Histogram", c, Rect(90, 530, 480, 137));
  rhythm->histogramPeak = kit::Label("HistogramPeak", view, Rect(240, 0, 240, 30), "", 24, kInkGrey,
                                     ui::TextAnchor::MiddleRight);
  rhythm->bins = kit::Box("Bins", view, Rect(0, 36, 480, 100));
  view->SetActive(false);
  rhythm->histogramView = view;
  rhythm->caption = in.plotCaption;
  if (in.plot) rhythm->secondsParts.emplace_back(in.plot->gameObject());
  if (in.plotPeak) rhythm->secondsParts.emplace_back(in.plotPeak->gameObject());
  rhythm->barColor = kInkSoft;
  rhythm->peakColor = theme::kVermilion;
  rhythm->laneNames.clear();
  for (const std::string& key : DesktopSettings::Current().lanes) rhythm->laneNames.push_back(Upper(key));

  // A tap anywhere on the plot's area turns to the other view.
  ui::Button* flip = kit::Button("PlotSwitch", c, Rect(90, 530, 480, 137), Color(0, 0, 0, 0));
  flip->transition = ui::Selectable::Transition::None;
  engine::Ref<RhythmCard> ref(rhythm);
  flip->onClick.AddListener([ref] {
    if (ref) ref->Toggle();
  });
  return rhythm;
}

}  // namespace

void BuildRunKindParts(const RunKindParts& in) {
  auto* view = in.controller->AddComponent<RunKindView>();
  // Beside the mode's seal in the header, and in the result card's top corner.
  view->stamps.emplace_back(Stamp("RunKindStamp", in.canvas, Rect(318, 80, 132, 60), 38));
  if (in.card) view->stamps.emplace_back(Stamp("RunKindStamp", in.card, Rect(64, 100, 120, 48), 30));
  view->grid = engine::Ref<GridController>(in.grid);
  view->settlement = engine::Ref<GameSettlement>(in.settlement);
  view->feedback = engine::Ref<TapFeedback>(in.feedback);
  if (in.settlement) {
    engine::Ref<RunKindView> ref(view);
    in.settlement->againInPlace = [ref] { return ref && ref->StartAgainInPlace(); };
  }
  if (in.card) BuildRhythm(in);
}

}  // namespace scenes
