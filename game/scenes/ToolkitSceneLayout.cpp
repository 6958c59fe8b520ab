#include "game/scenes/ToolkitSceneLayout.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/anim/Animation.h"
#include "engine/camera/Camera.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/GUI.h"
#include "engine/ui/UI.h"
#include "engine/ui/UiAnimation.h"
#include "game/camera/MoveController.h"
#include "game/camera/SimpleCameraDrag.h"
#include "game/camera/SmoothCameraFOVZoom.h"
#include "game/data/AtomicFile.h"
#include "game/data/XOREncryptor.h"
#include "game/debug/DevOverlays.h"
#include "game/debug/FPSController.h"
#include "game/debug/TouchInfoDisplay.h"
#include "game/lobby/LevelUpController.h"
#include "game/lobby/SelectGameLevel.h"
#include "game/lobby/SimpleNumberRoller.h"
#include "game/lobby/UI_Prop.h"
#include "game/scenes/InkArt.h"
#include "game/scenes/SceneKit.h"
#include "game/scenes/Theme.h"
#include "game/scenes/ToolkitTemplates.h"
#include "game/shell/Global.h"
#include "game/ui/BindObj.h"
#include "game/ui/ChatBubble.h"
#include "game/ui/EffectManager.h"
#include "game/ui/ID_Tab.h"
#include "game/ui/RouteArrow.h"
#include "game/util/Calc.h"
#include "game/util/NumberFormat.h"

namespace scenes {
namespace ui = engine::ui;
using engine::Color;
using engine::GameObject;
using engine::Rect;
using engine::Ref;
using engine::Vec2;
using engine::Vec3;

namespace {

constexpr float kPi = 3.14159265358979f;
// The map in world units: 30 × 20, about four screens wide at the default view.
constexpr float kMapHalfW = 15, kMapHalfH = 10;
// The world-space canvas draws 100 of its pixels per world unit.
constexpr float kCanvasPerUnit = 100;

// ---------------------------------------------------------------------------------------------
// Moving things

// Walks an ellipse around the map's middle; the camera follows it.
class Walker : public engine::Component {
 public:
  Vec2 radius{8, 4};
  float period = 40;
  void Update() override {
    const float a = engine::Time::time() * 2 * kPi / period;
    transform()->localPosition = {radius.x * std::cos(a) * kCanvasPerUnit, radius.y * std::sin(a) * kCanvasPerUnit, 0};
  }
};

// Circles a point of its own, some of them far off screen.
class Wanderer : public engine::Component {
 public:
  Vec2 centre;
  float radius = 1, speed = 0.3f, phase = 0;
  void Update() override {
    const float a = phase + engine::Time::time() * speed;
    transform()->localPosition = {(centre.x + radius * std::cos(a)) * kCanvasPerUnit,
                                  (centre.y + radius * std::sin(a)) * kCanvasPerUnit, 0};
  }
};

// Keeps a few chat bubbles going over the moving things, one new bubble every so often.
class BubbleSpeaker : public engine::Component {
 public:
  std::vector<Ref<GameObject>> speakers;
  Ref<engine::Transform> layer;  // where bubbles are made (the map canvas)
  Ref<engine::Camera> camera;    // the view the bubbles stay inside
  int keep = 3;
  float gap = 1.5f;
  MouseButton rightButton;

  void Say(GameObject* who, bool withMood) {
    if (!who || !layer) return;
    static const char* lines[] = {"今天风大", "去湖边看看",         "北门开了", "有人吗？",
                                  "走这边",   "慢一点，我跟不上了", "此路不通", "好天气"};
    ChatBubble* b = withMood ? ChatBubble::生成表情气泡(layer.get()) : ChatBubble::生成气泡(layer.get());
    if (!b) return;
    // Kept inside the view, and lifted above the speaker after the clamp: the clamp answers the
    // speaker's own point and drops an offset. The margin (Update) counts the lift.
    b->SetPosFun = [](Vec3 p) { return p + kLift; };
    if (camera) b->窗口限制(camera.get());
    b->Bind(who);
    b->Set(lines[said_ % std::size(lines)]);
    if (withMood) b->SetMood(static_cast<Mood类型>(std::array{0, 1, 101, 102}[said_ % 4]));
    ++said_;
    live_.emplace_back(b);
  }
  void SayNext(bool withMood) {
    if (speakers.empty()) return;
    Say(speakers[next_++ % speakers.size()].get(), withMood);
  }
  int alive() const {
    int n = 0;
    for (auto& b : live_) n += b ? 1 : 0;
    return n;
  }

  void Update() override {
    std::erase_if(live_, [](const Ref<ChatBubble>& b) { return !b; });
    if (camera)
      for (auto& b : live_) b->固定边距 = MarginOnScreen(*b);
    const float now = engine::Time::time();
    if (static_cast<int>(live_.size()) < keep && now - last_ >= gap) {
      last_ = now;
      SayNext(said_ % 3 == 2);
    }
    // Holding the right button makes the walker talk, at most every half second.
    if (!speakers.empty()) rightButton.右键单击([this] { Say(speakers.front().get(), false); });
  }

 private:
  static constexpr Vec3 kLift{0, 0.45f, 0};

  // How far in from the screen's edge a bubble's point must keep for all of it to be seen: half
  // its width beside it, its height and the lift above it, in screen pixels as the view now is
  // (the zoom changes them).
  float MarginOnScreen(const ChatBubble& b) const {
    const Rect r = ui::RectOf(b.gameObject())->WorldRect();
    const Vec3 at = b.transform()->position();
    const float perUnit =
        std::fabs(camera->WorldToScreenPoint(at + Vec3(1, 0, 0)).x - camera->WorldToScreenPoint(at).x);
    return std::max(r.width / 2, r.height + kLift.y) * perUnit + 8;
  }

  std::vector<Ref<ChatBubble>> live_;
  std::size_t next_ = 1;
  int said_ = 0;
  float last_ = -1e9f;
};

// The drag takes its control mode from the global flag, which the global object only sets in
// its first frame; a scene started directly is built before that. The configuration the flag
// comes from decides here, right after the drag has read the flag.
class ControlModeFromConfig : public engine::Component {
 public:
  Ref<SimpleCameraDrag> drag;
  void Awake() override {
    if (drag)
      drag->模式 = Global::全局配置().游戏模式 == 游戏模式::手机模式 ? SimpleCameraDrag::操控模式::触屏
                                                                     : SimpleCameraDrag::操控模式::鼠标;
  }
};

// What the camera is doing, in text (the runner's UI dump reads it).
class CameraReadout : public engine::Component {
 public:
  Ref<ui::Text> text;
  Ref<SimpleCameraDrag> drag;
  Ref<SmoothCameraFOVZoom> zoom;
  Ref<GameObject> target;
  Ref<Attritem> fovRow;
  Ref<Attritem> bubbleRow;
  Ref<BubbleSpeaker> speaker;

  void LateUpdate() override {
    if (!text || !drag || !drag->mainCamera) return;
    const Vec3 cam = drag->mainCamera->position();
    const Vec3 goal = target ? drag->计算限制位置(target->transform()->position()) : Vec3{};
    text->text = fmt::format("相机:({:.2f}, {:.2f}) 目标:({:.2f}, {:.2f})\n跟随:{} 视野:{:.1f}", cam.x, cam.y, goal.x,
                             goal.y, drag->BindObj && drag->BindObj->IsBind ? "True" : "False",
                             drag->mainCamera->fieldOfView);
    if (fovRow && zoom) {
      const float span = zoom->最大视野 - zoom->最小视野;
      fovRow->SetValue(
          span > 0 ? static_cast<int>(std::lround(100 * (drag->mainCamera->fieldOfView - zoom->最小视野) / span)) : 0);
    }
    if (bubbleRow && speaker) bubbleRow->SetValue(speaker->alive());
  }
};

// Repeats a log line's text on the screen while it is the newest of its kind.
class LogEcho : public engine::LogSink {
 public:
  LogEcho(Ref<ui::Text> target, std::string prefix) : target_(std::move(target)), prefix_(std::move(prefix)) {}
  void Write(const engine::LogEntry& e) override {
    if (target_ && e.text.starts_with(prefix_)) target_->text = e.text;
  }

 private:
  Ref<ui::Text> target_;
  std::string prefix_;
};

// An XOR round trip of a file: scrambled whole, then back; scrambled in its first kilobyte,
// then back; both compared with the original.
class XorRoundTrip : public engine::Component {
 public:
  Ref<ui::Text> progress;
  Ref<ui::Text> result;

  void Run() {
    if (running_) return;
    running_ = true;
    StartRoutine(Go());
  }

  void Start() override {
    echo_ = std::make_shared<LogEcho>(progress, "1kb加密进度");
    engine::Log::AddSink(echo_);
  }
  void OnDestroy() override {
    if (echo_) engine::Log::RemoveSink(echo_);
  }

 private:
  static std::vector<char> Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  engine::Routine Go() {
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(engine::Application::persistentDataPath()) / "Toolkit";
    std::error_code ec;
    fs::create_directories(dir, ec);
    const std::string original = (dir / "样本.bin").string(), scrambled = (dir / "样本.xor").string(),
                      back = (dir / "样本.back").string();
    {
      // A chunk and a bit, so the whole-file pass spans two frames. Written as the records are,
      // so a link planted at the sample's name is replaced, not written through.
      std::string sample(2'500'000, '\0');
      for (uint32_t i = 0; i < sample.size() / 4; ++i) {
        const uint32_t v = i * 2654435761u;
        std::memcpy(sample.data() + std::size_t{i} * 4, &v, sizeof v);
      }
      std::string error;
      if (!AtomicFile::Write(original, sample, &error)) {
        if (result) result->text = "样本无法写入: " + error;
        running_ = false;
        co_return;
      }
    }
    const auto source = Read(original);
    bool ok = false;
    if (result) result->text = "整个文件: 加密中…";
    co_await XOREncryptor::EncryptFileXORStreaming(original, scrambled, [&](const auto&) { ok = true; });
    if (ok) {
      ok = false;
      co_await XOREncryptor::EncryptFileXORStreaming(scrambled, back, [&](const auto&) { ok = true; });
    }
    const bool whole = ok && Read(back) == source && Read(scrambled) != source;
    if (result) result->text = fmt::format("整个文件: {}\n前 1KB: 加密中…", whole ? "往返一致" : "失败");
    ok = false;
    co_await XOREncryptor::EncryptFirst1KB(original, scrambled, [&](bool done) { ok = done; });
    if (ok) {
      ok = false;
      co_await XOREncryptor::EncryptFirst1KB(scrambled, back, [&](bool done) { ok = done; });
    }
    const bool head = ok && Read(back) == source;
    if (result)
      result->text = fmt::format("整个文件: {}\n前 1KB: {}", whole ? "往返一致" : "失败", head ? "往返一致" : "失败");
    running_ = false;
  }
  bool running_ = false;
  std::shared_ptr<LogEcho> echo_;
};

// ---------------------------------------------------------------------------------------------
// Building blocks

std::shared_ptr<engine::render::Sprite> MapSprite() {
  static std::shared_ptr<engine::render::Sprite> sprite = [] {
    // 30 pixels per world unit; a line every unit, a stronger one every five, a lake and roads.
    const int w = 900, h = 600;
    auto tex = std::make_shared<engine::pixel::Texture>(w, h);
    const Color paper = theme::kPaper, deep = theme::kPaperDeep, ink = theme::kInkFaint, water(0.62f, 0.74f, 0.78f);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        Color c = ((x / 150 + y / 150) % 2) ? paper : Color::Lerp(paper, deep, 0.5f);
        const float ux = x / 30.f - 15, uy = 10 - y / 30.f;
        if ((ux - 4) * (ux - 4) / 9 + (uy + 3) * (uy + 3) / 4 < 1) c = water;
        if (std::fabs(uy - 0.5f * ux) < 0.25f || std::fabs(ux + 6) < 0.2f) c = Color::Lerp(c, theme::kGold, 0.5f);
        if (x % 30 == 0 || y % 30 == 0) c = Color::Lerp(c, ink, 0.35f);
        if (x % 150 == 0 || y % 150 == 0) c = Color::Lerp(c, ink, 0.7f);
        if (x < 4 || y < 4 || x >= w - 4 || y >= h - 4) c = theme::kInk;
        tex->SetPixel(x, y, engine::pixel::Rgba8::From(c));
      }
    return engine::render::Sprite::FromTexture(tex, "toolkit map");
  }();
  return sprite;
}

ui::Image* Picture(GameObject* go, Color color, std::shared_ptr<engine::render::Sprite> sprite = nullptr) {
  auto* image = go->AddComponent<ui::Image>();
  image->color = color;
  image->sprite = std::move(sprite);
  if (image->sprite && image->sprite->border.left > 0) image->type = ui::Image::Type::Sliced;
  image->raycastTarget = false;
  return image;
}

GameObject* Disc(GameObject* parent, const char* name, Color color, float sizeCanvasPx) {
  GameObject* go = ui::CreateUIObject(name, parent);
  ui::RectOf(go)->sizeDelta = {sizeCanvasPx, sizeCanvasPx};
  Picture(go, color, DiscSprite());
  return go;
}

// The rectangle of a box of `size` centred `pos` from the middle of a parent of `parentSize`
// (y up), as the kit takes it (from the parent's top-left corner, y down).
engine::Rect Centred(Vec2 parentSize, Vec2 pos, Vec2 size) {
  return {parentSize.x / 2 + pos.x - size.x / 2, parentSize.y / 2 - pos.y - size.y / 2, size.x, size.y};
}

ui::Text* CentredLabel(GameObject* parent, Vec2 parentSize, const char* name, const std::string& text, int size,
                       Color c, Vec2 pos, Vec2 box, ui::TextAnchor align = ui::TextAnchor::MiddleCenter) {
  return kit::Label(name, parent, Centred(parentSize, pos, box), text, size, c, align);
}

// Every page of the tab bar is this large.
constexpr Vec2 kPageSize{1040, 430};

ui::Button* AddButton(GameObject* page, const char* name, const std::string& label, Vec2 pos, Vec2 size,
                      std::function<void()> onClick) {
  ui::Button* button = kit::TextButton(name, page, Centred(kPageSize, pos, size), label, 34, theme::kInk,
                                       theme::kPaper);
  if (onClick) button->onClick.AddListener(std::move(onClick));
  return button;
}

Attritem* AddAttribute(GameObject* parent, const char* name, const std::string& caption, Vec2 pos, bool ratio,
                       Color barColor) {
  constexpr Vec2 kRow{900, 60};
  GameObject* row = kit::Box(name, parent, Centred(kPageSize, pos, kRow));
  auto* item = row->AddComponent<Attritem>();
  item->text = Ref<ui::Text>(CentredLabel(row, kRow, "Name", caption, 32, theme::kInk, {-340, 0}, {220, 60}));
  item->ValueText = Ref<ui::Text>(CentredLabel(row, kRow, "Value", "", 32, theme::kInk, {360, 0}, {180, 60}));
  GameObject* bar = kit::Box("Bar", row, Centred(kRow, {20, 0}, {460, 24}));
  Picture(bar, theme::kPaperDeep, RoundedSprite());
  // The slider sizes its fill by moving the fill's right anchor with the value.
  GameObject* fill = ui::CreateUIObject("Fill", bar);
  ui::RectOf(fill)->SetAnchors({0, 0}, {0, 1});
  ui::RectOf(fill)->sizeDelta = {0, 0};
  Picture(fill, Color::white(), RoundedSprite());
  auto* slider = bar->AddComponent<ui::Slider>();
  slider->fillRect = Ref<ui::RectTransform>(ui::RectOf(fill));
  slider->minValue = 0;
  slider->maxValue = 100;
  slider->SetInteractable(false);
  item->Slider = Ref<ui::Slider>(slider);
  item->Ratio = ratio;
  item->SetColor(barColor);
  return item;
}

// The page's own text, moved to a line along its top.
ui::Text* PageNote(engine::Transform* page, const std::string& note) {
  GameObject* content = page->gameObject()->FindChild("Content");
  if (!content) return nullptr;
  kit::Place(content, Rect(20, 10, kPageSize.x - 40, 60));
  auto* text = content->GetComponent<ui::Text>();
  text->text = note;
  text->fontSize = 28;
  return text;
}

// One level-up effect: the word 升 in seal ink rising out of a bloom of ink and fading, once.
engine::Template LevelUpEffect() {
  static const std::shared_ptr<const engine::anim::AnimationClip> clip = [] {
    namespace anim = engine::anim;
    auto c = std::make_shared<anim::AnimationClip>("升级", 0.8f);
    c->Add(anim::PositionTrack("", {{0, {0, 0, 0}, engine::Ease::OutQuad}, {0.8f, {0, 70, 0}}}));
    c->Add(anim::ScaleTrack("",
                            {{0, {0.6f, 0.6f, 1}, engine::Ease::OutBack}, {0.3f, {1.2f, 1.2f, 1}}, {0.8f, {1, 1, 1}}}));
    c->Add(ui::GroupAlphaTrack("", {{0, 1}, {0.45f, 1, engine::Ease::InQuad}, {0.8f, 0}}));
    c->Add(ui::SpriteTrack("Bloom", {{0, theme::InkBloomSprite(0)},
                                     {0.1f, theme::InkBloomSprite(1)},
                                     {0.2f, theme::InkBloomSprite(2)},
                                     {0.3f, theme::InkBloomSprite(3)}}));
    return c;
  }();
  return engine::Template([](GameObject* parent) {
    GameObject* go = ui::CreateUIObject("LevelUp", parent);
    ui::RectOf(go)->sizeDelta = {110, 110};
    go->AddComponent<ui::CanvasGroup>();
    // The bloom spills past the word by 20 pixels on every side.
    GameObject* bloom = kit::Box("Bloom", go, Rect(-20, -20, 150, 150));
    Picture(bloom, Color::white(), theme::InkBloomSprite(0));
    kit::Label("Word", go, Rect(0, 0, 110, 110), "升", 72, theme::kVermilion);
    auto* player = go->AddComponent<engine::anim::Animation>();
    player->AddClip(clip);
    player->Play();
    return go;
  });
}

// The widgets no screen of the game has a use for, each with a button that works it: the level
// picker (its starts need the lobby's one paid start, so here they only say so), a rolling
// number, an item icon with its qualities and the unknown look, and the level-up spawner.
void BuildWidgetsPage(engine::Transform* page) {
  PageNote(page, "关卡、滚动数字、物品图标与升级特效：大厅用不上的小件");
  GameObject* go = page->gameObject();

  GameObject* grid = kit::Box("Levels", go, Centred(kPageSize, {-270, -25}, {470, 310}));
  auto* cells = grid->AddComponent<ui::GridLayoutGroup>();
  cells->cellSize = {86, 70};
  cells->spacing = {10, 10};
  cells->constraint = ui::GridLayoutGroup::Constraint::FixedColumnCount;
  cells->constraintCount = 5;
  auto* picker = go->AddComponent<SelectGameLevel>();
  picker->GridLayoutGroup = cells;
  picker->模板 = engine::Template([](GameObject* parent) {
    ui::Text* caption = nullptr;
    ui::Button* b = kit::TextButton("Level", parent, Rect(0, 0, 86, 70), "", 32, theme::kButtonWash, theme::kInk,
                                    &caption);
    b->gameObject()->AddComponent<UI_Button>()->ButtonText = caption;
    return b->gameObject();
  });

  ui::Text* number = CentredLabel(go, kPageSize, "Number", "0", 60, theme::kInk, {140, 95}, {260, 90});
  auto* roller = number->gameObject()->AddComponent<SimpleNumberRoller>();
  Ref<SimpleNumberRoller> rollerRef(roller);
  AddButton(go, "Roll", "滚动", {140, 5}, {200, 64}, [rollerRef] {
    if (rollerRef)
      rollerRef->RollTo(static_cast<float>(Calc::Ran(0, 1000000)),
                        [](float v) { return NumberFormat::N0(std::lround(v)); });
  });

  GameObject* icon = kit::Box("Prop", go, Centred(kPageSize, {410, 95}, {110, 110}));
  auto* prop = icon->AddComponent<UI_Prop>();
  prop->品质image = Picture(icon, Color::white(), theme::FrameSprite(theme::kInkSoft, "frame-common"));
  GameObject* item = kit::Box("Item", icon, Rect(15, 15, 80, 80));
  prop->物品image = Picture(item, Color::white(), theme::CoinSprite());
  GameObject* unknown = kit::Box("Unknown", icon, Rect(15, 15, 80, 80));
  prop->未知物品 = Picture(unknown, Color::clear());
  kit::Label("Mark", unknown, Rect(0, 0, 80, 80), "?", 60, theme::kInkFaint);
  prop->物品品质 = {theme::FrameSprite(theme::kInkSoft, "frame-common"),
                    theme::FrameSprite(Color::FromHex(0x3F6B54), "frame-fine"),
                    theme::FrameSprite(theme::kGold, "frame-rare")};
  prop->未知品质 = theme::FrameSprite(theme::kRule, "frame-unknown");
  prop->设置物品(theme::CoinSprite(), 0);
  Ref<UI_Prop> propRef(prop);
  // Each press the next look: the three qualities, one the list does not hold, the unknown item.
  auto turn = std::make_shared<int>(0);
  AddButton(go, "NextProp", "换物品", {410, 5}, {200, 64}, [propRef, turn] {
    if (!propRef) return;
    const int k = ++*turn % 5;
    if (k == 4) propRef->未知();
    else propRef->设置物品(k % 2 ? theme::GemSprite() : theme::CoinSprite(), k);
  });

  GameObject* spawnAt = kit::Box("LevelUps", go, Centred(kPageSize, {410, -135}, {110, 110}));
  auto* spawner = spawnAt->AddComponent<LevelUpController>();
  spawner->LevelUpTemplate = LevelUpEffect();
  auto level = std::make_shared<int>(1);
  AddButton(go, "LevelUp", "升级", {140, -100}, {200, 64}, [level] {
    if (LevelUpController* c = LevelUpController::Instance()) c->LevelUp(++*level);
  });
  AddButton(go, "ClearLevelUps", "清除", {140, -172}, {200, 56}, [] {
    if (LevelUpController* c = LevelUpController::Instance()) c->Clear();
  });
}

}  // namespace

// ---------------------------------------------------------------------------------------------

void BuildToolkitSceneLayout() { BuildToolkitSceneLayout(ToolkitSceneOptions{}); }

void BuildToolkitSceneLayout(const ToolkitSceneOptions& o) {
  RegisterToolkitTemplates();

  // The camera, ten units in front of the map, following the walker through its BindObj.
  GameObject* camGo = GameObject::Create("Main Camera");
  camGo->transform()->localPosition = {0, 0, -10};
  auto* camera = camGo->AddComponent<engine::Camera>();
  auto* follow = camGo->AddComponent<BindObj>();

  // The map: a world-space canvas at z = 0, 100 canvas pixels to the unit.
  GameObject* mapGo = ui::CreateUIObject("Map");
  auto* mapCanvas = mapGo->AddComponent<ui::Canvas>();
  mapCanvas->renderMode = ui::RenderMode::WorldSpace;
  mapCanvas->worldCamera = Ref<engine::Camera>(camera);
  ui::RectOf(mapGo)->sizeDelta = {2 * kMapHalfW * kCanvasPerUnit, 2 * kMapHalfH * kCanvasPerUnit};
  mapGo->transform()->localScale = {1 / kCanvasPerUnit, 1 / kCanvasPerUnit, 1};
  GameObject* ground = kit::Stretch("Ground", mapGo);
  Picture(ground, Color::white(), MapSprite());
  struct Place {
    const char* name;
    Vec2 at;
  } places[] = {{"北门", {0, 8.5f}}, {"湖", {4, -3}}, {"东市", {12, 2}}, {"西岭", {-12, 5}}, {"南桥", {-3, -8}}};
  for (const auto& p : places)
    CentredLabel(mapGo, Vec2(2 * kMapHalfW, 2 * kMapHalfH) * kCanvasPerUnit, p.name, p.name, 70, theme::kInkSoft,
                 p.at * kCanvasPerUnit, {400, 100});

  // The route of the walker, numbered, with arrows between its waypoints.
  const Vec2 waypoints[] = {{800, 0}, {0, 400}, {-800, 0}, {0, -400}};
  for (int i = 0; i < 4; ++i)
    if (RouteArrow* arrow = RouteArrow::生成箭头(mapGo->transform()))
      arrow->设置(waypoints[i] * 0.8f, waypoints[(i + 1) % 4] * 0.8f, i + 1);

  GameObject* walker = Disc(mapGo, "Walker", theme::kVermilion, 60);
  walker->AddComponent<Walker>();
  std::vector<Ref<GameObject>> speakers{Ref<GameObject>(walker)};
  GameObject* markers = ui::CreateUIObject("Markers", mapGo);
  for (int i = 0; i < o.wanderers; ++i) {
    GameObject* w = Disc(mapGo, "Wanderer", theme::kInk, 44);
    w->name = fmt::format("Wanderer{}", i + 1);
    auto* wander = w->AddComponent<Wanderer>();
    // Spread over the whole map, so that some are always off screen.
    const float a = i * 2.39996f;
    const float r = 3 + std::fmod(i * 3.7f, 10.f);
    wander->centre = {std::clamp(r * std::cos(a), -13.f, 13.f), std::clamp(r * 0.6f * std::sin(a), -8.f, 8.f)};
    wander->radius = 1 + (i % 3);
    wander->speed = 0.2f + 0.07f * (i % 5);
    wander->phase = a;
    speakers.emplace_back(w);
    // Its marker: on it while it is in view, on the view's border while it is not.
    GameObject* m = Disc(markers, "Marker", Color(theme::kVermilion.r, theme::kVermilion.g, theme::kVermilion.b, 0.85f),
                         56);
    m->name = fmt::format("Marker{}", i + 1);
    CentredLabel(m, {56, 56}, "Id", std::to_string(i + 1), 34, theme::kPaper, {0, 0}, {56, 56});
    auto* marker = m->AddComponent<BindObj>();
    marker->固定边距 = 40;  // pixels from the screen's edge
    marker->窗口限制(camera);
    marker->Bind(w);
  }
  GameObject* bubbles = ui::CreateUIObject("Bubbles", mapGo);
  auto* speaker = bubbles->AddComponent<BubbleSpeaker>();
  speaker->speakers = speakers;
  speaker->layer = Ref<engine::Transform>(bubbles->transform());
  speaker->camera = Ref<engine::Camera>(camera);
  speaker->keep = o.bubbles;
  speaker->gap = o.bubbleGap;

  // The drag and the zoom on the camera.
  auto* drag = camGo->AddComponent<SimpleCameraDrag>();
  drag->BindObj = Ref<BindObj>(follow);
  drag->mainCamera = Ref<engine::Camera>(camera);
  drag->四角.左下角 = {-kMapHalfW, -kMapHalfH, 0};
  drag->四角.右上角 = {kMapHalfW, kMapHalfH, 0};
  drag->四角.左上角 = {-kMapHalfW, kMapHalfH, 0};
  drag->四角.右下角 = {kMapHalfW, -kMapHalfH, 0};
  camGo->AddComponent<ControlModeFromConfig>()->drag = Ref<SimpleCameraDrag>(drag);
  auto* zoom = camGo->AddComponent<SmoothCameraFOVZoom>();
  zoom->目标相机 = Ref<engine::Camera>(camera);
  zoom->SimpleCameraDrag = Ref<SimpleCameraDrag>(drag);
  drag->SmoothCameraFOVZoom = Ref<SmoothCameraFOVZoom>(zoom);
  // The camera stays its ten units in front of whatever it follows.
  follow->Offset = {0, 0, -10};
  follow->Bind(walker);

  // The screen: readout, diagnostics and the tab bar.
  ui::Canvas* canvas = ui::CreateCanvas("ToolkitCanvas", {1080, 1920}, 0.5f);
  GameObject* root = canvas->gameObject();
  ui::Text* readout = CentredLabel(root, {1080, 1920}, "CameraReadout", "", 28, theme::kInk, {220, 960 - 250},
                                   {640, 90}, ui::TextAnchor::UpperRight);

  // Its words and colour are the frame-rate controller's.
  ui::Text* fpsText = kit::Wrapping(
      kit::Label("FPS", root, Rect(660, 20, 400, 170), "", 30, Color::white(), ui::TextAnchor::UpperRight));
  // Held 20 px in from the top-right corner: the canvas's width follows the screen's shape.
  ui::RectTransform* fpsRect = ui::RectOf(fpsText);
  fpsRect->SetAnchors({1, 1}, {1, 1});
  fpsRect->pivot = {1, 1};
  fpsRect->SetAnchoredPosition({-20, -20});
  auto* fps = fpsText->gameObject()->AddComponent<FPSController>();
  fps->fpsText = Ref<ui::Text>(fpsText);
  fps->showMinMax = true;

  // The touch display puts its panel on the canvas's corner itself: its own object has no size.
  GameObject* touchGo = kit::Box("TouchInfo", root, Rect(540, 960, 0, 0));
  auto* touches = touchGo->AddComponent<TouchInfoDisplay>();
  touches->showTouchHistory = true;
  touches->maxHistoryCount = 5;

  GameObject* tabRow = kit::Box("Tabs", root, Rect(20, 1350, 1040, 96));
  auto* row = tabRow->AddComponent<ui::HorizontalLayoutGroup>();
  row->spacing = 20;
  row->childAlignment = ui::TextAnchor::MiddleCenter;
  row->childForceExpandWidth = true;
  tabRow->AddComponent<ui::ToggleGroup>();
  GameObject* pageArea = kit::Box("Pages", root, Rect(20, 1460, kPageSize.x, kPageSize.y));
  auto* bar = root->AddComponent<ID_Tab>();
  bar->ToggleTemplate = TabToggleTemplate();
  bar->ScrollViewTemplate = TabPageTemplate();
  bar->ToggleGroup = Ref<engine::Transform>(tabRow->transform());
  bar->ScrollViewGroup = Ref<engine::Transform>(pageArea->transform());
  bar->Init(std::vector<std::string>{"相机", "气泡", "文件", "诊断", "小件"});
  engine::Transform* cameraPage = bar->Dic[0].page.get();
  engine::Transform* bubblePage = bar->Dic[1].page.get();
  engine::Transform* filePage = bar->Dic[2].page.get();
  engine::Transform* diagPage = bar->Dic[3].page.get();
  BuildWidgetsPage(bar->Dic[4].page.get());

  // Camera page: the drag's status, the move buttons, zoom steps and the control mode.
  PageNote(cameraPage, "拖动地图移动相机，滚轮或双指缩放；两秒后回到跟随");
  ui::Text* status = CentredLabel(cameraPage->gameObject(), kPageSize, "DragStatus", "", 26, theme::kInk, {-250, 10},
                                  {500, 260}, ui::TextAnchor::UpperLeft);
  drag->Text = Ref<ui::Text>(status);
  auto* move = cameraPage->gameObject()->AddComponent<MoveController>();
  struct Key {
    移动方向 dir;
    const char* name;
    const char* label;
    Vec2 pos;
    Vec2 step;
  } keys[] = {{移动方向::上, "Up", "上", {330, 100}, {0, 2}},
              {移动方向::下, "Down", "下", {330, -120}, {0, -2}},
              {移动方向::左, "Left", "左", {210, -10}, {-2, 0}},
              {移动方向::右, "Right", "右", {450, -10}, {2, 0}}};
  Ref<SimpleCameraDrag> dragRef(drag);
  for (const auto& k : keys) {
    移动按键 key;
    key.方向 = k.dir;
    key.Button = Ref<ui::Button>(AddButton(cameraPage->gameObject(), k.name, k.label, k.pos, {100, 90}, nullptr));
    const Vec3 step{k.step.x, k.step.y, 0};
    key.ClickFun = [dragRef, step] {
      if (!dragRef || !dragRef->mainCamera) return;
      dragRef->停止回归();
      engine::Transform* t = dragRef->mainCamera->transform();
      t->SetPosition(t->position() + step);
      dragRef->限制位置();
      dragRef->延迟回归();
    };
    move->移动按键组.push_back(std::move(key));
  }
  Ref<SmoothCameraFOVZoom> zoomRef(zoom);
  AddButton(cameraPage->gameObject(), "ZoomIn", "放大", {-420, -170}, {150, 70}, [zoomRef] {
    if (zoomRef) zoomRef->缩放进行(-5);
  });
  AddButton(cameraPage->gameObject(), "ZoomOut", "缩小", {-250, -170}, {150, 70}, [zoomRef] {
    if (zoomRef) zoomRef->缩放进行(5);
  });
  ui::Button* modeButton = AddButton(cameraPage->gameObject(), "Mode", "切换操控模式", {-10, -170}, {280, 70}, nullptr);
  modeButton->onClick.AddListener([dragRef] {
    if (!dragRef) return;
    dragRef->模式 = dragRef->模式 == SimpleCameraDrag::操控模式::鼠标 ? SimpleCameraDrag::操控模式::触屏
                                                                      : SimpleCameraDrag::操控模式::鼠标;
  });

  // Bubble page.
  PageNote(bubblePage, "气泡跟随说话的人，五秒后消失；按住右键让红点每半秒说一句");
  Ref<BubbleSpeaker> speakerRef(speaker);
  Ref<GameObject> walkerRef(walker);
  AddButton(bubblePage->gameObject(), "Say", "红点说话", {-300, 40}, {260, 90}, [speakerRef, walkerRef] {
    if (speakerRef) speakerRef->Say(walkerRef.get(), false);
  });
  AddButton(bubblePage->gameObject(), "Mood", "带表情", {0, 40}, {260, 90}, [speakerRef, walkerRef] {
    if (speakerRef) speakerRef->Say(walkerRef.get(), true);
  });
  AddButton(bubblePage->gameObject(), "Next", "下一位", {300, 40}, {260, 90}, [speakerRef] {
    if (speakerRef) speakerRef->SayNext(false);
  });

  // File page: the XOR round trip and its progress line.
  PageNote(filePage, "XOR 往返：整个文件与前 1KB，各加密再解密，与原文件比较");
  auto* xor_ = filePage->gameObject()->AddComponent<XorRoundTrip>();
  xor_->progress = Ref<ui::Text>(CentredLabel(filePage->gameObject(), kPageSize, "Progress", "1kb加密进度: -", 30,
                                              theme::kInk, {0, -20}, {1000, 60}));
  xor_->result = Ref<ui::Text>(
      CentredLabel(filePage->gameObject(), kPageSize, "Result", "", 30, theme::kInk, {0, -120}, {1000, 110}));
  Ref<XorRoundTrip> xorRef(xor_);
  AddButton(filePage->gameObject(), "RoundTrip", "XOR 往返", {0, 90}, {300, 90}, [xorRef] {
    if (xorRef) xorRef->Run();
  });

  // Diagnostics page.
  PageNote(diagPage, "帧率与触摸信息（开发版本）");
  Ref<FPSController> fpsRef(fps);
  Ref<TouchInfoDisplay> touchRef(touches);
  AddButton(diagPage->gameObject(), "ToggleFPS", "帧率", {-360, 100}, {200, 80}, [fpsRef] {
    if (fpsRef) fpsRef->ToggleFPSDisplay(!fpsRef->showFPS);
  });
  AddButton(diagPage->gameObject(), "ToggleTouches", "触摸", {-130, 100}, {200, 80}, [touchRef] {
    if (!touchRef) return;
    touchRef->ToggleDisplay(!touchRef->gameObject()->activeSelf());
  });
  AddButton(diagPage->gameObject(), "ResetMinMax", "重置极值", {100, 100}, {200, 80}, [fpsRef] {
    if (fpsRef) fpsRef->ResetMinMax();
  });
  AddButton(diagPage->gameObject(), "Back", "返回大厅", {350, 100}, {220, 80}, [] { Global::加载主场景(); });
  auto* fovRow = AddAttribute(diagPage->gameObject(), "FovRow", "视野", {0, -30}, true, theme::kGold);
  auto* bubbleRow = AddAttribute(diagPage->gameObject(), "BubbleRow", "气泡", {0, -120}, false, theme::kInk);

  bar->Dic[0].tab->Show();

  // Last, so that it reads the camera after everything else of the frame moved it.
  GameObject* readoutGo = GameObject::Create("Readout");
  auto* r = readoutGo->AddComponent<CameraReadout>();
  r->text = Ref<ui::Text>(readout);
  r->drag = dragRef;
  r->zoom = zoomRef;
  r->target = walkerRef;
  r->fovRow = Ref<Attritem>(fovRow);
  r->bubbleRow = Ref<Attritem>(bubbleRow);
  r->speaker = speakerRef;
}

::打包环境 ConfiguredBuildEnvironment() {
#ifdef TILES_DEVELOPMENT
  return ::打包环境::开发;
#else
  return ::打包环境::正式;
#endif
}

void AddDevTools(GameObject* global) {
  if (ConfiguredBuildEnvironment() == ::打包环境::正式) return;
  GameObject* go = GameObject::Create("DevTools", global);
  auto* dev = go->AddComponent<DevOverlays>();
  // As every other scene change: the lobby's music and a run's sounds do not play on into it.
  dev->openToolkit = [] {
    if (Global* g = Global::Instance()) g->加载场景(kToolkitSceneName);
    else engine::SceneManager::LoadSceneAsync(kToolkitSceneName);
  };
}

}  // namespace scenes
