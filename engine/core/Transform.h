#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// Position, scale and z rotation relative to the parent. 2D affine: the game is flat.
class Transform : public Component {
 public:
  Transform() = default;

  Vec3 localPosition{};
  Vec3 localScale{1, 1, 1};
  float localEulerZ = 0;  // degrees, counter-clockwise

  GameObject* parentObject() const;
  Transform* parent() const;
  std::size_t childCount() const;
  Transform* GetChild(std::size_t i) const;
  void SetParent(Transform* p, int index = -1);
  int GetSiblingIndex() const;
  void SetSiblingIndex(int i);
  void SetAsLastSibling();
  void SetAsFirstSibling();
  Transform* Find(std::string_view path) const;

  // Local space to the parent's space. RectTransform adds its anchored placement.
  virtual Affine2 LocalMatrix() const;
  Affine2 LocalToWorld() const;
  Affine2 WorldToLocal() const { return LocalToWorld().Inverse(); }
  Vec3 position() const;
  void SetPosition(Vec3 world);
  Vec2 TransformPoint(Vec2 local) const { return LocalToWorld().Apply(local); }
  Vec2 InverseTransformPoint(Vec2 world) const { return WorldToLocal().Apply(world); }
  Vec3 lossyScale() const;

 protected:
  explicit Transform(ComponentKind kind) : Component(kind) {}
};

}  // namespace engine
