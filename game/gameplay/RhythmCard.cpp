/*
 * Writes a run's rhythm figures as text, draws their intervals as bars and switches the plot area
 * between two views. Show stores the figures before anything is drawn, because the histogram and
 * its caption line read the stored copy. After that, Toggle only flips histogram_ and lets
 * ShowView apply it, so both views stay filled and nothing is recomputed.
 */
#include "game/gameplay/RhythmCard.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/input/Input.h"
#include "engine/ui/UI.h"

namespace ui = engine::ui;

namespace {

// A dash keeps a run without intervals from reading as a true 0ms.
std::string Ms(const RhythmFigures& f, int64_t ms) { return f.hasIntervals ? fmt::format("{}ms", ms) : "—"; }

}  // namespace

void RhythmCard::Show(const RhythmFigures& figures) {
  figures_ = figures;
  if (mean) mean->text = "平均间隔 " + Ms(figures, figures.meanMs);
  if (spread) spread->text = "波动 " + Ms(figures, figures.spreadMs);
  if (longest) longest->text = "最长停顿 " + Ms(figures, figures.longestMs);
  if (lanes) {
    std::string text;
    // Without key taps the text is set empty, which also clears the lanes of a run shown earlier.
    if (figures.byKeys)
      for (std::size_t i = 0; i < figures.lanes.size(); ++i)
        text += fmt::format("{}{} {}", i ? " " : "", i < laneNames.size() ? laneNames[i] : "?", figures.lanes[i]);
    lanes->text = text;
  }
  DrawHistogram();
  NameBusiestBin();
  histogram_ = false;
  ShowView();
}

void RhythmCard::Toggle() {
  histogram_ = !histogram_;
  ShowView();
}

void RhythmCard::ShowView() {
  for (const auto& part : secondsParts)
    if (part) part->SetActive(!histogram_);
  if (histogramView) histogramView->SetActive(histogram_);
  if (caption) caption->text = histogram_ ? "间隔分布" : "每秒点中";
}

void RhythmCard::NameBusiestBin() {
  if (!histogramPeak) return;
  // The busiest bin names where the taps' rhythm sat.
  const auto& h = figures_.histogram;
  // On a tie the first, shortest bin is named. Bin 12 reads 120–130ms; bin 40, the overflow bin,
  // reads as above 400ms.
  const auto top = std::max_element(h.begin(), h.end());
  if (top == h.end() || *top == 0) {
    histogramPeak->text = std::string{};
    return;
  }
  const int bin = static_cast<int>(top - h.begin());
  histogramPeak->text = bin >= RhythmFigures::kBins
                            ? fmt::format("多在 {}ms 以上", RhythmFigures::kBins * RhythmFigures::kBinMs)
                            : fmt::format("多在 {}–{}ms", bin * RhythmFigures::kBinMs,
                                          (bin + 1) * RhythmFigures::kBinMs);
}

void RhythmCard::DrawHistogram() {
  engine::GameObject* area = bins.get();
  ui::RectTransform* rt = area ? ui::RectOf(area) : nullptr;
  if (!rt) return;
  // Old bars go before the check for an empty histogram, so a run without intervals leaves no bars
  // of the last one.
  for (const auto& child : area->children()) engine::Destroy(child.get());
  const auto& h = figures_.histogram;
  const int top = h.empty() ? 0 : *std::max_element(h.begin(), h.end());
  if (top <= 0) return;
  const engine::Rect r = rt->rect();
  // Empty bins keep their slot, so position tells the interval. At a width of 410, the 41 slots
  // are 10 wide and bin 3 gets an 8 wide bar at x = 31.
  const float slot = r.width / static_cast<float>(h.size());
  const float width = std::max(1.0f, slot - 2);
  for (std::size_t i = 0; i < h.size(); ++i) {
    if (h[i] <= 0) continue;  // an empty bin is the gap it leaves
    engine::GameObject* bar = ui::CreateUIObject(fmt::format("Bin{}", i), area);
    ui::RectTransform* b = ui::RectOf(bar);
    b->SetAnchors({0, 0}, {0, 0});
    b->pivot = {0, 0};
    // Heights are relative to the busiest bin, with a floor of 2 so that a rare interval still
    // shows: 1 of 60 in a height of 100 would be under 1.7.
    b->sizeDelta = {width, std::max(2.0f, r.height * static_cast<float>(h[i]) / static_cast<float>(top))};
    b->SetAnchoredPosition({slot * static_cast<float>(i) + (slot - width) * 0.5f, 0});
    auto* img = bar->AddComponent<ui::Image>();
    // Unlike the text, which names one bin, the peak colour marks all bins tied for the top.
    img->color = h[i] == top ? peakColor : barColor;
    // The bars let clicks through to the plot area, where a tap turns the view.
    img->raycastTarget = false;
  }
}

// Either arrow flips the view, whatever its direction, since there are just two.
void RhythmCard::Update() {
  static const engine::KeyCode kLeft = engine::KeyFromName("Left");
  static const engine::KeyCode kRight = engine::KeyFromName("Right");
  // The arrows tap the grid while it plays; under the card the grid takes no taps, so they are free.
  for (const engine::KeyCode key : engine::Input::Current().frameKeysDown())
    if (key == kLeft || key == kRight) Toggle();
}
