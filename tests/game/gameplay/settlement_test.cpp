// The settlement panel: the verdict word and its colour, the quotation for mode and outcome, and
// the result copied from the HUD.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/UI.h"
#include "game/gameplay/GameProcess.h"
#include "game/gameplay/GameSettlement.h"

namespace ui = engine::ui;
using Strings = std::vector<std::string>;

namespace {

// These lists are the expected texts, compared byte for byte, so a changed wording in the panel
// must be repeated here. The won and lost words share no member, so finding a word in one list
// also rules out the other verdict.
const Strings kWonWords{"得道", "居先", "功成", "至矣"};
const Strings kLostWords{"未至", "失手", "功亏", "差矣"};

const Strings kDaoWon{"道虽迩，不行不至；事虽小，不为不成。 — 《荀子·修身》",
                      "千里之行，始于足下。 — 《老子·六十四章》", "慎终如始，则无败事。 — 《老子·六十四章》"};
// The blank that opens the third saying is part of the expected text; trimming it breaks the exact
// comparisons.
const Strings kDaoLost{"差之毫厘，谬以千里。 — 《汉书》", "欲速则不达。 — 《论语·子路》",
                       " 行百里者半九十。 — 《战国策·秦策》"};
const Strings kKongWon{"若夫乘天地之正，而御六气之辨，以游无穷者，彼且恶乎待哉！ — 《庄子·逍遥游》",
                       "至人无己，神人无功，圣人无名。 — 《庄子·逍遥游》",
                       "鹏之徙于南冥也，水击三千里，抟扶摇而上者九万里。 — 《庄子·逍遥游》"};
// The second saying differs from its near twin in kDaoLost in both wording and source, so the two
// are not interchangeable.
const Strings kKongLost{"为山九仞，功亏一篑。 — 《尚书·旅獒》", "差之毫厘，失之千里。 — 《礼记·经解》",
                        "毫厘之差，或致弊于寰海。 — 《唐会要》"};
const Strings kWuWon{"迷闻经累劫，悟则刹那间。 — 《六祖坛经》", "惠能言下大悟，一切万法，不离自性。 — 《六祖坛经》",
                     "直指人心，见性成佛。 — 禅宗语（《六祖坛经》等）"};
// The second saying also stands in kDaoLost, so drawing it cannot tell a lost 悟 run from a lost 道
// run.
const Strings kWuLost{"一念之差，丧身失命。 — 《宗门武库》等", "欲速则不达。 — 《论语·子路》",
                      "心不在焉，视而不见，听而不闻。 — 《礼记·大学》"};

bool In(const Strings& list, const std::string& s) { return std::find(list.begin(), list.end(), s) != list.end(); }

struct SettlementTest : ::testing::Test {
  engine::World world;
  GameProcess* process = nullptr;
  GameSettlement* panel = nullptr;
  ui::Text* hudCps = nullptr;
  // Same order as the fields array in the constructor: 3 is the verdict, 4 the result, 6 the
  // quotation. The tests index into it, so reordering the array changes what they check.
  std::vector<ui::Text*> texts;

  SettlementTest() {
    engine::Log::SetConsoleEnabled(false);
    engine::GameObject* canvas = ui::CreateCanvas("Canvas")->gameObject();
    hudCps = ui::CreateUIObject("HudCps", canvas)->AddComponent<ui::Text>();
    process = engine::GameObject::Create("GameProcess")->AddComponent<GameProcess>();
    // The process gets the HUD text, while the panel's field of the same name gets a separate one
    // holding "scene". A result copied from the wrong one would therefore show.
    process->topRightCpsText = engine::Ref<ui::Text>(hudCps);
    engine::GameObject* go = ui::CreateUIObject("Settlement", canvas);
    panel = go->AddComponent<GameSettlement>();
    engine::Ref<ui::Text>* fields[] = {
        &panel->topRightCpsText, &panel->topRightTimeText,  &panel->topRightScoreText, &panel->centerStatusTitleText,
        &panel->centerCpsText,   &panel->failureReasonText, &panel->quoteText,         &panel->bottomReturnHintText};
    for (auto* f : fields) {
      auto* t = ui::CreateUIObject("Text", go)->AddComponent<ui::Text>();
      // A marker no expected text equals, so a label the panel leaves alone can be told from one
      // it fills.
      t->text = "scene";
      *f = engine::Ref<ui::Text>(t);
      texts.push_back(t);
    }
    go->SetActive(false);
  }
  // The class-level values go back to their start-up values even when an assertion ends a test early.
  ~SettlementTest() override {
    GameProcess::游戏mode = 游戏mode::道;
    GameProcess::目标块数 = 40;
    GameProcess::目标时间 = 10.0f;
  }
};

TEST_F(SettlementTest, FillsByModeAndOutcome) {
  struct Case {
    游戏mode mode;
    bool won;
    const Strings* quotes;
  };
  // Three modes times two outcomes, each pair with its own quotation list.
  const Case cases[] = {
      {游戏mode::道, true, &kDaoWon},    {游戏mode::道, false, &kDaoLost}, {游戏mode::空, true, &kKongWon},
      {游戏mode::空, false, &kKongLost}, {游戏mode::悟, true, &kWuWon},    {游戏mode::悟, false, &kWuLost},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(engine::EnumName(c.mode)) + (c.won ? " won" : " lost"));
    GameProcess::游戏mode = c.mode;
    process->游戏Win = c.won;
    hudCps->text = "87.35CPM";
    // The previous case left the panel active; without this reset the activeSelf check could pass
    // on that earlier call.
    panel->gameObject()->SetActive(false);
    panel->数据结算();
    EXPECT_TRUE(panel->gameObject()->activeSelf());
    // The word is drawn at random, so only membership can be checked, and the failure message
    // prints the word drawn.
    EXPECT_TRUE(In(c.won ? kWonWords : kLostWords, panel->centerStatusTitleText->text))
        << panel->centerStatusTitleText->text;
    EXPECT_EQ(panel->centerStatusTitleText->color, c.won ? engine::Color(0, 0, 0, 1) : engine::Color(1, 0, 0, 1));
    EXPECT_TRUE(In(*c.quotes, panel->quoteText->text)) << panel->quoteText->text;
    EXPECT_EQ(panel->centerCpsText->text, "87.35CPM");
    // The five layout texts keep what the scene gave them.
    for (ui::Text* t : {texts[0], texts[1], texts[2], texts[5], texts[7]}) EXPECT_EQ(t->text, "scene");
  }
}

TEST_F(SettlementTest, EveryWordAndQuotationCanComeUp) {
  // Uniform picks from freshly built lists: over many draws each member shows, nothing else does.
  struct Case {
    游戏mode mode;
    bool won;
    const Strings* quotes;
  };
  for (const Case& c : {Case{游戏mode::道, false, &kDaoLost}, Case{游戏mode::悟, true, &kWuWon}}) {
    GameProcess::游戏mode = c.mode;
    process->游戏Win = c.won;
    std::set<std::string> words, quotes;
    // With four equally likely words, the chance that 300 independent draws miss one is about 4 ×
    // 0.75^300, far below one in 10^30, so the test does not fail by bad luck.
    for (int i = 0; i < 300; ++i) {
      words.insert(panel->标题());
      quotes.insert(c.won ? panel->游戏语_胜() : panel->游戏语_败());
    }
    const Strings& w = c.won ? kWonWords : kLostWords;
    // Set equality works both ways: a member that never came up fails, and so does a text outside
    // the list.
    EXPECT_EQ(words, std::set<std::string>(w.begin(), w.end()));
    EXPECT_EQ(quotes, std::set<std::string>(c.quotes->begin(), c.quotes->end()));
    // The third lost saying of 道 comes up with its leading blank.
    if (c.mode == 游戏mode::道) { EXPECT_EQ(quotes.count(" 行百里者半九十。 — 《战国策·秦策》"), 1u); }
  }
}

TEST_F(SettlementTest, EndlessRunWonBeforeTheMissShowsTheWin) {
  GameProcess::游戏mode = 游戏mode::空;
  GameProcess::目标块数 = 0;
  process->topRightTimeText = engine::Ref<ui::Text>(texts[1]);  // any HUD text lets the refresh run
  // With this link the process fills the panel when the run ends; the test itself never calls
  // 数据结算.
  process->GameSettlement = engine::Ref<GameSettlement>(panel);
  world.Step(1.0f / 60);
  process->游戏开始();
  world.StepSeconds(1.5f);
  process->点击黑块();
  process->游戏结束();  // the miss
  EXPECT_TRUE(In(kWonWords, panel->centerStatusTitleText->text));
  EXPECT_TRUE(In(kKongWon, panel->quoteText->text));
}

TEST_F(SettlementTest, ResultIsTheHudsLastTextExactly) {
  process->topRightTimeText = engine::Ref<ui::Text>(ui::CreateUIObject("T")->AddComponent<ui::Text>());
  process->GameSettlement = engine::Ref<GameSettlement>(panel);
  GameProcess::目标块数 = 3;
  world.Step(1.0f / 60);
  process->游戏开始();
  world.StepSeconds(1.3f);
  // Three presses meet the target of 3 with no frame stepped in between, so the run must end
  // within the last press.
  for (int i = 0; i < 3; ++i) process->点击黑块();
  ASSERT_TRUE(GameProcess::游戏结束了());
  // Rules out an idle reading, with which the equality below would prove little.
  EXPECT_NE(hudCps->text, "0.00CPM");
  EXPECT_EQ(panel->centerCpsText->text, hudCps->text);
}

}  // namespace
