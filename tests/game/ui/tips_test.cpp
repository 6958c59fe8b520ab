// Tips: the stacked column keeps at most its limit however many requests come in one frame, each
// tip lives its time plus its fade, and floating tips keep their distance as they rise.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Resources.h"
#include "engine/input/Input.h"
#include "game/scenes/UiTemplates.h"
#include "game/ui/KeyboardTip.h"
#include "game/ui/MessageTip.h"
#include "game/ui/TipController.h"
#include "game/ui/TipSystem.h"
#include "support/UiWorld.h"

using engine::GameObject;

namespace {

// Two kinds of tip run here on a real canvas with real frames: stacked ones in the column that
// TipController manages, and floating ones under the Global object's High layer. SetUp registers
// the templates and builds both places before a test asks for a tip. The tests then let time pass
// with Run or Frame and hold a Ref to the tip's object, which turns false once the object is
// destroyed. The tests that read the list of floating tips empty it first, so that its indices
// count their own tips. The last test drives a KeyboardTip with queued keys instead.
struct TipsTest : testsupport::UiWorld {
  TipController* controller = nullptr;
  void SetUp() override {
    // The base goes first: it makes the world and the canvas that root() hands out below.
    UiWorld::SetUp();
    scenes::RegisterUiTemplates();
    GameObject* column = engine::ui::CreateUIObject("TipController", root());
    auto* layout = column->AddComponent<engine::ui::VerticalLayoutGroup>();
    layout->childControlWidth = layout->childControlHeight = false;
    controller = column->AddComponent<TipController>();
    // The layer floating tips live on, as the global object carries it.
    GameObject* global = engine::ui::CreateUIObject("Global");
    global->AddComponent<engine::ui::Canvas>();
    // The inner call runs first and gives the path /Global/UI/High, the one the error names when
    // the layer is gone.
    engine::ui::CreateUIObject("High", engine::ui::CreateUIObject("UI", global));
  }
  // Reads the tips in child order. Tips waiting to be destroyed are skipped, so the answer is
  // right even in the frame that dropped them.
  std::vector<std::string> Shown() const {
    std::vector<std::string> texts;
    for (auto& ch : controller->gameObject()->children())
      if (ch->activeSelf() && !ch->IsDestroyPending()) texts.push_back(ch->GetComponent<Tip>()->Text->text);
    return texts;
  }
};

TEST_F(TipsTest, AtMostThreeEvenWithManyRequestsInOneFrame) {
  ASSERT_EQ(TipController::Instance(), controller);
  // No frame passes between the five requests, so the limit can't lean on destroyed children
  // having left: 一 and 二 must give way at once.
  for (const char* t : {"一", "二", "三", "四", "五"}) controller->提示(t, 3);
  EXPECT_EQ(controller->Count(), 3);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"三", "四", "五"}));
  Frame();
  EXPECT_EQ(controller->gameObject()->childCount(), 3u);
  // One more later: the first child goes, the new one comes last.
  controller->提示("六", 3);
  Frame();
  EXPECT_EQ(Shown(), (std::vector<std::string>{"四", "五", "六"}));
}

TEST_F(TipsTest, ATipLivesItsTimePlusItsFadeAndSlidesIn) {
  // A tip of 1 s is gone at 1.3 s, one of 0 s at 0.3 s, before its slide of 0.35 s could land.
  // That is why the landing is checked for the first alone.
  for (float duration : {1.0f, 0.0f}) {
    SCOPED_TRACE(duration);
    Tip* tip = TipSystem::提示(controller->transform(), "体力+5", duration);
    ASSERT_NE(tip, nullptr);
    engine::Ref<GameObject> go(tip->gameObject());
    auto* back = engine::ui::RectOf(tip->Image.get());
    // Read before any frame has run, when the slide still stands at its start, 1000 units left of
    // where it lands.
    const float landed = back->anchoredPosition().x + 1000;
    EXPECT_TRUE(tip->Image->enabled());
    Run(0.25f);
    ASSERT_TRUE(go);
    EXPECT_LT(back->anchoredPosition().x, landed - 1);  // the slide takes 0.35 s
    if (duration > 0) {
      // Now 1.25 s in: the slide is over and the fade, from 1.0 to 1.3 s, is under way.
      Run(duration);
      ASSERT_TRUE(go);
      EXPECT_FLOAT_EQ(back->anchoredPosition().x, landed);
      EXPECT_LT(tip->CanvasGroup->alpha, 1);  // fading
    }
    Run(0.1f);  // past its time plus 0.3 s
    EXPECT_FALSE(go);
  }
}

TEST_F(TipsTest, ADestroyedControllerIsNoInstance) {
  engine::Destroy(controller->gameObject());
  Frame();
  EXPECT_EQ(TipController::Instance(), nullptr);
}

TEST_F(TipsTest, FloatingTipsRiseFadeAndKeepTheirDistance) {
  auto& list = MessageTip::tip_list();
  list.clear();
  MessageTipItem* older = MessageTip::Success("旧");
  MessageTipItem* newer = MessageTip::Error("新");
  ASSERT_TRUE(older && newer);
  EXPECT_EQ(newer->TipText->text, "新");
  engine::Ref<GameObject> a(older->gameObject()), b(newer->gameObject());
  auto y = [](const engine::Ref<GameObject>& g) { return g->transform()->localPosition.y; };
  Run(0.25f);
  EXPECT_FLOAT_EQ(y(a) - y(b), 100);
  // While a newer tip pushes it, the older one's own rise is switched off; with both at work the
  // gap of 100 would grow.
  EXPECT_FALSE(list[0]->up);
  Run(0.3f);  // the show's rise is over: 200 + 50
  EXPECT_FLOAT_EQ(y(b), 250);
  EXPECT_FLOAT_EQ(y(a), 350);
  EXPECT_FLOAT_EQ(a->GetComponent<engine::ui::CanvasGroup>()->alpha, 1);
  Run(3.3f);  // both hiding: each rises by itself again
  EXPECT_GT(y(a), 350);
  EXPECT_LT(a->GetComponent<engine::ui::CanvasGroup>()->alpha, 1);
  Run(0.4f);
  EXPECT_FALSE(a);
  EXPECT_FALSE(b);
  EXPECT_TRUE(list.empty());
}

TEST_F(TipsTest, SetYPushesOnlyWhatOverlaps) {
  auto& list = MessageTip::tip_list();
  list.clear();
  MessageTip::Tip("甲");
  MessageTip::Tip("乙");
  GameObject* older = list[0]->tip.get();
  GameObject* newer = list[1]->tip.get();
  // Heights are set by hand and no frame runs until the end of the test, so SetY alone can change
  // them.
  older->transform()->localPosition.y = 500;
  newer->transform()->localPosition.y = 300;
  MessageTip::SetY(newer, 300);  // its own height: nothing moves
  // 500 − 400 is exactly the 100 needed: the limit itself still counts as room.
  MessageTip::SetY(newer, 400);  // 100 below the older one: room enough
  EXPECT_FLOAT_EQ(older->transform()->localPosition.y, 500);
  EXPECT_TRUE(list[0]->up);
  older->transform()->localScale.y = 2;  // the room needed grows with the older tip's scale
  // At scale 2 the older tip needs 200, so it is pushed to 350 + 200 = 550 and stops rising by
  // itself.
  MessageTip::SetY(newer, 350);
  EXPECT_FLOAT_EQ(older->transform()->localPosition.y, 550);
  EXPECT_FALSE(list[0]->up);
  list.clear();
}

TEST_F(TipsTest, MissingTemplateOrLayerGivesNoTip) {
  engine::ScopedLogCapture log;
  engine::Destroy(GameObject::Find("Global"));
  // The destroyed object leaves at the end of the frame; before that the layer could still be
  // found.
  Frame();
  EXPECT_EQ(MessageTip::Waring("无处可放"), nullptr);
  engine::Resources::Remove(TipSystem::TemplatePath);
  EXPECT_EQ(TipSystem::提示(controller->transform(), "无模板", 1), nullptr);
  EXPECT_EQ(TipSystem::提示(nullptr, "无父", 1), nullptr);
  EXPECT_TRUE(log->ContainsSubstring(engine::LogLevel::Error, "/Global/UI/High"));
  EXPECT_TRUE(log->ContainsSubstring(engine::LogLevel::Error, TipSystem::TemplatePath));
  // Resources is reached through static calls and not through the fixture, so the removed template
  // is put back for whatever runs next.
  scenes::RegisterUiTemplates();
}

TEST_F(TipsTest, KeyboardTipRunsOncePerPress) {
  engine::ScopedLogCapture log;
  int runs = 0;
  auto* watcher = root()->AddComponent<KeyboardTip>();
  watcher->KeyDownFun = [&] { ++runs; };
  const engine::KeyCode esc = engine::KeyFromName("escape");
  input().QueueKey(esc, true);
  // Many frames pass with the key down, and they count as one press. The frame after the release
  // below lets the second press arrive as a new one.
  Run(0.5f);  // held
  input().QueueKey(esc, false);
  Frame();
  input().QueueKey(esc, true);
  Frame();
  EXPECT_EQ(runs, 2);
  EXPECT_EQ(log->Count(engine::LogLevel::Info, "按下" + engine::KeyName(esc) + "键"), 2);
}

}  // namespace
