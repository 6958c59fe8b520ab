// The game's rewarded-video service over the SDK stand-in: one grant per valid reward of the ad
// it showed, nothing for anything else, and the account values from the deployment's file.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/ads/AdSdk.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/ads/AdSettings.h"
#include "game/ads/RewardAd.h"
#include "support/RunTiles.h"
#include "support/UiWorld.h"

namespace ads = engine::ads;
using engine::LogLevel;

namespace {

// Each test gets its own data folder, the default ad outcome and a fresh log capture. A test sets
// any special outcome or settings file first, then calls Create, then drives the offer by letting
// game time run.
struct RewardAdTest : testsupport::UiWorld {
  std::string dir;
  RewardAd* service = nullptr;
  int grants = 0;
  std::unique_ptr<engine::ScopedLogCapture> log;
  engine::MemoryLogSink& logs() { return log->sink(); }

  // The data path must point at the new folder before Create, because the service takes its
  // account values from a file there. The outcome lives outside the fixture, so both SetUp and
  // TearDown reset it and no test inherits another's.
  void SetUp() override {
    UiWorld::SetUp();
    dir = testsupport::MakeTempDir("tiles-ads");
    engine::Application::SetPersistentDataPath(dir);
    ads::SetOutcome({});
    log = std::make_unique<engine::ScopedLogCapture>();
  }
  void TearDown() override {
    ads::SetOutcome({});
    std::filesystem::remove_all(dir);
    UiWorld::TearDown();
  }
  // Adds a new service on each call, so a test that loops destroys the previous one first. A
  // failed ASSERT here only leaves this helper; the calling test runs on.
  void Create() {
    service = engine::GameObject::Create("Ads")->AddComponent<RewardAd>();
    Frame();  // starts the SDK
    Frame();
    ASSERT_TRUE(ads::AdSdk::IsStarted());
  }
  // The action counts into the fixture, and the count is not reset between offers or loop cases
  // within a test.
  std::function<void()> Grant() {
    return [this] { ++grants; };
  }
  // Finds the button by its path in the player, so the player must be on screen.
  void CloseAd() { Click(CentreOf(engine::GameObject::Find("AdStandIn/Close"))); }
  bool PlayerUp() const { return engine::GameObject::Find("AdStandIn") != nullptr; }
  // Accept, wait for the load, watch to the end, close.
  void WatchWhole() {
    service->PlayRewardAd(Grant());
    Run(0.6f);
    ASSERT_TRUE(PlayerUp());
    Run(5.2f);
    CloseAd();
    Frame();
  }
};

TEST_F(RewardAdTest, AcceptedOfferLoadsShowsGrantsOnceAndReleasesTheAd) {
  Create();
  EXPECT_TRUE(logs().Contains(LogLevel::Info, "InitAdSdk"));
  service->PlayRewardAd(Grant());
  EXPECT_TRUE(service->waitShowAfterLoad);
  EXPECT_FALSE(PlayerUp());
  Run(0.6f);
  ASSERT_TRUE(PlayerUp());
  EXPECT_FALSE(service->waitShowAfterLoad);
  // Keeps its own handle, since the service's rewardAd is null after the close and the disposal
  // could not be checked through it.
  auto ad = service->rewardAd;
  Run(5.2f);
  // The grant arrives while the player is still open; the close below must not add a second.
  EXPECT_EQ(grants, 1);
  EXPECT_FALSE(service->HasPendingReward());
  CloseAd();
  Frame();
  EXPECT_FALSE(PlayerUp());
  EXPECT_TRUE(ad->IsDisposed());
  EXPECT_EQ(service->rewardAd, nullptr);
  EXPECT_EQ(grants, 1);
}

TEST_F(RewardAdTest, OutcomesThatGrantNothing) {
  struct Case {
    const char* outcome;
    bool pendingStays;
  };
  for (const Case c : {Case{"invalid", true}, Case{"videoerror", true}}) {
    SCOPED_TRACE(c.outcome);
    // Set before the service exists, so the whole offer runs under this outcome.
    ads::SetOutcome(*ads::ParseOutcome(c.outcome, nullptr));
    Create();
    WatchWhole();
    EXPECT_EQ(grants, 0);
    EXPECT_EQ(service->HasPendingReward(), c.pendingStays);
    EXPECT_EQ(service->rewardAd, nullptr);
    // The unpaid reward is still pending in this service. A new one per case keeps that leftover
    // from satisfying the next case's check.
    engine::Destroy(service->gameObject());
    Frame();
  }
}

// The second reward of one showing must not take the pending-reward path: it would find the action
// already used and log the warning that is checked as absent.
TEST_F(RewardAdTest, PlayAgainRewardOnlyLogs) {
  ads::SetOutcome({ads::StandInOutcome::Kind::Twice, 0});
  Create();
  service->PlayRewardAd(Grant());
  Run(0.6f + 10.3f);
  CloseAd();
  EXPECT_EQ(grants, 1);
  EXPECT_TRUE(logs().ContainsSubstring(LogLevel::Info, "再看一次的激励视频奖励：有效=true"));
  EXPECT_FALSE(logs().ContainsSubstring(LogLevel::Warning, "没有待发放的奖励"));
}

TEST_F(RewardAdTest, ClosingEarlyGrantsNothingAndTheNextOfferLoadsAnew) {
  Create();
  service->PlayRewardAd(Grant());
  // Load time is included, so the ad has been on screen for less than two seconds, well short of
  // its reward.
  Run(2.0f);
  auto first = service->rewardAd;
  CloseAd();
  // Runs past the point where the closed ad would have paid, so a late grant would be caught.
  Run(6);
  EXPECT_EQ(grants, 0);
  EXPECT_TRUE(first->IsDisposed());
  WatchWhole();
  EXPECT_EQ(grants, 1);
}

// Unlike an invalid reward, a failed load also clears the pending action. The same service then
// serves the retry, without being created again.
TEST_F(RewardAdTest, ALoadErrorDropsTheOfferAndARetryWorks) {
  ads::SetOutcome({ads::StandInOutcome::Kind::Error, 40020});
  Create();
  service->PlayRewardAd(Grant());
  Run(0.6f);
  EXPECT_FALSE(PlayerUp());
  EXPECT_FALSE(service->waitShowAfterLoad);
  EXPECT_FALSE(service->HasPendingReward());
  EXPECT_TRUE(logs().ContainsSubstring(LogLevel::Error, "40020"));
  ads::SetOutcome({});
  WatchWhole();
  EXPECT_EQ(grants, 1);
}

TEST_F(RewardAdTest, TwoOffersBeforeTheFirstLoadKeepTheShownAdUntilItsOwnClose) {
  Create();
  int second = 0;
  service->PlayRewardAd(Grant());
  service->PlayRewardAd([&] { ++second; });  // the pending action is the later one
  // Long enough for both loads to finish: the first shows itself and the second waits in rewardAd.
  Run(0.7f);
  auto shown = ads::AdSdk::Showing();
  ASSERT_TRUE(shown);
  auto held = service->rewardAd;
  ASSERT_TRUE(held);
  EXPECT_NE(held, shown);  // the second load is held, the first stays on screen
  EXPECT_FALSE(shown->IsDisposed());
  Run(5.0f);
  // The first ad's reward pays the second offer's action, because the later call replaced the
  // pending one.
  EXPECT_EQ(second, 1);
  CloseAd();
  Frame();
  EXPECT_TRUE(shown->IsDisposed());
  EXPECT_FALSE(held->IsDisposed());
  // The held ad serves the next offer at once.
  service->PlayRewardAd(Grant());
  // No time has run since the call: a held ad skips the load and shows within it.
  EXPECT_TRUE(PlayerUp());
  EXPECT_EQ(ads::AdSdk::Showing(), held);
  Run(5.2f);
  // Exactly one, from this last offer; the very first offer's action was replaced and never ran.
  EXPECT_EQ(grants, 1);
}

TEST_F(RewardAdTest, AValidRewardWithNothingPendingGrantsNothingAndOnlyWarns) {
  Create();
  service->PlayRewardAd(Grant());
  service->HandleRewardArrived(true);
  // The first call used up the pending action, so this one finds none and warns. The invalid
  // reward further down adds no warning, and the count stays at 1.
  service->HandleRewardArrived(true);
  EXPECT_EQ(grants, 1);
  EXPECT_EQ(logs().Count(LogLevel::Warning, "激励视频报告了有效奖励，但没有待发放的奖励"), 1);
  service->HandleRewardArrived(false);
  EXPECT_EQ(logs().Count(LogLevel::Warning, "激励视频报告了有效奖励，但没有待发放的奖励"), 1);
  service->ShowRewardAdManual();  // nothing loaded yet
  EXPECT_TRUE(logs().ContainsSubstring(LogLevel::Error, "ShowRewardAdManual"));
}

TEST_F(RewardAdTest, GrantsComeOnTheMainLoopNeverInsideTheCall) {
  Create();
  // Frame counts are not negative, so -1 means not granted yet.
  int64_t grantedOn = -1;
  service->PlayRewardAd([&] { grantedOn = engine::Time::frameCount(); });
  const int64_t asked = engine::Time::frameCount();
  EXPECT_EQ(grantedOn, -1);
  // Covers the 0.6 s allowed for loading plus 5.2 s of watching, 5.8 s in all.
  Run(6);
  EXPECT_GT(grantedOn, asked);
}

TEST_F(RewardAdTest, AccountValuesComeFromTheDeploymentFileAndStayOutOfTheLog) {
  struct Case {
    const char* file;  // nullptr: no file
    std::string appId, slot;
  };
  // The values are taken together or not at all: in the third case an empty appId also discards
  // the good slot code.
  const Case cases[] = {
      {nullptr, AdSettings::PlaceholderAppId, AdSettings::PlaceholderSlotCode},
      {R"({"appId": "5150999", "rewardSlotCode": "977731"})", "5150999", "977731"},
      {R"({"appId": "", "rewardSlotCode": "977731"})", AdSettings::PlaceholderAppId, AdSettings::PlaceholderSlotCode},
      {"not json", AdSettings::PlaceholderAppId, AdSettings::PlaceholderSlotCode},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file ? c.file : "no file");
    // The cases share one folder, so the last case's file must go first.
    std::filesystem::remove(dir + "/" + AdSettings::FileName);
    if (c.file) testsupport::WriteFile(dir + "/" + AdSettings::FileName, c.file);
    Create();
    EXPECT_EQ(ads::AdSdk::Configuration()->AppId, c.appId);
    EXPECT_EQ(service->Settings.rewardSlotCode, c.slot);
    EXPECT_EQ(ads::AdSdk::Configuration()->AppName, "测试");
    EXPECT_TRUE(ads::AdSdk::Configuration()->Privacy.CanUseLocation);
    engine::Destroy(service->gameObject());
    Frame();
  }
  // The log was not cleared between cases, so this searches the lines of all four, including the
  // one that read real values.
  for (const auto& line : logs().Texts()) {
    EXPECT_EQ(line.find("5150999"), std::string::npos) << line;
    EXPECT_EQ(line.find("977731"), std::string::npos) << line;
  }
}

// Only a plain file of sensible size is read: a link at its name (even to good values), a folder,
// a pipe and a file past the bound give the placeholders with one warning, at once and without
// reading them (a 1 GiB file costs nothing).
TEST_F(RewardAdTest, TheDeploymentFileIsReadOnlyAsAPlainFileOfSensibleSize) {
  const std::string path = dir + "/" + AdSettings::FileName;
  const std::string good = R"({"appId": "5150999", "rewardSlotCode": "977731"})";
  // Holds good values behind the link, so only a refusal to follow it can yield the placeholders.
  // It lies outside the fixture's folder and is removed separately at the end.
  const std::string outside = testsupport::MakeTempDir("tiles-ads-outside");
  testsupport::WriteFile(outside + "/AdSettings.json", good);
  // The last case pads valid JSON with trailing spaces, which JSON permits, to kMaxBytes plus the
  // length of the text; size is then the only ground for refusing it.
  const std::vector<std::pair<const char*, std::function<void()>>> cases = {
      {"a link", [&] { std::filesystem::create_symlink(outside + "/AdSettings.json", path); }},
      {"a folder", [&] { std::filesystem::create_directory(path); }},
      {"a pipe", [&] { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); }},
      {"1 GiB",
       [&] {
         testsupport::WriteFile(path, good);
         std::filesystem::resize_file(path, std::uintmax_t{1} << 30);  // sparse: nothing is really written
       }},
      {"just past the bound", [&] { testsupport::WriteFile(path, good + std::string(AdSettings::kMaxBytes, ' ')); }},
  };
  for (const auto& [label, plant] : cases) {
    SCOPED_TRACE(label);
    // The previous case may have left a folder here; for a link, this removes the link and not its
    // target.
    std::filesystem::remove_all(path);
    plant();
    // Cleared per case so that the count of one warning belongs to this Create alone.
    logs().Clear();
    Create();
    EXPECT_EQ(ads::AdSdk::Configuration()->AppId, AdSettings::PlaceholderAppId);
    EXPECT_EQ(logs().Texts(LogLevel::Warning).size(), 1u);
    engine::Destroy(service->gameObject());
    Frame();
  }
  // Good values with room to spare under the bound are read.
  std::filesystem::remove_all(path);
  // The padding brings the file to exactly kMaxBytes, so the bound itself is still accepted.
  testsupport::WriteFile(path, good + std::string(AdSettings::kMaxBytes - good.size(), ' '));
  Create();
  EXPECT_EQ(ads::AdSdk::Configuration()->AppId, "5150999");
  std::filesystem::remove_all(outside);
}

}  // namespace
