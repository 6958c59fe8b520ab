#pragma once
// Operations on engine vectors: angles and distances between points, moves along a direction or
// an angle, turns about a centre, rounding and 2D/3D conversion. Angles are in degrees; the
// operations that take 2D points work on x and y, and a Vec3 passed to them loses its z.
#include <span>
#include <vector>

#include "engine/core/Math.h"

namespace VectorExtensions {

// x and y rounded to `num` decimals with ties to even (FloatExtensions::Round); z of the result is
// 1, not the input's z.
engine::Vec3 Round(engine::Vec3 v, int num = 3);

// atan2(dy, dx) of target − origin in degrees, normalised to [0, 360). `DrawRay` asks for a red
// debug line from the origin along the difference; that line belongs to editor tooling, which
// this build does not have, so the flag changes nothing here.
float GetAngle(engine::Vec3 origin, engine::Vec3 target, bool DrawRay = false);
// The floor of GetAngle.
int GetAngleInt(engine::Vec3 origin, engine::Vec3 target, bool DrawRay = false);
// The angle from B to A as seen from the origin, in [0, 360).
float GetIncludedAngle(engine::Vec3 origin, engine::Vec3 A, engine::Vec3 B);

float GetDistance(engine::Vec3 a, engine::Vec3 b);  // 3D
engine::Vec3 GetCenter(engine::Vec3 a, engine::Vec3 b);

engine::Vec2 ToV2(engine::Vec3 v);  // drops z
engine::Vec3 ToV3(engine::Vec2 v);  // z = 0
std::vector<engine::Vec2> ToV2(std::span<const engine::Vec3> vs);
std::vector<engine::Vec3> ToV3(std::span<const engine::Vec2> vs);

// origin + (cos(angle) × radius, sin(angle) × radius, 0), as Calc::GetRoundPoint.
engine::Vec3 GetRoundPoint(engine::Vec3 origin, float radius, float angle);

// origin + unit(direction) × dis; a direction shorter than 0.00001 leaves the origin unchanged.
engine::Vec2 DirMove(engine::Vec2 origin, engine::Vec2 direction, float dis);

// DirMove(origin, (cos(angle) × dis, sin(angle) × dis), dis). The sign of `dis` flips the
// direction and the step alike, so the move is |dis| along the angle whatever the sign.
engine::Vec2 AngleMove(engine::Vec2 origin, float angle, float dis);
// The same move on x and y; being a 2D move, the result has z = 0.
engine::Vec3 AngleMove(engine::Vec3 origin, float angle, float dis);

// A step of |dis| straight away from the target: AngleMove(self, GetAngle(target, self), dis).
engine::Vec3 AwayMove(engine::Vec3 self, engine::Vec3 target, float dis);

// The point turned counter-clockwise by `angle` about `centre`, without rounding, computed in
// double with π taken as the float π (3.1415927410125732), the value the box corners are built on.
engine::Vec2 Rotate(engine::Vec2 point, engine::Vec2 centre, double angle);

}  // namespace VectorExtensions
