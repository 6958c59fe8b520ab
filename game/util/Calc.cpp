/*
 * Rounds numbers, draws random values and does plane geometry through small functions built on one
 * another. The two-decimal `round` sits under the float and double `Ran`, and through them
 * `RanPro`, and under `rotate`, so its step of 0.01 also reaches chances and the box test. Range
 * tests take distance from `Dis` and direction from a helper with its own angle convention, so the
 * angle passed in must follow the convention of the test chosen.
 */
#include "game/util/Calc.h"

#include <cmath>
#include <string>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "game/util/VectorExtensions.h"

namespace Calc {

using engine::Vec2;
using engine::Vec3;

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDeg2Rad = kPi / 180.0;
constexpr double kRad2Deg = 180.0 / kPi;

// Powers of ten written out, so that every scale factor is the exact double of its decimal.
constexpr double kPow10[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
constexpr int kMaxDigits = 15;
// From here on a double has no fractional digits left to round at the scales above.
constexpr double kRoundLimit = 1e16;

// Half to even without depending on the floating-point environment's rounding mode.
double RoundHalfEven(double v) {
  const double lower = std::floor(v);
  const double frac = v - lower;  // exact for every finite double
  // On an exact half the even neighbour wins: 12.5 has lower 12 and stays 12, 37.5 has lower 37
  // and becomes 38. Flooring keeps `frac` non-negative below zero too, so −2.5 has lower −3 and
  // becomes −2.
  if (frac > 0.5) return lower + 1;
  if (frac < 0.5) return lower;
  return std::fmod(lower, 2.0) == 0 ? lower : lower + 1;
}

}  // namespace

double round(double f, int num) {
  if (num < 0 || num > kMaxDigits)
    throw std::out_of_range("Calc::round: decimals must lie in [0, 15], got " + std::to_string(num));
  // Written as a negated comparison so that NaN, which fails every comparison, also takes the
  // early return.
  if (!(std::fabs(f) < kRoundLimit)) return f;
  const double p = kPow10[num];
  return RoundHalfEven(f * p) / p;
}

int32_t Ran(int32_t a, int32_t b) {
  if (a > b) throw std::invalid_argument(fmt::format("Calc::Ran: minimum {} is greater than maximum {}", a, b));
  return engine::SystemRandom().Next(a, b);
}

float Ran(float a, float b) {
  const double u = engine::SystemRandom().NextDouble();
  return static_cast<float>(round(u * static_cast<double>(b - a) + a, 2));
}

double Ran(double a, double b) {
  const double u = engine::SystemRandom().NextDouble();
  return round(u * (b - a) + a, 2);
}

// The 0.f and 100.f literals select the float overload and its two-decimal draw; integer literals
// would pick whole numbers below 100.
bool RanPro(float value) { return Ran(0.f, 100.f) <= value; }

// One of the two differences goes the short way round: for 350 and 10 they are 340 and 20, so the
// result is 20. Adding 360 keeps both operands positive for angles in [0, 360).
float AngleDiff(float a, float b) { return std::min(std::fmod(a - b + 360.f, 360.f), std::fmod(b - a + 360.f, 360.f)); }

double Angle(Vec2 origin, Vec2 target) {
  const Vec2 d = target - origin;
  return std::atan2(static_cast<double>(d.y), static_cast<double>(d.x)) * kRad2Deg;
}

float Angle_Bearing(Vec2 origin, Vec2 target) {
  const Vec2 d = target - origin;
  return static_cast<float>(std::atan2(static_cast<double>(d.x), static_cast<double>(d.y)) * kRad2Deg);
}

float Dis(Vec2 a, Vec2 b) {
  const double dx = static_cast<double>(a.x) - b.x;
  const double dy = static_cast<double>(a.y) - b.y;
  return static_cast<float>(std::sqrt(dx * dx + dy * dy));
}

Vec3 GetRoundPoint(Vec3 origin, float radius, float angle) {
  const double rad = angle * kDeg2Rad;
  return origin + Vec3(static_cast<float>(std::cos(rad) * radius), static_cast<float>(std::sin(rad) * radius), 0.f);
}

Vec2 PointDirMove(Vec2 point, Vec2 direction, float dis) {
  const float len = direction.Length();
  // A near-zero direction has no usable unit vector, and dividing by its length would give huge or
  // non-finite coordinates.
  if (len < 1e-5f) return point;
  return point + direction / len * dis;
}

Vec3 PointDirMove(Vec3 point, Vec3 direction, float dis) {
  const float len = direction.Length();
  if (len < 1e-5f) return point;
  return point + direction * (dis / len);
}

Vec2 rotate(Vec2 point, Vec2 centre, double angle) {
  const double rad = angle * kDeg2Rad;
  const double c = std::cos(rad), s = std::sin(rad);
  const double dx = static_cast<double>(point.x) - centre.x;
  const double dy = static_cast<double>(point.y) - centre.y;
  return {static_cast<float>(round(dx * c - dy * s + centre.x, 2)),
          static_cast<float>(round(dx * s + dy * c + centre.y, 2))};
}

namespace {
// Unlike `rotate`, this works in float and leaves the result unrounded, so `RotatePoint` keeps
// fractions finer than 0.01.
Vec2 TurnZ(Vec2 v, float degrees) {
  const float rad = degrees * static_cast<float>(kDeg2Rad);
  const float c = std::cos(rad), s = std::sin(rad);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}
}  // namespace

Vec2 RotatePoint(Vec2 pivot, Vec2 point, float rotationZ) { return pivot + TurnZ(point - pivot, rotationZ); }

Vec3 RotatePoint(Vec3 pivot, Vec3 point, float rotationZ) {
  const Vec2 r = TurnZ(Vec2(point - pivot), rotationZ);
  return {pivot.x + r.x, pivot.y + r.y, 0.f};
}

Vec3 RandomPointInCircle(Vec3 centre, float semiMajorAxis, float semiMinorAxis, float& ratio) {
  // The angle is drawn before the ratio; swapping the two draws would change the points a seeded
  // run reproduces.
  const float theta = 2.f * static_cast<float>(kPi) * engine::Random::value();
  const Vec3 edge = centre + Vec3(std::cos(theta) * semiMajorAxis, std::sin(theta) * semiMinorAxis, 0.f);
  ratio = engine::Random::value();
  return Vec3::Lerp(centre, edge, engine::Clamp01(ratio));
}

Vec3 RandomPointInCircle(Vec3 centre, float radius, float& ratio) {
  return RandomPointInCircle(centre, radius, radius, ratio);
}

Vec3 RandomPointInSphere(Vec3 centre, float radius) {
  const float u = engine::Random::value();
  const float v = engine::Random::value();
  // Drawing the cosine of theta uniformly from −1 to 1 spreads points evenly over the surface; a
  // uniform theta would crowd them at the poles.
  const float theta = std::acos(2.f * v - 1.f);
  const float phi = 2.f * static_cast<float>(kPi) * u;
  return centre + Vec3(std::cos(phi) * std::sin(theta), std::sin(phi) * std::sin(theta), std::cos(theta)) * radius;
}

bool InCircularRange(Vec2 origin, Vec2 target, float radius) { return Dis(origin, target) < radius; }

bool InRectRange(Vec2 origin, Vec2 target, float radius, float width, double skill_Angle) {
  // Turning the target back by the box's angle lets plain axis-aligned comparisons do the test.
  // With the origin at (0, 0) and an angle of 90, a target at (0, 3) becomes (3, 0), which is
  // inside for a length of 5.
  const Vec2 p = rotate(target, origin, -skill_Angle);
  return origin.x <= p.x && p.x <= origin.x + radius && origin.y - width / 2 <= p.y && p.y <= origin.y + width / 2;
}

bool InSectorRange_(Vec2 origin, Vec2 target, double Radius, double sector_Angle, double skill_Angle) {
  return Dis(origin, target) <= Radius && std::fabs(Angle(origin, target) - skill_Angle) <= sector_Angle * 0.5;
}

bool InSectorRange_Bearing(Vec2 origin, Vec2 target, float Radius, float sector_Angle, float skill_Angle) {
  if (Dis(origin, target) > Radius) return false;
  const float a = Angle_Bearing(origin, target);
  // Folds the difference into 0 to 180: a skill angle of 350 and a bearing of 10 differ by 340,
  // which becomes 20.
  float d = std::fmod(std::fabs(skill_Angle - a), 360.f);
  if (d > 180.f) d = 360.f - d;
  engine::Log::Info(fmt::format("{},{},{}", a, d, sector_Angle));
  return d <= sector_Angle;
}

bool InSectorRange(Vec3 origin, Vec3 target, float radius, float angle, float sectorAngle) {
  const Vec3 diff = target - origin;
  // Coincident points have no direction to compare, so they are accepted before the angle is
  // taken. This check includes z, while the distance below ignores it.
  if (diff.x * diff.x + diff.y * diff.y + diff.z * diff.z < 1e-10f) return true;
  if (!(Dis(origin, target) < radius)) return false;
  return AngleDiff(VectorExtensions::GetAngle(origin, target), angle) <= sectorAngle * 0.5f;
}

// Subtracting half of the last index centres the row: four slots give −1.5, −0.5, 0.5 and 1.5, and
// a single slot gives 0.
float Sharing(int index, float sum) { return static_cast<float>(index) - (sum - 1) * 0.5f; }

void Sharing(int sum, const std::function<void(int, float)>& fun) {
  if (!fun) return;
  // A zero or negative `sum` makes no calls.
  for (int i = 0; i < sum; ++i) fun(i, Sharing(i, static_cast<float>(sum)));
}

}  // namespace Calc
