/*
 * Rebuilds the plot from scratch on each call: it clears the old bars, picks the last seconds that
 * fit the rectangle, scales them to the busiest of those and adds one image for each second with
 * taps. Without a rectangle it returns early and leaves the old bars and their count as they were.
 */
#include "game/gameplay/TapsPlot.h"

#include <algorithm>
#include <string>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/ui/UI.h"

namespace ui = engine::ui;

void TapsPlot::Show(const std::vector<int32_t>& perSecond, int seconds) {
  ui::RectTransform* area = ui::RectOf(this);
  if (!area) return;
  // A second shown again replaces what an earlier call drew.
  for (const auto& child : gameObject()->children()) engine::Destroy(child.get());
  bars_ = 0;

  const engine::Rect r = area->rect();
  const int total = std::max(seconds, static_cast<int>(perSecond.size()));
  // n bars need only n - 1 gaps, hence the gap added to the width: 100 wide with a gap of 4 gives
  // 104 / 6, so 17 bars, which take 98.
  const int room = std::max(1, static_cast<int>((r.width + gap) / (kMinBarWidth + gap)));
  const int first = std::max(0, total - room);
  const int n = total - first;
  // Taken over the drawn seconds only, so a busier second cut off on the left affects neither the
  // label nor the heights.
  int32_t peak = 0;
  for (int i = first; i < static_cast<int>(perSecond.size()); ++i)
    peak = std::max(peak, perSecond[static_cast<std::size_t>(i)]);
  if (peakText) peakText->text = n > 0 ? fmt::format("最快 {}/秒", peak) : std::string{};
  if (n <= 0 || peak <= 0) return;

  const float slot = r.width / static_cast<float>(n);
  const float width = std::clamp(slot - gap, kMinBarWidth, maxBarWidth);
  bool peakMarked = false;
  for (int i = 0; i < n; ++i) {
    const int second = first + i;
    const int32_t v = second < static_cast<int>(perSecond.size()) ? perSecond[static_cast<std::size_t>(second)] : 0;
    if (v <= 0) continue;  // an empty second is the gap it leaves
    engine::GameObject* bar = ui::CreateUIObject("Bar" + std::to_string(second), gameObject());
    ui::RectTransform* rt = ui::RectOf(bar);
    // From the bottom-left corner, growing upwards.
    rt->SetAnchors({0, 0}, {0, 0});
    rt->pivot = {0, 0};
    const float h = std::max(kMinBarWidth, r.height * static_cast<float>(v) / static_cast<float>(peak));
    rt->sizeDelta = {width, h};
    rt->SetAnchoredPosition({slot * static_cast<float>(i) + (slot - width) * 0.5f, 0});
    auto* img = bar->AddComponent<ui::Image>();
    // On a tie only the leftmost of the busiest seconds gets peakColor.
    const bool isPeak = v == peak && !peakMarked;
    peakMarked = peakMarked || isPeak;
    img->color = isPeak ? peakColor : barColor;
    img->raycastTarget = false;
    ++bars_;
  }
}
