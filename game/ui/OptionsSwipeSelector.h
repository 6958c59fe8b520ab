#pragma once
// A strip of option labels dragged along one axis: it follows the finger, resists with a rubber
// band beyond its first and last option, and on release glides to the nearest option. The
// selected label is drawn bold in the highlight colour.
//
// Geometry: option i is selected when content's primary coordinate is step × (1 − i), and label
// k stands at step × (k − 1) inside content, so the selected label always lands where label 1
// stands when content rests at 0. Higher indices lie to the right (horizontal) or upwards
// (vertical): dragging left or down moves to higher indices.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Enum.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Resources.h"
#include "engine/core/Routine.h"
#include "engine/ui/EventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIEvent.h"

enum class OptionsSwipeAxis : int32_t { 横向 = 0, 竖向 = 1 };

template <>
struct engine::EnumTraits<OptionsSwipeAxis> {
  static constexpr std::array<EnumMember<OptionsSwipeAxis>, 2> members{{
      {OptionsSwipeAxis::横向, "横向", "horizontal"},
      {OptionsSwipeAxis::竖向, "竖向", "vertical"},
  }};
};

class OptionsSwipeSelector : public engine::Component,
                             public engine::ui::IBeginDragHandler,
                             public engine::ui::IDragHandler,
                             public engine::ui::IEndDragHandler,
                             public engine::ui::IPointerClickHandler,
                             public engine::ui::IScrollHandler {
 public:
  // Scene settings.
  OptionsSwipeAxis axis = OptionsSwipeAxis::横向;
  engine::Ref<engine::ui::RectTransform> content;
  std::vector<int32_t> options{30, 60, 90};
  std::vector<std::string> optionLabels;
  int defaultIndex = 1;
  float snapDuration = 0.18f;
  std::vector<engine::Ref<engine::ui::Text>> labelTexts;
  engine::Template optionItemTemplate;
  bool rebuildItemsOnPlay = true;
  bool rebuildLayoutOnPlay = true;
  bool optionSpacingFollowsRootRect = true;
  float optionSpacingPixels = 100;
  float overscrollResistance = 0.012f;
  float rubberBandExponent = 0.72f;
  float rubberBandTravelMultiplier = 1.35f;
  float rubberBandFreePixels = 0;
  float snapDurationAfterOverscroll = 0.34f;
  bool smoothSnapEasing = true;
  float slideSpeed = 1;
  engine::Color labelNormalColor{0.55f, 0.55f, 0.55f, 1};
  engine::Color labelSelectedColor{1, 0.82f, 0.2f, 1};
  engine::ui::FontStyle labelNormalStyle = engine::ui::FontStyle::Normal;
  engine::ui::FontStyle labelSelectedStyle = engine::ui::FontStyle::Bold;

  // Raised with the new SelectedValue at the end of a selection change that changed it.
  engine::ui::UIEvent<int32_t> OnSelectionChanged;

  OptionsSwipeAxis Axis() const { return axis; }
  int OptionCount();
  int32_t SelectedValue() const;
  std::string SelectedLabel();
  int SelectedIndex() const { return _index; }
  float Step() const { return _step; }
  const std::vector<engine::Ref<engine::GameObject>>& GeneratedRoots() const { return _generatedRoots; }

  void SetOptions(const std::vector<std::string>& labels, const std::vector<int32_t>& values, bool rebuildLayout);
  void SetOptions(const std::vector<std::string>& labels, bool rebuildLayout);
  // Glide to the first option with this value / exactly this label; false when none has it.
  bool SetSelectionByValue(int32_t value);
  bool SetSelectionByLabel(const std::string& label);
  void RegenerateItemsFromTemplate();
  void RebuildChildLayout();
  // One option on (positive) or back (negative), gliding, for the arrow keys: from the option
  // chosen last, so quick presses during a glide each count. Stops at the ends.
  void StepBy(int delta);

  void Awake() override;
  void Start() override;
  void OnBeginDrag(engine::ui::PointerEventData& eventData) override;
  void OnDrag(engine::ui::PointerEventData& eventData) override;
  void OnEndDrag(engine::ui::PointerEventData& eventData) override;
  // A click (not the end of a drag) on a label beside the chosen one glides to it.
  void OnPointerClick(engine::ui::PointerEventData& eventData) override;
  // Each notch of the wheel steps one option: down or towards the player is on.
  void OnScroll(engine::ui::PointerEventData& eventData) override;

  // The pieces of the strip's motion, open for tests and for selectors that move by other means.
  void NormalizeLabelsAndOptions();
  float GetStep() const;
  void ApplyIndexImmediate(int index);
  void SnapToIndex(int newIndex);
  float ApplyRubberBandToPrimary(float rawP, float step) const;
  static float RubberBandOffset(float over, float k, float exponent, float travelMultiplier, float freePixels);
  static float SmoothSnapRatio(float t) { return t * t * (3 - 2 * t); }
  int GetNearestIndexFromContent() const;
  void GetPrimaryBounds(float step, float& min, float& max) const;
  void RefreshHighlight(int h);
  bool IsGliding() const;

 private:
  bool IsHorizontal() const { return axis == OptionsSwipeAxis::横向; }
  float Primary(engine::Vec2 v) const { return IsHorizontal() ? v.x : v.y; }
  float Cross(engine::Vec2 v) const { return IsHorizontal() ? v.y : v.x; }
  engine::Vec2 Compose(float primary, float cross) const {
    return IsHorizontal() ? engine::Vec2{primary, cross} : engine::Vec2{cross, primary};
  }
  int ClampIndex(int i) const;
  void RefreshLabelTextsFromContentChildrenIfNeeded();
  void SyncLabels();
  void LayoutLabelStrip();
  engine::Routine 异步刷新位子();
  // Pointer travel in screen pixels as the strip's own units.
  float ScreenToContent(float screenDistance) const;

  float _step = 100;
  int _index = 0;
  engine::Vec2 _contentStartPos;
  engine::Vec2 _pressScreen;
  std::vector<engine::Ref<engine::GameObject>> _generatedRoots;
  // Running glides with the value each started from, oldest first.
  struct Glide {
    engine::RoutineHandle routine;
    int32_t from = 0;
  };
  std::vector<Glide> _glides;
  // The value before a glide that a new drag stopped: the drag's own glide reports against it,
  // so a change the stopped glide began is still announced once.
  bool _stoppedGlide = false;
  float _scroll = 0;  // wheel travel not yet a whole notch
  int32_t _stoppedGlideFrom = 0;
};
