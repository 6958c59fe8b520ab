/*
 * Stateless geometry on engine vectors. Angle queries rest on GetAngle, which fixes the degree
 * convention and the [0, 360) range. A move by angle runs from AwayMove through the Vec3 and then
 * the Vec2 form of AngleMove into DirMove, so it shares DirMove's treatment of very short
 * directions.
 */
#include "game/util/VectorExtensions.h"

#include <cmath>

#include "game/util/Calc.h"
#include "game/util/FloatExtensions.h"

namespace VectorExtensions {

using engine::Vec2;
using engine::Vec3;

namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr float kDeg2Rad = static_cast<float>(kPi / 180.0);
}  // namespace

Vec3 Round(Vec3 v, int num) { return {FloatExtensions::Round(v.x, num), FloatExtensions::Round(v.y, num), 1.f}; }

float GetAngle(Vec3 origin, Vec3 target, bool /*DrawRay*/) {
  const Vec3 d = target - origin;
  // atan2 in double so that the axes come out as exact whole degrees (90, 180, 270).
  const double deg = std::atan2(static_cast<double>(d.y), static_cast<double>(d.x)) * 180.0 / kPi;
  return FloatExtensions::ToAngle(static_cast<float>(deg));
}

int GetAngleInt(Vec3 origin, Vec3 target, bool DrawRay) {
  return static_cast<int>(std::floor(GetAngle(origin, target, DrawRay)));
}

float GetIncludedAngle(Vec3 origin, Vec3 A, Vec3 B) {
  // The raw difference can be negative, so it is normalised again: A at 10 and B at 350 give -340,
  // which becomes 20.
  return FloatExtensions::ToAngle(GetAngle(origin, A) - GetAngle(origin, B));
}

float GetDistance(Vec3 a, Vec3 b) { return Vec3::Distance(a, b); }

Vec3 GetCenter(Vec3 a, Vec3 b) { return (a + b) * 0.5f; }

Vec2 ToV2(Vec3 v) { return {v.x, v.y}; }
Vec3 ToV3(Vec2 v) { return {v.x, v.y, 0.f}; }

std::vector<Vec2> ToV2(std::span<const Vec3> vs) {
  std::vector<Vec2> out;
  out.reserve(vs.size());
  for (const Vec3& v : vs) out.push_back(ToV2(v));
  return out;
}

std::vector<Vec3> ToV3(std::span<const Vec2> vs) {
  std::vector<Vec3> out;
  out.reserve(vs.size());
  for (const Vec2& v : vs) out.push_back(ToV3(v));
  return out;
}

Vec3 GetRoundPoint(Vec3 origin, float radius, float angle) { return Calc::GetRoundPoint(origin, radius, angle); }

Vec2 DirMove(Vec2 origin, Vec2 direction, float dis) { return Calc::PointDirMove(origin, direction, dis); }

Vec2 AngleMove(Vec2 origin, float angle, float dis) {
  const float rad = angle * kDeg2Rad;
  // DirMove normalises the direction, so its length does not scale the step, but its sign counts:
  // angle 0 with dis -2 gives unit (-1, 0) times -2, a move of +2 in x. A dis of 0 leaves the
  // origin unchanged.
  return DirMove(origin, {std::cos(rad) * dis, std::sin(rad) * dis}, dis);
}

Vec3 AngleMove(Vec3 origin, float angle, float dis) { return ToV3(AngleMove(ToV2(origin), angle, dis)); }

// The angle is measured from target to self, so self (3, 0) and target (1, 0) with dis 2 end at
// (5, 0). Coinciding points give angle 0, a step along +x.
Vec3 AwayMove(Vec3 self, Vec3 target, float dis) { return AngleMove(self, GetAngle(target, self), dis); }

Vec2 Rotate(Vec2 point, Vec2 centre, double angle) {
  constexpr double kFloatPi = 3.1415927410125732;
  const double rad = angle * kFloatPi / 180.0;
  const double c = std::cos(rad), s = std::sin(rad);
  const double dx = static_cast<double>(point.x) - centre.x;
  const double dy = static_cast<double>(point.y) - centre.y;
  return {static_cast<float>(dx * c - dy * s + centre.x), static_cast<float>(dx * s + dy * c + centre.y)};
}

}  // namespace VectorExtensions
