/*
 * Checks a singleton base for engine components: the first instance made registers itself, and a
 * later one of the same class logs a warning and marks itself for destruction. Both happen inside
 * AddComponent, while the object itself goes only at the end of the next world step. The tests
 * therefore check the state before and after Step, and the log capture supplies the warning text.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/common/Singleton.h"

using engine::LogLevel;

namespace {

class Solo : public Singleton<Solo> {};
class Other : public Singleton<Other> {};

}  // namespace

namespace 游戏 {
// Does more at creation, and must not when it is a duplicate.
class 音频系统 : public Singleton<音频系统> {
 public:
  void Awake() override {
    Singleton<音频系统>::Awake();
    // The base Awake returns normally for a duplicate too, so without this check the rest of the
    // creation would run on an instance about to go.
    if (IsDestroy()) return;
    ready = true;
  }
  bool ready = false;
};
}  // namespace 游戏

namespace {

struct SingletonTest : ::testing::Test {
  SingletonTest() { engine::Log::SetConsoleEnabled(false); }
  engine::World world;
  engine::ScopedLogCapture cap;

  template <class T>
  static T* Make(const char* name) {
    return engine::GameObject::Create(name)->AddComponent<T>();
  }
};

TEST_F(SingletonTest, SecondInstanceWarnsDestroysItsObjectAndLeavesTheFirst) {
  EXPECT_EQ(Solo::Instance(), nullptr);  // never created on demand
  Solo* first = Make<Solo>("First");
  Solo* second = Make<Solo>("Second");
  // Taken while the object still exists; after the step the raw pointer second must not be used,
  // but this reference can be tested.
  engine::Ref<engine::GameObject> secondObject(second->gameObject());
  EXPECT_TRUE(cap->Contains(LogLevel::Warning, "发现重复的单例 Solo，已自动销毁"));
  EXPECT_EQ(cap->Count(LogLevel::Warning, "发现重复的单例 Solo，已自动销毁"), 1);
  EXPECT_TRUE(second->IsDestroy());
  EXPECT_FALSE(first->IsDestroy());
  EXPECT_EQ(Solo::Instance(), first);
  world.Step(0.02f);
  EXPECT_FALSE(secondObject);  // the whole object went
  EXPECT_EQ(Solo::Instance(), first);

  // Types are registered apart.
  Other* other = Make<Other>("Other");
  EXPECT_EQ(Other::Instance(), other);
  EXPECT_EQ(Solo::Instance(), first);
}

TEST_F(SingletonTest, DestroyingTheInstanceClearsItAndRunsDestroyFunOnce) {
  Solo* first = Make<Solo>("First");
  int destroyed = 0;
  first->DestroyFun = [&] { ++destroyed; };
  Solo* duplicate = Make<Solo>("Duplicate");
  int duplicateDestroyed = 0;
  // Setting the action after creation is early enough, because the duplicate is destroyed only in
  // the step below.
  duplicate->DestroyFun = [&] { ++duplicateDestroyed; };
  world.Step(0.02f);
  EXPECT_EQ(duplicateDestroyed, 1);  // a duplicate runs its own action
  EXPECT_EQ(destroyed, 0);
  EXPECT_EQ(Solo::Instance(), first);

  engine::Destroy(first->gameObject());
  EXPECT_EQ(Solo::Instance(), first);  // until the end of the frame
  world.Step(0.02f);
  EXPECT_EQ(Solo::Instance(), nullptr);
  EXPECT_EQ(destroyed, 1);
  world.Step(0.02f);
  EXPECT_EQ(destroyed, 1);

  // The next one registers, as after a scene change.
  Solo* next = Make<Solo>("Next");
  EXPECT_EQ(Solo::Instance(), next);
  EXPECT_FALSE(next->IsDestroy());
}

TEST_F(SingletonTest, DuplicateStopsADerivedCreationAndNamesTheBareClass) {
  auto* first = Make<游戏::音频系统>("Audio");
  auto* second = Make<游戏::音频系统>("Audio2");
  EXPECT_TRUE(first->ready);
  EXPECT_FALSE(second->ready);
  EXPECT_TRUE(cap->Contains(LogLevel::Warning, "发现重复的单例 音频系统，已自动销毁"));
  EXPECT_EQ(游戏::音频系统::Instance(), first);
}

// Uses no fixture, whose world would outlive the test body; here the inner block ends the world
// before the last check.
TEST(SingletonLifetimeTest, InstanceDoesNotOutliveItsWorld) {
  engine::Log::SetConsoleEnabled(false);
  {
    engine::World world;
    Solo* s = engine::GameObject::Create("S")->AddComponent<Solo>();
    EXPECT_EQ(Solo::Instance(), s);
  }
  EXPECT_EQ(Solo::Instance(), nullptr);
}

}  // namespace
