#pragma once
// Rewarded videos: the lobby asks PlayRewardAd(grant); an ad already loaded is shown at once,
// otherwise one is loaded and shown when it arrives, and `grant` runs once when the shown ad
// reports a valid reward. Everything the SDK reports arrives on the main thread.
#include <functional>
#include <memory>
#include <string>

#include "engine/ads/AdSdk.h"
#include "game/ads/AdSettings.h"
#include "game/common/Singleton.h"

class RewardAd : public Singleton<RewardAd> {
 public:
  // The ad ready to show, or the one on screen; cleared when it closes or is replaced.
  std::shared_ptr<engine::ads::RewardVideoAd> rewardAd;
  bool waitShowAfterLoad = false;

  // The account values the SDK is started with (read at creation).
  AdSettings Settings;

  void PlayRewardAd(std::function<void()> onRewardSuccess);
  void LoadRewardAdManual();
  void ShowRewardAdManual();
  void HandleRewardArrived(bool isRewardValid);
  void ClearPendingRewardCallback() { _onRewardSuccess = nullptr; }
  bool HasPendingReward() const { return static_cast<bool>(_onRewardSuccess); }

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // What the listeners report back.
  void OnLoadError(int32_t code, const std::string& message);
  void OnAdLoaded(std::shared_ptr<engine::ads::RewardVideoAd> ad, bool fromCache);
  void OnAdClosed(const std::shared_ptr<engine::ads::RewardVideoAd>& ad);

 private:
  void InitAdSdk();
  void SdkInitCallback(bool success, const std::string& message);
  engine::ads::SdkConfiguration BuildSdkConfiguration() const;
  static void GetPrivacyConfiguration(engine::ads::SdkConfiguration& config);
  engine::ads::AdSlot BuildRewardAdlost() const;
  void LoadRewardAd();
  void ShowRewardAd();

  std::function<void()> _onRewardSuccess;
  // The ad on screen: it stays until its own close, whatever loads meanwhile.
  std::shared_ptr<engine::ads::RewardVideoAd> showingAd_;
};

// The SDK's answers to a load, on the main thread.
class RewardVideoAdListener : public engine::ads::IRewardVideoAdListener {
 public:
  void OnError(int32_t code, const std::string& message) override;
  void OnRewardVideoAdLoad(std::shared_ptr<engine::ads::RewardVideoAd> ad) override;
  void OnRewardVideoCached() override {}
  void OnRewardVideoCached(std::shared_ptr<engine::ads::RewardVideoAd> ad) override;
};

// What the shown ad reports. It knows its ad, so a close disposes that ad and no other.
class RewardAdInteractionListener : public engine::ads::IRewardAdInteractionListener {
 public:
  explicit RewardAdInteractionListener(std::weak_ptr<engine::ads::RewardVideoAd> ad) : ad_(std::move(ad)) {}
  void OnAdShow() override {}
  void OnAdVideoBarClick() override {}
  void OnAdClose() override;
  void OnVideoComplete() override {}
  void OnVideoSkip() override {}
  void OnVideoError() override {}
  void OnRewardArrived(bool isRewardValid, int32_t rewardType, const engine::ads::RewardExtraInfo& extraInfo) override;

 private:
  std::weak_ptr<engine::ads::RewardVideoAd> ad_;
};

// The video the viewer may play again: its reward is logged, never granted.
class RewardAgainAdInteractionListener : public engine::ads::IRewardAdInteractionListener {
 public:
  void OnAdShow() override {}
  void OnAdVideoBarClick() override {}
  void OnAdClose() override {}
  void OnVideoComplete() override {}
  void OnVideoSkip() override {}
  void OnVideoError() override {}
  void OnRewardArrived(bool isRewardValid, int32_t rewardType, const engine::ads::RewardExtraInfo& extraInfo) override;
};
