// The UI canvas layer: rectangles, scaling, layout, drawing order, raycasts and pointer events.
// Pointer input goes through engine::Input's queue, as the runner's input does.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/DrawList.h"
#include "engine/text/Font.h"
#include "engine/ui/UI.h"

using namespace engine;
using namespace engine::ui;

namespace {

// Exercises the UI layer from the outside, through small object trees built on a 1080 × 1920
// canvas. Each test starts from the fixture's new World, canvas and event system, adds boxes,
// buttons or widgets, and then reads the geometry, draw list, raycast hits or dump. Pointer,
// touch, key and text input is only queued by the helpers and takes effect when the world is
// stepped, so a check on an input's result must follow a step. Reads of rectangles, the draw list
// and the dump need no step, while automatic layout needs a step or a forced rebuild. Screen size
// is shared static state, so the fixture sets it before the canvas is created and puts it back
// afterwards.
constexpr float kFrame = 1.0f / 60.0f;

// googletest builds a new fixture object for each test, so the World and everything in it starts
// empty every time. The screen size does not belong to the World, which is why TearDown resets it
// after a test such as CanvasScalerModes has changed it.
struct UiTest : ::testing::Test {
  World world;
  Canvas* canvas = nullptr;
  void SetUp() override {
    Screen::Set(1080, 1920);
    canvas = CreateCanvas("Canvas");
    CreateEventSystem();
  }
  void TearDown() override { Screen::Set(1080, 1920); }

  // A centred box: anchored position from the parent's centre, in canvas units.
  GameObject* Box(const std::string& name, GameObject* parent, Vec2 pos, Vec2 size, Color color = Color::white()) {
    // A null parent means the default canvas. The Image added below gives the box something to
    // draw and something for a raycast to hit; a bare CreateUIObject has neither.
    GameObject* go = CreateUIObject(name, parent ? parent : canvas->gameObject());
    RectOf(go)->sizeDelta = size;
    RectOf(go)->SetAnchoredPosition(pos);
    go->AddComponent<Image>()->color = color;
    return go;
  }
  // The listener keeps the pointer, not a copy of the count, so the counter must outlive every
  // step that can deliver a click. Box has already added an Image, which the button takes as its
  // target graphic without being told; the tint test relies on this.
  Button* ButtonAt(const std::string& name, GameObject* parent, Vec2 pos, Vec2 size, int* clicks) {
    GameObject* go = Box(name, parent, pos, size);
    auto* b = go->AddComponent<Button>();
    b->onClick.AddListener([clicks] { ++*clicks; });
    return b;
  }
  Input& input() { return Input::Current(); }
  // Screen point (origin bottom-left) of a canvas-centre offset.
  static Vec2 At(Vec2 fromCentre) { return Vec2(540, 960) + fromCentre; }
  // Queuing changes nothing by itself: the event is handled in the next world.Step, in the order
  // it was queued.
  void Press(Vec2 p) { input().QueueMouseButton(0, true, p); }
  void Release(Vec2 p) { input().QueueMouseButton(0, false, p); }
  // Both halves of the click land in one frame. Tests that need a move between press and release
  // must call Press and Release themselves and step in between.
  void Click(Vec2 p) {
    Press(p);
    Release(p);
    world.Step(kFrame);
  }
};

// The tolerance of a thousandth of a unit absorbs float rounding in sums around 1000 while still
// catching any real shift.
void ExpectRect(const Rect& r, float x, float y, float w, float h) {
  EXPECT_NEAR(r.x, x, 1e-3f);
  EXPECT_NEAR(r.y, y, 1e-3f);
  EXPECT_NEAR(r.width, w, 1e-3f);
  EXPECT_NEAR(r.height, h, 1e-3f);
}

// ---------------------------------------------------------------------------------------------
// Rectangles

struct RectCase {
  const char* what;
  Vec2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
  Rect rect;     // local, relative to the pivot
  Vec2 pivotAt;  // the pivot in the parent's space (the parent's pivot is its centre)
};

TEST_F(UiTest, AnchorsPivotAndSizeGiveTheRect) {
  // sizeDelta is added to the span between the anchors, and the anchored position is measured from
  // the anchor point to the pivot. For the top strip in the 1000 × 800 parent, the width is 1000 -
  // 40 = 960 and the height 0 + 120 = 120. With pivot (.5, 1) the local rect starts at (-480,
  // -120), and the pivot sits at the parent's top edge less ten, (0, 400 - 10) = (0, 390).
  const RectCase cases[] = {
      {"centred", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {200, 100}, {10, 20}, {-100, -50, 200, 100}, {10, 20}},
      {"stretched", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0}, {-500, -400, 1000, 800}, {0, 0}},
      {"stretched with margins", {0, 0}, {1, 1}, {.5f, .5f}, {-100, -50}, {0, 0}, {-450, -375, 900, 750}, {0, 0}},
      {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {100, 50}, {10, 10}, {0, 0, 100, 50}, {-490, -390}},
      {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {100, 100}, {-20, -30}, {-100, -100, 100, 100}, {480, 370}},
      {"top strip", {0, 1}, {1, 1}, {.5f, 1}, {-40, 120}, {0, -10}, {-480, -120, 960, 120}, {0, 390}},
      {"middle band, top-left pivot", {.25f, .5f}, {.75f, .5f}, {0, 1}, {0, 40}, {0, 0}, {0, -40, 500, 40}, {-250, 0}},
  };
  GameObject* parent = CreateUIObject("Parent", canvas->gameObject());
  RectOf(parent)->sizeDelta = {1000, 800};
  for (const RectCase& c : cases) {
    SCOPED_TRACE(c.what);
    RectTransform* rt = RectOf(CreateUIObject(c.what, parent));
    rt->anchorMin = c.anchorMin;
    rt->anchorMax = c.anchorMax;
    rt->pivot = c.pivot;
    rt->sizeDelta = c.sizeDelta;
    rt->SetAnchoredPosition(c.anchoredPosition);
    ExpectRect(rt->rect(), c.rect.x, c.rect.y, c.rect.width, c.rect.height);
    EXPECT_NEAR(rt->parentSpacePosition().x, c.pivotAt.x, 1e-3f);
    EXPECT_NEAR(rt->parentSpacePosition().y, c.pivotAt.y, 1e-3f);
    // The parent is centred on a 1080 × 1920 canvas at scale 1: screen = parent space + centre.
    const Rect w = rt->WorldRect();
    // For the bottom-left corner case this gives x = 540 - 490 + 0 = 50 and y = 960 - 390 + 0 =
    // 570, so the check ties the local rect and the pivot position together in a single screen
    // rectangle.
    ExpectRect(w, 540 + c.pivotAt.x + c.rect.x, 960 + c.pivotAt.y + c.rect.y, c.rect.width, c.rect.height);
  }
}

TEST_F(UiTest, SizeAndInsetHelpersAndScreenPointTests) {
  GameObject* parent = CreateUIObject("Parent", canvas->gameObject());
  RectOf(parent)->sizeDelta = {1000, 800};
  RectTransform* rt = RectOf(CreateUIObject("R", parent));
  rt->SetAnchors({0, 0}, {1, 1});
  // The anchors span the parent's full 1000 units, so a wanted width of 300 is stored as
  // sizeDelta.x = 300 - 1000 = -700. The field holds a difference, not a size, unless the anchors
  // coincide.
  rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 300);
  EXPECT_FLOAT_EQ(rt->sizeDelta.x, -700);
  EXPECT_FLOAT_EQ(rt->rect().width, 300);
  // The parent's top edge is at 960 + 400 = 1360 on the screen. An inset of 10 puts the top of
  // this rect at 1350, and a size of 50 puts its bottom at 1300.
  rt->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 10, 50);
  Vec2 c[4];
  rt->GetWorldCorners(c);  // bottom-left, top-left, top-right, bottom-right
  EXPECT_NEAR(c[1].y, 960 + 400 - 10, 1e-3f);
  EXPECT_NEAR(c[0].y, 960 + 400 - 60, 1e-3f);

  // A 200 × 20 bar turned a quarter and doubled lies along the vertical axis, 400 long.
  RectTransform* bar = RectOf(CreateUIObject("Bar", canvas->gameObject()));
  bar->sizeDelta = {200, 20};
  bar->localEulerZ = 90;
  bar->localScale = {2, 2, 1};
  // After the turn and the doubling the bar reaches 200 up and down from its centre and 20 to each
  // side. So 190 up is inside, while 210 up and 30 to the side are outside. An unturned test would
  // give the opposite answers for 190 up and 30 to the side.
  EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(bar, At({0, 190})));
  EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(bar, At({0, 210})));
  EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(bar, At({30, 0})));
  // WorldRect of a turned element is the upright box around its corners, here 40 wide and 400
  // high.
  ExpectRect(bar->WorldRect(), 540 - 20, 960 - 200, 40, 400);
}

struct ScalerCase {
  const char* what;
  int screenW, screenH;
  CanvasScaler::ScaleMode mode;
  CanvasScaler::ScreenMatchMode match;
  Vec2 reference;
  float matchWidthOrHeight;
  float expected;
};

TEST_F(UiTest, CanvasScalerModes) {
  using M = CanvasScaler::ScaleMode;
  using S = CanvasScaler::ScreenMatchMode;
  // Width and height ratios against the landscape reference are 1080 / 1920 = 0.5625 and 1920 /
  // 1080 = 1.7778. An even match must give 1, their geometric mean; a plain average would give
  // about 1.17. On the taller screen the ratios are 1 and 2400 / 1920 = 1.25: Expand takes the
  // smaller so the whole reference fits, Shrink the larger.
  const ScalerCase cases[] = {
      {"design screen", 1080, 1920, M::ScaleWithScreenSize, S::MatchWidthOrHeight, {1080, 1920}, 0.3f, 1},
      {"landscape reference, even match",
       1080,
       1920,
       M::ScaleWithScreenSize,
       S::MatchWidthOrHeight,
       {1920, 1080},
       .5f,
       1},
      {"landscape reference, width",
       1080,
       1920,
       M::ScaleWithScreenSize,
       S::MatchWidthOrHeight,
       {1920, 1080},
       0,
       0.5625f},
      {"landscape reference, height",
       1080,
       1920,
       M::ScaleWithScreenSize,
       S::MatchWidthOrHeight,
       {1920, 1080},
       1,
       1920.f / 1080},
      {"smaller screen", 720, 1280, M::ScaleWithScreenSize, S::MatchWidthOrHeight, {1080, 1920}, .5f, 720.f / 1080},
      {"taller screen, expand", 1080, 2400, M::ScaleWithScreenSize, S::Expand, {1080, 1920}, 0, 1},
      {"taller screen, shrink", 1080, 2400, M::ScaleWithScreenSize, S::Shrink, {1080, 1920}, 0, 1.25f},
      {"constant pixel size", 1080, 1920, M::ConstantPixelSize, S::MatchWidthOrHeight, {}, 0, 0.67f},
  };
  // CreateCanvas has already attached the scaler. One scaler serves all the cases, so each round
  // must set every field or it would inherit the previous case's values.
  auto* scaler = canvas->gameObject()->GetComponent<CanvasScaler>();
  for (const ScalerCase& c : cases) {
    SCOPED_TRACE(c.what);
    Screen::Set(c.screenW, c.screenH);
    scaler->uiScaleMode = c.mode;
    scaler->screenMatchMode = c.match;
    scaler->referenceResolution = c.reference;
    scaler->matchWidthOrHeight = c.matchWidthOrHeight;
    // Set in every case although only the constant pixel size mode expects 0.67. The other rows
    // thereby show that their modes ignore this field.
    scaler->scaleFactor = 0.67f;
    EXPECT_NEAR(canvas->scaleFactor(), c.expected, 1e-4f);
    // The canvas covers the screen in its own units.
    const Rect r = canvas->rectTransform()->rect();
    // With the landscape reference matched on width, the canvas is 1080 / 0.5625 = 1920 units wide
    // and about 3413 high. Multiplying by the scale gives the screen's pixels back, which the
    // WorldRect check below confirms.
    EXPECT_NEAR(r.width, c.screenW / c.expected, 1e-2f);
    EXPECT_NEAR(r.height, c.screenH / c.expected, 1e-2f);
    ExpectRect(canvas->rectTransform()->WorldRect(), 0, 0, float(c.screenW), float(c.screenH));
    // Reads work out the placement themselves; the layout pass also writes it into the fields.
    world.Step(kFrame);
    EXPECT_NEAR(canvas->rectTransform()->sizeDelta.x, c.screenW / c.expected, 1e-2f);
    EXPECT_NEAR(canvas->rectTransform()->localScale.x, c.expected, 1e-4f);
  }
}

// ---------------------------------------------------------------------------------------------
// Layout

TEST_F(UiTest, VerticalGroupWithContentSizeFitterFollowsItsChildren) {
  GameObject* list = CreateUIObject("List", canvas->gameObject());
  // The height of 10 is a throwaway value: the fitter has to replace it with the preferred height
  // of the content.
  RectOf(list)->sizeDelta = {400, 10};
  auto* group = list->AddComponent<VerticalLayoutGroup>();
  group->padding = {10, 10, 10, 10};
  group->spacing = 5;
  group->childForceExpandHeight = false;
  list->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
  std::vector<RectTransform*> items;
  for (float h : {50.f, 100.f, 30.f}) {
    GameObject* item = CreateUIObject("Item", list);
    item->AddComponent<LayoutElement>()->SetPreferredHeight(h);
    items.push_back(RectOf(item));
  }
  world.Step(kFrame);
  EXPECT_FLOAT_EQ(RectOf(list)->rect().height, 10 + 50 + 5 + 100 + 5 + 30 + 10);
  // Children are stacked from the top inside the padding and stretched to the inner width.
  const float tops[] = {10, 65, 170};
  for (int i = 0; i < 3; ++i) {
    EXPECT_FLOAT_EQ(items[i]->rect().width, 380);
    Vec2 c[4];
    items[i]->GetWorldCorners(c);
    const float listTop = RectOf(list)->WorldRect().yMax();
    EXPECT_FLOAT_EQ(listTop - c[1].y, tops[i]) << i;
    EXPECT_FLOAT_EQ(c[0].x - RectOf(list)->WorldRect().x, 10) << i;
  }

  // Between changes of its inputs a layout leaves its children where code moved them...
  items[1]->SetAnchoredPosition(items[1]->anchoredPosition() + Vec2(300, 0));
  world.Step(kFrame);
  // The child started 10 in from the list's left edge, so 310 means the manual shift of 300
  // survived the step. A layout that ran every frame would have put it back at 10.
  EXPECT_FLOAT_EQ(items[1]->WorldRect().x - RectOf(list)->WorldRect().x, 310);
  // ...and a new child, a hidden one or a new size makes it lay everything out again.
  CreateUIObject("Late", list)->AddComponent<LayoutElement>()->SetPreferredHeight(20);
  world.Step(kFrame);
  // The new child adds its own height and one more gap, giving 235. The check after it shows that
  // the same pass also undid the manual shift of the second child.
  EXPECT_FLOAT_EQ(RectOf(list)->rect().height, 210 + 5 + 20);
  EXPECT_FLOAT_EQ(items[1]->WorldRect().x - RectOf(list)->WorldRect().x, 10);
  items[0]->gameObject()->SetActive(false);
  world.Step(kFrame);
  // A hidden child gives up its spacing as well as its height, leaving 180.
  EXPECT_FLOAT_EQ(RectOf(list)->rect().height, 235 - 50 - 5);

  // An immediate rebuild gives the sizes in the same frame.
  items[2]->gameObject()->GetComponent<LayoutElement>()->SetPreferredHeight(130);
  // No step follows here on purpose. The third child grew from 30 to 130, and the list must
  // already report 280 when the call returns.
  LayoutRebuilder::ForceRebuildLayoutImmediate(RectOf(list));
  EXPECT_FLOAT_EQ(RectOf(list)->rect().height, 180 + 100);
}

// The constraint fields are what the grid is told, and columns and rows are what must come out.
// They are kept apart because a flexible grid is given no count and a fixed row count leaves the
// columns to be derived.
struct GridCase {
  const char* what;
  GridLayoutGroup::Corner corner;
  GridLayoutGroup::Axis axis;
  GridLayoutGroup::Constraint constraint;
  int constraintCount;
  int columns, rows;  // of the resulting grid
};

TEST_F(UiTest, GridLayoutOfTwentyChildren) {
  using C = GridLayoutGroup::Corner;
  using A = GridLayoutGroup::Axis;
  using K = GridLayoutGroup::Constraint;
  // Flexible also ends up with four columns: the padding leaves 500 - 20 = 480, four cells with
  // three gaps take 430, and a fifth would need 540. With four fixed rows, twenty cells need five
  // columns.
  const GridCase cases[] = {
      {"four columns from the top-left", C::UpperLeft, A::Horizontal, K::FixedColumnCount, 4, 4, 5},
      {"flexible: as many columns as fit", C::UpperLeft, A::Horizontal, K::Flexible, 0, 4, 5},
      {"columns first, from the lower right", C::LowerRight, A::Vertical, K::FixedRowCount, 4, 5, 4},
  };
  for (const GridCase& c : cases) {
    SCOPED_TRACE(c.what);
    GameObject* gridObj = CreateUIObject(c.what, canvas->gameObject());
    RectOf(gridObj)->sizeDelta = {500, 600};
    auto* grid = gridObj->AddComponent<GridLayoutGroup>();
    grid->padding = {10, 10, 10, 10};
    grid->cellSize = {100, 50};
    grid->spacing = {10, 5};
    grid->startCorner = c.corner;
    grid->startAxis = c.axis;
    grid->constraint = c.constraint;
    grid->constraintCount = c.constraintCount;
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 20; ++i) cells.push_back(RectOf(CreateUIObject("Cell" + std::to_string(i), gridObj)));
    LayoutRebuilder::ForceRebuildLayoutImmediate(RectOf(gridObj));
    const Rect area = RectOf(gridObj)->WorldRect();
    for (int i = 0; i < 20; ++i) {
      // The start axis decides which index runs fastest, and the corner then mirrors the result.
      // Cell 6 of the third case has column 6 / 4 = 1 and row 6 % 4 = 2, which mirror to column 3
      // and row 1.
      int col = c.axis == A::Horizontal ? i % c.columns : i / c.rows;
      int row = c.axis == A::Horizontal ? i / c.columns : i % c.rows;
      if (c.corner == C::UpperRight || c.corner == C::LowerRight) col = c.columns - 1 - col;
      if (c.corner == C::LowerLeft || c.corner == C::LowerRight) row = c.rows - 1 - row;
      const Rect r = cells[i]->WorldRect();
      EXPECT_FLOAT_EQ(r.width, 100) << i;
      EXPECT_FLOAT_EQ(r.height, 50) << i;
      // The whole block keeps to the top-left padding whichever corner the filling starts from. In
      // the five-column case the last column runs from 450 to 550, past the area's width of 500,
      // because a fixed constraint is not cut down to fit.
      EXPECT_FLOAT_EQ(r.x - area.x, 10 + 110.f * col) << i;
      EXPECT_FLOAT_EQ(area.yMax() - r.yMax(), 10 + 55.f * row) << i;
    }
    Destroy(gridObj);
  }
}

TEST_F(UiTest, TextMeasuresItselfForAContentSizeFitter) {
  // Measuring text needs a real font. The default one may have been loaded already in this
  // process, and where it cannot be loaded the test is skipped rather than failed.
  if (!text::Font::Default()) {
    std::string err;
    if (!text::Font::InitDefault(&err)) GTEST_SKIP() << err;
  }
  GameObject* go = CreateUIObject("Label", canvas->gameObject());
  auto* label = go->AddComponent<Text>();
  label->fontSize = 40;
  label->text = "道空悟";
  auto* fitter = go->AddComponent<ContentSizeFitter>();
  fitter->horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
  fitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
  world.Step(kFrame);
  const float w = RectOf(go)->rect().width;
  // Only a rough lower bound, since exact advances depend on the font: three full-width characters
  // at size 40 come to about 120.
  EXPECT_GT(w, 100);
  EXPECT_FLOAT_EQ(w, label->preferredWidth());
  EXPECT_EQ(label->lineCount(), 1);
  // Changing the text is a change of the layout's inputs: the next frame refits.
  label->text = "道空悟道空悟";
  world.Step(kFrame);
  EXPECT_NEAR(RectOf(go)->rect().width, 2 * w, 2);

  // Wrapped at a fixed width: lines report where they start in the string as set, tags included.
  fitter->horizontalFit = ContentSizeFitter::FitMode::Unconstrained;
  // Room for about two of the three characters measured above, so the six-character string has to
  // wrap. The vertical fit stays on and must follow the number of lines.
  RectOf(go)->sizeDelta.x = w * 0.7f;
  label->text = "<b>道空悟</b>道空悟";
  world.Step(kFrame);
  ASSERT_GE(label->lineCount(), 2);
  EXPECT_EQ(label->lines()[0].startCharIdx, 0);
  // The opening tag takes up indices 0 to 2 and at least one character stands on the first line,
  // so the second line must start beyond 3. An index counted without tags could be as low as 2
  // here.
  EXPECT_GT(label->lines()[1].startCharIdx, 3);
  EXPECT_NEAR(RectOf(go)->rect().height, label->preferredHeight(), 0.01f);
}

// ---------------------------------------------------------------------------------------------
// Drawing

TEST_F(UiTest, DrawListFollowsSortOrderHierarchyAndGroupAlpha) {
  // The red box is made before the panel and its children, yet has to be drawn last. Its place
  // comes from its canvas's sortingOrder, not from when the box was created.
  Canvas* top = CreateCanvas("Top");
  top->sortingOrder = 5;
  Box("OnTop", top->gameObject(), {0, 0}, {100, 100}, Color::red());
  GameObject* panel = Box("Panel", nullptr, {0, 0}, {400, 400}, Color(0, 0, 1, 1));
  panel->AddComponent<CanvasGroup>()->alpha = 0.5f;
  GameObject* inner = Box("Inner", panel, {0, 0}, {200, 200}, Color(0, 1, 0, 0.8f));
  inner->AddComponent<CanvasGroup>()->alpha = 0.5f;
  GameObject* loner = Box("Loner", panel, {0, 0}, {50, 50}, Color::white());
  auto* own = loner->AddComponent<CanvasGroup>();
  own->alpha = 0.9f;
  // Without this flag the alpha would be 0.9 × 0.5 = 0.45. With it the group starts afresh, and
  // the command must carry the full 0.9.
  own->ignoreParentGroups = true;
  RectOf(loner)->localEulerZ = 90;
  RectOf(loner)->sizeDelta = {60, 20};

  render::DrawList list;
  UISystem::Current().BuildDrawList(list);
  ASSERT_EQ(list.size(), 4u);
  // The default canvas first (sort order 0), in hierarchy order, then the canvas sorted above it.
  EXPECT_EQ(list.commands()[0].color, Color(0, 0, 1, 0.5f));
  // Group alphas multiply down the tree together with the colour's own alpha: 0.8 × 0.5 × 0.5 =
  // 0.2.
  EXPECT_NEAR(list.commands()[1].color.a, 0.8f * 0.25f, 1e-6f);
  EXPECT_NEAR(list.commands()[2].color.a, 0.9f, 1e-6f);
  EXPECT_EQ(list.commands()[3].color, Color::red());
  // Design pixels from the top-left; the turned 60 × 20 box stands upright around the centre.
  const render::Quad& q = list.commands()[0].quad;
  EXPECT_NEAR(q.p[0].x, 340, 1e-3f);
  EXPECT_NEAR(q.p[0].y, 760, 1e-3f);
  // A turn changes which corner of the quad is the lowest or leftmost, so the extent is taken over
  // all the corners rather than from fixed indices.
  float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
  for (const Vec2& p : list.commands()[2].quad.p) {
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  EXPECT_NEAR(maxX - minX, 20, 1e-3f);
  EXPECT_NEAR(maxY - minY, 60, 1e-3f);
  EXPECT_NEAR((minY + maxY) / 2, 960, 1e-3f);
}

// A transparent group hides its whole subtree, masks included, unless a group below starts its
// own alpha; the group that does can appear or go without the hidden part showing.
TEST_F(UiTest, TransparentGroupHidesItsSubtreeUnlessAGroupBelowIgnoresIt) {
  GameObject* panel = Box("Panel", nullptr, {0, 0}, {400, 400}, Color(0, 0, 1, 1));
  panel->AddComponent<CanvasGroup>()->alpha = 0;
  GameObject* clipped = Box("Clipped", panel, {0, 0}, {200, 200}, Color::red());
  clipped->AddComponent<RectMask2D>();
  GameObject* loner = Box("Loner", clipped, {0, 0}, {50, 50}, Color::white());
  auto* own = loner->AddComponent<CanvasGroup>();
  own->ignoreParentGroups = true;

  render::DrawList list;
  UISystem::Current().BuildDrawList(list);
  // The panel and the red box have an alpha of zero and add no commands. The clip is still needed,
  // because the white box below it has left the parent's alpha behind and must stay within the
  // mask.
  ASSERT_EQ(list.size(), 3u);  // the mask's clip around the one box that shows
  EXPECT_EQ(list.commands()[1].color, Color::white());

  own->ignoreParentGroups = false;
  UISystem::Current().BuildDrawList(list);
  // With nothing left to show, the clip's pair of commands has to go too. The same list is passed
  // in again, so a size of zero also shows that BuildDrawList clears it first.
  EXPECT_EQ(list.size(), 0u);

  own->ignoreParentGroups = true;
  // ignoreParentGroups is true again, but a disabled group has no say, so the panel's zero alpha
  // reaches the box.
  own->SetEnabled(false);
  UISystem::Current().BuildDrawList(list);
  EXPECT_EQ(list.size(), 0u);
}

// ---------------------------------------------------------------------------------------------
// Raycasts and pointer events

TEST_F(UiTest, GroupThatDoesNotBlockRaycastsLetsClicksThrough) {
  int below = 0, above = 0;
  ButtonAt("Below", nullptr, {0, 0}, {600, 600}, &below);
  // The overlay has no graphic and so is never a hit itself. Only its group matters, through the
  // button beneath it.
  GameObject* overlay = CreateUIObject("Overlay", canvas->gameObject());
  overlay->transform()->localPosition = {};
  auto* group = overlay->AddComponent<CanvasGroup>();
  group->blocksRaycasts = false;
  ButtonAt("Above", overlay, {0, 0}, {200, 200}, &above);

  EXPECT_EQ(EventSystem::CurrentOrNull()->RaycastAll(At({0, 0})).size(), 1u);
  Click(At({0, 0}));
  EXPECT_EQ(below, 1);
  EXPECT_EQ(above, 0);

  group->blocksRaycasts = true;
  const auto hits = EventSystem::CurrentOrNull()->RaycastAll(At({0, 0}));
  ASSERT_EQ(hits.size(), 2u);
  // Hits come front to back: the first entry is the object that will receive the click.
  EXPECT_EQ(hits[0].gameObject->name, "Above");
  Click(At({0, 0}));
  EXPECT_EQ(below, 1);
  EXPECT_EQ(above, 1);

  // A group that stops interaction keeps blocking but its button no longer clicks.
  group->interactable = false;
  Click(At({0, 0}));
  EXPECT_EQ(above, 1);
  EXPECT_EQ(below, 1);
}

TEST_F(UiTest, TopmostOfOverlappingButtonsTakesTheClickInTheSameFrame) {
  int first = 0, second = 0;
  ButtonAt("First", nullptr, {0, 0}, {300, 300}, &first);
  Button* b2 = ButtonAt("Second", nullptr, {50, 0}, {300, 300}, &second);
  // Press and release arrive together: both are seen, in order, within this one frame.
  Click(At({60, 0}));
  // The first button covers x from -150 to 150 and the second from -100 to 200. At 60 they overlap
  // and the one created later wins; at -140 only the first is there.
  EXPECT_EQ(second, 1);
  EXPECT_EQ(first, 0);
  Click(At({-140, 0}));  // only the first one there
  EXPECT_EQ(first, 1);

  // A button that is not interactable still covers what is below, and does not click.
  b2->SetInteractable(false);
  Click(At({60, 0}));
  EXPECT_EQ(second, 1);
  EXPECT_EQ(first, 1);
  // Nor does a button on an inactive object get in the way.
  b2->gameObject()->SetActive(false);
  Click(At({60, 0}));
  EXPECT_EQ(first, 2);
}

// Records the order in which pointer events reach one object. It takes every press, click and drag
// event, so a test can compare the full sequence, and the click entry also notes whether the
// pointer still counted as dragging at that moment.
class Recorder : public Component,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler {
 public:
  std::vector<std::string> trace;
  void OnPointerDown(PointerEventData&) override { trace.push_back("down"); }
  void OnPointerUp(PointerEventData&) override { trace.push_back("up"); }
  void OnPointerClick(PointerEventData& e) override { trace.push_back(e.dragging ? "click(dragging)" : "click"); }
  void OnBeginDrag(PointerEventData&) override { trace.push_back("begin"); }
  void OnDrag(PointerEventData&) override { trace.push_back("drag"); }
  void OnEndDrag(PointerEventData&) override { trace.push_back("end"); }
};

TEST_F(UiTest, MovesUnderTheDragThresholdAreAClickLongerOnesADrag) {
  GameObject* area = Box("Area", nullptr, {0, 0}, {800, 800});
  // The child has an image but no handlers. It is what the raycast hits, so a filled trace proves
  // that the events were passed up to the recorder on its parent.
  GameObject* child = Box("Child", area, {0, 0}, {100, 100});
  auto* rec = area->AddComponent<Recorder>();
  using V = std::vector<std::string>;

  // Events bubble from the child that was hit to its parent.
  Press(At({0, 0}));
  world.Step(kFrame);
  input().QueueMouseMove(At({6, 7}));  // 9.2 px from the press
  world.Step(kFrame);
  Release(At({6, 7}));
  world.Step(kFrame);
  EXPECT_EQ(rec->trace, (V{"down", "up", "click"}));

  rec->trace.clear();
  Press(At({0, 0}));
  world.Step(kFrame);
  input().QueueMouseMove(At({6, 0}));
  world.Step(kFrame);
  input().QueueMouseMove(At({12, 0}));  // past 10 px: the drag begins and this move is its first step
  world.Step(kFrame);
  input().QueueMouseMove(At({40, 0}));
  world.Step(kFrame);
  Release(At({40, 0}));
  world.Step(kFrame);
  // The move to 6 leaves no entry, the one to 12 gives begin and drag, and the one to 40 the
  // second drag. A click still arrives because the same object took both the press and the drag.
  // It comes before the end event, while dragging is still set.
  EXPECT_EQ(rec->trace, (V{"down", "begin", "drag", "drag", "up", "click(dragging)", "end"}));
  (void)child;

  // A finger is a pointer of its own and drives the same events.
  rec->trace.clear();
  input().QueueTouch(3, TouchPhase::Began, At({100, 100}));
  world.Step(kFrame);
  EXPECT_TRUE(EventSystem::CurrentOrNull()->IsPointerOverGameObject(3));
  input().QueueTouch(3, TouchPhase::Moved, At({100, 160}));
  // The move and the lift are queued for one frame, and both must be handled in order. The 60 px
  // move starts the drag before the finger goes, and once it has ended the pointer is over
  // nothing.
  input().QueueTouch(3, TouchPhase::Ended, At({100, 160}));
  world.Step(kFrame);
  EXPECT_EQ(rec->trace, (V{"down", "begin", "drag", "up", "click(dragging)", "end"}));
  EXPECT_FALSE(EventSystem::CurrentOrNull()->IsPointerOverGameObject(3));
}

TEST_F(UiTest, AMoveOfExactlyTheThresholdStartsADrag) {
  GameObject* area = Box("Area", nullptr, {0, 0}, {800, 800});
  auto* rec = area->AddComponent<Recorder>();
  using V = std::vector<std::string>;
  struct Case {
    Vec2 move;
    V trace;
  };
  const Case cases[] = {
      {{6, 7}, V{"down", "up", "click"}},                                      // 9.2 px
      {{6, 8}, V{"down", "begin", "drag", "up", "click(dragging)", "end"}},    // 10 px exactly
      {{0, -10}, V{"down", "begin", "drag", "up", "click(dragging)", "end"}},  // 10 px, straight down
  };
  // Press, move and release each get a frame of their own. The distance is a length over both
  // axes, √(6² + 8²) = 10, and its direction plays no part; reaching the threshold is enough,
  // without passing it.
  for (const Case& c : cases) {
    rec->trace.clear();
    Press(At({0, 0}));
    world.Step(kFrame);
    input().QueueMouseMove(At(c.move));
    world.Step(kFrame);
    Release(At(c.move));
    world.Step(kFrame);
    EXPECT_EQ(rec->trace, c.trace) << c.move.x << ", " << c.move.y;
  }
}

TEST_F(UiTest, AButtonDoesNotClickWhenSomethingElseTookTheDrag) {
  // A button on a draggable panel: pressing the button and dragging moves the panel instead.
  GameObject* panel = Box("Panel", nullptr, {0, 0}, {800, 800});
  auto* rec = panel->AddComponent<Recorder>();
  int clicks = 0;
  ButtonAt("Button", panel, {0, 0}, {200, 100}, &clicks);
  Click(At({0, 0}));
  ASSERT_EQ(clicks, 1);  // the same press without a drag clicks

  rec->trace.clear();
  Press(At({0, 0}));
  world.Step(kFrame);
  input().QueueMouseMove(At({30, 0}));
  world.Step(kFrame);
  // Returning to the starting point rules out another cause for the missing click: the release is
  // over the button again, so only the drag taken by the panel can have cancelled it.
  input().QueueMouseMove(At({0, 0}));  // back over the button before letting go
  world.Step(kFrame);
  Release(At({0, 0}));
  world.Step(kFrame);
  EXPECT_EQ(clicks, 1);
  // The panel sees no down or up because the button took the press. Pressed object and dragged
  // object differ here, unlike in the recorder tests, where one object does both and still gets
  // its click.
  EXPECT_EQ(rec->trace, (std::vector<std::string>{"begin", "drag", "drag", "end"}));
}

TEST_F(UiTest, ButtonTintFollowsHoverPressAndInteractable) {
  int clicks = 0;
  Button* b = ButtonAt("B", nullptr, {0, 0}, {200, 200}, &clicks);
  // A zero duration applies each tint in the step that changes the state, so the colours can be
  // compared after a single frame.
  b->colors.fadeDuration = 0;
  Graphic* g = b->targetGraphic.get();
  ASSERT_EQ(g, b->GetComponent<Image>());
  input().QueueMouseMove(At({0, 0}));
  world.Step(kFrame);
  EXPECT_EQ(g->canvasRendererColor(), b->colors.highlightedColor);
  EXPECT_TRUE(EventSystem::CurrentOrNull()->IsPointerOverGameObject());
  Press(At({0, 0}));
  world.Step(kFrame);
  EXPECT_EQ(g->canvasRendererColor(), b->colors.pressedColor);
  Release(At({0, 0}));
  world.Step(kFrame);
  EXPECT_EQ(clicks, 1);
  // The click also selected the button, and that state outranks hovering, although the pointer has
  // not left it.
  EXPECT_EQ(b->currentSelectionState(), Selectable::SelectionState::Selected);
  input().QueueMouseMove(At({400, 400}));
  world.Step(kFrame);
  EXPECT_FALSE(EventSystem::CurrentOrNull()->IsPointerOverGameObject());

  // Turning interactable off fades to the disabled tint over the fade duration.
  b->colors.fadeDuration = 0.1f;
  b->SetInteractable(false);
  // Half of the 0.1 second fade has passed here, so it must still be running. The next step brings
  // the total to 0.11, past the end, and the colour must then be exactly the disabled one.
  world.Step(0.05f);
  EXPECT_TRUE(g->IsFading());
  world.Step(0.06f);
  EXPECT_EQ(g->canvasRendererColor(), b->colors.disabledColor);
  // A canvas group turning interaction off reaches the look as well.
  b->SetInteractable(true);
  b->gameObject()->AddComponent<CanvasGroup>()->interactable = false;
  world.StepSeconds(0.2f);
  EXPECT_EQ(g->canvasRendererColor(), b->colors.disabledColor);

  // A target graphic given after the state was set takes the current look by the next frame.
  GameObject* face = Box("Face", b->gameObject(), {0, 0}, {50, 50});
  b->targetGraphic = face->GetComponent<Image>();
  // One frame is much shorter than the 0.1 second fade still in force. The new graphic must
  // therefore take the current colour at once and not fade towards it.
  world.Step(kFrame);
  EXPECT_EQ(face->GetComponent<Image>()->canvasRendererColor(), b->colors.disabledColor);
}

// ---------------------------------------------------------------------------------------------
// Widgets

TEST_F(UiTest, ToggleGroupKeepsOneOn) {
  GameObject* groupObj = CreateUIObject("Group", canvas->gameObject());
  auto* group = groupObj->AddComponent<ToggleGroup>();
  std::vector<Toggle*> toggles;
  std::vector<int> changes(3, 0);
  for (int i = 0; i < 3; ++i) {
    GameObject* go = Box("T" + std::to_string(i), groupObj, {-300.f + 300 * i, 0}, {200, 200});
    auto* t = go->AddComponent<Toggle>();
    t->SetGroup(group);
    // The counter vector is captured by reference and the index by value, since the loop variable
    // is gone by the time a listener runs.
    t->onValueChanged.AddListener([&changes, i](bool) { ++changes[i]; });
    toggles.push_back(t);
  }
  world.Step(kFrame);  // the group's first frame turns the first toggle on
  EXPECT_TRUE(toggles[0]->IsOn());
  Click(At({300, 0}));
  EXPECT_FALSE(toggles[0]->IsOn());
  EXPECT_TRUE(toggles[2]->IsOn());
  Click(At({300, 0}));  // the only one on stays on, and still reports the click
  EXPECT_TRUE(toggles[2]->IsOn());
  // The first toggle changed twice, on in the group's first frame and off when the third was
  // clicked. The third counts one for turning on and one for the repeated click that left it on.
  EXPECT_EQ(changes, (std::vector<int>{2, 0, 2}));
  group->allowSwitchOff = true;
  Click(At({300, 0}));
  EXPECT_FALSE(group->HasToggleOn());
}

TEST_F(UiTest, SliderClampsRoundsAndMovesItsFillAndHandle) {
  GameObject* sliderObj = Box("Slider", nullptr, {0, 0}, {500, 40});
  GameObject* fill = CreateUIObject("Fill", sliderObj);
  // With a zero sizeDelta the fill's size comes from its anchors alone, which are what the slider
  // moves.
  RectOf(fill)->sizeDelta = {0, 0};
  GameObject* area = CreateUIObject("HandleArea", sliderObj);
  RectOf(area)->StretchToParent();
  GameObject* handle = Box("Handle", area, {0, 0}, {20, 0});
  auto* slider = sliderObj->AddComponent<Slider>();
  slider->fillRect = RectOf(fill);
  slider->handleRect = RectOf(handle);
  slider->minValue = 0;
  slider->maxValue = 10;
  slider->wholeNumbers = true;
  std::vector<float> seen;
  slider->onValueChanged.AddListener([&](float v) { seen.push_back(v); });
  slider->SetValue(3.4f);
  slider->SetValue(42);
  slider->SetValue(10);  // unchanged: no event
  // 3.4 is rounded to 3 and 42 is clamped to 10. The third call leaves the value at 10 and so adds
  // nothing.
  EXPECT_EQ(seen, (std::vector<float>{3, 10}));
  slider->SetValue(5);
  EXPECT_FLOAT_EQ(RectOf(fill)->anchorMax.x, 0.5f);
  EXPECT_FLOAT_EQ(RectOf(handle)->anchorMin.x, 0.5f);
  // A press on the track jumps there; dragging follows without a threshold.
  Press(At({-150, 0}));
  world.Step(kFrame);
  // The track runs from -250 to 250, so -150 is (-150 + 250) / 500 = 0.2 of the way, or 2 on the
  // range of 0 to 10. By the same sum the release at 200 ends on 9.
  EXPECT_FLOAT_EQ(slider->value(), 2);
  input().QueueMouseMove(At({-144, 0}));
  world.Step(kFrame);
  input().QueueMouseMove(At({200, 0}));
  world.Step(kFrame);
  Release(At({200, 0}));
  world.Step(kFrame);
  EXPECT_FLOAT_EQ(slider->value(), 9);
}

TEST_F(UiTest, InputFieldTakesFocusTextAndEndsTheEdit) {
  GameObject* fieldObj = Box("Field", nullptr, {0, 0}, {600, 100});
  GameObject* labelObj = CreateUIObject("Text", fieldObj);
  auto* label = labelObj->AddComponent<Text>();
  // Keeps the label out of raycasts, so a press hits the field's own image.
  label->raycastTarget = false;
  auto* field = fieldObj->AddComponent<InputField>();
  field->textComponent = label;
  field->contentType = InputField::ContentType::IntegerNumber;
  field->characterLimit = 4;
  std::vector<std::string> changed, ended;
  field->onValueChanged.AddListener([&](const std::string& s) { changed.push_back(s); });
  field->onEndEdit.AddListener([&](const std::string& s) { ended.push_back(s); });

  input().QueueText("12");  // not focused yet: ignored
  world.Step(kFrame);
  EXPECT_EQ(field->text(), "");
  Click(At({0, 0}));
  EXPECT_TRUE(field->IsFocused());
  EXPECT_EQ(EventSystem::CurrentOrNull()->currentSelectedGameObject(), fieldObj);
  input().QueueText("4x25");
  world.Step(kFrame);
  // The letter is dropped because the content type takes integers only. The "12" typed before the
  // field had focus must not turn up here either: it was discarded, not held back.
  EXPECT_EQ(field->text(), "425");
  // Keys and text are applied in queue order: the backspace turns 425 into 42, and then 99 makes
  // 4299. The other way round, the limit would cut the text to 4259 and the backspace would leave
  // 425.
  input().QueueKey(KeyFromName("Backspace"), true);
  input().QueueText("99");
  world.Step(kFrame);
  EXPECT_EQ(field->text(), "4299");  // the limit of four characters
  EXPECT_EQ(label->text, "4299");
  input().QueueKey(KeyFromName("Backspace"), false);
  input().QueueKey(KeyFromName("Return"), true);
  world.Step(kFrame);
  EXPECT_FALSE(field->IsFocused());
  EXPECT_EQ(ended, (std::vector<std::string>{"4299"}));
  // The backspace and the typing of one frame are reported as a single change, so the intermediate
  // "42" never appears.
  EXPECT_EQ(changed, (std::vector<std::string>{"425", "4299"}));

  // Pressing elsewhere ends an edit as well.
  Click(At({0, 0}));
  EXPECT_TRUE(field->IsFocused());
  // This point is on the screen but far above the field, with no object under it. The press
  // therefore also clears the selection, as the last check shows.
  Click(At({0, 700}));
  EXPECT_FALSE(field->IsFocused());
  EXPECT_EQ(ended.size(), 2u);
  EXPECT_EQ(EventSystem::CurrentOrNull()->currentSelectedGameObject(), nullptr);
}

// ---------------------------------------------------------------------------------------------
// The UI dump

TEST_F(UiTest, DumpListsObjectsInDrawingOrderWithScreenRects) {
  int clicks = 0;
  Button* play = ButtonAt("Play", nullptr, {0, -400}, {300, 100}, &clicks);
  GameObject* caption = CreateUIObject("Caption", play->gameObject());
  auto* t = caption->AddComponent<Text>();
  t->text = "<b>开始</b>";
  t->color = Color(0.2f, 0.3f, 0.4f, 1);
  GameObject* hidden = Box("Hidden", nullptr, {0, 0}, {100, 100});
  hidden->SetActive(false);
  // The cover spans 250 to 550 below the centre and so hides the whole button, which spans 350 to
  // 450. Being half transparent does not stop it from taking the press.
  GameObject* cover = Box("Cover", nullptr, {0, -400}, {1080, 300}, Color(0, 0, 0, 0.5f));
  cover->AddComponent<CanvasGroup>()->alpha = 0.5f;

  const auto dump = DumpUI();
  std::vector<std::string> paths;
  for (auto& e : dump) paths.push_back(e.path);
  EXPECT_EQ(paths, (std::vector<std::string>{"Canvas", "Canvas/Play", "Canvas/Play/Caption", "Canvas/Cover"}));
  const UIDumpEntry* p = FindInDump(dump, "Canvas/Play");
  ASSERT_TRUE(p);
  // The button's centre is 560 from the bottom, so its top edge is at 610, or 1920 - 610 = 1310
  // from the top. The dump measures downwards, unlike WorldRect, which measures from the bottom.
  ExpectRect(p->rect, 390, 1310, 300, 100);  // from the top-left of the 1080 × 1920 screen
  EXPECT_EQ(p->interactable, std::optional<bool>(true));
  EXPECT_FALSE(p->raycast);  // the cover takes presses there
  const UIDumpEntry* c = FindInDump(dump, "Canvas/Play/Caption");
  EXPECT_EQ(c->text, std::optional<std::string>("<b>开始</b>"));
  EXPECT_EQ(c->color, std::optional<Color>(Color(0.2f, 0.3f, 0.4f, 1)));
  // The entry's alpha is that of the groups alone. Multiplied with the image colour's own alpha it
  // would be 0.25.
  EXPECT_FLOAT_EQ(FindInDump(dump, "Canvas/Cover")->alpha, 0.5f);
  EXPECT_TRUE(FindInDump(dump, "Canvas/Cover")->raycast);

  Destroy(cover);
  // The step lets the destruction take effect before the second dump, in which the button must be
  // reachable again.
  world.Step(kFrame);
  EXPECT_TRUE(FindInDump(DumpUI(), "Canvas/Play")->raycast);
  const std::string json = DumpUIJson();
  EXPECT_NE(json.find("\"path\": \"Canvas/Play/Caption\""), std::string::npos);
  EXPECT_NE(json.find("\"rect\": ["), std::string::npos);
}

TEST_F(UiTest, DumpCarriesSliderAndFillValuesToggleStatesAndSpriteNames) {
  GameObject* bar = Box("Bar", nullptr, {0, 300}, {600, 40});
  auto* slider = bar->AddComponent<Slider>();
  // The range has to be set before the value, because SetValue clamps to the range in force at the
  // time.
  slider->maxValue = 100;
  slider->SetValue(37);
  GameObject* box = Box("Box", nullptr, {0, 0}, {60, 60});
  box->AddComponent<Toggle>()->SetIsOn(true);
  GameObject* picture = Box("Picture", nullptr, {0, -300}, {200, 200});
  auto* image = picture->GetComponent<Image>();
  image->sprite = render::Sprite::FromTexture(std::make_shared<pixel::Texture>(4, 4), "ink-mountain");
  // A filled image reports its fillAmount through the same value entry that a slider uses for its
  // position. The slider gives 37 in its own range, not a fraction, while the image gives the
  // fraction 0.25.
  image->type = Image::Type::Filled;
  image->fillAmount = 0.25f;

  const auto dump = DumpUI();
  EXPECT_EQ(FindInDump(dump, "Canvas/Bar")->value, std::optional<float>(37));
  EXPECT_EQ(FindInDump(dump, "Canvas/Box")->isOn, std::optional<bool>(true));
  EXPECT_EQ(FindInDump(dump, "Canvas/Picture")->sprite, std::optional<std::string>("ink-mountain"));
  EXPECT_EQ(FindInDump(dump, "Canvas/Picture")->value, std::optional<float>(0.25f));
  // Plain objects carry none of them, so earlier dumps read the same.
  EXPECT_FALSE(FindInDump(dump, "Canvas")->value || FindInDump(dump, "Canvas")->isOn ||
               FindInDump(dump, "Canvas")->sprite);
  // The JSON is searched for exact text, so these checks also fix the single space after each
  // colon and the printing of 37 without decimals.
  const std::string json = DumpUIJson();
  EXPECT_NE(json.find("\"value\": 37"), std::string::npos);
  EXPECT_NE(json.find("\"isOn\": true"), std::string::npos);
  EXPECT_NE(json.find("\"sprite\": \"ink-mountain\""), std::string::npos);
}

}  // namespace
