// The lobby's small widgets: the level picker and the one paid start it goes through, the
// swinging marker's timings, the pulsing text's floor, the number roller's kill-then-roll, the
// sound drawer and its switches, the red dot, the item icon and the level-up spawner.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/text/Font.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UI.h"
#include "game/data/PlayersDataController.h"
#include "game/lobby/ChangeButton.h"
#include "game/lobby/Currency.h"
#include "game/lobby/GameSetting.h"
#include "game/lobby/LevelUpController.h"
#include "game/lobby/MainScene.h"
#include "game/lobby/Mark.h"
#include "game/lobby/SelectGameLevel.h"
#include "game/lobby/SimpleNumberRoller.h"
#include "game/lobby/TextShow.h"
#include "game/lobby/UIPanel.h"
#include "game/lobby/UI_Prop.h"
#include "game/lobby/UI_RedDot.h"
#include "game/shell/Global.h"
#include "game/shell/Panel.h"
#include "game/ui/EffectManager.h"
#include "support/SaveTestSupport.h"

using namespace engine;

namespace {

// A sixty-fourth of a second is a power of two, so a float holds it exactly and frame times add up
// without rounding: a quarter second is 16 frames, a whole second 64. The marker test relies on
// this when it checks angles at exact instants.
constexpr float kDt = 1.f / 64;

// Each test starts from a running world with the save data on a Global object, an event system and
// an empty canvas. It hangs its own widgets under the canvas, presses their buttons directly
// rather than through pointer input, and moves time only with Step and Run, so nothing changes
// between two checks unless the test asked for it.
struct WidgetsTest : savetest::DataFolderTest {
  std::optional<World> world;
  PlayersDataController* data = nullptr;
  GameObject* canvas = nullptr;
  // Counts how often the GameScene builder ran, which tells one load apart from none or two.
  int gameLoads = 0;

  void SetUp() override {
    DataFolderTest::SetUp();
    std::string err;
    ASSERT_TRUE(text::Font::InitDefault(&err)) << err;
    Screen::Set(1080, 1920);
    world.emplace();
    SceneManager::Register("GameScene", [this] {
      ++gameLoads;
      GameObject::Create("Game");
    });
    GameObject* g = GameObject::Create("Global");
    g->AddComponent<Global>();
    data = g->AddComponent<PlayersDataController>();
    ui::CreateEventSystem("EventSystem", g);
    // Keeps the services across scene loads, so `data` still points at a living controller after
    // the picker test has loaded GameScene.
    SceneManager::DontDestroyOnLoad(g);
    canvas = ui::CreateCanvas("Canvas")->gameObject();
    // Gives the services their first frame before a test adds any widget.
    Step();
  }
  void TearDown() override {
    // Taken down in the reverse order of SetUp: the world, made after the base fixture was set up,
    // goes before that fixture ends.
    world->Shutdown();
    world.reset();
    DataFolderTest::TearDown();
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) world->Step(kDt);
  }
  void Run(float seconds) { world->StepSeconds(seconds, kDt); }

  // A button with a caption, as the level template and the drawer's buttons are.
  template <class B>
  static B* ButtonOn(GameObject* parent, const std::string& name) {
    GameObject* go = ui::CreateUIObject(name, parent);
    go->AddComponent<ui::Image>();
    go->AddComponent<ui::Button>();
    auto* b = go->AddComponent<B>();
    // Only a type with a ButtonText member gets the caption child; for others the branch is
    // discarded at compile time, so one helper serves both UI_Button and ChangeButton.
    if constexpr (requires { b->ButtonText; }) b->ButtonText = ui::CreateUIObject("Text", go)->AddComponent<ui::Text>();
    return b;
  }
};

TEST_F(WidgetsTest, TheLevelPickerMakesTwentyButtonsThatStartOnePaidRun) {
  data->PlayersSaveData->Energy = Players_Energy{3, 5, 0};
  world->BeginBuild();
  // The paid start goes through the lobby, so the picker needs a MainScene here; the end of the
  // test shows what happens without one.
  canvas->AddComponent<MainScene>();
  GameObject* grid = ui::CreateUIObject("Grid", canvas);
  grid->AddComponent<ui::GridLayoutGroup>();
  ui::CreateUIObject("Preview", grid);  // what the scene shows while designing goes first
  auto* picker = canvas->AddComponent<SelectGameLevel>();
  // The picker's fields are filled in after AddComponent but before EndBuild, so they are in place
  // when its first frame runs.
  picker->GridLayoutGroup = grid->GetComponent<ui::GridLayoutGroup>();
  picker->模板 = Template([](GameObject* parent) { return ButtonOn<UI_Button>(parent, "Level")->gameObject(); });
  world->EndBuild();
  Step();
  Step();
  // Twenty and not twenty-one: the Preview child has to be gone as well as the levels made.
  ASSERT_EQ(grid->childCount(), 20u);
  std::vector<std::string> labels;
  for (std::size_t i = 0; i < grid->childCount(); ++i)
    labels.push_back(grid->child(i)->GetComponent<UI_Button>()->ButtonText->text);
  EXPECT_EQ(labels.front(), "1");
  // Labels count from 1 while children count from 0, so child 6 reads "7".
  EXPECT_EQ(labels[6], "7");
  EXPECT_EQ(labels.back(), "20");

  ScopedLogCapture log;
  grid->child(6)->GetComponent<ui::Button>()->Press();
  grid->child(7)->GetComponent<ui::Button>()->Press();  // a second press before the load: refused
  // The log carries the index counted from 0: the button labelled 7 logs "6" and its neighbour
  // "7". Both presses are logged, although only the first one starts a run.
  EXPECT_TRUE(log->Contains(LogLevel::Info, "6"));
  EXPECT_TRUE(log->Contains(LogLevel::Info, "7"));
  // 3 - 1 = 2; had the second press paid as well, this would be 1.
  EXPECT_EQ(data->PlayersSaveData->体力(), 2);
  EXPECT_TRUE(log->Contains(LogLevel::Warning, "已经开始游戏，不再重复开始"));
  // Waits for the load at most 30 frames, a little under half a second, so a load that never comes
  // fails the count below instead of hanging the test.
  for (int i = 0; i < 30 && gameLoads == 0; ++i) Step();
  EXPECT_EQ(gameLoads, 1);

  // Without a lobby there is nothing to pay with.
  log->Clear();
  SelectGameLevel::StartLevel(0);
  EXPECT_TRUE(log->Contains(LogLevel::Warning, "没有大厅，无法开始关卡 1"));
}

TEST_F(WidgetsTest, AMarkerAt350SwingsAboutMinus10AndPausesASecond) {
  GameObject* go = ui::CreateUIObject("Mark", canvas);
  // 350 degrees is taken as -10, and the swing goes 15 to either side of it: up to 5 and down to
  // -25. The angles read back are not wrapped into 0 to 360, so the rest position is compared as
  // -10.
  go->transform()->localEulerZ = 350;
  go->AddComponent<Mark>();
  Step();  // its first frame builds the swing, which takes that frame's step at once
  struct At {
    float t;
    float z;
  };
  // Quarter-second half swings, then a second at rest, then the same again.
  const At at[] = {{0.25f, 5},   {0.5f, -25},  {0.75f, 5}, {1.0f, -25}, {1.25f, -10},
                   {1.75f, -10}, {2.25f, -10}, {2.5f, 5},  {2.75f, -25}};
  // Starts at one frame, not zero, because the Step above already moved the swing. The first Run
  // is therefore 0.25 - 1/64, which is 15 frames.
  float now = kDt;  // where the swing stands
  for (const At& a : at) {
    Run(a.t - now);
    now = a.t;
    EXPECT_NEAR(go->transform()->localEulerZ, a.z, 0.01f) << "at " << a.t;
  }
  Destroy(go);
  Step();
  EXPECT_EQ(Tweens::Current().ActiveCount(), 0);  // its swing went with it
}

TEST_F(WidgetsTest, APulsingTextNeverFallsBelowTheFloorAfterItsFirstFadeIn) {
  GameObject* go = ui::CreateUIObject("Hint", canvas);
  go->AddComponent<ui::Text>()->text = "轻点开始";
  auto* pulse = go->AddComponent<TextShow>();
  Step();
  auto* group = go->GetComponent<ui::CanvasGroup>();
  ASSERT_NE(group, nullptr);
  // The floor is only claimed for what follows the first fade-in, so sampling begins after it,
  // with a margin of about three frames.
  Run(pulse->fadeDuration + 0.05f);
  // Started at the opposite ends, so the first sample replaces both.
  float low = 1, high = 0;
  for (int i = 0; i < 64 * 8; ++i) {  // several whole cycles
    Step();
    low = std::min(low, group->alpha);
    high = std::max(high, group->alpha);
  }
  EXPECT_NEAR(low, 0.2f, 0.01f);
  EXPECT_NEAR(high, 1.f, 0.01f);
  // Stricter than the check on `low` above: a dip to 0.195 would pass that one but fails here.
  EXPECT_GE(low, 0.2f - 1e-4f);
}

TEST_F(WidgetsTest, ARollCalledDuringARollGoesOnFromWhereTheFirstStopped) {
  GameObject* go = ui::CreateUIObject("Score", canvas);
  auto* text = go->AddComponent<ui::Text>();
  auto* roller = go->AddComponent<SimpleNumberRoller>();
  // The roller finds the text on its own object as soon as it is added, before any frame has run.
  EXPECT_EQ(roller->targetText.get(), text);
  const auto fmt = [](float v) { return fmt::format("{:.0f}", v); };
  roller->RollTo(100, fmt);
  Run(0.5f);
  const float reached = roller->currentValue;
  // Ease-out at half time gives 1 - (1 - 0.5)² = 0.75, so 75 of 100.
  EXPECT_NEAR(reached, 75, 1);  // quadratic ease-out, half way
  roller->RollTo(50, fmt);
  Step();
  // One frame into the second roll the value is about 75 - 25 × 0.031, or 74.2. A restart from 0
  // would fail the lower bound, and a first roll still running would push the value above
  // `reached`.
  EXPECT_LT(roller->currentValue, reached);  // no jump back to 0, and the first roll is gone
  EXPECT_GT(roller->currentValue, 50);
  Run(1.1f);
  EXPECT_EQ(roller->currentValue, 50);
  EXPECT_EQ(text->text, "50");
  // Set writes only the text; the number stays at 50, which is where a later roll would begin.
  roller->Set("—");
  EXPECT_EQ(text->text, "—");
  EXPECT_EQ(roller->currentValue, 50);
}

TEST_F(WidgetsTest, TheSoundDrawerSlidesInAndBackAndItsSwitchesSave) {
  // Muted before the drawer exists, so its first frame has to take the look from the saved
  // setting, not from a press.
  data->SettingData->音乐静音 = true;
  world->BeginBuild();
  GameObject* root = ui::CreateUIObject("GameSetting", canvas);
  auto* drawer = root->AddComponent<GameSetting>();
  drawer->设置 = ButtonOn<UI_Button>(root, "设置");
  GameObject* vertical = ui::CreateUIObject("Vertical", root);
  // The width of 140 is also the distance of the slide: x is 140 when hidden and 0 when shown.
  ui::RectOf(vertical)->sizeDelta = {140, 300};
  vertical->AddComponent<ui::CanvasGroup>();
  drawer->Vertical = ui::RectOf(vertical);
  auto makeSwitch = [&](const char* name) {
    auto* b = ButtonOn<ChangeButton>(vertical, name);
    b->未激活状态 = ui::CreateUIObject("Off", b->gameObject());
    b->激活状态 = ui::CreateUIObject("On", b->gameObject());
    return b;
  };
  drawer->音乐 = makeSwitch("音乐");
  drawer->音效 = makeSwitch("音效");
  world->EndBuild();
  Step();
  EXPECT_EQ(ui::RectOf(vertical)->anchoredPosition().x, 140);  // out of view, its own width aside
  EXPECT_EQ(vertical->GetComponent<ui::CanvasGroup>()->alpha, 0);
  // On means muted here, the opposite of the settings page's OnOff switches, where On means
  // audible.
  EXPECT_TRUE(drawer->音乐->On);  // active look while muted
  EXPECT_TRUE(drawer->音乐->激活状态->activeSelf());
  EXPECT_FALSE(drawer->音效->On);

  drawer->设置->GetComponent<ui::Button>()->Press();
  EXPECT_TRUE(drawer->Show);
  Run(0.2f);
  const float midway = ui::RectOf(vertical)->anchoredPosition().x;
  // Strictly between the two ends, so a drawer that jumped into place would fail.
  EXPECT_GT(midway, 0);
  EXPECT_LT(midway, 140);
  Run(0.2f);
  EXPECT_EQ(ui::RectOf(vertical)->anchoredPosition().x, 0);
  EXPECT_EQ(vertical->GetComponent<ui::CanvasGroup>()->alpha, 1);
  drawer->设置->GetComponent<ui::Button>()->Press();
  EXPECT_FALSE(drawer->Show);
  Run(0.4f);
  EXPECT_EQ(ui::RectOf(vertical)->anchoredPosition().x, 140);
  EXPECT_EQ(vertical->GetComponent<ui::CanvasGroup>()->alpha, 0);

  // The music switch unmutes, saves at once, and shows its inactive look.
  drawer->音乐->GetComponent<ui::Button>()->Press();
  EXPECT_FALSE(data->SettingData->音乐静音);
  // No frame runs between the press and this read, so the file must be written within the press
  // itself.
  EXPECT_TRUE(savetest::ReadBytes(SavePath("SettingData.json")).find("\"音乐静音\": false") != std::string::npos);
  EXPECT_FALSE(drawer->音乐->On);
  EXPECT_TRUE(drawer->音乐->未激活状态->activeSelf());
  EXPECT_FALSE(drawer->音乐->激活状态->activeSelf());
}

TEST_F(WidgetsTest, TheRedDotTheItemIconAndTheLevelUpSpawner) {
  GameObject* dotGo = ui::CreateUIObject("RedDot", canvas);
  dotGo->AddComponent<ui::Image>();
  dotGo->AddComponent<ui::CanvasGroup>();
  auto* dot = dotGo->AddComponent<UI_RedDot>();
  Step();
  // The dot hides itself in its first frame; nobody called 隐藏 yet.
  EXPECT_EQ(dotGo->GetComponent<ui::CanvasGroup>()->alpha, 0);
  dot->显示();
  EXPECT_EQ(dotGo->GetComponent<ui::CanvasGroup>()->alpha, 1);
  dot->隐藏();
  EXPECT_EQ(dotGo->GetComponent<ui::CanvasGroup>()->alpha, 0);

  GameObject* propGo = ui::CreateUIObject("Prop", canvas);
  auto* prop = propGo->AddComponent<UI_Prop>();
  prop->品质image = ui::CreateUIObject("品质", propGo)->AddComponent<ui::Image>();
  prop->物品image = ui::CreateUIObject("物品", propGo)->AddComponent<ui::Image>();
  prop->未知物品 = ui::CreateUIObject("未知", propGo)->AddComponent<ui::Image>();
  // The four sprites are blank and differ only as objects, which is enough because the checks
  // compare pointers.
  auto common = std::make_shared<render::Sprite>(), rare = std::make_shared<render::Sprite>();
  auto unknown = std::make_shared<render::Sprite>(), sword = std::make_shared<render::Sprite>();
  prop->物品品质 = {common, rare};
  prop->未知品质 = unknown;
  // The quality is an index into 物品品质 counted from 0, so 1 picks `rare` and 2 is already past the
  // end.
  prop->设置物品(sword, 1);
  EXPECT_EQ(prop->品质image->sprite, rare);
  EXPECT_EQ(prop->物品image->sprite, sword);
  EXPECT_TRUE(prop->物品image->gameObject()->activeSelf());
  EXPECT_FALSE(prop->未知物品->gameObject()->activeSelf());
  ScopedLogCapture log;
  prop->设置物品(sword, 2);  // no such quality: the unknown look, never a read past the list
  EXPECT_EQ(prop->品质image->sprite, unknown);
  EXPECT_FALSE(prop->物品image->gameObject()->activeSelf());
  EXPECT_TRUE(prop->未知物品->gameObject()->activeSelf());
  EXPECT_TRUE(log->Contains(LogLevel::Warning, "物品品质 2 不在品质列表内，显示为未知物品"));

  GameObject* spawnGo = ui::CreateUIObject("LevelUp", canvas);
  auto* spawner = spawnGo->AddComponent<LevelUpController>();
  spawner->LevelUpTemplate = Template([](GameObject* parent) { return ui::CreateUIObject("Effect", parent); });
  EXPECT_EQ(LevelUpController::Instance(), spawner);
  spawner->LevelUp(3);
  spawner->LevelUp(4);
  EXPECT_EQ(spawnGo->childCount(), 2u);
  spawner->Clear();
  Step();
  EXPECT_EQ(spawnGo->childCount(), 0u);
  Destroy(spawnGo);
  Step();
  EXPECT_EQ(LevelUpController::Instance(), nullptr);  // never a destroyed one
}

TEST_F(WidgetsTest, APanelWrapperClearsItsDotWhenShownAndClosesItsPanel) {
  world->BeginBuild();
  GameObject* page = ui::CreateUIObject("Page", canvas);
  auto* panel = page->AddComponent<Panel>();
  // In this mode closing the panel only deactivates its page, which lets the same page be opened
  // again below.
  panel->隐藏模式 = true;
  GameObject* dotGo = ui::CreateUIObject("RedDot", canvas);
  dotGo->AddComponent<ui::CanvasGroup>();
  auto* dot = dotGo->AddComponent<UI_RedDot>();
  GameObject* wrapperGo = ui::CreateUIObject("Wrapper", canvas);
  auto* wrapper = wrapperGo->AddComponent<UIPanel>();
  wrapper->Panel = panel;
  wrapper->红点 = dot;
  wrapper->关闭按钮 = ui::CreateUIObject("Close", wrapperGo)->AddComponent<ui::Button>();
  // The coin bar's settings button opens a panel of its own.
  GameObject* barGo = ui::CreateUIObject("Currency", canvas);
  auto* bar = barGo->AddComponent<Currency>();
  bar->设置按钮 = ButtonOn<BtnEffectManager>(barGo, "设置");
  // The bar and the wrapper share one panel. The bar knows nothing of the dot, so a dot cleared by
  // the bar's button shows that the wrapper reacts to the panel being shown, whoever opens it.
  bar->设置面板 = panel;
  world->EndBuild();
  Step();
  // Must come after the Step, since the dot's first frame would hide it again.
  dot->显示();

  wrapper->关闭按钮->Press();
  EXPECT_FALSE(page->activeSelf());  // hidden, not destroyed
  bar->设置按钮->GetComponent<ui::Button>()->Press();
  EXPECT_TRUE(page->activeSelf());
  EXPECT_EQ(dotGo->GetComponent<ui::CanvasGroup>()->alpha, 0);  // shown: the news is seen

  // With its panel gone, the close button takes the wrapper's own object away.
  Destroy(page);
  Step();
  wrapper->关闭按钮->Press();
  Step();
  // Looked up by name through the canvas, because `wrapperGo` may no longer point at a living
  // object.
  EXPECT_EQ(canvas->FindChild("Wrapper"), nullptr);
}

}  // namespace
