/*
 * Simulates a rewarded video with a UI countdown and a queue of deferred callbacks. A load request
 * passes through the world's AdStandIn queue and hands the caller a RewardVideoAd; showing that ad
 * builds a StandInPlayer, whose Update runs the clock and posts show, complete, reward, skip and
 * close reports back into the same queue. The queue is emptied in the Input phase, one frame or
 * more after posting, so listeners run outside the call that caused them. Init has to come before
 * Start, and Start's queued step has to have run by the time a load is answered. The chosen
 * outcome is process-wide, while configuration, queue and current ad belong to one world.
 */
#include "engine/ads/AdSdk.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Guarded.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Utf8.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/UI.h"

namespace engine::ads {

std::string RewardExtraInfo::ToString() const {
  return fmt::format("rewardName={}, rewardAmount={}", RewardName, RewardAmount);
}

// ---------------------------------------------------------------------------------------------
// The outcome of this run

namespace {
// A function-local static is built on first use, so the outcome can be set before a world exists,
// and it carries over from one world to the next.
StandInOutcome& OutcomeSlot() {
  static StandInOutcome outcome;
  return outcome;
}
}  // namespace

// Matching is exact and case-sensitive. On failure the reason is written only if `error` is not
// null; on success `error` is left as it was. "error:-5" yields Kind::Error with code -5.
std::optional<StandInOutcome> ParseOutcome(std::string_view text, std::string* error) {
  using Kind = StandInOutcome::Kind;
  auto fail = [&](std::string why) -> std::optional<StandInOutcome> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  if (text == "reward") return StandInOutcome{Kind::Reward, 0};
  if (text == "invalid") return StandInOutcome{Kind::Invalid, 0};
  if (text == "videoerror") return StandInOutcome{Kind::VideoError, 0};
  if (text == "twice") return StandInOutcome{Kind::Twice, 0};
  if (text.starts_with("error:")) {
    std::string_view code = text.substr(6);
    int32_t value = 0;
    const char* b = code.data();
    const char* e = code.data() + code.size();
    auto [p, ec] = std::from_chars(b, e, value);
    // from_chars stops at the first character it can't use, so "error:12x" parses 12 and is caught
    // by p != e. A value too large for int32_t, such as 3000000000, is caught by ec.
    if (code.empty() || ec != std::errc() || p != e)
      return fail(fmt::format("'{}': the code after 'error:' must be a whole number", Excerpt(text, 60)));
    return StandInOutcome{Kind::Error, value};
  }
  return fail(fmt::format("'{}' is not reward, error:CODE, invalid, videoerror or twice", Excerpt(text, 60)));
}

void SetOutcome(StandInOutcome outcome) { OutcomeSlot() = outcome; }
StandInOutcome Outcome() { return OutcomeSlot(); }

// ---------------------------------------------------------------------------------------------
// The per-world stand-in: configuration, the callback queue and the ad on screen

class AdStandIn;
// Escape on the player: the viewer's way out, as its close button.
void TakeKeys(AdStandIn& standIn);

class AdStandIn : public Service {
 public:
  // Keys are taken before delivery, yet a close by Escape still reports no sooner than the next
  // frame, because Deliver holds back whatever was posted in the current one.
  explicit AdStandIn(World& world) : world_(world) {
    // After the UI has taken the frame's pointer events, so a close tapped this frame is known.
    hook_ = world_.AddPhaseHook(
        FramePhase::Input,
        [this] {
          TakeKeys(*this);
          Deliver();
        },
        300);
  }
  // The hook's lambda captures this, so it must not outlive the service.
  ~AdStandIn() override { world_.RemovePhaseHook(hook_); }

  static AdStandIn& Current() { return World::Current().GetService<AdStandIn>(); }
  // Unlike Current, this copes with having no current world and returns null. The state queries
  // use it, as do queued callbacks, which may run after things have changed.
  static AdStandIn* Find() {
    World* w = World::CurrentOrNull();
    return w ? w->FindService<AdStandIn>() : nullptr;
  }

  // Runs `fn` on a later frame, and no sooner than `delay` real seconds from now.
  void Post(std::function<void()> fn, double delay = 0) {
    // The delay is measured on the real-time clock: posted at 10.0 with a delay of 0.5, the entry
    // is due at 10.5. With no delay it still waits for the next frame.
    queue_.push_back({world_.time().frameCount, world_.time().realtime + delay, std::move(fn)});
  }
  std::size_t pending() const { return queue_.size(); }

  std::optional<SdkConfiguration> config;
  bool started = false;
  // Weak, so the service doesn't prolong an ad's life; it can still point to an ad that has
  // closed, which is why readers also test IsShowing.
  std::weak_ptr<RewardVideoAd> showing;
  int32_t nextSerial = 1;
  // The last frame that began with a player on screen: its keys were the player's.
  int64_t keysTakenFrame = -1;

 private:
  struct Pending {
    int64_t postedFrame;
    double due;
    std::function<void()> fn;
  };

  // Due entries are moved out of the queue before the first one runs. A callback may therefore
  // call Post, which appends to queue_, without disturbing the walk; its new entry carries the
  // current frame number and waits. Callbacks due together run in posting order.
  void Deliver() {
    if (queue_.empty()) return;
    const int64_t frame = world_.time().frameCount;
    const double now = world_.time().realtime;
    std::vector<Pending> ready;
    std::erase_if(queue_, [&](Pending& p) {
      // An entry posted in frame 100 can run from frame 101 on. The 1e-9 absorbs floating-point
      // rounding, so an entry isn't put off a frame for a hair's breadth.
      if (p.postedFrame >= frame || p.due > now + 1e-9) return false;
      ready.push_back(std::move(p));
      return true;
    });
    for (auto& p : ready) engine::Guarded("ad callback", p.fn);
  }

  World& world_;
  int hook_ = 0;
  std::vector<Pending> queue_;
};

// ---------------------------------------------------------------------------------------------
// The full-screen player

namespace {
// Opaque: the game's screen showing through would muddle the player's own words.
constexpr Color kBackdrop{0.06f, 0.05f, 0.045f, 1};
constexpr Color kPaperText{0.95f, 0.92f, 0.86f, 1};
constexpr Color kSoftText{0.72f, 0.68f, 0.62f, 1};
constexpr Color kGold{0.69f, 0.55f, 0.34f, 1};
constexpr Color kTrack{0.25f, 0.23f, 0.21f, 1};
constexpr Color kButton{0.72f, 0.2f, 0.16f, 1};

ui::Text* AddLabel(GameObject* parent, const char* name, const std::string& text, int size, Color color, Vec2 pos,
                   Vec2 box) {
  GameObject* go = ui::CreateUIObject(name, parent);
  ui::RectOf(go)->sizeDelta = box;
  ui::RectOf(go)->SetAnchoredPosition(pos);
  auto* t = go->AddComponent<ui::Text>();
  t->text = text;
  t->fontSize = size;
  t->color = color;
  t->alignment = ui::TextAnchor::MiddleCenter;
  // A label also sits on each button's face; it must leave the tap to the button beneath.
  t->raycastTarget = false;
  return t;
}

ui::Button* AddButton(GameObject* parent, const char* name, const std::string& caption, Vec2 pos, Color face) {
  GameObject* go = ui::CreateUIObject(name, parent);
  ui::RectOf(go)->sizeDelta = {340, 120};
  ui::RectOf(go)->SetAnchoredPosition(pos);
  go->AddComponent<ui::Image>()->color = face;
  auto* b = go->AddComponent<ui::Button>();
  AddLabel(go, "Label", caption, 48, kPaperText, {0, 0}, {340, 120});
  return b;
}
}  // namespace

class StandInPlayer : public Component {
 public:
  // Playing leads to Ended, or by way of PlayingAgain when the outcome is Twice. Close moves any
  // of these to Closed, which is final.
  enum class Stage { Playing, PlayingAgain, Ended, Closed };

  // An owning pointer: the ad lives at least as long as this component, even when the game has
  // dropped its own.
  std::shared_ptr<RewardVideoAd> ad;
  // Copied when the player is built, so a later SetOutcome doesn't alter a video already running.
  StandInOutcome outcome;
  Stage stage = Stage::Playing;
  double elapsed = 0;
  Ref<ui::Text> countdown, status;
  Ref<ui::RectTransform> fill;

  // The player on screen for `ad`, or null.
  static StandInPlayer* Of(const RewardVideoAd& ad) {
    auto* go = dynamic_cast<GameObject*>(ad.player_.get());
    return go ? go->GetComponent<StandInPlayer>() : nullptr;
  }

  void Update() override {
    if (stage != Stage::Playing && stage != Stage::PlayingAgain) return;
    elapsed += Time::unscaledDeltaTime();
    // The failing video ends here without a complete or reward report. The player stays up until
    // closed, and since the stage is Ended, that close reports no skip.
    if (stage == Stage::Playing && outcome.kind == StandInOutcome::Kind::VideoError && elapsed >= kVideoErrorAt) {
      Report(&IRewardAdInteractionListener::OnVideoError, false);
      stage = Stage::Ended;
      SetStatus("视频播放出错（本地模拟），可关闭");
      return;
    }
    if (elapsed >= kVideoSeconds) {
      Finish();
      return;
    }
    Show();
  }

  // Seconds are rounded up: at elapsed 1.2 there are 3.8 left, shown as 4, with the bar at 0.24 of
  // its track. Subtracting 1e-9 keeps a rounding error just above 3 from showing as 4.
  void Show() {
    const double left = std::max(0.0, kVideoSeconds - elapsed);
    if (countdown) countdown->text = fmt::format("{} 秒", static_cast<int>(std::ceil(left - 1e-9)));
    if (fill) fill->anchorMax.x = static_cast<float>(std::clamp(elapsed / kVideoSeconds, 0.0, 1.0));
  }

  void Finish() {
    // The last frame usually overshoots; pinning the time makes the final display exactly 0
    // seconds and a full bar.
    elapsed = kVideoSeconds;
    Show();
    // Read before the stage changes below, because it picks the listener for both the complete and
    // the reward report.
    const bool again = stage == Stage::PlayingAgain;
    const bool valid = again || outcome.kind != StandInOutcome::Kind::Invalid;
    Report(&IRewardAdInteractionListener::OnVideoComplete, again);
    RewardExtraInfo info{"激励视频奖励", 1};
    ReportReward(valid, info, again);
    // Testing !again limits the replay to one: the second pass arrives here as PlayingAgain and
    // falls through to Ended.
    if (!again && outcome.kind == StandInOutcome::Kind::Twice) {
      // The viewer plays the video again; that second video reports to its own listener.
      stage = Stage::PlayingAgain;
      elapsed = 0;
      Report(&IRewardAdInteractionListener::OnAdShow, true);
      SetStatus("再看一次（本地模拟）");
      Show();
      return;
    }
    stage = Stage::Ended;
    SetStatus(valid ? "播放完毕，奖励已发放，可关闭" : "播放完毕，本次奖励无效，可关闭");
  }

  // Both the close button and Escape lead here, and the Closed test makes a second call harmless.
  // A skip goes to the listener of the video being played, while the close goes to the main
  // listener, since the player closes once for both videos. Clearing showing_ at once lets another
  // ad be shown before the close report has been delivered.
  void Close() {
    if (stage == Stage::Closed) return;
    if (stage != Stage::Ended) Report(&IRewardAdInteractionListener::OnVideoSkip, stage == Stage::PlayingAgain);
    stage = Stage::Closed;
    Report(&IRewardAdInteractionListener::OnAdClose, false);
    if (ad) ad->showing_ = false;
    Destroy(gameObject());
  }

  void BarClick() { Report(&IRewardAdInteractionListener::OnAdVideoBarClick, stage == Stage::PlayingAgain); }

  // The listener is picked now, not at delivery, so replacing it later doesn't redirect reports
  // already queued. The closure owns the listener but holds the ad weakly: if the ad is gone or
  // disposed by the time its turn comes, the report is dropped. This is how Dispose silences what
  // is still queued.
  void Report(void (IRewardAdInteractionListener::*what)(), bool again) {
    if (!ad) return;
    auto listener = again ? ad->againListener_ : ad->listener_;
    if (!listener) return;
    std::weak_ptr<RewardVideoAd> weak = ad;
    AdStandIn::Current().Post([weak, listener, what] {
      auto a = weak.lock();
      if (a && !a->disposed_) ((*listener).*what)();
    });
  }

  // Follows the same rules as Report but carries arguments, which the closure copies. The reward
  // type passed on is 0 in each case.
  void ReportReward(bool valid, RewardExtraInfo info, bool again) {
    if (!ad) return;
    auto listener = again ? ad->againListener_ : ad->listener_;
    if (!listener) return;
    std::weak_ptr<RewardVideoAd> weak = ad;
    AdStandIn::Current().Post([weak, listener, valid, info] {
      auto a = weak.lock();
      if (a && !a->disposed_) listener->OnRewardArrived(valid, 0, info);
    });
  }

 private:
  void SetStatus(const std::string& s) {
    if (status) status->text = s;
  }
};

void TakeKeys(AdStandIn& standIn) {
  auto ad = standIn.showing.lock();
  if (!ad || !ad->IsShowing()) return;
  // Stamped before the key is tested: Close clears showing_, and TakesKeys then relies on this
  // number for the rest of the frame.
  standIn.keysTakenFrame = World::Current().time().frameCount;
  static const KeyCode kEscape = KeyFromName("Escape");
  if (!Input::GetKeyDown(kEscape)) return;
  if (StandInPlayer* player = StandInPlayer::Of(*ad)) player->Close();
}

namespace {

StandInPlayer* BuildPlayer(const std::shared_ptr<RewardVideoAd>& ad) {
  ui::Canvas* canvas = ui::CreateCanvas("AdStandIn", {1080, 1920}, 0.5f);
  canvas->sortingOrder = 1000;
  GameObject* root = canvas->gameObject();
  // The player and its countdown have to survive a scene change made while the ad is up.
  SceneManager::DontDestroyOnLoad(root);

  GameObject* back = ui::CreateUIObject("Backdrop", root);
  ui::RectOf(back)->StretchToParent();
  back->AddComponent<ui::Image>()->color = kBackdrop;  // takes every tap meant for the game below

  AddLabel(root, "Notice", "本地广告替身", 76, kPaperText, {0, 440}, {1000, 120});
  AddLabel(root, "Detail", "这不是真实广告：视频由本机模拟播放，\n不联网，也不读取任何设备信息。", 40, kSoftText,
           {0, 290}, {1000, 140});
  auto* count = AddLabel(root, "Countdown", "5 秒", 120, kPaperText, {0, 60}, {800, 180});

  GameObject* track = ui::CreateUIObject("Bar", root);
  ui::RectOf(track)->sizeDelta = {800, 26};
  ui::RectOf(track)->SetAnchoredPosition({0, -120});
  auto* trackImage = track->AddComponent<ui::Image>();
  trackImage->color = kTrack;
  trackImage->raycastTarget = false;
  GameObject* fillGo = ui::CreateUIObject("Fill", track);
  auto* fillRect = ui::RectOf(fillGo);
  // With both anchors on the left edge and no sizeDelta, the fill's width comes only from
  // anchorMax.x, which Show moves: 0.24 covers 192 of the track's 800 units.
  fillRect->SetAnchors({0, 0}, {0, 1});
  fillRect->sizeDelta = {0, 0};
  fillRect->pivot = {0, 0.5f};
  auto* fillImage = fillGo->AddComponent<ui::Image>();
  fillImage->color = kGold;
  fillImage->raycastTarget = false;

  auto* status = AddLabel(root, "Status", "播放中（本地模拟）", 44, kSoftText, {0, -210}, {1000, 80});
  ui::Button* details = AddButton(root, "Details", "了解详情", {-210, -460}, kTrack);
  ui::Button* close = AddButton(root, "Close", "关闭", {210, -460}, kButton);

  auto* player = root->AddComponent<StandInPlayer>();
  player->ad = ad;
  player->outcome = Outcome();
  player->countdown = count;
  player->status = status;
  player->fill = fillRect;
  // The click handlers hold a Ref and test it, as the player may have been destroyed by Close or
  // Dispose.
  Ref<StandInPlayer> ref(player);
  close->onClick.AddListener([ref] {
    if (ref) ref->Close();
  });
  details->onClick.AddListener([ref] {
    if (ref) ref->BarClick();
  });
  return player;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The SDK surface

void AdSdk::Init(const SdkConfiguration& config) {
  AdStandIn& s = AdStandIn::Current();
  s.config = config;
  // A new configuration needs a new Start; until that has reported, loads are answered with -1.
  s.started = false;
}

void AdSdk::Start(std::function<void(bool, const std::string&)> done) {
  AdStandIn& s = AdStandIn::Current();
  // Decided at the call: an Init that follows Start in the same frame doesn't turn this result
  // into a success.
  const bool ok = s.config.has_value();
  s.Post([done = std::move(done), ok] {
    // Set before `done` runs, so the callback already sees the right IsStarted.
    if (AdStandIn* st = AdStandIn::Find()) st->started = ok;
    if (done) done(ok, ok ? "本地广告替身已启动（不联网）" : "广告SDK尚未初始化");
  });
}

bool AdSdk::IsStarted() {
  AdStandIn* s = AdStandIn::Find();
  return s && s->started;
}

std::shared_ptr<AdNative> AdSdk::CreateAdNative() { return std::make_shared<AdNative>(); }

const SdkConfiguration* AdSdk::Configuration() {
  AdStandIn* s = AdStandIn::Find();
  return s && s->config ? &*s->config : nullptr;
}

bool AdSdk::TakesKeys() {
  AdStandIn* s = AdStandIn::Find();
  if (!s) return false;
  if (auto ad = s->showing.lock(); ad && ad->IsShowing()) return true;
  World* w = World::CurrentOrNull();
  // An Escape in frame 200 closes the ad and leaves 200 stamped, so this holds for the rest of
  // frame 200 and fails in 201.
  return w && s->keysTakenFrame == w->time().frameCount;
}

std::shared_ptr<RewardVideoAd> AdSdk::Showing() {
  AdStandIn* s = AdStandIn::Find();
  return s ? s->showing.lock() : nullptr;
}

std::size_t AdSdk::PendingCallbacks() {
  AdStandIn* s = AdStandIn::Find();
  return s ? s->pending() : 0;
}

// The outcome and whether the slot has a code are captured at the call, but `started` is read at
// delivery. A load requested right after Start therefore succeeds, as Start's entry runs first.
// Failures are tested in order: not started, empty slot code, then the configured error.
void AdNative::LoadRewardVideoAd(const AdSlot& slot, std::shared_ptr<IRewardVideoAdListener> listener) {
  if (!listener) {
    Log::Warning("本地广告替身：加载请求没有监听者，已忽略");
    return;
  }
  AdStandIn& s = AdStandIn::Current();
  const bool hasSlot = !slot.CodeId.empty();
  const StandInOutcome outcome = Outcome();
  s.Post(
      [listener, hasSlot, outcome] {
        AdStandIn* st = AdStandIn::Find();
        if (!st) return;
        if (!st->started) {
          listener->OnError(-1, "广告SDK尚未启动");
          return;
        }
        if (!hasSlot) {
          listener->OnError(-2, "广告位代码为空");
          return;
        }
        if (outcome.kind == StandInOutcome::Kind::Error) {
          listener->OnError(outcome.errorCode, "本地广告替身按设定返回加载错误");
          return;
        }
        auto ad = std::make_shared<RewardVideoAd>();
        ad->serial_ = st->nextSerial++;
        listener->OnRewardVideoAdLoad(ad);
        // Posted again, so the cached reports come in a later frame than the load report; the
        // closure keeps the ad alive until then.
        st->Post([listener, ad] {
          listener->OnRewardVideoCached();
          listener->OnRewardVideoCached(ad);
        });
      },
      kLoadSeconds);
}

void RewardVideoAd::SetRewardAdInteractionListener(std::shared_ptr<IRewardAdInteractionListener> listener) {
  listener_ = std::move(listener);
}

void RewardVideoAd::SetAgainRewardAdInteractionListener(std::shared_ptr<IRewardAdInteractionListener> listener) {
  againListener_ = std::move(listener);
}

// shown_ is set only after all the refusals, so an ad turned away because another was playing can
// be shown later. The ad must be owned by a shared_ptr, as LoadRewardVideoAd creates it, or
// shared_from_this throws.
void RewardVideoAd::ShowRewardVideoAd() {
  if (disposed_) {
    Log::Warning("本地广告替身：广告已释放，无法展示");
    return;
  }
  if (shown_) {
    Log::Warning("本地广告替身：每条广告只能展示一次");
    return;
  }
  AdStandIn& s = AdStandIn::Current();
  if (auto other = s.showing.lock(); other && other->showing_) {
    Log::Warning("本地广告替身：已有广告在播放，本次展示已忽略");
    return;
  }
  shown_ = true;
  showing_ = true;
  s.showing = weak_from_this();
  Log::Info("本地广告替身：展示激励视频（本机模拟，不是真实广告）");
  StandInPlayer* player = BuildPlayer(shared_from_this());
  player_ = Ref<Object>(player->gameObject());
  player->Report(&IRewardAdInteractionListener::OnAdShow, false);
}

// Bypasses Close, so neither skip nor close is posted, and a second call does nothing. Dropping
// the listeners also breaks the ownership cycle that arises when a listener holds its ad.
void RewardVideoAd::Dispose() {
  if (disposed_) return;
  disposed_ = true;
  if (showing_) {
    showing_ = false;
    if (Object* o = player_.get()) Destroy(o);
  }
  listener_.reset();
  againListener_.reset();
}

}  // namespace engine::ads
