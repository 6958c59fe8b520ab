#pragma once
// A camera over the world: perspective or orthographic, looking along +z with y up and x to the
// right, from its transform's position. The game is flat, so a camera turns with nothing: its
// transform's rotation is not used.
//
// Spaces:
//   world     world units; the camera stands at position() and looks towards +z
//   viewport  x and y from 0 to 1 across the view (0, 0 bottom-left), z the depth in front of
//             the camera in world units (negative behind it)
//   screen    pixels of the screen (Screen::width() × height()), origin bottom-left, z as viewport
// A point behind the camera keeps its side in viewport and screen terms: it is measured by its
// distance, so a point behind and to the right still reads x > 0.5.
#include <array>
#include <optional>
#include <vector>

#include "engine/camera/Geometry.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Camera : public Component {
 public:
  bool orthographic = false;
  float orthographicSize = 5;  // half the view's height in world units
  float fieldOfView = 60;      // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  // The camera Camera::main() answers; several may be marked, the first enabled one wins.
  bool isMainCamera = true;

  // Width over height: the screen's unless set.
  float aspect() const;
  void SetAspect(float a) { aspect_ = a; }
  void ResetAspect() { aspect_.reset(); }
  int pixelWidth() const;
  int pixelHeight() const;

  Vec3 position() const;
  static constexpr Vec3 forward() { return {0, 0, 1}; }

  Vec3 WorldToViewportPoint(Vec3 world) const;
  Vec3 ViewportToWorldPoint(Vec3 viewport) const;
  Vec3 WorldToScreenPoint(Vec3 world) const;
  Vec3 ScreenToWorldPoint(Vec3 screen) const;
  Vec3 ScreenToViewportPoint(Vec3 screen) const;
  Vec3 ViewportToScreenPoint(Vec3 viewport) const;
  // From the near plane through the point, away from the camera.
  Ray ScreenPointToRay(Vec2 screen) const;
  Ray ViewportPointToRay(Vec2 viewport) const;

  // The planes that bound the view, normals pointing inside, in the order left, right, bottom,
  // top, near, far.
  std::array<Plane, 6> FrustumPlanes() const;
  // Signed distance to each plane at least -tolerance.
  static bool IsPointInFrustum(const std::array<Plane, 6>& planes, Vec3 p, float tolerance = 0);

  // How the flat world at depth z (world z) lands on the screen: world units to screen pixels.
  // None when that depth is outside the clip planes.
  std::optional<Affine2> ProjectionAt(float worldZ) const;

  // The main camera of the current world (null when there is none).
  static Camera* main();
  // Every enabled camera of the current world, in the order they were enabled.
  static std::vector<Camera*> allCameras();

  void OnEnable() override;
  void OnDisable() override;

 private:
  // Half the view's size one unit in front of the camera (perspective) or in total (orthographic).
  Vec2 HalfExtent(float depth) const;
  std::optional<float> aspect_;
};

}  // namespace engine
