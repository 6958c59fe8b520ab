/*
 * Raises Listen events with different payloads and checks which listeners run, in which order, and
 * which are still registered afterwards. Add registers a callable, Called passes one payload to
 * the listeners in order of addition, and a listener that answers false leaves the list once the
 * raise completes. The listeners write to a local trace or counter captured by reference, which
 * the test compares after raising. Count then shows what the raise did to the list.
 */
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/util/Listen.h"

namespace {

// The tag is a plain data member, so a Derived copied into a Base by value still carries
// "derived".
struct Base {
  virtual ~Base() = default;
  std::string tag = "base";
};
struct Derived : Base {
  Derived() { tag = "derived"; }
};

TEST(ListenTest, AnswersDecideWhoStays) {
  Listen event;
  std::vector<std::string> trace;
  event.Called(nullptr);  // empty: nothing happens
  event.Add([&] {
    trace.push_back("A");
    return false;
  });
  event.Add([&] {
    trace.push_back("B");
    return true;
  });
  event.Add([&] {
    trace.push_back("C");
    return false;
  });
  event.Add([&] { trace.push_back("D"); });  // an action stays for good
  event.Called(nullptr);
  event.Called(nullptr);
  // The first raise runs all four. A and C answer false and drop out, so the second raise runs B
  // and D, the two that Count still finds.
  EXPECT_EQ(trace, (std::vector<std::string>{"A", "B", "C", "D", "B", "D"}));
  EXPECT_EQ(event.Count(), 2u);
}

TEST(ListenTest, SameCallableTwiceRunsTwiceInOrderOfAddition) {
  Listen event;
  std::vector<int> trace;
  auto action = [&](int v) { trace.push_back(v); };
  event.Add<int>(action);
  event.Add<int>([&](int v) { trace.push_back(-v); });
  event.Add<int>(action);
  event.Called(7);
  EXPECT_EQ(trace, (std::vector<int>{7, -7, 7}));
}

TEST(ListenTest, TypedListenersTakeTheTypeItsDerivedTypesAndAbsent) {
  std::vector<std::string> seen;
  Derived d;
  Listen pointers;
  pointers.Add<const Base*>([&](const Base* b) { seen.push_back(b ? b->tag : "null"); });
  pointers.Called(&d);
  pointers.Called(nullptr);
  // A null pointer with a type arrives just like a bare nullptr: the listener runs and receives
  // null.
  pointers.Called(static_cast<Derived*>(nullptr));
  EXPECT_EQ(seen, (std::vector<std::string>{"derived", "null", "null"}));

  seen.clear();
  Listen values;
  values.Add<const Base&>([&](const Base& b) { seen.push_back(b.tag); });
  values.Add<Base>([&](Base b) { seen.push_back("copy " + b.tag); });
  values.Called(Derived{});
  EXPECT_EQ(seen, (std::vector<std::string>{"derived", "copy derived"}));

  // A pointer is no value and a value no pointer.
  EXPECT_THROW(values.Called(&d), std::bad_cast);
  EXPECT_THROW(pointers.Called(Derived{}), std::bad_cast);
}

TEST(ListenTest, AThrowLeavesTheRaiseAndKeepsEveryEntry) {
  Listen event;
  std::vector<std::string> trace;
  event.Add([&] {
    trace.push_back("drop me");
    return false;
  });
  event.Add<int>([&](int v) { trace.push_back("int " + std::to_string(v)); });
  event.Add([&] { trace.push_back("after"); });
  // A string is no int: the conversion fails at the second listener.
  EXPECT_THROW(event.Called(std::string("x")), std::bad_cast);
  EXPECT_EQ(trace, (std::vector<std::string>{"drop me"}));
  // The first listener ran and answered false, but the exception cut the raise short, so its
  // removal did not take effect and all three entries remain.
  EXPECT_EQ(event.Count(), 3u);
  // An int cannot be absent either.
  EXPECT_THROW(event.Called(nullptr), std::bad_cast);
  trace.clear();
  // This raise completes, so the false answer now counts: "drop me" runs once more and then
  // leaves, taking the count from 3 to 2.
  event.Called(5);
  EXPECT_EQ(trace, (std::vector<std::string>{"drop me", "int 5", "after"}));
  EXPECT_EQ(event.Count(), 2u);

  Listen failing;
  failing.Add([] { throw std::runtime_error("listener failed"); });
  EXPECT_THROW(failing.Called(nullptr), std::runtime_error);
}

TEST(ListenTest, RemoveOfAnUnregisteredEntryChangesNothing) {
  Listen event;
  int calls = 0;
  event.Add([&] { ++calls; });
  // A valid action that was never added and a null one are both ignored; the registered listener
  // stays and still runs.
  event.Remove(std::make_shared<Listen::IAction>());
  event.Remove(nullptr);
  event.Called(nullptr);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(event.Count(), 1u);
}

TEST(ListenTest, ListenersAddedDuringARaiseWaitForTheNextOne) {
  Listen event;
  std::vector<std::string> trace;
  event.Add([&] {
    trace.push_back("first");
    // Enough additions to move the list's storage while it is being walked.
    for (int i = 0; i < 16; ++i)
      event.Add([&] {
        trace.push_back("late");
        return false;
      });
    return false;
  });
  event.Called(nullptr);
  EXPECT_EQ(trace, (std::vector<std::string>{"first"}));
  // The first listener has removed itself and its 16 additions are registered, though none of them
  // has run yet.
  EXPECT_EQ(event.Count(), 16u);
  event.Called(nullptr);
  // One "first" plus 16 "late" entries. The late listeners answer false too, which empties the
  // list.
  EXPECT_EQ(trace.size(), 17u);
  EXPECT_EQ(event.Count(), 0u);
}

}  // namespace
