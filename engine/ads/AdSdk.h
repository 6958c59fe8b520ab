#pragma once
// The rewarded-video advertising SDK, as a local stand-in. It has the surface a mediation SDK
// offers (configuration with privacy settings, start with a result, a loader, an ad with show,
// interaction, reward, play-again and close callbacks, dispose) and plays a plain full-screen
// countdown instead of a video. It has no network, no threads and reads no device data: every
// callback is queued and delivered on the main thread on a later frame (the Input phase of the
// world's frame), so callers may change anything from inside a callback.
//
//   AdSdk::Init(config);
//   AdSdk::Start([](bool ok, const std::string& msg) { ... });
//   AdSdk::CreateAdNative()->LoadRewardVideoAd(slot, loadListener);
//   // OnRewardVideoAdLoad(ad): ad->SetRewardAdInteractionListener(l); ad->ShowRewardVideoAd();
//
// The stand-in never writes the application id or the slot code anywhere (log included): they
// are the game's account values at the ad network.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Object.h"

namespace engine::ads {

struct PrivacyConfiguration {
  bool CanUsePhoneState = false;
  bool CanUseWriteExternal = false;
  bool CanUseWifiState = false;
  bool CanUseLocation = false;
  bool CanUseAndroidId = false;
  // Unset: the SDK decides.
  std::optional<bool> CanReadAppList;
};

struct MediationPrivacyConfiguration {
  bool LimitPersonalAds = false;
  bool ProgrammaticRecommend = true;
};

struct SdkConfiguration {
  std::string AppId;
  std::string AppName;
  bool UseMediation = false;
  bool Debug = false;
  int32_t ThemeStatus = 0;
  bool SupportMultiProcess = false;
  PrivacyConfiguration Privacy;
  MediationPrivacyConfiguration MediationPrivacy;
};

enum class AdOrientation { Vertical, Horizontal };

struct MediationAdSlot {
  bool Muted = true;
};

struct AdSlot {
  std::string CodeId;
  AdOrientation Orientation = AdOrientation::Vertical;
  MediationAdSlot Mediation;
};

// What a granted reward carries besides its validity.
struct RewardExtraInfo {
  std::string RewardName;
  int32_t RewardAmount = 0;
  // "rewardName=…, rewardAmount=…", for logs.
  std::string ToString() const;
};

class RewardVideoAd;

// Answers to a load request.
struct IRewardVideoAdListener {
  virtual ~IRewardVideoAdListener() = default;
  virtual void OnError(int32_t code, const std::string& message) = 0;
  virtual void OnRewardVideoAdLoad(std::shared_ptr<RewardVideoAd> ad) = 0;
  virtual void OnRewardVideoCached() = 0;
  virtual void OnRewardVideoCached(std::shared_ptr<RewardVideoAd> ad) = 0;
};

// What a shown ad reports.
struct IRewardAdInteractionListener {
  virtual ~IRewardAdInteractionListener() = default;
  virtual void OnAdShow() = 0;
  virtual void OnAdVideoBarClick() = 0;
  virtual void OnAdClose() = 0;
  virtual void OnVideoComplete() = 0;
  virtual void OnVideoSkip() = 0;
  virtual void OnVideoError() = 0;
  virtual void OnRewardArrived(bool isRewardValid, int32_t rewardType, const RewardExtraInfo& extraInfo) = 0;
};

// How the stand-in answers, for a whole run (the runner's --ads): a good video with a valid
// reward; a load error with a code; a video whose reward is not valid; a video that fails while
// playing; or a good video followed by the play-again video, which reports its own reward.
struct StandInOutcome {
  enum class Kind { Reward, Error, Invalid, VideoError, Twice };
  Kind kind = Kind::Reward;
  int32_t errorCode = 0;
};

// "reward", "error:CODE" (a whole number), "invalid", "videoerror" or "twice"; nullopt with the
// reason in `error` otherwise.
std::optional<StandInOutcome> ParseOutcome(std::string_view text, std::string* error);
void SetOutcome(StandInOutcome outcome);
StandInOutcome Outcome();

// Timings of the stand-in, in real seconds.
inline constexpr double kLoadSeconds = 0.5;
inline constexpr double kVideoSeconds = 5.0;
// A failing video stops this far in.
inline constexpr double kVideoErrorAt = 1.0;

class AdNative {
 public:
  // Answers through `listener` on a later frame: OnError, or OnRewardVideoAdLoad followed by both
  // cached reports. Without a started SDK the answer is an error.
  void LoadRewardVideoAd(const AdSlot& slot, std::shared_ptr<IRewardVideoAdListener> listener);
};

class RewardVideoAd : public std::enable_shared_from_this<RewardVideoAd> {
 public:
  void SetRewardAdInteractionListener(std::shared_ptr<IRewardAdInteractionListener> listener);
  void SetAgainRewardAdInteractionListener(std::shared_ptr<IRewardAdInteractionListener> listener);
  // Puts the full-screen player up at once. An ad is shown once; showing a disposed ad, an ad
  // shown before, or while another ad is on screen does nothing but warn.
  void ShowRewardVideoAd();
  // Releases the ad: a player still on screen goes without further callbacks.
  void Dispose();

  bool IsDisposed() const { return disposed_; }
  bool IsShowing() const { return showing_; }
  // Each ad is a distinct object; the number tells them apart in logs and tests.
  int32_t Serial() const { return serial_; }

 private:
  friend class AdNative;
  friend class StandInPlayer;
  friend class AdStandIn;
  std::shared_ptr<IRewardAdInteractionListener> listener_;
  std::shared_ptr<IRewardAdInteractionListener> againListener_;
  int32_t serial_ = 0;
  bool disposed_ = false;
  bool showing_ = false;
  bool shown_ = false;
  Ref<Object> player_;  // the player on screen
};

class AdSdk {
 public:
  // Keeps the configuration for the current world.
  static void Init(const SdkConfiguration& config);
  // Reports on a later frame: success once initialised, failure without Init.
  static void Start(std::function<void(bool success, const std::string& message)> done);
  static bool IsStarted();
  static std::shared_ptr<AdNative> CreateAdNative();
  // The configuration given to Init (tests check what the game asked for).
  static const SdkConfiguration* Configuration();
  // The ad on screen, or null.
  static std::shared_ptr<RewardVideoAd> Showing();
  // The keys of this frame belong to the player on screen (Escape closes it, as its close
  // button does): while it shows, and in the frame a key closed it. The game's own keys leave
  // such frames alone.
  static bool TakesKeys();
  // Callbacks waiting for a later frame.
  static std::size_t PendingCallbacks();
};

}  // namespace engine::ads
