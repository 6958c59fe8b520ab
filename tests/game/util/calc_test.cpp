// Math and random helpers: rounding, picks and chances, reorderings, plane geometry, spacing.
//
// The base generator cannot be seeded (every call seeds itself afresh), so its odds are checked
// statistically: 20,000 draws and a tolerance of 0.02 on a fraction, which is more than five
// standard deviations for any fraction. Borders of the weighted pick are checked exactly through
// its draw-given walk; the engine source is seeded wherever it is used.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Enum.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "game/util/Calc.h"
#include "game/util/EnumRandom.h"
#include "game/util/FloatExtensions.h"
#include "game/util/LineFun.h"
#include "game/util/ListRandom.h"
#include "game/util/VectorExtensions.h"

using engine::Vec2;
using engine::Vec3;

namespace {

// Statistical tests compare count / double(kDraws) with the expected fraction. The shuffle test
// has its own, lower number of rounds.
constexpr int kDraws = 20000;
// The spread is widest at a fraction of one half, where the standard deviation is √(0.25 / 20000)
// ≈ 0.0035, so 0.02 is about 5.7 of them. Lowering kDraws or this value without the other makes
// sound code fail now and then.
constexpr double kTol = 0.02;

// The do-while makes the checks one statement, so the macro can stand after an if or for without
// braces. Both arguments are evaluated twice: a call that draws random numbers has to be stored in
// a variable first.
#define EXPECT_VEC2_NEAR(a, b, eps) \
  do {                              \
    EXPECT_NEAR((a).x, (b).x, eps); \
    EXPECT_NEAR((a).y, (b).y, eps); \
  } while (0)
// Both arguments are evaluated three times here, once per coordinate, so they must have no side
// effects.
#define EXPECT_VEC3_NEAR(a, b, eps) \
  do {                              \
    EXPECT_NEAR((a).x, (b).x, eps); \
    EXPECT_NEAR((a).y, (b).y, eps); \
    EXPECT_NEAR((a).z, (b).z, eps); \
  } while (0)

// ---------------------------------------------------------------------------------------------
// Rounding

TEST(CalcRound, HalvesGoToTheEvenNeighbour) {
  struct Case {
    double f;
    int num;
    double want;
  };
  // Ties need inputs whose scaled product ends in exactly .5: 0.125 × 100 = 12.5 goes down to 12,
  // 0.375 × 100 = 37.5 goes up to 38. The negative rows mirror the positive ones, since the even
  // neighbour does not depend on the sign.
  const Case cases[] = {
      {2.5, 0, 2},
      {3.5, 0, 4},
      {0.5, 0, 0},
      {1.5, 0, 2},
      {-2.5, 0, -2},
      {-3.5, 0, -4},
      {0.125, 2, 0.12},
      {0.375, 2, 0.38},
      {-0.125, 2, -0.12},
      {1.2345, 3, 1.234},
      {123.45, 1, 123.4},
      {0.3, 4, 0.3},
      // The tie is judged on the scaled product: 2.675 × 100 is exactly 267.5 in double,
      // 1.005 × 100 is 100.49999…, 0.285 × 100 is 28.49999…
      {2.675, 2, 2.68},
      {1.005, 2, 1.0},
      {0.285, 2, 0.28},
      {0.126, 2, 0.13},
      {-0.126, 2, -0.13},
      {7.0, 2, 7.0},
      // Nothing left to round at this magnitude.
      {1.5e16, 0, 1.5e16},
  };
  // EXPECT_DOUBLE_EQ accepts a few units in the last place, so the step back from the scaled
  // integer may differ in its last bit.
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(Calc::round(c.f, c.num), c.want) << c.f << " to " << c.num;
  EXPECT_DOUBLE_EQ(Calc::round(1.235), 1.24);  // two decimals by default
  // NaN passes through instead of throwing. It is unequal to itself, hence isnan rather than a
  // comparison.
  EXPECT_TRUE(std::isnan(Calc::round(std::nan(""), 2)));
  // A decimal count outside the range throws instead of being clamped; −1 and 16 are both refused.
  EXPECT_THROW(Calc::round(1.0, -1), std::out_of_range);
  EXPECT_THROW(Calc::round(1.0, 16), std::out_of_range);
}

TEST(CalcRound, FloatRoundWidensTheFloatExactly) {
  struct Case {
    float f;
    int num;
    float want;
  };
  const Case cases[] = {
      {2.5f, 0, 2.f},
      {3.5f, 0, 4.f},
      {0.125f, 2, 0.12f},
      {0.375f, 2, 0.38f},
      // 0.675f is 0.67500001… while the double 0.675 is 0.67499999…: the float rounds up.
      {0.675f, 2, 0.68f},
      {1.005f, 2, 1.0f},
      {0.83333f, 2, 0.83f},
  };
  // Compared exactly: the result must be the very float that the literal in want denotes, so any
  // leftover error from the double step shows up.
  for (const Case& c : cases) EXPECT_EQ(FloatExtensions::Round(c.f, c.num), c.want) << c.f;
  EXPECT_EQ(FloatExtensions::Round(0.835f), 0.83f);  // two decimals by default; 0.835f is 0.83499999…
}

TEST(CalcRound, VectorRoundSetsZToOne) {
  // With no count given, x and y keep three decimals: 1.23456 becomes 1.235. The old z plays no
  // part; 7 here and 0 in the next check both end as 1.
  EXPECT_EQ(VectorExtensions::Round(Vec3(1.23456f, 2.5f, 7.f)), Vec3(1.235f, 2.5f, 1.f));
  EXPECT_EQ(VectorExtensions::Round(Vec3(0.125f, -0.375f, 0.f), 2), Vec3(0.12f, -0.38f, 1.f));
}

// ---------------------------------------------------------------------------------------------
// Random numbers from the base generator

TEST(CalcRan, IntegerRangeExcludesItsEnd) {
  // Equal bounds are a special case: the range is empty, yet the bound itself comes back. Reversed
  // bounds throw.
  EXPECT_EQ(Calc::Ran(3, 3), 3);
  EXPECT_THROW(Calc::Ran(5, 3), std::invalid_argument);
  std::set<int> seen;
  // The chance that 2000 draws miss one of three values is negligible, so the set can be compared
  // exactly. That catches a missing value as well as a stray 2.
  for (int i = 0; i < 2000; ++i) seen.insert(Calc::Ran(-1, 2));
  EXPECT_EQ(seen, (std::set<int>{-1, 0, 1}));
}

TEST(CalcRan, RealRangeHasTwoDecimalsAndCanReachItsUpperBound) {
  float lo = 10, hi = -10;
  for (int i = 0; i < 5000; ++i) {
    const float r = Calc::Ran(1.f, 2.f);
    lo = std::min(lo, r);
    hi = std::max(hi, r);
    // Rounding a value that already has two decimals must not change it, so this holds only if the
    // draw was rounded before it was returned.
    ASSERT_EQ(r, FloatExtensions::Round(r, 2)) << r;
  }
  EXPECT_GE(lo, 1.f);
  // The chance of 5000 draws without such a u is 0.995^5000, about 1e-11, so the exact check is
  // stable.
  EXPECT_EQ(hi, 2.f);  // u ≥ 0.995 happens once in 200 draws
  double dhi = -10;
  for (int i = 0; i < 5000; ++i) {
    const double r = Calc::Ran(-1.0, 0.0);
    ASSERT_GE(r, -1.0);
    ASSERT_LE(r, 0.0);
    dhi = std::max(dhi, r);
  }
  // Draws just below zero round to 0, possibly to −0.0, which compares equal to 0 and so passes.
  EXPECT_EQ(dhi, 0.0);
}

TEST(CalcRan, PercentageChance) {
  int always = 0, never = 0, thirty = 0;
  for (int i = 0; i < kDraws; ++i) {
    // The bool result adds 0 or 1. The two border chances are checked without tolerance: 100 must
    // not miss once and a negative chance must not hit once in 20,000 draws.
    always += Calc::RanPro(100.f);
    never += Calc::RanPro(-0.01f);
    thirty += Calc::RanPro(30.f);
  }
  EXPECT_EQ(always, kDraws);
  EXPECT_EQ(never, 0);
  EXPECT_NEAR(thirty / double(kDraws), 0.30, kTol);
}

// ---------------------------------------------------------------------------------------------
// Uniform picks

TEST(CalcRanList, EmptyAndSingleLists) {
  EXPECT_EQ(Calc::RanList(std::vector<std::string>{}), std::nullopt);
  EXPECT_EQ(Calc::RanList(std::vector<std::string>{"道"}), "道");
  // A filter that lets nothing through gives the same nullopt as an empty list. In the next check
  // a single survivor, 4, makes the pick certain, so it can be compared exactly.
  EXPECT_EQ(Calc::RanList(std::vector<int>{1, 3, 5}, [](int v) { return v % 2 == 0; }), std::nullopt);
  EXPECT_EQ(Calc::RanList(std::vector<int>{1, 4, 5}, [](int v) { return v % 2 == 0; }), 4);
}

TEST(CalcRanList, PickIsUniform) {
  const std::vector<int> list{10, 20, 30, 40};
  std::map<int, int> count;
  // The list is not empty, so the optional holds a value and may be dereferenced. About 5000 hits
  // per element are expected.
  for (int i = 0; i < kDraws; ++i) ++count[*Calc::RanList(list)];
  ASSERT_EQ(count.size(), 4u);
  for (const auto& [v, n] : count) EXPECT_NEAR(n / double(kDraws), 0.25, kTol) << v;
}

TEST(CalcRanList, RemovePickTakesOutTheFirstEqualElement) {
  std::vector<int> empty;
  // An empty list is a normal input: nothing is picked and nothing is removed.
  EXPECT_EQ(Calc::RanRemoveList(empty), std::nullopt);
  EXPECT_TRUE(empty.empty());
  // The rounds matter for the draw of position 2, the second 1. Its chance is 1/4, so 50 rounds
  // all but surely include it.
  for (int round = 0; round < 50; ++round) {
    std::vector<int> list{1, 2, 1, 3};
    const std::optional<int> pick = Calc::RanRemoveList(list);
    ASSERT_TRUE(pick);
    std::vector<int> want{1, 2, 1, 3};
    // Removal goes by value, not by the drawn position: a pick of 1 leaves {2, 1, 3} whether
    // position 0 or 2 was drawn.
    want.erase(std::find(want.begin(), want.end(), *pick));
    EXPECT_EQ(list, want);
  }
}

// ---------------------------------------------------------------------------------------------
// Weighted pick

using W = Calc::Weight<std::string>;

TEST(CalcRanWeight, BordersOfTheDraw) {
  struct Case {
    std::vector<W> list;
    double draw;
    std::optional<std::string> key;  // nullopt: a miss
    // The chance of the outcome that came out: of the key on a hit, of missing on a miss.
    double odds;
  };
  const std::vector<W> w30_20{{"a", 30}, {"b", 20}};
  const std::vector<W> w200_200{{"a", 200}, {"b", 200}};
  // A key is hit when the draw is at most the running sum that includes it: 30.00 is still "a",
  // 30.01 goes to "b" (sum 50), 50.01 passes both and misses. Odds divide by 100, or by the total
  // once that is larger: 30 / 100 = 0.3, but 200 / 400 = 0.5.
  const Case cases[] = {
      {w30_20, 0.00, "a", 0.3},
      {w30_20, 30.00, "a", 0.3},
      {w30_20, 30.01, "b", 0.2},
      {w30_20, 50.00, "b", 0.2},
      {w30_20, 50.01, {}, 0.5},
      {w30_20, 100.00, {}, 0.5},
      {w200_200, 200.00, "a", 0.5},
      {w200_200, 200.01, "b", 0.5},
      {w200_200, 400.00, "b", 0.5},
      // A weight of 0 is hit only by a remaining draw of exactly 0.
      {{{"z", 0}, {"b", 10}}, 0.00, "z", 0.0},
      {{{"z", 0}, {"b", 10}}, 0.01, "b", 0.1},
      {{}, 0.00, {}, 1.0},
      // Unchecked negative weights take part in the sums: total 40, miss odds 0.6.
      {{{"n", -10}, {"b", 50}}, 45.00, {}, 0.6},
  };
  for (const Case& c : cases) {
    // PickWeight takes the draw as an argument, so the borders can be hit exactly without the
    // unseedable generator.
    const auto res = Calc::detail::PickWeight(c.list, c.draw);
    EXPECT_EQ(res.ok, c.key.has_value()) << c.draw;
    EXPECT_EQ(res.key, c.key) << c.draw;
    EXPECT_DOUBLE_EQ(res.odds, c.odds) << c.draw;
  }
}

TEST(CalcRanWeight, PercentagesLeaveTheRestToAMiss) {
  const std::vector<W> list{{"a", 30}, {"b", 20}};
  std::map<std::string, int> count;
  int successes = 0, errors = 0;
  for (int i = 0; i < kDraws; ++i) {
    // The first callback is for hits, the second for misses. They add 1 only when the result they
    // receive agrees, so the sums at the end match the key counts when hits and misses went to the
    // right one.
    const auto res = Calc::RanWeight(
        list, [&](const Calc::WeightRes<std::string>& r) { successes += r.ok; },
        [&](const Calc::WeightRes<std::string>& r) { errors += !r.ok; });
    // A miss has no key; "-" stands for it in the map because no list entry uses that name.
    ++count[res.key.value_or("-")];
    if (res.key == "a") { ASSERT_DOUBLE_EQ(res.odds, 0.3); }
    if (!res.ok) { ASSERT_DOUBLE_EQ(res.odds, 0.5); }
  }
  EXPECT_NEAR(count["a"] / double(kDraws), 0.30, kTol);
  EXPECT_NEAR(count["b"] / double(kDraws), 0.20, kTol);
  EXPECT_NEAR(count["-"] / double(kDraws), 0.50, kTol);
  EXPECT_EQ(successes, count["a"] + count["b"]);
  EXPECT_EQ(errors, count["-"]);
}

TEST(CalcRanWeight, AbsoluteWeightsNeverMissButOddsStayOnTheHundredScale) {
  const std::vector<W> list{{"a", 30}, {"b", 20}};
  int a = 0;
  for (int i = 0; i < kDraws; ++i) {
    // The fourth argument makes the draw span the total weight, 50 here, instead of 100, which
    // leaves no room for a miss. The empty braces are callbacks that are not given.
    const auto res = Calc::RanWeight(list, {}, {}, true);
    ASSERT_TRUE(res.ok);
    if (res.key == "a") {
      ++a;
      ASSERT_DOUBLE_EQ(res.odds, 0.3);
    }
  }
  // "a" really comes up in 30 / 50 = 0.6 of the draws, twice its reported odds of 30 / 100 = 0.3.
  // In this mode odds must not be read as the true chance.
  EXPECT_NEAR(a / double(kDraws), 0.60, kTol);
}

TEST(CalcRanWeight, RelativeWeightsFromAHundredOn) {
  // The total of 400 is above 100, so the draw spans the total by itself, without the absolute
  // flag, and both hit rate and odds are 200 / 400.
  const std::vector<W> list{{"a", 200}, {"b", 200}};
  int a = 0;
  for (int i = 0; i < kDraws; ++i) {
    const auto res = Calc::RanWeight(list);
    ASSERT_TRUE(res.ok);
    ASSERT_DOUBLE_EQ(res.odds, 0.5);
    a += res.key == "a";
  }
  EXPECT_NEAR(a / double(kDraws), 0.50, kTol);
}

TEST(CalcRanWeight, EmptyListMissesWithCertainty) {
  bool errorCalled = false;
  // With no weights the whole range is a miss: odds 1.0, no key, and the miss callback still runs.
  const auto res = Calc::RanWeight(std::vector<W>{}, {}, [&](const auto& r) { errorCalled = !r.ok; });
  EXPECT_FALSE(res.ok);
  EXPECT_FALSE(res.key);
  EXPECT_DOUBLE_EQ(res.odds, 1.0);
  EXPECT_TRUE(errorCalled);
}

// ---------------------------------------------------------------------------------------------
// Random enum values (engine source)

enum class Pick { C = 5, A = 1, B = 3 };

}  // namespace

// A specialisation of an engine template cannot be written inside the unnamed namespace, so that
// is closed above and reopened below.
template <>
struct engine::EnumTraits<Pick> {
  // Listed as 5, 1, 3, out of numeric order on purpose: if RandomEnum indexed this array directly,
  // the test below would see C where it expects A.
  static constexpr std::array<EnumMember<Pick>, 3> members{{{Pick::C, "C"}, {Pick::A, "A"}, {Pick::B, "B"}}};
};

namespace {

TEST(CalcRandomEnum, IndexesTheValuesInAscendingOrderOfTheirNumbers) {
  const Pick ascending[] = {Pick::A, Pick::B, Pick::C};
  std::set<Pick> seen;
  for (uint32_t seed = 1; seed <= 64; ++seed) {
    // Draws advance the shared source, so it is set back to the same seed before each of the three
    // calls; they then see the same number. Range(0, 3) excludes 3 and yields a valid index.
    engine::Random::InitState(seed);
    const int index = engine::Random::Range(0, 3);
    engine::Random::InitState(seed);
    const Pick got = Calc::RandomEnum<Pick>();
    EXPECT_EQ(got, ascending[index]) << seed;
    engine::Random::InitState(seed);
    EXPECT_EQ(EnumExtensions::RandomEnum<Pick>(), got);
    seen.insert(got);
  }
  // Without this check the loop could pass on a single index; 64 seeds must have reached the whole
  // enum.
  EXPECT_EQ(seen.size(), 3u);
}

// ---------------------------------------------------------------------------------------------
// Random reorderings

TEST(ListRandom, ShuffleAndRanSortGiveEveryPermutationEvenly) {
  const std::vector<int> input{1, 2, 3};
  std::map<std::vector<int>, int> shuffled, sorted;
  // Six permutations at 2000 expected hits apiece: the standard deviation of a fraction is √(1/6 ×
  // 5/6 / 12000) ≈ 0.0034, so kTol is still nearly six of them.
  const int rounds = 12000;
  for (int i = 0; i < rounds; ++i) {
    // Shuffle works in place and needs a fresh copy per round; RanSort returns a new list and can
    // take the const input.
    std::vector<int> s = input;
    ListExtensions::Shuffle(s);
    ++shuffled[s];
    ++sorted[ListExtensions::RanSort(input)];
  }
  EXPECT_EQ(input, (std::vector<int>{1, 2, 3}));  // RanSort leaves its input alone
  ASSERT_EQ(shuffled.size(), 6u);
  ASSERT_EQ(sorted.size(), 6u);
  for (const auto& [perm, n] : shuffled) EXPECT_NEAR(n / double(rounds), 1 / 6.0, kTol);
  for (const auto& [perm, n] : sorted) EXPECT_NEAR(n / double(rounds), 1 / 6.0, kTol);

  std::vector<int> none, one{7};
  ListExtensions::Shuffle(none);
  ListExtensions::Shuffle(one);
  EXPECT_TRUE(none.empty());
  EXPECT_EQ(one, std::vector<int>{7});
}

TEST(ListRandom, RanNoRepeatTakesDistinctPositions) {
  // Must stay sorted: std::includes below requires both of its ranges in order.
  const std::vector<int> input{4, 4, 6, 8, 9};
  struct Case {
    int num;
    std::size_t size;
  };
  // The count is clamped to 0 … size: −1 gives an empty list and 9 gives the five elements there
  // are. The value 4 may come out twice, since it holds two positions, but not three times.
  for (const Case c : {Case{-1, 0}, Case{0, 0}, Case{1, 1}, Case{3, 3}, Case{5, 5}, Case{9, 5}}) {
    for (int round = 0; round < 20; ++round) {
      std::vector<int> got = ListExtensions::RanNoRepeat(input, c.num);
      ASSERT_EQ(got.size(), c.size) << c.num;
      // A sub-multiset of the input: duplicates only as often as the input holds them.
      std::sort(got.begin(), got.end());
      EXPECT_TRUE(std::includes(input.begin(), input.end(), got.begin(), got.end())) << c.num;
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Angles and distances

TEST(CalcGeometry, AngleNormalisationAndDifference) {
  struct Norm {
    float in, want;
  };
  // The result stays below 360. The row −1e-6 guards this: floats near 360 are about 3e-5 apart,
  // so −1e-6 + 360 rounds to exactly 360 and has to be folded to 0.
  for (const Norm c :
       {Norm{-90, 270}, Norm{360, 0}, Norm{725, 5}, Norm{-720, 0}, Norm{359.5f, 359.5f}, Norm{0, 0}, Norm{-1e-6f, 0}})
    EXPECT_FLOAT_EQ(FloatExtensions::ToAngle(c.in), c.want) << c.in;

  struct Diff {
    float a, b, want;
  };
  // The shorter way round counts, whatever the order of the arguments: 10 and 350 are 340 apart
  // directly, 360 − 340 = 20 across zero.
  for (const Diff c : {Diff{10, 350, 20}, Diff{350, 10, 20}, Diff{0, 180, 180}, Diff{90, 90, 0}, Diff{0, 270, 90}})
    EXPECT_FLOAT_EQ(Calc::AngleDiff(c.a, c.b), c.want) << c.a << " " << c.b;
}

TEST(CalcGeometry, AngleConventions) {
  // The start is not the origin, so a function that forgot to subtract it would give wrong angles.
  const Vec2 o{1, 1};
  struct Case {
    Vec2 d;
    double angle;    // Calc::Angle: from +x, counter-clockwise, −180 … 180
    float bearing;   // Angle_Bearing: from +y, clockwise
    float getAngle;  // VectorExtensions::GetAngle: [0, 360)
  };
  // In these rows the bearing is 90 − angle, as for (−1, 0): 90 − 180 = −90. GetAngle adds 360 to
  // a negative angle: −90 becomes 270.
  const Case cases[] = {
      {{1, 0}, 0, 90, 0},       {{0, 1}, 90, 0, 90},  {{-1, 0}, 180, -90, 180},
      {{0, -1}, -90, 180, 270}, {{1, 1}, 45, 45, 45}, {{1, -1}, -45, 135, 315},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(Calc::Angle(o, o + c.d), c.angle, 1e-9) << c.d.x << "," << c.d.y;
    EXPECT_NEAR(Calc::Angle_Bearing(o, o + c.d), c.bearing, 1e-4) << c.d.x << "," << c.d.y;
    EXPECT_NEAR(VectorExtensions::GetAngle(o, o + c.d), c.getAngle, 1e-4) << c.d.x << "," << c.d.y;
  }
  EXPECT_EQ(VectorExtensions::GetAngleInt(o, o + Vec2(0, 1)), 90);
  // atan(1.02) is about 45.57°, so 45 shows that the fraction is cut off, not rounded.
  EXPECT_EQ(VectorExtensions::GetAngleInt(o, o + Vec2(1, 1.02f)), 45);
  // Measured counter-clockwise from the third point to the second: from +x to +y is 90. Swapping
  // the two gives the rest of the circle, 270, not the same angle.
  EXPECT_NEAR(VectorExtensions::GetIncludedAngle(o, o + Vec2(0, 1), o + Vec2(1, 0)), 90, 1e-4);
  EXPECT_NEAR(VectorExtensions::GetIncludedAngle(o, o + Vec2(1, 0), o + Vec2(0, 1)), 270, 1e-4);
}

TEST(CalcGeometry, DistancesAndConversions) {
  EXPECT_FLOAT_EQ(Calc::Dis({1, 1}, {4, 5}), 5.f);
  EXPECT_FLOAT_EQ(Calc::Dis(Vec3(0, 0, 0), Vec3(3, 4, 100)), 5.f);  // 2D: z is dropped
  // Unlike Dis, this one counts z: √(1 + 4 + 4) = 3.
  EXPECT_FLOAT_EQ(VectorExtensions::GetDistance({0, 0, 0}, {1, 2, 2}), 3.f);
  EXPECT_EQ(VectorExtensions::GetCenter({0, 2, 4}, {2, 4, 8}), Vec3(1, 3, 6));
  EXPECT_EQ(VectorExtensions::ToV2(Vec3(1, 2, 3)), Vec2(1, 2));
  EXPECT_EQ(VectorExtensions::ToV3(Vec2(1, 2)), Vec3(1, 2, 0));
  const std::vector<Vec3> v3{{1, 2, 3}, {4, 5, 6}};
  EXPECT_EQ(VectorExtensions::ToV2(v3), (std::vector<Vec2>{{1, 2}, {4, 5}}));
  // The trip through Vec2 loses z, which comes back as 0.
  EXPECT_EQ(VectorExtensions::ToV3(VectorExtensions::ToV2(v3)), (std::vector<Vec3>{{1, 2, 0}, {4, 5, 0}}));
}

// ---------------------------------------------------------------------------------------------
// Moves and turns

TEST(CalcGeometry, MovesAlongDirectionsAndAngles) {
  // The angle runs counter-clockwise from +x, so 90 adds the radius to y; z is kept.
  EXPECT_VEC3_NEAR(Calc::GetRoundPoint({1, 1, 5}, 2, 90), Vec3(1, 3, 5), 1e-6);
  EXPECT_VEC3_NEAR(VectorExtensions::GetRoundPoint({1, 1, 5}, 2, 180), Vec3(-1, 1, 5), 1e-6);

  // The direction is normalised first: (3, 4) / 5 × 5 adds (3, 4) whatever the length given.
  EXPECT_VEC2_NEAR(Calc::PointDirMove(Vec2(1, 1), Vec2(3, 4), 5), Vec2(4, 5), 1e-6);
  EXPECT_EQ(Calc::PointDirMove(Vec2(1, 1), Vec2(1e-6f, 0), 5), Vec2(1, 1));  // too short to have a direction
  EXPECT_VEC3_NEAR(Calc::PointDirMove(Vec3(1, 1, 1), Vec3(0, 0, 2), 3), Vec3(1, 1, 4), 1e-6);
  EXPECT_EQ(Calc::PointDirMove(Vec3(1, 1, 1), Vec3(0, 0, 0), 3), Vec3(1, 1, 1));
  EXPECT_VEC2_NEAR(VectorExtensions::DirMove({0, 0}, {0, -10}, 2), Vec2(0, -2), 1e-6);

  // The sign of the step cancels out: −2 moves 2 forward along the angle.
  EXPECT_VEC2_NEAR(VectorExtensions::AngleMove(Vec2(0, 0), 0, -2), Vec2(2, 0), 1e-6);
  EXPECT_VEC2_NEAR(VectorExtensions::AngleMove(Vec2(0, 0), 90, 2), Vec2(0, 2), 1e-6);
  // The Vec3 form sets z to 0, where GetRoundPoint above keeps it.
  EXPECT_VEC3_NEAR(VectorExtensions::AngleMove(Vec3(1, 1, 5), 0, 1), Vec3(2, 1, 0), 1e-6);
  // The first point moves further from the second along the line joining them: from x = 2, one
  // step away from 0 gives 3.
  EXPECT_VEC3_NEAR(VectorExtensions::AwayMove({2, 0, 0}, {0, 0, 0}, 1), Vec3(3, 0, 0), 1e-6);
  EXPECT_VEC3_NEAR(VectorExtensions::AwayMove({0, -2, 0}, {0, 0, 0}, 1), Vec3(0, -3, 0), 1e-6);
}

TEST(CalcGeometry, TurnsAboutACentre) {
  // Two-decimal rounding removes the cosine's residue and cuts √½.
  EXPECT_EQ(Calc::rotate({1, 0}, {0, 0}, 90), Vec2(0, 1));
  // The offset (1, 0) turns to (0.7071, 0.7071); adding the centre gives 1.7071, stored as 1.71.
  EXPECT_EQ(Calc::rotate({2, 1}, {1, 1}, 45), Vec2(1.71f, 1.71f));
  EXPECT_EQ(Calc::rotate({2, 1}, {1, 1}, -90), Vec2(1, 0));
  // Unrounded, with the float π: a half turn leaves sin(π_f) ≈ −8.74e-8 in y.
  const Vec2 half = VectorExtensions::Rotate({1, 0}, {0, 0}, 180);
  EXPECT_FLOAT_EQ(half.x, -1.f);
  EXPECT_FLOAT_EQ(half.y, -8.742278e-8f);
  EXPECT_VEC2_NEAR(VectorExtensions::Rotate({2, 1}, {1, 1}, 45), Vec2(1.7071068f, 1.7071068f), 1e-6);

  // The centre comes first and the point second, the reverse of rotate. Swapped, the result would
  // be (2, 0).
  EXPECT_VEC2_NEAR(Calc::RotatePoint(Vec2(1, 1), Vec2(2, 1), 90.f), Vec2(1, 2), 1e-6);
  EXPECT_VEC3_NEAR(Calc::RotatePoint(Vec3(1, 1, 4), Vec3(2, 1, 9), 90.f), Vec3(1, 2, 0), 1e-6);
}

TEST(CalcGeometry, RandomPointsFollowTheSeededEngineSource) {
  const Vec3 centre{1, 2, 3};
  for (uint32_t seed = 1; seed <= 200; ++seed) {
    engine::Random::InitState(seed);
    // The two initialisers run left to right, so u is the first draw and v the second, in the
    // order RandomPointInCircle uses them.
    const float u = engine::Random::value(), v = engine::Random::value();
    engine::Random::InitState(seed);
    // Starts outside the range of a draw, so a call that failed to write it would be noticed.
    float ratio = -1;
    const Vec3 p = Calc::RandomPointInCircle(centre, 4, 2, ratio);
    ASSERT_EQ(ratio, v);  // the second draw is the radial fraction
    const float theta = 2 * 3.14159265f * u;
    EXPECT_VEC3_NEAR(p, centre + Vec3(std::cos(theta) * 4, std::sin(theta) * 2, 0) * ratio, 1e-5);
    // Inside the ellipse, z kept.
    const float ex = (p.x - centre.x) / 4, ey = (p.y - centre.y) / 2;
    EXPECT_LE(ex * ex + ey * ey, 1.f + 1e-5f);
    EXPECT_EQ(p.z, centre.z);

    const Vec3 s = Calc::RandomPointInSphere(centre, 3);
    // The distance equals the radius, so points lie on the surface, not inside.
    EXPECT_NEAR(VectorExtensions::GetDistance(s, centre), 3.f, 1e-5);
  }
  // The same seed before both calls lets the one-radius form be compared exactly with the
  // two-radius form given equal radii.
  engine::Random::InitState(7);
  float r1 = 0, r2 = 0;
  const Vec3 a = Calc::RandomPointInCircle(centre, 5, r1);
  engine::Random::InitState(7);
  EXPECT_EQ(Calc::RandomPointInCircle(centre, 5, 5, r2), a);
  EXPECT_EQ(r1, r2);
}

// ---------------------------------------------------------------------------------------------
// Range tests

TEST(CalcRange, CircleAndRectangle) {
  EXPECT_FALSE(Calc::InCircularRange({0, 0}, {3, 4}, 5));  // exactly at the radius
  // √(9 + 15.92) ≈ 4.99 is just under the radius.
  EXPECT_TRUE(Calc::InCircularRange({0, 0}, {3, 3.99f}, 5));

  // Borders count as inside: at skill 0 the corner (11, 3) is 10 ahead and 2 aside of (1, 1). At
  // skill 90 ahead means +y, so (−1, 6) is 5 ahead and 2 aside, while (1, 12) is 11 ahead.
  struct Case {
    Vec2 target;
    double skill;
    bool in;
  };
  // A box from (1, 1), 10 long and 4 wide, pointing along skill.
  const Case cases[] = {
      {{6, 1}, 0, true},      {{11, 3}, 0, true},   {{11.01f, 1}, 0, false}, {{6, 3.01f}, 0, false},
      {{0.99f, 1}, 0, false}, {{1, 6}, 90, true},   {{-1, 6}, 90, true},     {{1, 0}, 90, false},
      {{1, 11}, 90, true},    {{1, 12}, 90, false}, {{-4, 1}, 180, true},    {{6, 1}, 180, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Calc::InRectRange({1, 1}, c.target, 10, 4, c.skill), c.in) << c.target.x << "," << c.target.y;
}

TEST(CalcRange, Sectors) {
  // Radius and sector borders count as inside: (5, 0) and (1, 1) pass. Without wrap-around, (−1,
  // −0.01) reads about −179.4, which is 359.4 from 180 and so outside; (−1, 0.01) reads 179.4 and
  // passes.
  struct Case {
    Vec2 target;
    double skill;
    bool in;
  };
  // Radius 5, a 90° sector: ±45° about skill, no wrap-around at ±180.
  const Case cases[] = {
      {{5, 0}, 0, true},  {{5.01f, 0}, 0, false},     {{1, 1}, 0, true},        {{0, 1}, 0, false},
      {{0, 1}, 90, true}, {{-1, -0.01f}, 180, false}, {{-1, 0.01f}, 180, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Calc::InSectorRange_({0, 0}, c.target, 5, 90, c.skill), c.in) << c.target.x << "," << c.target.y;

  // With wrap-around, (1, −0.01) reads about 359.4 and is 0.6 from 0. The sector border still
  // counts: (0, −1) reads 270, exactly 45 from 315.
  struct Case3 {
    Vec3 target;
    float angle;
    bool in;
  };
  // Radius 5 (strictly inside), a 90° sector: ±45° about angle, with wrap-around at 0/360.
  const Case3 cases3[] = {
      {{1, -0.01f, 0}, 0, true}, {{1, 1, 0}, 0, true},         {{0, 1, 0}, 0, false},   {{5, 0, 0}, 0, false},
      {{4.99f, 0, 0}, 0, true},  {{-1, -0.01f, 0}, 180, true}, {{0, -1, 0}, 315, true},
  };
  const Vec3 o{0, 0, 0};
  // The angle comes before the sector width here, the other way round from InSectorRange_.
  for (const Case3& c : cases3)
    EXPECT_EQ(Calc::InSectorRange(o, c.target, 5, c.angle, 90), c.in) << c.target.x << "," << c.target.y;
  EXPECT_TRUE(Calc::InSectorRange(o, o, 5, 0, 10));  // coincident points are always inside
  // Coincident only on x and y: the angle to the target reads 0, outside a sector about 180.
  EXPECT_FALSE(Calc::InSectorRange(o, {0, 0, 7}, 5, 180, 90));
}

TEST(CalcRange, BearingSectorComparesTheWholeAngleAndLogs) {
  // Has to be alive before the calls below, whose texts are compared at the end.
  engine::ScopedLogCapture log;
  // Bearing of +y is 0; skill 350 is 10 away across the wrap.
  EXPECT_TRUE(Calc::InSectorRange_Bearing({0, 0}, {0, 1}, 5, 10, 350));
  EXPECT_FALSE(Calc::InSectorRange_Bearing({0, 0}, {0, 1}, 5, 9.5f, 350));
  EXPECT_TRUE(Calc::InSectorRange_Bearing({0, 0}, {1, 0}, 5, 90, 0));  // 90 off, sector 90: inside
  EXPECT_TRUE(Calc::InSectorRange_Bearing({0, 0}, {0, 5}, 5, 0, 0));   // exactly at the radius
  EXPECT_FALSE(Calc::InSectorRange_Bearing({0, 0}, {0, 6}, 5, 360, 0));
  // Each text holds bearing, difference and sector. There are four for five calls: the last target
  // is beyond the radius, so that call returns before it logs.
  EXPECT_EQ(log->Texts(engine::LogLevel::Info), (std::vector<std::string>{"0,10,10", "0,10,9.5", "90,90,90", "0,0,0"}));
}

// ---------------------------------------------------------------------------------------------
// Spacing and envelope

TEST(CalcSpacing, SymmetricSlots) {
  // The offset is i − (n − 1) / 2, symmetric about 0: 0 − 1 for three slots, 0 − 1.5 for four.
  EXPECT_FLOAT_EQ(Calc::Sharing(0, 3), -1);
  EXPECT_FLOAT_EQ(Calc::Sharing(1, 3), 0);
  EXPECT_FLOAT_EQ(Calc::Sharing(2, 3), 1);
  EXPECT_FLOAT_EQ(Calc::Sharing(0, 4), -1.5f);
  std::vector<std::pair<int, float>> calls;
  Calc::Sharing(4, [&](int i, float off) { calls.emplace_back(i, off); });
  EXPECT_EQ(calls, (std::vector<std::pair<int, float>>{{0, -1.5f}, {1, -0.5f}, {2, 0.5f}, {3, 1.5f}}));
  Calc::Sharing(3, {});  // no action: nothing to call

  const std::vector<float> widths{10, 20, 30};
  const std::array<float, 3> asArray{10, 20, 30};
  const auto w = [](float v) { return v; };
  // Slots lie side by side, centred on 0, and the result is a slot's middle. The total of 60
  // starts at −30, so the middles are −30 + 5, −20 + 10 and 0 + 15.
  const float want[] = {-25, -10, 15};
  for (int i = 0; i < 3; ++i) {
    EXPECT_FLOAT_EQ(Calc::SharingWidth(widths, i, w), want[i]) << i;
    EXPECT_FLOAT_EQ(Calc::SharingWidth(asArray, i, w), want[i]) << i;
  }
  // An index outside the list throws on either side.
  EXPECT_THROW(Calc::SharingWidth(widths, 3, w), std::out_of_range);
  EXPECT_THROW(Calc::SharingWidth(widths, -1, w), std::out_of_range);
}

TEST(CalcSpacing, TrapezoidEnvelope) {
  struct Case {
    float x, want;
  };
  // Up over 1, flat for 2, down over 1. Outside that span the slopes go on below zero: x = 5 gives
  // −1, so callers must clamp if they need to.
  for (const Case c : {Case{0, 0}, Case{0.5f, 0.5f}, Case{1, 1}, Case{2, 1}, Case{3, 1}, Case{3.5f, 0.5f}, Case{4, 0},
                       Case{5, -1}, Case{-1, -1}})
    EXPECT_FLOAT_EQ(LineFun::Trapezoid(c.x, 1, 2, 1), c.want) << c.x;
  EXPECT_FLOAT_EQ(LineFun::Trapezoid(0.5f, 1), 0.5f);  // t = 0: a triangle
  EXPECT_FLOAT_EQ(LineFun::Trapezoid(1, 1), 1.f);
  // The last argument scales the height: at 1.5 the triangle is halfway down, 0.5 × 4 = 2.
  EXPECT_FLOAT_EQ(LineFun::Trapezoid(1.5f, 1, 0, 4), 2.f);
}

}  // namespace
