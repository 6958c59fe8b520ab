/*
 * Keeps lists of a world's live UI components and runs the work of each frame over them: events in
 * the Input phase, then fades, selectable states and layouts in the Layout phase. Drawing and
 * raycasting both use Walk, which visits canvases back to front and hands each object to a
 * callback as a UINode with its inherited transform, alpha, clip and raycast settings worked out,
 * so both see the same picture. The lists hold Refs, whose objects may be gone, so entries are
 * tested before use.
 */
#include "engine/ui/UISystem.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GUI.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

namespace {

template <class T>
void AddUnique(std::vector<Ref<T>>& list, T* item) {
  for (auto& r : list)
    if (r.get() == item) return;
  list.emplace_back(item);
}

template <class T>
void RemoveItem(std::vector<Ref<T>>& list, T* item) {
  // Clears out dead references as well as the item.
  std::erase_if(list, [item](const Ref<T>& r) { return !r || r.get() == item; });
}

Rect Intersect(const Rect& a, const Rect& b) {
  // Rectangles that do not meet give a zero size, not a negative one: spans 0 to 10 and 20 to 30
  // give x 20, width 0.
  const float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
  const float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
  return Rect(x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0));
}

Rect Bounds(const Affine2& m, const Rect& r) { return m.MapRect(r); }

// Sibling indices from the scene root down; the scene surviving loads sorts after the active one.
std::vector<int> HierarchyKey(const GameObject* go) {
  std::vector<int> key;
  for (const GameObject* g = go; g; g = g->parent()) key.push_back(g->GetSiblingIndex());
  const World* w = World::CurrentOrNull();
  key.push_back(w && go->scene() == w->persistentScene() ? 1 : 0);
  // Collected from the object upwards, so it is turned round: index 2 under a root at index 1
  // collects 2, 1, 0 and becomes 0, 1, 2. A parent's key is a prefix of its children's and so
  // sorts before them.
  std::reverse(key.begin(), key.end());
  return key;
}

// What a node inherits from above. Each node changes its own copy before passing it to its
// children, so siblings do not affect each other.
struct WalkState {
  Affine2 world;                   // world units of the scene (screen pixels unless a camera draws it)
  const Camera* camera = nullptr;  // a world-space canvas seen through this camera
  float z = 0;                     // world depth of the parent, for the camera
  Rect parentRect;
  float alpha = 1;
  bool blocks = true;
  bool interactable = true;
  const UIBehaviour* raycaster = nullptr;
  bool clipped = false;
  Rect clip;
  Canvas* canvas = nullptr;
  int sortingOrder = 0;
};

class Walker {
 public:
  Walker(const std::function<bool(const UINode&)>& enter, const std::function<void(const UINode&)>& leave)
      : enter_(enter), leave_(leave) {}

  // Seeds the state from the canvas's ancestors, which matters for a nested canvas that sorts on
  // its own: it keeps their transform, alpha and interactability, but starts without their clip or
  // raycast blocking.
  void WalkCanvas(Canvas* canvas) {
    RectTransform* rt = canvas->rectTransform();
    if (!rt) return;
    WalkState s;
    GameObject* parent = canvas->gameObject()->parent();
    if (parent) {
      s.world = parent->transform()->LocalToWorld();
      if (auto* prt = AsRect(parent->transform())) s.parentRect = prt->rect();
      s.alpha = CanvasGroup::EffectiveAlpha(parent);
      s.interactable = CanvasGroup::GroupsAllowInteraction(parent);
      s.z = parent->transform()->position().z;
      // Raycasts do not look past a canvas that sorts on its own.
    }
    if (Canvas* root = canvas->rootCanvas(); root->renderMode == RenderMode::WorldSpace)
      s.camera = root->worldCamera ? root->worldCamera.get() : Camera::main();
    Node(canvas->gameObject(), s, true);
  }

 private:
  void Node(GameObject* go, const WalkState& in, bool isCanvasRoot) {
    if (!go->activeInHierarchy() || go->IsDestroyPending()) return;
    UINode n;
    n.go = go;
    Transform* t = go->transform();
    n.rt = AsRect(t);
    Affine2 local;
    if (n.rt) {
      // Uses the parent rectangle handed down by the walk, so no transform has to work its
      // ancestors out again.
      n.rect = n.rt->RectIn(in.parentRect);
      local = n.rt->LocalMatrixIn(in.parentRect);
    } else {
      local = t->LocalMatrix();
    }
    const Affine2 world = in.world * local;
    WalkState s = in;
    s.z = in.z + t->localPosition.z;
    if (in.camera) {
      // Each object is seen at its own depth; outside the clip planes it is not seen at all.
      if (auto projection = in.camera->ProjectionAt(s.z)) {
        n.world = *projection * world;
      } else {
        // A culled object collapses to a point, but the walk goes on below it, since a child may
        // lie at a visible depth.
        n.world = Affine2{0, 0, 0, 0, 0, 0};
        n.culled = true;
      }
    } else {
      n.world = world;
    }
    Canvas* canvas = nullptr;
    const UIBehaviour* raycaster = nullptr;
    for (auto& c : go->components()) {
      if (c->IsDestroyPending()) continue;
      auto* ui = AsUi(c.get());
      if (!ui) continue;
      const uint32_t kind = ui->uiKind();
      // Tested before the enabled check: a disabled canvas must still be noticed here, because it
      // hides its whole subtree below.
      if (kind & UIBehaviour::kCanvas) {
        canvas = static_cast<Canvas*>(ui);
      } else if (!ui->enabled()) {
        continue;
      } else if (kind & UIBehaviour::kCanvasGroup) {
        auto* g = static_cast<CanvasGroup*>(ui);
        // Alphas multiply down the tree: 0.5 inside 0.5 gives 0.25. A group ignoring its parents
        // starts over and gives 0.5.
        if (g->ignoreParentGroups) {
          s.alpha = g->alpha;
          s.blocks = g->blocksRaycasts;
          s.interactable = g->interactable;
        } else {
          s.alpha *= g->alpha;
          s.blocks = s.blocks && g->blocksRaycasts;
          s.interactable = s.interactable && g->interactable;
        }
      } else if (kind & UIBehaviour::kRectMask) {
        n.masks = true;
      } else if (kind & UIBehaviour::kGraphic) {
        // The first enabled graphic stands for the object; further ones are neither drawn nor hit.
        if (!n.graphic) n.graphic = static_cast<Graphic*>(ui);
      } else if (kind & UIBehaviour::kRaycaster) {
        raycaster = ui;
      }
    }
    if (canvas) {
      if (!canvas->enabled()) return;
      if (!isCanvasRoot && canvas->overrideSorting) return;  // it draws as a canvas of its own
      s.canvas = canvas;
      // Replaced even when null: a nested canvas without a raycaster does not borrow the one above
      // it.
      s.raycaster = raycaster;
      if (isCanvasRoot) s.sortingOrder = canvas->sortingOrder;
    }
    if (n.masks) {
      // Set before the node is filled in, so a mask's clip also covers the masking object itself;
      // nested masks narrow each other.
      const Rect own = Bounds(n.world, n.rect);
      s.clip = s.clipped ? Intersect(s.clip, own) : own;
      s.clipped = true;
    }
    n.alpha = s.alpha;
    n.blocksRaycasts = s.blocks;
    n.groupsInteractable = s.interactable;
    n.raycaster = s.raycaster;
    n.clipped = s.clipped;
    n.clip = s.clip;
    n.canvas = s.canvas;
    n.sortingOrder = s.sortingOrder;
    // Returning false skips the children and the leave call, so a callback must not open anything
    // before it returns false.
    if (!enter_(n)) return;
    // The matrix before projection, not n.world: each child applies the camera at its own depth
    // and would otherwise be projected twice.
    s.world = world;
    s.parentRect = n.rect;
    for (std::size_t i = 0; i < go->childCount(); ++i) Node(go->child(i), s, false);
    if (leave_) leave_(n);
  }

  // References to the caller's functions, so a Walker must not outlive the call that made it.
  const std::function<bool(const UINode&)>& enter_;
  const std::function<void(const UINode&)>& leave_;
};

}  // namespace

UISystem::UISystem(World& world) : world_(world) {
  world_.GetService<Input>();  // exists first, so its Input-phase work runs before ours
  inputHook_ = world_.AddPhaseHook(
      FramePhase::Input, [this] { OnInput(); }, 100);
  layoutHook_ = world_.AddPhaseHook(
      FramePhase::Layout, [this] { OnLayout(); }, 0);
}

UISystem::~UISystem() {
  // The hooks capture this, so they must go before the system does.
  world_.RemovePhaseHook(inputHook_);
  world_.RemovePhaseHook(layoutHook_);
}

UISystem& UISystem::Current() { return World::Current().GetService<UISystem>(); }

UISystem* UISystem::CurrentOrNull() {
  World* w = World::CurrentOrNull();
  return w ? w->FindService<UISystem>() : nullptr;
}

// Only queued; the next UpdateLayouts rebuilds the layout root it belongs to, and duplicates merge
// there.
void UISystem::MarkForRebuild(RectTransform* root) { forced_.emplace_back(root); }
void UISystem::AddCanvas(Canvas* c) { AddUnique(canvases_, c); }
void UISystem::RemoveCanvas(Canvas* c) { RemoveItem(canvases_, c); }
void UISystem::AddCanvasGroup(CanvasGroup* g) { AddUnique(groups_, g); }
void UISystem::RemoveCanvasGroup(CanvasGroup* g) { RemoveItem(groups_, g); }
void UISystem::AddLayoutController(Component* c) { AddUnique(layoutControllers_, c); }
void UISystem::RemoveLayoutController(Component* c) { RemoveItem(layoutControllers_, c); }
// Has no matching remove: OnLayout drops a graphic once its fade has ended.
void UISystem::AddGraphicFade(Graphic* g) { AddUnique(fading_, g); }
void UISystem::AddSelectable(Selectable* s) { AddUnique(selectables_, s); }
void UISystem::RemoveSelectable(Selectable* s) { RemoveItem(selectables_, s); }
void UISystem::AddEventSystem(EventSystem* es) { AddUnique(eventSystems_, es); }
void UISystem::RemoveEventSystem(EventSystem* es) { RemoveItem(eventSystems_, es); }

EventSystem* UISystem::currentEventSystem() const {
  // With several active event systems, the one registered first handles the input.
  for (auto& r : eventSystems_)
    if (r && r->IsActiveAndEnabled()) return r.get();
  return nullptr;
}

std::vector<Canvas*> UISystem::CanvasesInDrawOrder() const {
  struct Entry {
    Canvas* canvas;
    int rank;
    int order;
    std::vector<int> key;
  };
  std::vector<Entry> list;
  for (auto& r : canvases_) {
    Canvas* c = r.get();
    if (!c || !c->IsActiveAndEnabled()) continue;
    const bool root = c->IsRootCanvas();
    // Such a canvas is drawn while walking the canvas around it; listing it too would draw it
    // twice.
    if (!root && !c->overrideSorting) continue;
    // World and camera canvases sit behind the overlays.
    const int rank = c->rootCanvas()->renderMode == RenderMode::ScreenSpaceOverlay ? 1 : 0;
    list.push_back({c, rank, c->sortingOrder, HierarchyKey(c->gameObject())});
  }
  std::stable_sort(list.begin(), list.end(), [](const Entry& a, const Entry& b) {
    // Rank outweighs sortingOrder: an overlay with order -5 still draws over a camera canvas with
    // order 10. Equal orders fall back to the place in the hierarchy.
    if (a.rank != b.rank) return a.rank < b.rank;
    if (a.order != b.order) return a.order < b.order;
    return a.key < b.key;
  });
  std::vector<Canvas*> out;
  out.reserve(list.size());
  for (auto& e : list) out.push_back(e.canvas);
  return out;
}

void UISystem::Walk(const std::function<bool(const UINode&)>& enter, const std::function<void(const UINode&)>& leave,
                    const Canvas* only) const {
  Walker w(enter, leave);
  for (Canvas* c : CanvasesInDrawOrder())
    if (!only || c == only) w.WalkCanvas(c);
}

void UISystem::BuildDrawList(render::DrawList& out) const {
  out.Clear();
  Affine2 toDesign;  // world (y up, bottom-left) → design (y down, top-left)
  // On a screen 1920 high, y 100 becomes 1920 - 100 = 1820.
  toDesign.d = -1;
  toDesign.ty = float(Screen::height());
  // The hidden views of a screen are whole subtrees under a transparent group: nothing in them
  // draws unless a group below starts its own alpha, so the walk leaves them out.
  const bool skipTransparent = std::none_of(groups_.begin(), groups_.end(),
                                            [](const Ref<CanvasGroup>& g) { return g && g->ignoreParentGroups; });
  Walk(
      [&](const UINode& n) {
        if (skipTransparent && n.alpha <= 0) return false;
        // Alpha is tested again because transparent subtrees are still walked when some group
        // ignores its parents.
        if (n.graphic && n.alpha > 0 && !n.culled) {
          const Graphic& g = *n.graphic;
          DrawContext ctx;
          ctx.list = &out;
          ctx.localToDesign = toDesign * n.world;
          ctx.rect = n.rect;
          ctx.rendererTint = g.canvasRendererColor();
          ctx.groupAlpha = n.alpha;
          // The finished colour for graphics with a single one; the renderer tint and group alpha
          // also go separately, for those like Text that bring their own colours.
          ctx.tint = g.color * ctx.rendererTint;
          ctx.tint.a *= n.alpha;
          g.PopulateDraw(ctx);
        }
        // Pushed after the object's own graphic, so the clip acts on its children, and popped in
        // the leave callback once they are done.
        if (n.masks) {
          const Rect b = Bounds(n.world, n.rect);
          out.PushClip(Rect(b.x, float(Screen::height()) - b.yMax(), b.width, b.height));
        }
        return true;
      },
      [&](const UINode& n) {
        if (n.masks) out.PopClip();
      });
  // The GUI pass draws over every canvas.
  if (auto* gui = world_.FindService<GUISystem>()) gui->AppendDraw(out);
}

void UISystem::Raycast(Vec2 point, std::vector<RaycastResult>& out, const UIBehaviour* onlyRaycaster) const {
  // The caller's vector may already hold hits; just the new ones are sorted and numbered.
  const std::size_t first = out.size();
  int depth = 0;
  Walk([&](const UINode& n) {
    if (n.clipped && !n.clip.Contains(point)) return false;  // the mask hides the whole subtree here
    if (!n.graphic || n.culled) return true;
    // Counted before the tests below, so graphics that cannot be hit take a number too. Higher
    // means drawn later.
    const int d = depth++;
    const Graphic& g = *n.graphic;
    if (!g.raycastTarget || !n.raycaster || !n.blocksRaycasts) return true;
    if (onlyRaycaster && n.raycaster != onlyRaycaster) return true;
    const Affine2 inv = n.world.Inverse();
    // A zero determinant means the rectangle is squashed to a line or point: there is no inverse
    // to use and nothing to press.
    if (n.world.a * n.world.d - n.world.b * n.world.c == 0) return true;
    if (!n.rect.Contains(inv.Apply(point))) return true;
    if (!g.RaycastHit(point)) return true;
    RaycastResult r;
    r.gameObject = Ref<GameObject>(n.go);
    r.graphic = n.graphic;
    r.depth = d;
    r.sortingOrder = n.sortingOrder;
    r.screenPosition = point;
    r.worldPosition = point;
    out.push_back(std::move(r));
    return true;
  });
  // The graphic drawn last lies on top and comes first, which lets callers take the front entry as
  // the topmost hit.
  std::stable_sort(out.begin() + first, out.end(),
                   [](const RaycastResult& a, const RaycastResult& b) { return a.depth > b.depth; });
  for (std::size_t i = first; i < out.size(); ++i) out[i].index = static_cast<int>(i - first);
}

// Rebuilds the layout roots whose digest changed, that are new or forced, or all of them when
// force is set. Roots come from the active layout controllers and the queue filled by
// MarkForRebuild.
void UISystem::UpdateLayouts(bool force) {
  // The one place a canvas writes its driven rectangle; every read computes it on its own.
  for (auto& r : canvases_)
    if (Canvas* c = r.get(); c && c->rectTransform() && c->rectTransform()->drivingCanvas_ == c)
      c->DriveRect(c->rectTransform());
  std::vector<RectTransform*> roots;
  auto addRoot = [&](RectTransform* rt) {
    if (!rt || !rt->gameObject()->activeInHierarchy()) return;
    // Controllers in the same layout tree share a root, which is then rebuilt once.
    RectTransform* root = detail::LayoutRootOf(rt);
    if (std::find(roots.begin(), roots.end(), root) == roots.end()) roots.push_back(root);
  };
  std::erase_if(layoutControllers_, [](const Ref<Component>& r) { return !r; });
  for (auto& r : layoutControllers_)
    if (r->IsActiveAndEnabled()) addRoot(AsRect(r->transform()));
  std::vector<RectTransform*> forced;
  for (auto& r : forced_)
    if (r) {
      addRoot(r.get());
      forced.push_back(detail::LayoutRootOf(r.get()));
    }
  forced_.clear();
  auto depthOf = [](const RectTransform* rt) {
    int d = 0;
    for (const GameObject* g = rt->gameObject()->parent(); g; g = g->parent()) ++d;
    return d;
  };
  // Outer roots go first, since rebuilding one can resize what an inner root measures.
  std::stable_sort(roots.begin(), roots.end(),
                   [&](const RectTransform* a, const RectTransform* b) { return depthOf(a) < depthOf(b); });
  std::vector<RootState> next;
  next.reserve(roots.size());
  for (RectTransform* root : roots) {
    uint64_t previous = 0;
    bool known = false;
    for (auto& s : roots_)
      if (s.root.get() == root) {
        previous = s.signature;
        known = true;
        break;
      }
    const bool isForced = std::find(forced.begin(), forced.end(), root) != forced.end();
    uint64_t sig = detail::LayoutSignature(root);
    if (force || isForced || !known || sig != previous) {
      detail::RebuildLayout(root);
      // Taken again because the rebuild may itself change what the digest covers; keeping the old
      // value would trigger another rebuild next frame.
      sig = detail::LayoutSignature(root);
    }
    next.push_back({Ref<RectTransform>(root), sig});
  }
  // Roots not seen this time are forgotten, so one that was inactive counts as new and is rebuilt
  // when it returns.
  roots_ = std::move(next);
}

void UISystem::OnInput() {
  if (EventSystem* es = currentEventSystem()) es->Process();
}

void UISystem::OnLayout() {
  const float dt = Time::deltaTime(), udt = Time::unscaledDeltaTime();
  std::erase_if(fading_, [](const Ref<Graphic>& g) { return !g || !g->IsFading(); });
  // Iterates a copy, so a call that adds to or removes from the list cannot break the loop; the
  // same goes for the selectables below.
  const auto fading = fading_;
  for (auto& g : fading)
    if (g) g->AdvanceFade(dt, udt);
  std::erase_if(selectables_, [](const Ref<Selectable>& s) { return !s; });
  const auto selectables = selectables_;
  for (auto& s : selectables)
    if (s && s->IsActiveAndEnabled()) s->RefreshState();
  // Runs last, so the layouts see what the fades and state changes of this frame have set.
  UpdateLayouts(false);
}

}  // namespace engine::ui
