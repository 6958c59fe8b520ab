#pragma once
// The toolkit's numbers: random picks and chances, rounding with ties to even, plane geometry for
// the UI and for range tests, and the spacing rules for symmetric layouts. Everything is static
// and keeps no state between calls.
//
// Two random sources, never mixed within one operation:
// - the base generator (engine::SystemRandom): a freshly seeded instance per call, so quick
//   successive picks are independent; it serves picks, chances and the reorderings of lists;
// - the engine's seedable source (engine::Random): random enum values and random points, so
//   that a seeded run reproduces them.
//
// Angles are in degrees. Operations on 2D points take engine::Vec2; a Vec3 passed to them loses
// its z through the implicit conversion.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Enum.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"

namespace Calc {

// ---------------------------------------------------------------------------------------------
// Rounding

// f rounded to `num` decimals, ties to the even neighbour. f is multiplied by 10^num in double
// and that product is rounded half to even, so a tie is a product whose fraction is exactly .5:
// 0.125 → 0.12 and 0.375 → 0.38; 2.675 (stored as 2.67499999…) still gives 2.68 because
// 2.675 × 100 comes out as exactly 267.5, while 1.005 × 100 comes out as 100.49999… and gives 1.0.
// Magnitudes of 1e16 and above (and NaN, ±inf) come back unchanged, as they carry no decimals worth
// rounding. `num` must lie in [0, 15]: std::out_of_range otherwise.
double round(double f, int num = 2);

// ---------------------------------------------------------------------------------------------
// Random numbers (base generator)

// Integer in [a, b); a == b gives a. a > b throws std::invalid_argument.
int32_t Ran(int32_t a, int32_t b);
// u × (b − a) + a with u in [0, 1), rounded to 2 decimals (ties to even). Because of the
// rounding the upper bound itself can come out: Ran(1.f, 2.f) returns 2 about once in 200 calls.
float Ran(float a, float b);
double Ran(double a, double b);

// A percentage chance: a two-decimal draw in [0, 100] is compared with `value`. 100 or more always
// succeeds; 0 still succeeds when the draw rounds to 0.00 (about once in 20,000 calls).
bool RanPro(float value);

// A uniformly chosen element; nullopt for an empty list.
template <class T>
std::optional<T> RanList(const std::vector<T>& list) {
  if (list.empty()) return std::nullopt;
  return list[static_cast<std::size_t>(Ran(0, static_cast<int32_t>(list.size())))];
}

// RanList over the elements that satisfy `pred`, kept in their order.
template <class T, class Pred>
  requires std::is_invocable_r_v<bool, Pred&, const T&>
std::optional<T> RanList(const std::vector<T>& list, Pred pred) {
  std::vector<T> matching;
  for (const T& e : list)
    if (pred(e)) matching.push_back(e);
  return RanList(matching);
}

// Picks as RanList, then removes the first element equal to the pick. An empty list stays empty.
template <class T>
std::optional<T> RanRemoveList(std::vector<T>& list) {
  std::optional<T> pick = RanList(list);
  if (pick) {
    auto it = std::find(list.begin(), list.end(), *pick);
    if (it != list.end()) list.erase(it);
  }
  return pick;
}

// ---------------------------------------------------------------------------------------------
// Weighted pick

// One candidate of a weighted pick.
template <class T>
struct Weight {
  T Key{};
  double Value = 0;
  Weight() = default;
  Weight(T key, double value) : Key(std::move(key)), Value(value) {}
};

// The outcome of a weighted pick: the hit candidate's key (none on a miss) and the chance of this
// outcome as a fraction, rounded to 4 decimals.
template <class T>
struct WeightRes {
  bool ok = true;
  std::optional<T> key;
  double odds = 0;
};

template <class T>
using WeightAction = std::function<void(const WeightRes<T>&)>;

namespace detail {

template <class T>
double WeightTotal(const std::vector<Weight<T>>& list) {
  double total = 0;
  for (const Weight<T>& w : list) total += w.Value;
  return total;
}

// Below a total of 100 the weights read as percentages; from 100 on they are relative.
inline double WeightScale(double total) { return std::max(total, 100.0); }

// The walk of RanWeight for a given draw; split out so that the borders can be checked exactly.
// A draw on the border between two candidates goes to the earlier one.
template <class T>
WeightRes<T> PickWeight(const std::vector<Weight<T>>& list, double draw) {
  const double total = WeightTotal(list);
  const double scale = WeightScale(total);
  WeightRes<T> res;
  for (const Weight<T>& w : list) {
    if (draw <= w.Value) {
      res.key = w.Key;
      res.odds = Calc::round(w.Value / scale, 4);
      return res;
    }
    draw -= w.Value;
  }
  res.ok = false;
  res.odds = Calc::round((100.0 - total) / scale, 4);
  return res;
}

}  // namespace detail

// Weighted pick. With `absolute` false and weights summing below 100 the weights are percentages
// and the rest up to 100 is the chance of a miss; with weights summing to 100 or more, or with
// `absolute` true, they are relative. `odds` always divides by max(total, 100), also when
// `absolute` is true. Weights are not checked: negative ones take part in the sums as they are.
// `success` gets a hit, `error` a miss; either may be empty.
template <class T>
WeightRes<T> RanWeight(const std::vector<Weight<T>>& list, std::type_identity_t<WeightAction<T>> success = {},
                       std::type_identity_t<WeightAction<T>> error = {}, bool absolute = false) {
  const double total = detail::WeightTotal(list);
  const double draw = Ran(0.0, absolute ? total : detail::WeightScale(total));
  WeightRes<T> res = detail::PickWeight(list, draw);
  if (res.ok) {
    if (success) success(res);
  } else if (error) {
    error(res);
  }
  return res;
}

// ---------------------------------------------------------------------------------------------
// Random enum value (engine source)

// A uniformly chosen declared value of T; the declared values are taken in ascending order of
// their numbers, so a seeded engine source gives the same value whatever the declaration order.
template <engine::ListedEnum T>
T RandomEnum() {
  constexpr std::size_t n = engine::EnumCount<T>();
  static_assert(n > 0, "RandomEnum needs an enum with at least one listed member");
  std::vector<T> values;
  values.reserve(n);
  for (const auto& m : engine::EnumMembers<T>()) values.push_back(m.value);
  std::stable_sort(values.begin(), values.end(), [](T a, T b) { return engine::EnumToInt(a) < engine::EnumToInt(b); });
  return values[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int32_t>(n)))];
}

// ---------------------------------------------------------------------------------------------
// Angles and distances (2D)

// The unsigned difference of two angles in [0, 360): 0 to 180.
float AngleDiff(float a, float b);
// atan2(dy, dx) in degrees, −180 to 180, 0 along +x, counter-clockwise.
double Angle(engine::Vec2 origin, engine::Vec2 target);
// atan2(dx, dy) in degrees: 0 along +y, clockwise (a compass bearing).
float Angle_Bearing(engine::Vec2 origin, engine::Vec2 target);
// Distance computed in double, returned as float.
float Dis(engine::Vec2 a, engine::Vec2 b);

// ---------------------------------------------------------------------------------------------
// Points

// origin + (cos(angle) × radius, sin(angle) × radius, 0), angle in degrees.
engine::Vec3 GetRoundPoint(engine::Vec3 origin, float radius, float angle);

// point + unit(direction) × dis; a direction shorter than 0.00001 leaves the point where it is.
engine::Vec2 PointDirMove(engine::Vec2 point, engine::Vec2 direction, float dis);
engine::Vec3 PointDirMove(engine::Vec3 point, engine::Vec3 direction, float dis);

// The point turned counter-clockwise by `angle` about `centre`, each coordinate rounded to
// 2 decimals (ties to even).
engine::Vec2 rotate(engine::Vec2 point, engine::Vec2 centre, double angle);

// pivot + (point − pivot) turned by the rotation. The engine keeps an object's rotation as one
// angle about z (Transform::localEulerZ, degrees, counter-clockwise), so that angle is the rotation.
engine::Vec2 RotatePoint(engine::Vec2 pivot, engine::Vec2 point, float rotationZ);
// (pivot.x + r.x, pivot.y + r.y, 0), r being (point − pivot) turned by the rotation.
engine::Vec3 RotatePoint(engine::Vec3 pivot, engine::Vec3 point, float rotationZ);

// θ = 2π × (engine draw); edge = centre + (cos θ × a, sin θ × b, 0); `ratio` = a second engine
// draw; the result lies `ratio` of the way from the centre to the edge, keeping the centre's z.
// The radial fraction is uniform, not the area: points are denser near the centre.
engine::Vec3 RandomPointInCircle(engine::Vec3 centre, float semiMajorAxis, float semiMinorAxis, float& ratio);
engine::Vec3 RandomPointInCircle(engine::Vec3 centre, float radius, float& ratio);
// A point on the sphere's surface, uniform over the surface (two engine draws).
engine::Vec3 RandomPointInSphere(engine::Vec3 centre, float radius);

// ---------------------------------------------------------------------------------------------
// Range tests (2D)

// Strictly inside: a target exactly at the radius is outside.
bool InCircularRange(engine::Vec2 origin, engine::Vec2 target, float radius);
// A box of length `radius` and width `width` that starts at the origin and points along
// `skill_Angle`; borders count as inside. The target is turned with `rotate`, so the test sees
// its coordinates rounded to 2 decimals.
bool InRectRange(engine::Vec2 origin, engine::Vec2 target, float radius, float width, double skill_Angle);
// Distance ≤ Radius and |Angle − skill_Angle| ≤ sector_Angle / 2, with no wrap-around at ±180.
bool InSectorRange_(engine::Vec2 origin, engine::Vec2 target, double Radius, double sector_Angle, double skill_Angle);
// Bearings (0 along +y, clockwise) with wrap-around; `sector_Angle` is compared whole, not halved.
// Writes "a,d,sector_Angle" to the information log for every target within the radius.
bool InSectorRange_Bearing(engine::Vec2 origin, engine::Vec2 target, float Radius, float sector_Angle,
                           float skill_Angle);
// 3D arguments, 2D test: coincident points are inside; otherwise distance < radius and the angle
// to the target within sectorAngle / 2 of `angle`, with wrap-around.
bool InSectorRange(engine::Vec3 origin, engine::Vec3 target, float radius, float angle, float sectorAngle);

// ---------------------------------------------------------------------------------------------
// Spacing

// The offset of slot `index` among `sum` unit-spaced slots centred on 0.
float Sharing(int index, float sum);
// Calls `fun`(i, offset of slot i) for i = 0 … sum − 1.
void Sharing(int sum, const std::function<void(int, float)>& fun);

// The distance from the middle of a row of elements laid edge to edge to the middle of element
// i; negative to the left. An i outside the row throws std::out_of_range.
template <class T, class WidthFn>
  requires std::is_invocable_r_v<float, WidthFn&, const T&>
float SharingWidth(std::span<const T> items, int i, WidthFn width) {
  if (i < 0 || static_cast<std::size_t>(i) >= items.size())
    throw std::out_of_range("SharingWidth: index outside the row");
  const auto at = static_cast<std::size_t>(i);
  float left = 0, right = 0;
  for (std::size_t j = 0; j <= at; ++j) left += width(items[j]);
  for (std::size_t j = at; j < items.size(); ++j) right += width(items[j]);
  return (left - right) * 0.5f;
}

template <class T, class WidthFn>
float SharingWidth(const std::vector<T>& items, int i, WidthFn width) {
  return SharingWidth(std::span<const T>(items), i, std::move(width));
}

template <class T, std::size_t N, class WidthFn>
float SharingWidth(const std::array<T, N>& items, int i, WidthFn width) {
  return SharingWidth(std::span<const T>(items), i, std::move(width));
}

}  // namespace Calc
