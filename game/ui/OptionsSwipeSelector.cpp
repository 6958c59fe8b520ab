/*
 * Turns drags, clicks, wheel notches and direct calls into a selected index, and that index into a
 * position of the strip. SetSelectionByValue, SetSelectionByLabel, StepBy and OnEndDrag end in
 * SnapToIndex, which stores the index at once and lets a glide bring the strip after it; the
 * change is announced when the glide ends. Set-up places the strip without an event: labels and
 * values are matched in number, _step is measured, the labels are laid out, and the index is
 * applied last. Positions all depend on _step, and options, optionLabels and labelTexts are paired
 * by index.
 */
#include "game/ui/OptionsSwipeSelector.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UI.h"
#include "game/util/ComponentExtensions.h"

namespace ui = engine::ui;
using engine::Vec2;

namespace {

// The label as a whole decimal integer: blanks around it and a sign are allowed; anything else,
// or a value beyond 32 bits, does not parse.
bool ParseLabel(std::string_view s, int32_t& out) {
  auto blank = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  // from_chars takes a minus but no plus, so a plus is removed by hand. Without the second test
  // "+-5" would then parse as -5.
  if (!s.empty() && s.front() == '+') {
    s.remove_prefix(1);
    if (!s.empty() && (s.front() == '-' || s.front() == '+')) return false;
  }
  if (s.empty()) return false;
  int32_t v = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, 10);
  // Parsing stops at the first character that is no digit, so the end must be checked too: "60x"
  // yields 60 but is refused. On failure `out` keeps its old value.
  if (ec != std::errc{} || end != s.data() + s.size()) return false;
  out = v;
  return true;
}

}  // namespace

// Labels take precedence over values. When the counts differ, all values are derived again, and a
// label that is no number gets its own index: {"Low", "60"} becomes {0, 60}. Values without labels
// are printed as labels, and with neither the built-in three are used, so both lists end up
// non-empty and equally long.
void OptionsSwipeSelector::NormalizeLabelsAndOptions() {
  if (!optionLabels.empty()) {
    // Equal counts are left alone even where label and value disagree; this lets callers pair
    // "Low" with 30, and makes repeated calls cheap.
    if (options.size() == optionLabels.size()) return;
    options.assign(optionLabels.size(), 0);
    for (std::size_t i = 0; i < optionLabels.size(); ++i) {
      int32_t v = 0;
      options[i] = ParseLabel(optionLabels[i], v) ? v : static_cast<int32_t>(i);
    }
    return;
  }
  if (!options.empty()) {
    optionLabels.clear();
    for (int32_t v : options) optionLabels.push_back(std::to_string(v));
    return;
  }
  optionLabels = {"30", "60", "90"};
  options = {30, 60, 90};
}

int OptionsSwipeSelector::ClampIndex(int i) const {
  const int n = static_cast<int>(options.size());
  // The empty case is split off because std::clamp with an upper bound of -1 below 0 is undefined.
  return n <= 0 ? 0 : std::clamp(i, 0, n - 1);
}

int OptionsSwipeSelector::OptionCount() {
  NormalizeLabelsAndOptions();
  return static_cast<int>(options.size());
}

int32_t OptionsSwipeSelector::SelectedValue() const {
  // Being const, this cannot fill in missing options; until that has happened the bare index
  // stands in for the value.
  if (options.empty()) return _index;
  return options[ClampIndex(_index)];
}

std::string OptionsSwipeSelector::SelectedLabel() {
  NormalizeLabelsAndOptions();
  if (optionLabels.empty()) return {};
  const int i = std::clamp(_index, 0, static_cast<int>(optionLabels.size()) - 1);
  return optionLabels[i];
}

float OptionsSwipeSelector::GetStep() const {
  // The floor keeps the step above zero, as other methods divide by it.
  if (!optionSpacingFollowsRootRect) return std::max(optionSpacingPixels, 0.01f);
  const ui::RectTransform* rt = ui::RectOf(this);
  const float size = rt ? (IsHorizontal() ? rt->size().x : rt->size().y) : 0;
  // By default one option spans the whole selector; a size of 1 or less, or no rectangle, falls
  // back to 100.
  return size > 1 ? size : 100;
}

void OptionsSwipeSelector::RegenerateItemsFromTemplate() {
  if (!optionItemTemplate || !content) return;
  NormalizeLabelsAndOptions();
  engine::GameObject* strip = content->gameObject();
  // Counting down keeps the remaining indices valid whether or not a destroyed child leaves the
  // list at once.
  for (std::size_t i = strip->childCount(); i-- > 0;) engine::Destroy(strip->child(i));
  _generatedRoots.clear();
  labelTexts.clear();
  for (std::size_t i = 0; i < options.size(); ++i) {
    engine::GameObject* item = engine::Instantiate(optionItemTemplate, strip);
    if (!item) continue;
    item->name = "Option_" + std::to_string(i);
    ui::Text* text = item->GetComponentInChildren<ui::Text>(true);
    if (text) text->text = optionLabels[i];
    _generatedRoots.emplace_back(item);
    // A null is stored for an item without a Text, so that later labels still line up with their
    // options.
    labelTexts.emplace_back(text);
  }
}

void OptionsSwipeSelector::RefreshLabelTextsFromContentChildrenIfNeeded() {
  // The strip's existing children serve as labels only when there is neither a template nor an
  // assigned list.
  if (optionItemTemplate || !labelTexts.empty() || !content) return;
  for (auto& child : content->gameObject()->children())
    labelTexts.emplace_back(child->GetComponentInChildren<ui::Text>(true));
}

void OptionsSwipeSelector::SyncLabels() {
  NormalizeLabelsAndOptions();
  const std::size_t n = std::min(options.size(), labelTexts.size());
  for (std::size_t i = 0; i < n; ++i)
    if (labelTexts[i]) labelTexts[i]->text = optionLabels[i];
}

// With a step of 100 and three options the strip becomes 300 long and its labels stand at -100, 0
// and 100. The strip keeps its place along the axis, but its offset across it is reset to 0.
void OptionsSwipeSelector::LayoutLabelStrip() {
  if (!content) return;
  NormalizeLabelsAndOptions();
  _step = GetStep();
  const float n = static_cast<float>(options.size());
  content->sizeDelta = Compose(_step * n, Cross(content->sizeDelta));
  content->SetAnchoredPosition(Compose(Primary(content->anchoredPosition()), 0));
  const std::size_t count = std::min(options.size(), labelTexts.size());
  for (std::size_t k = 0; k < count; ++k)
    if (ui::RectTransform* rt = labelTexts[k] ? ui::RectOf(labelTexts[k].get()) : nullptr)
      rt->SetAnchoredPosition(Compose(_step * (static_cast<float>(k) - 1), 0));
}

// Jumps without a glide or an event. It uses _step as it stands, so measure that first: at 100,
// indices 0, 1 and 2 put the strip at 100, 0 and -100.
void OptionsSwipeSelector::ApplyIndexImmediate(int index) {
  NormalizeLabelsAndOptions();
  _index = ClampIndex(index);
  if (content)
    content->SetAnchoredPosition(Compose(_step * (1 - static_cast<float>(_index)), Cross(content->anchoredPosition())));
  RefreshHighlight(_index);
}

void OptionsSwipeSelector::RefreshHighlight(int h) {
  NormalizeLabelsAndOptions();
  h = ClampIndex(h);
  for (std::size_t i = 0; i < labelTexts.size(); ++i) {
    ui::Text* t = labelTexts[i].get();
    if (!t) continue;
    const bool selected = static_cast<int>(i) == h;
    t->color = selected ? labelSelectedColor : labelNormalColor;
    t->fontStyle = selected ? labelSelectedStyle : labelNormalStyle;
  }
}

void OptionsSwipeSelector::GetPrimaryBounds(float step, float& min, float& max) const {
  const float n = static_cast<float>(std::max<std::size_t>(options.size(), 1));
  // The last option, n - 1, rests at step × (1 - (n - 1)), the first at step. Three options at 100
  // give -100 to 100; a single option gives the same value for both.
  min = (2 - n) * step;
  max = step;
  if (min > max) std::swap(min, max);
}

float OptionsSwipeSelector::RubberBandOffset(float over, float k, float exponent, float travelMultiplier,
                                             float freePixels) {
  // Written as a negation so that NaN also gives 0.
  if (!(over > 0)) return 0;
  const float free = std::max(freePixels, 0.f);
  const float lin = std::min(over, free);
  const float excess = std::max(over - free, 0.f);
  // The divisor grows with the excess, so each further pixel moves the strip less. With the
  // default settings an overshoot of 100 becomes about 101, but one of 1000 only about 494.
  const float damped = excess <= 1e-8f ? 0.f : excess / (k * std::pow(excess, exponent) + 1);
  return travelMultiplier * (lin + damped);
}

float OptionsSwipeSelector::ApplyRubberBandToPrimary(float rawP, float step) const {
  float min = 0, max = 0;
  GetPrimaryBounds(step, min, max);
  if (rawP >= min && rawP <= max) return rawP;
  // The limits keep odd scene settings workable: a positive k holds the divisor at 1 or more, and
  // a positive travel keeps the strip moving the way it is pulled.
  const float k = std::max(overscrollResistance, 0.00001f);
  const float exponent = std::clamp(rubberBandExponent, 0.25f, 2.f);
  const float travel = std::max(rubberBandTravelMultiplier, 0.1f);
  if (rawP > max) return max + RubberBandOffset(rawP - max, k, exponent, travel, rubberBandFreePixels);
  return min - RubberBandOffset(min - rawP, k, exponent, travel, rubberBandFreePixels);
}

int OptionsSwipeSelector::GetNearestIndexFromContent() const {
  const int n = static_cast<int>(options.size());
  if (!content || n < 1) return _index;
  // Solves position = step × (1 - i) for i: at step 100 a position of -60 gives 1.6, hence option
  // 2.
  const double r = 1.0 - static_cast<double>(Primary(content->anchoredPosition())) / _step;
  // A zero step would divide to infinity or NaN; the current index is kept then.
  if (!std::isfinite(r)) return _index;
  // Halves go to the even neighbour (the default rounding mode of nearbyint).
  const double rounded = std::nearbyint(std::clamp(r, -1.0, static_cast<double>(n)));
  // Clamping before rounding kept the number within int range for this cast; the second clamp
  // brings -1 and n back to the end options.
  return std::clamp(static_cast<int>(rounded), 0, n - 1);
}

void OptionsSwipeSelector::SnapToIndex(int newIndex) {
  NormalizeLabelsAndOptions();
  newIndex = ClampIndex(newIndex);
  // Must be read before _index changes. If a drag stopped a glide from 30 to 60 and is released at
  // 30, the comparison is with 30 and nothing is announced; released at 90, it announces 90 once.
  const int32_t previousValue = _stoppedGlide ? _stoppedGlideFrom : SelectedValue();
  _stoppedGlide = false;
  if (!content) {
    _index = newIndex;
    if (SelectedValue() != previousValue) OnSelectionChanged.Invoke(SelectedValue());
    RefreshHighlight(_index);
    return;
  }
  const float target = _step * (1 - static_cast<float>(newIndex));
  const float start = Primary(content->anchoredPosition());
  // The index changes before the strip moves, so SelectedValue and StepBy already work from the
  // new option during the glide.
  _index = newIndex;
  RefreshHighlight(_index);
  float min = 0, max = 0;
  GetPrimaryBounds(_step, min, max);
  const float duration = (start > max || start < min) ? snapDurationAfterOverscroll : snapDuration;
  // The glide holds its own reference and tests it at each step, since the strip may be destroyed
  // while it runs.
  engine::Ref<ui::RectTransform> strip = content;
  const bool smooth = smoothSnapEasing;
  std::erase_if(_glides, [](const Glide& g) { return !g.routine.IsRunning(); });
  engine::RoutineHandle glide = ComponentExtensions::Transition(
      this,
      [this, strip, start, target, smooth](float t) {
        if (!strip) return;
        // Smoothing starts and ends gently: a quarter of the time covers about 0.16 of the way,
        // half the time exactly half.
        const float e = std::clamp(smooth ? SmoothSnapRatio(t) : t, 0.f, 1.f);
        strip->SetAnchoredPosition(Compose(start + (target - start) * e, Cross(strip->anchoredPosition())));
      },
      duration,
      [this, previousValue] {
        // Compares the value selected when the glide ends, which a later call may have changed
        // since it began.
        if (SelectedValue() != previousValue) OnSelectionChanged.Invoke(SelectedValue());
      });
  if (glide.IsRunning()) _glides.push_back({glide, previousValue});
}

bool OptionsSwipeSelector::IsGliding() const {
  // Finished glides stay in the list until the next snap or drag clears them, so each handle is
  // asked.
  return std::any_of(_glides.begin(), _glides.end(), [](const Glide& g) { return g.routine.IsRunning(); });
}

bool OptionsSwipeSelector::SetSelectionByValue(int32_t value) {
  NormalizeLabelsAndOptions();
  const auto it = std::find(options.begin(), options.end(), value);
  if (it == options.end()) return false;
  SnapToIndex(static_cast<int>(it - options.begin()));
  return true;
}

bool OptionsSwipeSelector::SetSelectionByLabel(const std::string& label) {
  if (label.empty()) return false;
  NormalizeLabelsAndOptions();
  const auto it = std::find(optionLabels.begin(), optionLabels.end(), label);
  if (it == optionLabels.end()) return false;
  SnapToIndex(static_cast<int>(it - optionLabels.begin()));
  return true;
}

void OptionsSwipeSelector::SetOptions(const std::vector<std::string>& labels, const std::vector<int32_t>& values,
                                      bool rebuildLayout) {
  optionLabels = labels;
  // Values count only when there is one per label; otherwise they are dropped and derived from the
  // labels.
  if (values.size() == labels.size()) options = values;
  else options.clear();
  NormalizeLabelsAndOptions();
  // The selection is kept by position, not by value, and no event is raised even if the value
  // there is now different.
  _index = ClampIndex(_index);
  defaultIndex = ClampIndex(defaultIndex);
  if (optionItemTemplate) RegenerateItemsFromTemplate();
  if (rebuildLayout) RebuildChildLayout();
  else SyncLabels();
  // The engine's layout may still change the sizes this frame; the strip is placed again with them.
  StartRoutine(异步刷新位子());
}

void OptionsSwipeSelector::SetOptions(const std::vector<std::string>& labels, bool rebuildLayout) {
  optionLabels = labels;
  // Without this, a new list of the same length would keep the old values.
  options.clear();
  NormalizeLabelsAndOptions();
  _index = ClampIndex(_index);
  defaultIndex = ClampIndex(defaultIndex);
  if (optionItemTemplate) RegenerateItemsFromTemplate();
  if (rebuildLayout) RebuildChildLayout();
  else SyncLabels();
  StartRoutine(异步刷新位子());
}

engine::Routine OptionsSwipeSelector::异步刷新位子() {
  co_await engine::EndOfFrame{};
  RebuildChildLayout();
}

// Placing the strip comes last because it needs the clamped index and the newly measured step.
void OptionsSwipeSelector::RebuildChildLayout() {
  NormalizeLabelsAndOptions();
  _index = ClampIndex(_index);
  _step = GetStep();
  SyncLabels();
  LayoutLabelStrip();
  ApplyIndexImmediate(_index);
}

void OptionsSwipeSelector::Awake() {
  NormalizeLabelsAndOptions();
  // Set here so that the selection can be read before Start has laid anything out.
  _index = ClampIndex(defaultIndex);
}

void OptionsSwipeSelector::Start() {
  NormalizeLabelsAndOptions();
  // The label list must be filled first, as the steps below write to, place and colour its
  // entries.
  if (optionItemTemplate && rebuildItemsOnPlay) RegenerateItemsFromTemplate();
  else RefreshLabelTextsFromContentChildrenIfNeeded();
  _step = GetStep();
  SyncLabels();
  if (rebuildLayoutOnPlay) LayoutLabelStrip();
  ApplyIndexImmediate(_index);
}

float OptionsSwipeSelector::ScreenToContent(float screenDistance) const {
  // Screen pixels become the canvas's units, so the strip stays under the finger on a screen
  // that is not the design size (identical where it is).
  const ui::Canvas* canvas = GetComponentInParent<ui::Canvas>();
  const float scale = canvas ? canvas->scaleFactor() : 1;
  // At a scale of 2, 100 screen pixels are 50 units.
  return scale > 0 ? screenDistance / scale : screenDistance;
}

void OptionsSwipeSelector::OnBeginDrag(ui::PointerEventData& eventData) {
  // A new drag takes the strip from wherever the glide has brought it; the glide would only
  // fight the finger and could land its own option after a quick release.
  for (const Glide& g : _glides) {
    if (!g.routine.IsRunning()) continue;
    // Only the oldest running glide's starting value is kept, even when several overlap or further
    // drags follow before a snap.
    if (!_stoppedGlide) {
      _stoppedGlide = true;
      _stoppedGlideFrom = g.from;
    }
    StopRoutine(g.routine);
  }
  _glides.clear();
  _step = GetStep();
  _pressScreen = eventData.position;
  if (content) _contentStartPos = content->anchoredPosition();
}

void OptionsSwipeSelector::OnDrag(ui::PointerEventData& eventData) {
  if (!content) return;
  const float d = slideSpeed * ScreenToContent(Primary(eventData.position - _pressScreen));
  // Computed from the press position each time, so the rubber band acts on the full raw travel and
  // not on a position it has already damped.
  const float raw = Primary(_contentStartPos) + d;
  content->SetAnchoredPosition(Compose(ApplyRubberBandToPrimary(raw, _step), Cross(_contentStartPos)));
  // Only the look follows the finger; _index stays until the release.
  RefreshHighlight(GetNearestIndexFromContent());
}

void OptionsSwipeSelector::StepBy(int delta) {
  NormalizeLabelsAndOptions();
  const int to = ClampIndex(_index + delta);
  if (to != _index) SnapToIndex(to);
}

void OptionsSwipeSelector::OnPointerClick(ui::PointerEventData& eventData) {
  // The release of a drag is no click on a label; the drag's own glide has the last word.
  if (eventData.dragging || !content || eventData.button != ui::PointerEventData::InputButton::Left) return;
  const ui::RectTransform* area = ui::RectOf(this);
  if (!area) return;
  // The chosen label stands at the middle of the selector; its neighbours a step to either side.
  const engine::Vec2 offset = eventData.position - area->WorldRect().center();
  const float units = ScreenToContent(Primary(offset));
  // At step 100 a click 130 to the right gives 1, and one less than 50 from the middle gives 0 and
  // does nothing.
  const int by = static_cast<int>(std::lround(units / (_step != 0 ? _step : GetStep())));
  if (by != 0) StepBy(by);
}

void OptionsSwipeSelector::OnScroll(ui::PointerEventData& eventData) {
  // Lines scrolled, positive up; a notch of a smooth wheel may come in parts, each a step once
  // whole notches add up.
  _scroll += eventData.scrollDelta.y;
  // Three parts of 0.4 add up to 1.2: one step is taken and 0.2 is carried over. Truncating
  // towards zero treats both directions alike.
  const int notches = static_cast<int>(std::trunc(_scroll));
  if (notches == 0) return;
  _scroll -= static_cast<float>(notches);
  StepBy(-notches);
}

void OptionsSwipeSelector::OnEndDrag(ui::PointerEventData&) {
  NormalizeLabelsAndOptions();
  // Snaps even when the nearest option is the current one, which brings an overstretched strip
  // back.
  if (content) SnapToIndex(GetNearestIndexFromContent());
}
