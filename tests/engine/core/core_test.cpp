/*
 * Steps a World by hand and checks the order in which it runs component hooks, routines, phase
 * hooks, destroys and scene changes, along with hierarchy lookups, fixed steps, templates and
 * seeded random numbers. Many tests compare a trace: Probe's hooks pass tagged lines to Trace,
 * which appends them through the global gTrace to the vector held by the CoreTest fixture. SetUp
 * connects that pointer and TearDown clears it, so hooks that run outside a test body's lifetime
 * leave no lines. Tests clear the vector after their setup steps so that the expected list covers
 * just the frame under test.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

// Null outside a CoreTest test, in which case Trace drops the line.
std::vector<std::string>* gTrace = nullptr;
void Trace(const std::string& s) {
  if (gTrace) gTrace->push_back(s);
}

// Records each lifecycle hook under its tag. Through onUpdate a test can run its own code in the
// middle of a frame, right after the Update line is recorded.
class Probe : public Component {
 public:
  explicit Probe(std::string tag) : tag_(std::move(tag)) {}
  void Awake() override { Trace(tag_ + ".Awake"); }
  void OnEnable() override { Trace(tag_ + ".OnEnable"); }
  void Start() override { Trace(tag_ + ".Start"); }
  void Update() override {
    Trace(tag_ + ".Update");
    if (onUpdate) onUpdate();
  }
  void LateUpdate() override { Trace(tag_ + ".LateUpdate"); }
  void OnDisable() override { Trace(tag_ + ".OnDisable"); }
  void OnDestroy() override { Trace(tag_ + ".OnDestroy"); }
  std::function<void()> onUpdate;

 private:
  std::string tag_;
};

// The trace is declared before the World, so it is destroyed after it. TearDown clears the pointer
// first, so hooks fired while the World goes away write nowhere.
struct CoreTest : ::testing::Test {
  std::vector<std::string> trace;
  World world;
  void SetUp() override { gTrace = &trace; }
  void TearDown() override { gTrace = nullptr; }
};

}  // namespace

TEST_F(CoreTest, SceneObjectsAllAwakeBeforeAnyStart) {
  SceneManager::Register("HookScene", [] {
    GameObject::Create("A")->AddComponent<Probe>("A");
    GameObject::Create("B")->AddComponent<Probe>("B");
  });
  // Only a request: the scene is built late in the next Step, which is why that frame shows Awake
  // and OnEnable but no Start or Update.
  SceneManager::LoadScene("HookScene");
  world.Step(0.02f);
  EXPECT_EQ(trace, (std::vector<std::string>{"A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable"}));
  trace.clear();
  world.Step(0.02f);
  // Each phase finishes for all objects before the next begins, so a Start can rely on every Awake
  // of its scene, and an Update on every Start.
  EXPECT_EQ(trace,
            (std::vector<std::string>{"A.Start", "B.Start", "A.Update", "B.Update", "A.LateUpdate", "B.LateUpdate"}));
}

TEST_F(CoreTest, ComponentAddedDuringUpdateStartsNextFrame) {
  auto* host = GameObject::Create("Host")->AddComponent<Probe>("H");
  GameObject* other = GameObject::Create("Late");
  bool added = false;
  host->onUpdate = [&] {
    // Without this guard each later Update would add one more component.
    if (added) return;
    added = true;
    other->AddComponent<Probe>("L");
  };
  world.Step(0.02f);
  // Awake and OnEnable at once; no Start or Update in the frame it was added.
  EXPECT_EQ(trace, (std::vector<std::string>{"H.Awake", "H.OnEnable", "H.Start", "H.Update", "L.Awake", "L.OnEnable",
                                             "H.LateUpdate"}));
  trace.clear();
  world.Step(0.02f);
  // L starts before H updates, although H comes first: pending Starts run ahead of all Updates in
  // a frame.
  EXPECT_EQ(trace, (std::vector<std::string>{"L.Start", "H.Update", "L.Update", "H.LateUpdate", "L.LateUpdate"}));
}

TEST_F(CoreTest, DestroyIsDeferredChildrenFirstAndRefsTurnFalse) {
  GameObject* parent = GameObject::Create("P");
  parent->AddComponent<Probe>("P");
  GameObject* child = GameObject::Create("C", parent);
  child->AddComponent<Probe>("C");
  Ref<GameObject> pref(parent), cref(child);
  world.Step(0.02f);
  trace.clear();
  Destroy(parent);
  // The second call must not lead to a second OnDestroy; the list of destroys below would show it.
  Destroy(parent);
  EXPECT_TRUE(pref);  // still alive until the end of the frame
  world.Step(0.02f);
  EXPECT_FALSE(pref);
  EXPECT_FALSE(cref);
  std::vector<std::string> destroys;
  for (auto& t : trace)
    if (t.find("OnDestroy") != std::string::npos) destroys.push_back(t);
  // The child was never passed to Destroy, but goes with its parent and before it, so a parent's
  // OnDestroy runs after those of its children.
  EXPECT_EQ(destroys, (std::vector<std::string>{"C.OnDestroy", "P.OnDestroy"}));
  EXPECT_EQ(world.activeScene()->rootCount(), 0u);
}

TEST_F(CoreTest, ActivityPropagatesAndFiresEnableDisable) {
  GameObject* parent = GameObject::Create("P");
  GameObject* child = GameObject::Create("C", parent);
  child->AddComponent<Probe>("C");
  parent->SetActive(false);
  EXPECT_FALSE(child->activeInHierarchy());
  // The child's own flag is untouched; only the state derived from its parents changes. That is
  // how it comes back when the parent does.
  EXPECT_TRUE(child->activeSelf());
  parent->SetActive(true);
  // Awake appears once, while OnEnable repeats with each activation.
  EXPECT_EQ(trace, (std::vector<std::string>{"C.Awake", "C.OnEnable", "C.OnDisable", "C.OnEnable"}));
  // A component on an inactive object waits for activation before Awake.
  trace.clear();
  parent->SetActive(false);
  GameObject::Create("D", parent)->AddComponent<Probe>("D");
  EXPECT_EQ(trace, (std::vector<std::string>{"C.OnDisable"}));
  parent->SetActive(true);
  // D gets its late Awake during activation, after its older sibling C has been enabled again.
  EXPECT_EQ(trace, (std::vector<std::string>{"C.OnDisable", "C.OnEnable", "D.Awake", "D.OnEnable"}));
}

TEST_F(CoreTest, HierarchyLookupAndSiblingOrder) {
  GameObject* root = GameObject::Create("Canvas");
  GameObject* a = GameObject::Create("A", root);
  GameObject* b = GameObject::Create("B", root);
  GameObject* leaf = GameObject::Create("Leaf", b);
  // A path for FindChild starts below the object, while one for GameObject::Find includes the
  // root's name.
  EXPECT_EQ(root->FindChild("B/Leaf"), leaf);
  EXPECT_EQ(GameObject::Find("Canvas/B/Leaf"), leaf);
  EXPECT_EQ(leaf->Path(), "Canvas/B/Leaf");
  a->SetAsLastSibling();
  // Moving A to the end shifts B down to index 0, so indices stay without gaps.
  EXPECT_EQ(a->GetSiblingIndex(), 1);
  EXPECT_EQ(b->GetSiblingIndex(), 0);
  leaf->SetParent(a);
  EXPECT_EQ(root->FindChild("A/Leaf"), leaf);
  b->SetActive(false);
  leaf->AddComponent<Probe>("X");
  // B is inactive, but the leaf now hangs under A and is found.
  EXPECT_NE(root->GetComponentInChildren<Probe>(), nullptr);
  leaf->SetParent(b);
  // Under the inactive B the same component is skipped unless the search is told to include
  // inactive objects.
  EXPECT_EQ(root->GetComponentInChildren<Probe>(), nullptr);
  EXPECT_NE(root->GetComponentInChildren<Probe>(true), nullptr);
}

namespace {
// Has no behaviour of its own; it serves as the owner that routines are started on and end with.
class RoutineHost : public Component {};

Routine WaitScaled(float* doneAt, float secs) {
  co_await Seconds{secs};
  *doneAt = Time::realtimeSinceStartup();
}

// Counts before it waits, so the number of increments is one for the start plus one for each frame
// it was resumed.
Routine Counter(int* n) {
  for (;;) {
    ++*n;
    co_await NextFrame{};
  }
}

Routine Inner(std::vector<std::string>* log) {
  log->push_back("inner-start");
  co_await NextFrame{};
  log->push_back("inner-end");
}

Routine Outer(std::vector<std::string>* log) {
  // Waits for the inner routine to run to its end, then goes on in the same frame.
  co_await Inner(log);
  log->push_back("outer-after");
  co_await EndOfFrame{};
  log->push_back("eof");
}

class LateMarker : public Component {
 public:
  std::vector<std::string>* log = nullptr;
  // The log is used unchecked, so it has to be set before the first frame is stepped.
  void LateUpdate() override { log->push_back("late"); }
};

Routine Throws() {
  // Waits first so that the exception comes out while the World is stepping, not inside
  // StartRoutine.
  co_await NextFrame{};
  throw std::runtime_error("boom");
}
}  // namespace

TEST_F(CoreTest, SecondsFollowScaledTime) {
  auto* host = GameObject::Create("H")->AddComponent<RoutineHost>();
  float doneAt = -1;
  Time::SetTimeScale(0.5f);
  host->StartRoutine(WaitScaled(&doneAt, 1.0f));
  // One scaled second at half speed takes two real ones, about 200 steps of 0.01. The limit of 300
  // ends the loop if the routine never finishes, and the tolerance allows one step.
  for (int i = 0; i < 300 && doneAt < 0; ++i) world.Step(0.01f);
  EXPECT_NEAR(doneAt, 2.0f, 0.011f);
}

TEST_F(CoreTest, DeactivatingOwnerEndsRoutineSilently) {
  GameObject* go = GameObject::Create("H");
  auto* host = go->AddComponent<RoutineHost>();
  int n = 0;
  auto h = host->StartRoutine(Counter(&n));
  // StartRoutine has already run the body up to its first wait.
  EXPECT_EQ(n, 1);
  world.Step(0.02f);
  EXPECT_EQ(n, 2);
  go->SetActive(false);
  EXPECT_FALSE(h.IsRunning());
  go->SetActive(true);
  world.Step(0.02f);
  // Activating the object again doesn't revive the routine: it ended, it wasn't paused.
  EXPECT_EQ(n, 2);
}

TEST_F(CoreTest, NestedRoutineAndEndOfFrameOrder) {
  std::vector<std::string> log;
  GameObject* go = GameObject::Create("H");
  go->AddComponent<LateMarker>()->log = &log;
  auto* host = go->AddComponent<RoutineHost>();
  host->StartRoutine(Outer(&log));
  EXPECT_EQ(log, (std::vector<std::string>{"inner-start"}));
  world.Step(0.02f);
  // One Step takes the routine through all its waits: NextFrame resumes before LateUpdate,
  // returning from the inner routine costs no extra frame, and EndOfFrame resumes after
  // LateUpdate.
  EXPECT_EQ(log, (std::vector<std::string>{"inner-start", "inner-end", "outer-after", "late", "eof"}));
}

namespace {
class GuiMarker : public Component {
 public:
  void OnGUI() override { Trace("gui"); }
};

Routine TraceAtEndOfFrame() {
  co_await EndOfFrame{};
  Trace("end-of-frame routine");
}
}  // namespace

TEST_F(CoreTest, AFrameIsDrawnBeforeItsEndOfFrameRoutinesDestroysAndSceneChange) {
  SceneManager::Register("Next", [] { Trace("next scene built"); });
  GameObject* go = GameObject::Create("H");
  auto* p = go->AddComponent<Probe>("P");
  go->AddComponent<GuiMarker>();
  GameObject* doomed = GameObject::Create("Doomed");
  doomed->AddComponent<Probe>("D");
  // Gets Awake, OnEnable and Start out of the way, so the traced frame holds only recurring work.
  world.Step(0.02f);
  // Hooks are added after the first Step, and each records its phase's name. The "gui" line comes
  // from GuiMarker instead, which places OnGUI between layout and draw.
  for (auto [phase, name] : {std::pair{FramePhase::Input, "input"},
                             {FramePhase::Tweens, "tweens"},
                             {FramePhase::Animation, "animation"},
                             {FramePhase::Layout, "layout"},
                             {FramePhase::Draw, "draw"}})
    world.AddPhaseHook(phase, [name = std::string(name)] { Trace(name); });
  p->onUpdate = [&] {
    p->onUpdate = nullptr;
    p->StartRoutine(TraceAtEndOfFrame());
    Destroy(doomed);
    SceneManager::LoadScene("Next");
  };
  trace.clear();
  world.Step(0.02f);
  // The doomed object still gets its Update and LateUpdate and is there when the frame is drawn. P
  // goes only afterwards, with the old scene, and the new scene is built once both are gone.
  EXPECT_EQ(trace,
            (std::vector<std::string>{"input", "P.Update", "D.Update", "tweens", "animation", "P.LateUpdate",
                                      "D.LateUpdate", "layout", "gui", "draw", "end-of-frame routine", "D.OnDisable",
                                      "D.OnDestroy", "P.OnDisable", "P.OnDestroy", "next scene built"}));
}

TEST_F(CoreTest, ExceptionInRoutineIsLoggedAndEndsIt) {
  ScopedLogCapture cap;
  // Keeps the expected error out of the test output. The setting is global, so it is turned on
  // again at the end.
  Log::SetConsoleEnabled(false);
  auto* host = GameObject::Create("H")->AddComponent<RoutineHost>();
  auto h = host->StartRoutine(Throws());
  world.Step(0.02f);
  EXPECT_FALSE(h.IsRunning());
  EXPECT_TRUE(cap->ContainsSubstring(LogLevel::Error, "boom"));
  Log::SetConsoleEnabled(true);
}

namespace {
// Adds up the step length in single precision and notes the step at which the sum first reaches 5.
class FixedCounter : public Component {
 public:
  int steps = 0;
  float sum = 0;
  int reachedAt = -1;
  void FixedUpdate() override {
    ++steps;
    sum += Time::fixedDeltaTime();
    if (reachedAt < 0 && sum >= 5.0f) reachedAt = steps;
  }
};
}  // namespace

TEST_F(CoreTest, FixedStepsSinglePrecisionAndCap) {
  auto* fc = GameObject::Create("F")->AddComponent<FixedCounter>();
  // A frame of no length runs Start without adding time to the fixed steps.
  world.Step(0.0f);  // Start
  for (int i = 0; i < 300; ++i) world.Step(0.02f);
  // 250 × 0.02 would be 5 exactly, but the rounded float sum is still just short after 250 steps
  // and passes 5 one step later.
  EXPECT_EQ(fc->reachedAt, 251);
  const int before = fc->steps;
  world.Step(1.0f);
  // A long frame is cut to a third of a second: 16 steps make 0.32, while 17 would make 0.34 and
  // exceed it.
  EXPECT_LE((fc->steps - before) * 0.02f, 1.0f / 3.0f + 1e-6f);
  EXPECT_GE(fc->steps - before, 16);
}

namespace {
// Holds state that a rebuilt object would lose, to show that the same instance survived the load.
class Keeper : public Component {
 public:
  int updates = 0;
  int value = 0;
  void Update() override { ++updates; }
};
}  // namespace

TEST_F(CoreTest, AsyncLoadSpreadsProgressAndKeepsSurvivors) {
  SceneManager::Register("First", [] { GameObject::Create("Old")->AddComponent<Probe>("Old"); });
  SceneManager::Register("Second", [] { GameObject::Create("New"); });
  SceneManager::LoadScene("First");
  world.Step(0.02f);
  GameObject* keep = GameObject::Create("Keep");
  auto* k = keep->AddComponent<Keeper>();
  k->value = 42;
  // Takes the object out of the scene that the coming load replaces; "Old" stays in it and is
  // destroyed.
  SceneManager::DontDestroyOnLoad(keep);
  Ref<GameObject> old(GameObject::Find("Old"));
  ASSERT_TRUE(old);
  auto op = SceneManager::LoadSceneAsync("Second");
  ASSERT_TRUE(op);
  std::vector<float> seen;
  while (!op->IsDone()) {
    seen.push_back(op->progress());
    world.Step(0.02f);
  }
  seen.push_back(op->progress());
  // One sample is taken before each Step and one at the end, so four samples mean the load took at
  // least three frames.
  EXPECT_GE(seen.size(), 4u);
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
  EXPECT_EQ(seen.back(), 1.0f);
  EXPECT_FALSE(old);
  EXPECT_NE(GameObject::Find("New"), nullptr);
  const int u = k->updates;
  world.Step(0.02f);
  EXPECT_EQ(k->value, 42);
  // Exactly one more update: the survivor is neither dropped from the update loop nor entered in
  // it twice.
  EXPECT_EQ(k->updates, u + 1);
  // An unregistered name gives a null operation, so callers have to check before they wait on it.
  EXPECT_EQ(SceneManager::LoadSceneAsync("Nope"), nullptr);
}

TEST_F(CoreTest, ShutdownRunsEveryOnDestroy) {
  GameObject::Create("A")->AddComponent<Probe>("A");
  GameObject* keep = GameObject::Create("K");
  keep->AddComponent<Probe>("K");
  SceneManager::DontDestroyOnLoad(keep);
  world.Step(0.02f);
  trace.clear();
  // Called in the test body because the trace is still connected here; by the time the fixture is
  // destroyed it no longer is.
  world.Shutdown();
  EXPECT_NE(std::find(trace.begin(), trace.end(), "A.OnDestroy"), trace.end());
  EXPECT_NE(std::find(trace.begin(), trace.end(), "K.OnDestroy"), trace.end());
}

TEST_F(CoreTest, InstantiateRunsAwakeAtOnce) {
  Template t([](GameObject* parent) {
    GameObject* g = GameObject::Create("Tip", parent);
    g->AddComponent<Probe>("T1");
    GameObject::Create("Child", g)->AddComponent<Probe>("T2");
    return g;
  });
  // The factory captures the template by value, so it holds its own copy and doesn't depend on the
  // local variable.
  Resources::AddTemplate("Import/Test/Tip", [t](GameObject* p) { return t.Build(p); });
  auto tmpl = Resources::LoadTemplate("Import/Test/Tip");
  ASSERT_TRUE(tmpl);
  GameObject* a = Instantiate(*tmpl, nullptr);
  // No Step has run: the hooks fire while the builder adds the components, parent before child.
  EXPECT_EQ(trace, (std::vector<std::string>{"T1.Awake", "T1.OnEnable", "T2.Awake", "T2.OnEnable"}));
  GameObject* b = Instantiate(*tmpl, nullptr);
  EXPECT_NE(a, b);
  EXPECT_EQ(Resources::LoadTemplate("Import/Missing"), nullptr);
}

TEST_F(CoreTest, PendingDestroyOfAnObjectFreedByASceneChangeIsSkipped) {
  SceneManager::Register("Empty", [] {});
  GameObject* doomed = GameObject::Create("Doomed");
  doomed->AddComponent<Probe>("D");
  Destroy(doomed);
  // Unlike LoadScene, this acts at once, so the queued destroy now refers to an object that is
  // gone.
  world.LoadSceneNow("Empty");  // frees it before the frame's destroy phase
  world.Step(0.02f);
  // The one OnDestroy comes from the scene change; the destroy phase must skip the stale entry.
  EXPECT_EQ(std::count(trace.begin(), trace.end(), "D.OnDestroy"), 1);
}

TEST(RandomSeed, NearbySeedsGiveUnrelatedStreamsAndOneSeedOneSequence) {
  // The first eight columns of a four-column grid, for the seeds a tester types first.
  std::set<std::vector<int>> starts;
  std::set<int> firsts;
  for (uint32_t seed = 0; seed < 16; ++seed) {
    Random::InitState(seed);
    std::vector<int> columns;
    for (int i = 0; i < 8; ++i) columns.push_back(Random::Range(0, 4));
    // A seed whose eight draws all land in one column would fail here.
    EXPECT_GT(std::set<int>(columns.begin(), columns.end()).size(), 1u) << "seed " << seed;
    starts.insert(columns);
    firsts.insert(columns.front());
    Random::InitState(seed);
    // Seeding again must replay the same draws, with nothing left over from the earlier ones.
    for (int c : columns) EXPECT_EQ(Random::Range(0, 4), c) << "seed " << seed;
  }
  // The set merges equal sequences, so 16 entries mean that no two seeds share their first eight
  // draws.
  EXPECT_EQ(starts.size(), 16u);
  // Guards against a generator whose first draw hardly depends on a small seed.
  EXPECT_GT(firsts.size(), 1u);
}
