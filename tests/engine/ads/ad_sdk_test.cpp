// The local stand-in of the rewarded-video SDK: what it answers, when, and what the player sees.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/ads/AdSdk.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/UI.h"

using namespace engine;
namespace ads = engine::ads;

namespace {

// Every wait in these tests is played out in steps of this length, so a delay of 0.6 seconds is
// about 36 frames.
constexpr float kFrame = 1.0f / 60.0f;

// Every callback as a word, with the frame it arrived on.
struct Journal {
  // The two lists run in parallel: words[i] arrived on frame frames[i]. EachOutcomeOfAWatchedVideo
  // clears words alone, so from then on the indices no longer match and that test compares words
  // only.
  std::vector<std::string> words;
  std::vector<int64_t> frames;
  void Add(std::string w) {
    words.push_back(std::move(w));
    frames.push_back(Time::frameCount());
  }
  bool Has(const std::string& w) const { return std::find(words.begin(), words.end(), w) != words.end(); }
};

// Holds the journal by reference, so the journal must outlive it. The shared pointer keeps the
// loaded ad alive after the callback returns and is how LoadAd hands it to a test.
struct LoadListener : ads::IRewardVideoAdListener {
  Journal& j;
  std::shared_ptr<ads::RewardVideoAd> ad;
  explicit LoadListener(Journal& journal) : j(journal) {}
  void OnError(int32_t code, const std::string&) override { j.Add("error:" + std::to_string(code)); }
  // The ad is stored here, before the cached report that compares against it; a failed load leaves
  // the pointer as it was.
  void OnRewardVideoAdLoad(std::shared_ptr<ads::RewardVideoAd> a) override {
    ad = a;
    j.Add("load");
  }
  void OnRewardVideoCached() override { j.Add("cached"); }
  // The two cached overloads write different words, so a test sees which one was called, and
  // "cached(other)" would show that the report carried a different ad from the loaded one.
  void OnRewardVideoCached(std::shared_ptr<ads::RewardVideoAd> a) override {
    j.Add(a == ad ? "cached(ad)" : "cached(other)");
  }
};

// The prefix tells the first viewing from the repeated one. Both listeners write into the same
// journal, so the order of calls between them can be checked too.
struct ShowListener : ads::IRewardAdInteractionListener {
  Journal& j;
  std::string prefix;
  ShowListener(Journal& journal, std::string p) : j(journal), prefix(std::move(p)) {}
  void OnAdShow() override { j.Add(prefix + "show"); }
  void OnAdVideoBarClick() override { j.Add(prefix + "bar"); }
  void OnAdClose() override { j.Add(prefix + "close"); }
  void OnVideoComplete() override { j.Add(prefix + "complete"); }
  void OnVideoSkip() override { j.Add(prefix + "skip"); }
  void OnVideoError() override { j.Add(prefix + "videoerror"); }
  // An arrival with valid false is still reported, as "invalid"; the extra info has to print
  // something in both cases.
  void OnRewardArrived(bool valid, int32_t, const ads::RewardExtraInfo& info) override {
    j.Add(prefix + (valid ? "reward" : "invalid"));
    EXPECT_FALSE(info.ToString().empty());
  }
};

struct AdSdkTest : ::testing::Test {
  World world;
  Journal j;
  // Declared after the journal because it is built with a reference to it, and members are
  // constructed in declaration order.
  std::shared_ptr<LoadListener> loader = std::make_shared<LoadListener>(j);

  void SetUp() override {
    Screen::Set(1080, 1920);
    ui::CreateEventSystem();
    // The outcome is set for the whole process, not for a fixture, so it is reset before and after
    // each test; otherwise the 40020 error of LoadErrors would reach later loads. The default
    // grants a reward, which the chained test near the end relies on.
    ads::SetOutcome({});
  }
  void TearDown() override { ads::SetOutcome({}); }

  // The app id here and the slot id below share a marker word, which AccountValuesNeverReachTheLog
  // searches for. Changing either id without keeping that word would leave that test checking
  // nothing for it.
  static ads::SdkConfiguration Config() {
    ads::SdkConfiguration c;
    c.AppId = "app-5150-secret";
    c.AppName = "测试";
    c.UseMediation = true;
    return c;
  }
  static ads::AdSlot Slot() { return ads::AdSlot{"slot-7731-secret", ads::AdOrientation::Vertical, {false}}; }

  void Step(float seconds) { world.StepSeconds(seconds, kFrame); }
  // Start answers on a later frame, so one frame has to pass before IsStarted can be true. The
  // empty callback shows that an answer is optional.
  void StartSdk() {
    ads::AdSdk::Init(Config());
    ads::AdSdk::Start({});
    world.Step(kFrame);
    ASSERT_TRUE(ads::AdSdk::IsStarted());
  }
  // Waits 0.6 seconds because the answer comes between 0.4 and 0.6 seconds after the request. By
  // then the cached reports are in the journal as well.
  std::shared_ptr<ads::RewardVideoAd> LoadAd() {
    ads::AdSdk::CreateAdNative()->LoadRewardVideoAd(Slot(), loader);
    Step(0.6f);
    return loader->ad;
  }
  // The listeners are attached before the ad is shown, so the first report already has somewhere
  // to go.
  void Show(const std::shared_ptr<ads::RewardVideoAd>& ad, bool again = false) {
    ad->SetRewardAdInteractionListener(std::make_shared<ShowListener>(j, ""));
    if (again) ad->SetAgainRewardAdInteractionListener(std::make_shared<ShowListener>(j, "again:"));
    ad->ShowRewardVideoAd();
  }
  Vec2 CentreOf(const std::string& path) {
    GameObject* go = GameObject::Find(path);
    EXPECT_NE(go, nullptr) << path;
    return go ? ui::RectOf(go)->WorldRect().center() : Vec2{};
  }
  // Press and release are queued together and handled by a single step, so each click also moves
  // the clock on by one frame.
  void Click(Vec2 p) {
    Input::Current().QueueMouseButton(0, true, p);
    Input::Current().QueueMouseButton(0, false, p);
    world.Step(kFrame);
  }
};

TEST(AdOutcome, ParsesEveryOutcomeAndRefusesTheRest) {
  using K = ads::StandInOutcome::Kind;
  // Only the error form carries a code, which may be negative; the other kinds must leave it at 0.
  const struct {
    const char* text;
    K kind;
    int32_t code;
  } good[] = {{"reward", K::Reward, 0}, {"invalid", K::Invalid, 0},       {"videoerror", K::VideoError, 0},
              {"twice", K::Twice, 0},   {"error:40020", K::Error, 40020}, {"error:-7", K::Error, -7}};
  for (const auto& c : good) {
    std::string err;
    auto o = ads::ParseOutcome(c.text, &err);
    ASSERT_TRUE(o) << c.text << ": " << err;
    EXPECT_EQ(o->kind, c.kind) << c.text;
    EXPECT_EQ(o->errorCode, c.code) << c.text;
  }
  // These cover a missing code, trailing characters, wrong case and a trailing space. 99999999999
  // is a number but exceeds the 32-bit maximum of 2147483647, so it must be refused and not
  // wrapped.
  for (const char* bad : {"", "error", "error:", "error:abc", "error:12x", "error:99999999999", "Reward", "twice "}) {
    std::string err;
    EXPECT_FALSE(ads::ParseOutcome(bad, &err)) << bad;
    EXPECT_FALSE(err.empty()) << bad;
  }
}

TEST_F(AdSdkTest, StartAnswersOnALaterFrameAndFailsWithoutInit) {
  std::vector<std::pair<bool, int64_t>> answers;
  auto record = [&](bool ok, const std::string&) { answers.push_back({ok, Time::frameCount()}); };
  ads::AdSdk::Start(record);
  EXPECT_TRUE(answers.empty());  // never inside the call
  // Delivers the failed answer before Init runs, so answers[0] belongs to the start without a
  // configuration and answers[1] to the one with it.
  world.Step(kFrame);
  ads::AdSdk::Init(Config());
  ads::AdSdk::Start(record);
  const int64_t asked = Time::frameCount();
  world.Step(kFrame);
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_FALSE(answers[0].first);
  EXPECT_TRUE(answers[1].first);
  EXPECT_GT(answers[1].second, asked);
  EXPECT_TRUE(ads::AdSdk::IsStarted());
  EXPECT_EQ(ads::AdSdk::Configuration()->AppName, "测试");
}

TEST_F(AdSdkTest, LoadAnswersAfterItsDelayWithTheAdThenBothCachedReports) {
  StartSdk();
  ads::AdSdk::CreateAdNative()->LoadRewardVideoAd(Slot(), loader);
  // Two waits bracket the delay: nothing after 0.4 seconds, everything by 0.6.
  Step(0.4f);
  EXPECT_TRUE(j.words.empty());
  Step(0.2f);
  ASSERT_EQ(j.words, (std::vector<std::string>{"load", "cached", "cached(ad)"}));
  EXPECT_GT(j.frames[1], j.frames[0]);  // the cached reports come on a later frame than the ad
  EXPECT_FALSE(loader->ad->IsShowing());
}

TEST_F(AdSdkTest, LoadErrors) {
  // Not started, then the code the run asked for; each load is its own answer.
  ads::AdSdk::CreateAdNative()->LoadRewardVideoAd(Slot(), loader);
  // Each load is answered before the next is made, so the codes stand in the journal in the order
  // of the requests.
  Step(0.6f);
  StartSdk();
  ads::SetOutcome(*ads::ParseOutcome("error:40020", nullptr));
  ads::AdSdk::CreateAdNative()->LoadRewardVideoAd(Slot(), loader);
  Step(0.6f);
  // The outcome is still error:40020 here, yet the answer is -2: an empty slot is refused before
  // the requested outcome is considered.
  ads::AdSdk::CreateAdNative()->LoadRewardVideoAd(ads::AdSlot{}, loader);
  Step(0.6f);
  EXPECT_EQ(j.words, (std::vector<std::string>{"error:-1", "error:40020", "error:-2"}));
  EXPECT_EQ(loader->ad, nullptr);
}

// The outcomes of a shown ad watched to its end, then closed.
TEST_F(AdSdkTest, EachOutcomeOfAWatchedVideo) {
  using K = ads::StandInOutcome::Kind;
  // In the Twice case the second video reports to the again listener, while the single close comes
  // at the very end and goes to the first listener.
  const struct {
    K kind;
    std::vector<std::string> words;
  } cases[] = {
      {K::Reward, {"show", "complete", "reward", "close"}},
      {K::Invalid, {"show", "complete", "invalid", "close"}},
      {K::VideoError, {"show", "videoerror", "close"}},
      {K::Twice, {"show", "complete", "reward", "again:show", "again:complete", "again:reward", "close"}},
  };
  StartSdk();
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    ads::SetOutcome({c.kind, 0});
    auto ad = LoadAd();
    ASSERT_TRUE(ad);
    // Drops the load and cached reports, so only what the shown ad reports is compared.
    j.words.clear();
    Show(ad, true);
    // One video runs five seconds and two run ten; the extra 0.1 steps past the end. The player
    // stays up afterwards until it is closed, hence IsShowing is still true.
    Step(c.kind == K::Twice ? 10.1f : 5.1f);
    EXPECT_TRUE(ad->IsShowing());
    Click(CentreOf("AdStandIn/Close"));
    // The close report is delivered on a later frame than the click that caused it.
    world.Step(kFrame);
    EXPECT_EQ(j.words, c.words);
    EXPECT_EQ(GameObject::Find("AdStandIn"), nullptr);
    EXPECT_FALSE(ad->IsShowing());
    ad->Dispose();
  }
}

TEST_F(AdSdkTest, PlayerCoversTheScreenCountsDownAndClosingEarlySkips) {
  // A button of the game under the player never takes a tap while the player is up.
  ui::Canvas* game = ui::CreateCanvas("Game");
  GameObject* under = ui::CreateUIObject("Under", game->gameObject());
  ui::RectOf(under)->sizeDelta = {1080, 1920};
  under->AddComponent<ui::Image>();
  int gameClicks = 0;
  under->AddComponent<ui::Button>()->onClick.AddListener([&] { ++gameClicks; });

  StartSdk();
  auto ad = LoadAd();
  Show(ad);
  EXPECT_EQ(ads::AdSdk::Showing(), ad);
  auto* notice = GameObject::Find("AdStandIn/Notice")->GetComponent<ui::Text>();
  EXPECT_NE(notice->text.find("本地"), std::string::npos);  // plainly a stand-in
  world.Step(kFrame);
  auto* count = GameObject::Find("AdStandIn/Countdown")->GetComponent<ui::Text>();
  auto* fill = ui::RectOf(GameObject::Find("AdStandIn/Bar/Fill"));
  EXPECT_EQ(count->text, "5 秒");
  Step(2.5f);
  // About 2.48 seconds are left after the extra frame above, and the countdown rounds up to 3. The
  // bar stands at roughly 2.52 / 5 = 0.503, within the tolerance.
  EXPECT_EQ(count->text, "3 秒");
  EXPECT_NEAR(fill->anchorMax.x, 0.5f, 0.02f);
  Click({300, 300});  // on the backdrop
  EXPECT_EQ(gameClicks, 0);
  Click(CentreOf("AdStandIn/Details"));
  Click(CentreOf("AdStandIn/Close"));
  // Runs beyond the video's full length, so a completion or reward arriving after the skip would
  // show up in the journal.
  Step(6);
  EXPECT_EQ(j.words, (std::vector<std::string>{"load", "cached", "cached(ad)", "show", "bar", "skip", "close"}));
  EXPECT_EQ(gameClicks, 0);
  // The same point that the backdrop covered now reaches the game's button, which proves that the
  // earlier zero was due to the player and not to a button that never worked.
  Click({300, 300});
  EXPECT_EQ(gameClicks, 1);
  // An ad is shown once.
  ad->ShowRewardVideoAd();
  EXPECT_EQ(GameObject::Find("AdStandIn"), nullptr);
}

// Escape is the viewer's way out, as the close button: the video is skipped, no reward comes, and
// the keys of every frame the player is up (the closing one too) are its own. Its backdrop hides
// the game's screen whole.
TEST_F(AdSdkTest, EscapeClosesThePlayerEarlyWithoutAReward) {
  StartSdk();
  auto ad = LoadAd();
  EXPECT_FALSE(ads::AdSdk::TakesKeys());
  Show(ad);
  EXPECT_EQ(GameObject::Find("AdStandIn/Backdrop")->GetComponent<ui::Image>()->color.a, 1.f);
  Step(1.0f);
  EXPECT_TRUE(ads::AdSdk::TakesKeys());
  const KeyCode escape = KeyFromName("Escape");
  Input::Current().QueueKey(escape, true);
  world.Step(kFrame);
  EXPECT_TRUE(ads::AdSdk::TakesKeys());  // the frame that closed it
  Input::Current().QueueKey(escape, false);
  // Longer than the whole video, so a reward still on its way would have arrived by now.
  Step(6);
  EXPECT_FALSE(ads::AdSdk::TakesKeys());
  EXPECT_EQ(GameObject::Find("AdStandIn"), nullptr);
  EXPECT_EQ(j.words, (std::vector<std::string>{"load", "cached", "cached(ad)", "show", "skip", "close"}));
}

TEST_F(AdSdkTest, DisposingAShowingAdTakesThePlayerDownWithoutFurtherCallbacks) {
  StartSdk();
  auto ad = LoadAd();
  Show(ad);
  world.Step(kFrame);
  ad->Dispose();
  Step(6);
  EXPECT_EQ(GameObject::Find("AdStandIn"), nullptr);
  // Taking the ad down is not a viewer's close: neither skip nor close follows, and nothing is
  // left waiting in the queue.
  EXPECT_EQ(j.words.back(), "show");
  EXPECT_EQ(ads::AdSdk::PendingCallbacks(), 0u);
  ad->ShowRewardVideoAd();  // disposed: nothing
  world.Step(kFrame);
  EXPECT_EQ(GameObject::Find("AdStandIn"), nullptr);
}

TEST_F(AdSdkTest, CallbacksArriveOnLaterFramesOnlyAndMayStartMoreWork) {
  // A load listener that shows the ad from inside its callback, as the game does.
  struct Chain : LoadListener {
    using LoadListener::LoadListener;
    std::shared_ptr<ShowListener> shower;
    void OnRewardVideoAdLoad(std::shared_ptr<ads::RewardVideoAd> a) override {
      // The base call comes first so that "load" is journalled and the ad stored before showing
      // it; the test takes words[0] and frames[0] as the load.
      LoadListener::OnRewardVideoAdLoad(a);
      a->SetRewardAdInteractionListener(shower);
      a->ShowRewardVideoAd();
    }
  };
  StartSdk();
  auto chain = std::make_shared<Chain>(j);
  chain->shower = std::make_shared<ShowListener>(j, "");
  ads::AdSdk::CreateAdNative()->LoadRewardVideoAd(Slot(), chain);
  // The load takes at most 0.6 seconds and the video five, so 5.7 covers both. Nobody closes the
  // player, so the journal ends with the reward.
  Step(5.7f);
  ASSERT_GE(j.words.size(), 5u);
  EXPECT_EQ(j.words[0], "load");
  EXPECT_TRUE(j.Has("show"));
  EXPECT_TRUE(j.Has("reward"));
  for (std::size_t i = 1; i < j.words.size(); ++i) {
    if (j.words[i] == "show") { EXPECT_GT(j.frames[i], j.frames[0]) << "the show report waits for a later frame"; }
  }
}

TEST_F(AdSdkTest, AccountValuesNeverReachTheLog) {
  // Capturing begins before Init, so the lines written while configuring and starting are searched
  // as well.
  ScopedLogCapture log;
  StartSdk();
  auto ad = LoadAd();
  Show(ad);
  Step(5.2f);
  Click(CentreOf("AdStandIn/Close"));
  world.Step(kFrame);
  // Without any captured line the loop below would pass without checking anything.
  ASSERT_FALSE(log->Texts().empty());
  for (const auto& line : log->Texts()) { EXPECT_EQ(line.find("secret"), std::string::npos) << line; }
}

}  // namespace
