/*
 * Carries a reward request from the caller through loading, showing and closing a video.
 * PlayRewardAd stores the grant and either shows the held ad or starts a load with
 * waitShowAfterLoad set; the load listener then leads to OnAdLoaded, which shows the ad. The
 * interaction listener sends a reward to HandleRewardArrived and a close to OnAdClosed. Two
 * pointers share the state: rewardAd is the latest ad and showingAd_ the one on screen, and they
 * may be the same object, so code that disposes or reuses an ad compares them first.
 */
#include "game/ads/RewardAd.h"

#include <fmt/format.h>

#include "engine/core/Log.h"

void RewardAd::Awake() {
  Singleton<RewardAd>::Awake();
  // Settings are not read for an instance that the base Awake has marked for destruction.
  if (IsDestroy()) return;
  Settings = AdSettings::Load();
}

// The SDK's app id comes from Settings, so Awake has to have filled them before this runs.
void RewardAd::Start() { InitAdSdk(); }

void RewardAd::OnDestroy() {
  if (showingAd_) showingAd_->Dispose();
  if (rewardAd) rewardAd->Dispose();
  Singleton<RewardAd>::OnDestroy();
}

void RewardAd::PlayRewardAd(std::function<void()> onRewardSuccess) {
  // A new request replaces a grant still pending; the two are not queued.
  _onRewardSuccess = std::move(onRewardSuccess);
  // An ad already on screen does not count as ready, so asking again during a video loads another.
  if (rewardAd && rewardAd != showingAd_) {
    ShowRewardAdManual();
  } else {
    waitShowAfterLoad = true;
    LoadRewardAdManual();
  }
}

void RewardAd::LoadRewardAdManual() {
  // The ad on screen is not the held one to drop: it goes with its own close.
  if (rewardAd && rewardAd != showingAd_) rewardAd->Dispose();
  // Only the held pointer is dropped. If that ad is on screen, showingAd_ keeps it alive until it
  // closes.
  rewardAd.reset();
  LoadRewardAd();
}

void RewardAd::ShowRewardAdManual() {
  if (!rewardAd) {
    engine::Log::Error("ShowRewardAdManual：没有已加载的激励视频，请先调用 LoadRewardAdManual 加载");
    return;
  }
  ShowRewardAd();
}

void RewardAd::HandleRewardArrived(bool isRewardValid) {
  if (!isRewardValid) return;
  if (_onRewardSuccess) {
    // The grant is taken out before it runs. A second report then finds nothing to pay, and a
    // grant that itself calls PlayRewardAd can store a new callback without losing it here.
    auto grant = std::move(_onRewardSuccess);
    _onRewardSuccess = nullptr;
    grant();
    return;
  }
  // Nothing was asked for, so nothing is granted: telling the player "获得奖励" would be untrue.
  engine::Log::Warning("激励视频报告了有效奖励，但没有待发放的奖励");
}

void RewardAd::InitAdSdk() {
  engine::ads::AdSdk::Init(BuildSdkConfiguration());
  engine::Ref<RewardAd> self(this);
  engine::ads::AdSdk::Start([self](bool success, const std::string& message) {
    if (self) self->SdkInitCallback(success, message);
  });
  engine::Log::Info("InitAdSdk");
}

void RewardAd::SdkInitCallback(bool success, const std::string& message) {
  engine::Log::Info(fmt::format("广告SDK启动{}：{}", success ? "成功" : "失败", message));
}

engine::ads::SdkConfiguration RewardAd::BuildSdkConfiguration() const {
  engine::ads::SdkConfiguration c;
  c.AppId = Settings.appId;
  c.AppName = "测试";
  c.UseMediation = true;
  c.Debug = false;
  c.ThemeStatus = 0;
  c.SupportMultiProcess = false;
  GetPrivacyConfiguration(c);
  return c;
}

void RewardAd::GetPrivacyConfiguration(engine::ads::SdkConfiguration& c) {
  c.Privacy.CanUsePhoneState = true;
  c.Privacy.CanUseWriteExternal = true;
  c.Privacy.CanUseWifiState = true;
  c.Privacy.CanUseLocation = true;
  c.Privacy.CanUseAndroidId = true;
  c.MediationPrivacy.LimitPersonalAds = false;
  c.MediationPrivacy.ProgrammaticRecommend = true;
}

engine::ads::AdSlot RewardAd::BuildRewardAdlost() const {
  engine::ads::AdSlot slot;
  slot.CodeId = Settings.rewardSlotCode;
  slot.Orientation = engine::ads::AdOrientation::Vertical;
  slot.Mediation.Muted = false;
  return slot;
}

void RewardAd::LoadRewardAd() {
  // The listener gets no reference to this object; it looks the singleton up on each report, and
  // drops the report when there is none.
  engine::ads::AdSdk::CreateAdNative()->LoadRewardVideoAd(BuildRewardAdlost(),
                                                          std::make_shared<RewardVideoAdListener>());
}

void RewardAd::ShowRewardAd() {
  if (showingAd_ && showingAd_->IsShowing()) {
    // One video at a time: this one waits, loaded, for the next offer.
    engine::Log::Info("已有激励视频在播放，新加载的广告留待下次");
    return;
  }
  showingAd_ = rewardAd;
  // The listener keeps the ad as a weak_ptr. The ad is handed its listener, so a strong pointer
  // back could keep both alive forever.
  rewardAd->SetRewardAdInteractionListener(std::make_shared<RewardAdInteractionListener>(rewardAd));
  rewardAd->SetAgainRewardAdInteractionListener(std::make_shared<RewardAgainAdInteractionListener>());
  rewardAd->ShowRewardVideoAd();
}

void RewardAd::OnLoadError(int32_t code, const std::string& message) {
  // Both are cleared so that a later load made for its own sake neither starts a video nor pays
  // for the failed request.
  waitShowAfterLoad = false;
  _onRewardSuccess = nullptr;
  engine::Log::Error(fmt::format("激励视频加载失败：code={}，message={}", code, message));
}

void RewardAd::OnAdLoaded(std::shared_ptr<engine::ads::RewardVideoAd> ad, bool fromCache) {
  // The cached report of an ad already held changes nothing, and a released ad is no ad.
  if (!ad || ad->IsDisposed() || (fromCache && rewardAd)) return;
  // The ad being replaced is released unless it is on screen or is the same object reported again,
  // which must stay usable.
  if (rewardAd && rewardAd != showingAd_ && rewardAd != ad) rewardAd->Dispose();
  rewardAd = std::move(ad);
  if (waitShowAfterLoad) {
    // Cleared before showing, so one request starts at most one video. If an ad comes first as
    // cached and then as loaded, the first report shows it and the second finds the flag down and
    // only stores it again.
    waitShowAfterLoad = false;
    ShowRewardAdManual();
  }
}

void RewardAd::OnAdClosed(const std::shared_ptr<engine::ads::RewardVideoAd>& ad) {
  if (!ad) return;
  ad->Dispose();
  // Each pointer is cleared only if it holds the closed ad, so a newer one loaded during the video
  // stays ready. The pending grant is left alone, and a reward reported after the close is still
  // paid.
  if (showingAd_ == ad) showingAd_.reset();
  if (rewardAd == ad) rewardAd.reset();
}

void RewardVideoAdListener::OnError(int32_t code, const std::string& message) {
  if (RewardAd* r = RewardAd::Instance()) r->OnLoadError(code, message);
}

void RewardVideoAdListener::OnRewardVideoAdLoad(std::shared_ptr<engine::ads::RewardVideoAd> ad) {
  if (RewardAd* r = RewardAd::Instance()) r->OnAdLoaded(std::move(ad), false);
}

void RewardVideoAdListener::OnRewardVideoCached(std::shared_ptr<engine::ads::RewardVideoAd> ad) {
  if (RewardAd* r = RewardAd::Instance()) r->OnAdLoaded(std::move(ad), true);
}

void RewardAdInteractionListener::OnAdClose() {
  if (RewardAd* r = RewardAd::Instance()) r->OnAdClosed(ad_.lock());
}

namespace {
void LogReward(bool isRewardValid, int32_t rewardType, const engine::ads::RewardExtraInfo& extraInfo, bool again) {
  engine::Log::Info(fmt::format("{}激励视频奖励：有效={}，类型={}，附加信息={}", again ? "再看一次的" : "",
                                isRewardValid, rewardType, extraInfo.ToString()));
}
}  // namespace

void RewardAdInteractionListener::OnRewardArrived(bool isRewardValid, int32_t rewardType,
                                                  const engine::ads::RewardExtraInfo& extraInfo) {
  LogReward(isRewardValid, rewardType, extraInfo, false);
  if (RewardAd* r = RewardAd::Instance()) r->HandleRewardArrived(isRewardValid);
}

void RewardAgainAdInteractionListener::OnRewardArrived(bool isRewardValid, int32_t rewardType,
                                                       const engine::ads::RewardExtraInfo& extraInfo) {
  LogReward(isRewardValid, rewardType, extraInfo, true);
}
