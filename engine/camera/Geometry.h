#pragma once
// Space geometry for cameras: vector products, rays and planes. Vec3 itself lives in core; the
// operations only cameras and their users need are kept here.
#include <cmath>

#include "engine/core/Math.h"

namespace engine {

constexpr Vec3 operator-(Vec3 v) { return {-v.x, -v.y, -v.z}; }
constexpr Vec3 operator/(Vec3 v, float s) { return {v.x / s, v.y / s, v.z / s}; }
constexpr Vec3 operator*(float s, Vec3 v) { return v * s; }

constexpr float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
constexpr Vec3 Cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
constexpr float SqrMagnitude(Vec3 v) { return Dot(v, v); }
// The unit vector along v; the zero vector when v is too short to have a direction (1e-5 or less).
inline Vec3 Normalized(Vec3 v) {
  const float len = v.Length();
  return len > 1e-5f ? v / len : Vec3::zero();
}
// Equal within the engine's vector tolerance: squared distance below 1e-10.
constexpr bool ApproximatelyEqual(Vec3 a, Vec3 b) { return SqrMagnitude(a - b) < 1e-10f; }

// A half-line from `origin` along `direction` (kept unit length).
struct Ray {
  Vec3 origin;
  Vec3 direction{0, 0, 1};
  Ray() = default;
  Ray(Vec3 o, Vec3 d) : origin(o), direction(Normalized(d)) {}
  Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

// The points p with Dot(normal, p) + distance == 0; `normal` is unit length and its side is the
// positive one.
struct Plane {
  Vec3 normal{0, 0, 1};
  float distance = 0;
  Plane() = default;
  Plane(Vec3 n, float d) : normal(Normalized(n)), distance(d) {}
  Plane(Vec3 n, Vec3 point) : normal(Normalized(n)), distance(-Dot(normal, point)) {}

  float GetDistanceToPoint(Vec3 p) const { return Dot(normal, p) + distance; }
  bool IsOnPositiveSide(Vec3 p) const { return GetDistanceToPoint(p) > 0; }
  // Where the ray meets the plane: true with the distance along the ray when it does so ahead of
  // its origin. A ray parallel to the plane never meets it (enter 0); one that meets it behind
  // its origin answers false with that negative distance.
  bool Raycast(const Ray& ray, float& enter) const {
    const float along = Dot(ray.direction, normal);
    const float towards = -Dot(ray.origin, normal) - distance;
    if (std::fabs(along) < 1e-6f) {
      enter = 0;
      return false;
    }
    enter = towards / along;
    return enter > 0;
  }
};

}  // namespace engine
