/*
 * Computes UI rectangles from anchors, pivot and size, and keeps node placement in step with them.
 * Sizes are worked out on demand by recursion through parent rectangles, while placement is stored
 * on the node and reconciled by UpdateSelf, which either moves the node or takes over a position
 * set on it elsewhere. A root canvas in screen space bypasses that and gets its fields and
 * transform from UpdateDriven. Setters therefore reconcile before a change that affects placement
 * and again after it. World-space reads and hit tests call Refresh first, so that the rectangles
 * above are placed too.
 */
#include "platform/ui/ui_rect.h"

#include <cmath>
#include <vector>

#include <fmt/format.h>

#include "platform/content/registration.h"
#include "platform/log/log.h"
#include "platform/render/camera.h"
#include "platform/scene/scene_node.h"
#include "platform/ui/canvas.h"
#include "platform/ui/screen.h"

namespace tumble {

namespace {

Vector2 XY(Vector3 v) {
    return {v.x, v.y};
}

}  // namespace

// Looks at the immediate parent only. Without a UIRect there the size is zero, so the anchors have
// no effect and the anchor point is the parent's origin. It must not place nodes, because
// UpdateSelf depends on it through AnchorPoint.
UIRect::ParentArea UIRect::Parent() const {
    SceneNode* parent = Node().Parent();
    UIRect* rect = parent ? parent->GetComponent<UIRect>() : nullptr;
    if (!rect) return {};
    return {rect->OwnSize(), rect->Pivot()};
}

// Worked out anew on each call, so a change of render mode or canvas nesting counts from the next
// read. Nested canvases and world-space ones are laid out like ordinary rectangles.
bool UIRect::IsDrivenByCanvas() const {
    Canvas* canvas = Node().GetComponent<Canvas>();
    return canvas && canvas->renderMode != RenderMode::WorldSpace && canvas->IsRootCanvas();
}

// Recurses up to a driven canvas or a node whose parent has no UIRect. A driven 1280x720 screen at
// scale factor 2 gives 640x360 units. Otherwise, a parent 200 wide with anchors 0 and 1 and a
// sizeDelta of -20 gives 180.
Vector2 UIRect::OwnSize() const {
    if (IsDrivenByCanvas()) {
        float scale = Node().GetComponent<Canvas>()->ScaleFactor();
        return Vector2(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())) / scale;
    }
    return Parent().size * (anchorMax_ - anchorMin_) + sizeDelta_;
}

Vector2 UIRect::AnchorPoint() const {
    ParentArea parent = Parent();
    // The parent's local origin is its pivot, so its bottom-left corner lies at minus pivot times
    // size. For a width of 200 and pivot 0.5 that is -100; anchors 0 and 1 with an own pivot of
    // 0.25 then put the anchor point at -100 + 200 * 0.25 = -50.
    Vector2 parentMin = -parent.pivot * parent.size;
    return parentMin + parent.size * (anchorMin_ + (anchorMax_ - anchorMin_) * pivot_);
}

// Requires a Canvas on this node, which IsDrivenByCanvas has established for the caller. It
// overwrites whatever anchors, pivot and size the fields held.
void UIRect::UpdateDriven() const {
    const Canvas& canvas = *Node().GetComponent<Canvas>();
    float scale = canvas.ScaleFactor();
    auto width = static_cast<float>(Screen::Width());
    auto height = static_cast<float>(Screen::Height());
    auto* self = const_cast<UIRect*>(this);
    self->anchorMin_ = Vector2(0, 0);
    self->anchorMax_ = Vector2(0, 0);
    self->pivot_ = Vector2(0.5f, 0.5f);
    self->sizeDelta_ = Vector2(width, height) / scale;
    SceneNode& node = Node();
    if (node.IsTemplate()) return;

    // A camera canvas with no camera assigned falls through to the overlay placement below.
    Camera* camera = canvas.renderMode == RenderMode::ScreenSpaceCamera ? canvas.worldCamera.get() : nullptr;
    // Centring on the screen with a central pivot makes world x and y equal screen pixels: at
    // 1280x720 the node sits at (640, 360).
    Vector3 position(width * 0.5f, height * 0.5f, 0);
    Quaternion rotation(1, 0, 0, 0);
    float worldPerUnit = scale;
    if (camera) {
        const SceneNode& eye = camera->Node();
        rotation = eye.Rotation();
        position = eye.Position() + rotation * Vector3(0, 0, canvas.planeDistance);
        // World height visible at the plane divided by the screen height in pixels. An
        // orthographic size of 5 on 720 pixels gives 10 / 720, about 0.0139 per pixel; with
        // perspective it grows with planeDistance.
        float worldPerPixel =
            camera->orthographic
                ? 2 * camera->orthographicSize / height
                : 2 * canvas.planeDistance * std::tan(camera->fieldOfView * 0.5f * math::kDeg2Rad) / height;
        worldPerUnit = worldPerPixel * scale;
    }
    if (node.Position() != position) node.SetPosition(position);
    if (node.Rotation() != rotation) node.SetRotation(rotation);
    // Divides out the parent's scale so that the canvas reaches the wanted world scale: 2 under a
    // parent scaled by 4 needs a local 0.5. An axis with zero scale cannot be compensated and
    // takes the value undivided.
    Vector3 parentScale = node.Parent() ? node.Parent()->LossyScale() : Vector3(1, 1, 1);
    Vector3 local;
    for (int i = 0; i < 3; ++i)
        local[i] = parentScale[i] != 0 ? worldPerUnit / parentScale[i] : worldPerUnit;
    if (node.LocalScale() != local) node.SetLocalScale(local);
    anchoredPosition_ = XY(node.LocalPosition());
    applied_ = anchoredPosition_;
    placement_ = Placement::Tracked;
}

void UIRect::UpdateSelf() const {
    SceneNode& node = Node();
    if (node.IsTemplate()) return;  // templates keep their data as loaded
    if (IsDrivenByCanvas()) {
        UpdateDriven();
        return;
    }
    Vector3 local = node.LocalPosition();
    Vector2 current = XY(local);
    Vector2 anchor = AnchorPoint();
    // A re-parent keeps the world placement, so it is taken over even when the local numbers happen to match.
    // A fresh copy has no parent to compare yet: Instantiate under a parent keeps the anchored position.
    bool moved = current != applied_ || (parentKnown_ && appliedParent_.get() != node.Parent());
    // FromNode trusts the node whatever it holds, FromFields trusts the anchored position, and
    // Tracked trusts the node only if it moved since the last update. With the anchor point at 50
    // and the node found at 80, a takeover makes the anchored position 30.
    bool takeOver = placement_ == Placement::FromNode || (placement_ == Placement::Tracked && moved);
    Vector2 target = current;
    if (takeOver) {
        anchoredPosition_ = current - anchor;
    } else {
        target = anchoredPosition_ + anchor;
        // Only x and y belong to the layout; z stays as the node has it.
        if (target != current) node.SetLocalPosition(Vector3(target, local.z));
    }
    // The baseline for the next call. A node position that differs from it, or another parent,
    // will count as an outside move.
    applied_ = target;
    appliedParent_ = node.Parent();
    parentKnown_ = true;
    placement_ = Placement::Tracked;
}

void UIRect::Refresh() const {
    // The nearest rectangle above first (and so on up), by recursion: the event system refreshes every
    // rectangle each frame, and a list of the chain would cost an allocation each.
    for (const SceneNode* node = Node().Parent(); node; node = node->Parent()) {
        if (const UIRect* above = node->GetComponent<UIRect>()) {
            above->Refresh();
            break;
        }
    }
    UpdateSelf();
}

// The stamp also ends the recursion, since a stamped rectangle had those above it refreshed first.
// The field starts at 0, so pass numbers must not be 0, or a rectangle not yet refreshed would be
// skipped.
void UIRect::Refresh(uint64_t pass) const {
    if (refreshedPass_ == pass) return;
    for (const SceneNode* node = Node().Parent(); node; node = node->Parent()) {
        if (const UIRect* above = node->GetComponent<UIRect>()) {
            above->Refresh(pass);
            break;
        }
    }
    UpdateSelf();
    refreshedPass_ = pass;
}

void UIRect::OnCreate() {
    Component::OnCreate();
    Refresh();  // from now on, placement set on the node elsewhere is recognised as such
}

// Setters call this before touching anything and return when it is true, since UpdateDriven would
// overwrite their value anyway.
bool UIRect::RefuseDrivenChange(const char* what) const {
    if (!IsDrivenByCanvas()) return false;
    Log::Warning(fmt::format("{} has its {} set by its canvas; the change is ignored", Node().Name(), what),
                 this);
    return true;
}

// The getters update first because a driven canvas writes these fields only in UpdateDriven.
Vector2 UIRect::AnchorMin() const {
    UpdateSelf();
    return anchorMin_;
}
Vector2 UIRect::AnchorMax() const {
    UpdateSelf();
    return anchorMax_;
}
Vector2 UIRect::Pivot() const {
    if (IsDrivenByCanvas()) return {0.5f, 0.5f};  // also for Parent(), which must not place nodes
    return pivot_;
}
Vector2 UIRect::SizeDelta() const {
    UpdateSelf();
    return sizeDelta_;
}
Vector2 UIRect::AnchoredPosition() const {
    UpdateSelf();
    return anchoredPosition_;
}

void UIRect::SetAnchorMin(Vector2 anchor) {
    if (RefuseDrivenChange("anchors")) return;
    // Settles an outside move against the old anchors first; otherwise it would be measured from
    // the new anchor point. The second update then moves the node while the anchored position
    // stays.
    UpdateSelf();
    anchorMin_ = anchor;
    UpdateSelf();
}
void UIRect::SetAnchorMax(Vector2 anchor) {
    if (RefuseDrivenChange("anchors")) return;
    UpdateSelf();
    anchorMax_ = anchor;
    UpdateSelf();
}
void UIRect::SetPivot(Vector2 pivot) {
    if (RefuseDrivenChange("pivot")) return;
    UpdateSelf();
    pivot_ = pivot;
    UpdateSelf();
}
// Needs no placement update: the anchor point does not depend on the rectangle's own size, so the
// pivot stays put and the edges move around it.
void UIRect::SetSizeDelta(Vector2 sizeDelta) {
    if (RefuseDrivenChange("size")) return;
    sizeDelta_ = sizeDelta;
}
void UIRect::SetAnchoredPosition(Vector2 position) {
    if (RefuseDrivenChange("position")) return;
    // Without this, a pending outside move would be taken over by the update below and replace the
    // position just set.
    UpdateSelf();
    anchoredPosition_ = position;
    UpdateSelf();
}

tumble::Rect UIRect::Rect() const {
    Vector2 size = OwnSize();
    Vector2 pivot = Pivot();
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

void UIRect::SetSize(Vector2 size) {
    if (RefuseDrivenChange("size")) return;
    // Inverts OwnSize: in a parent 200 wide with anchors 0.25 and 0.75 the anchors span 100, so a
    // size of 150 stores a sizeDelta of 50.
    sizeDelta_ = size - Parent().size * (anchorMax_ - anchorMin_);
}

Vector3 UIRect::Position() const {
    Refresh();
    return Node().Position();
}

void UIRect::SetPosition(Vector3 worldPosition) {
    if (RefuseDrivenChange("position")) return;
    // Ancestors must be in place before a world position is turned into a local one. It also
    // leaves the placement Tracked, so the update below sees the new position as a move and takes
    // it over.
    Refresh();
    Node().SetPosition(worldPosition);
    UpdateSelf();
}

Vector3 UIRect::LocalPosition() const {
    UpdateSelf();
    return Node().LocalPosition();
}

void UIRect::SetLocalPosition(Vector3 localPosition) {
    if (RefuseDrivenChange("position")) return;
    UpdateSelf();
    Node().SetLocalPosition(localPosition);
    UpdateSelf();
}

Vector3 UIRect::LocalScale() const {
    // Matters for a driven canvas, whose scale is set during the update.
    UpdateSelf();
    return Node().LocalScale();
}

void UIRect::SetLocalScale(Vector3 scale) {
    if (RefuseDrivenChange("scale")) return;
    Node().SetLocalScale(scale);
}

std::array<Vector3, 4> UIRect::WorldCorners() const {
    Refresh();
    tumble::Rect r = Rect();
    const SceneNode& node = Node();
    return {node.TransformPoint(Vector3(r.x, r.y, 0)), node.TransformPoint(Vector3(r.x, r.y + r.height, 0)),
            node.TransformPoint(Vector3(r.x + r.width, r.y + r.height, 0)),
            node.TransformPoint(Vector3(r.x + r.width, r.y, 0))};
}

UIRect* UIRect::ParentRect() const {
    SceneNode* parent = Node().Parent();
    return parent ? parent->GetComponent<UIRect>() : nullptr;
}

Canvas* UIRect::EnclosingCanvas() const {
    return Canvas::Of(Node());
}

// Intersects the view ray with the rectangle's infinite plane, so a point outside the edges still
// succeeds. On false, worldPoint is left untouched.
bool UIRect::ScreenPointToWorldPointInRectangle(const UIRect& rect, Vector2 screenPoint, const Camera* camera,
                                                Vector3& worldPoint) {
    rect.Refresh();
    const SceneNode& node = rect.Node();
    Vector3 planePoint = node.Position();
    Vector3 normal = node.Rotation() * Vector3(0, 0, 1);
    Ray ray = camera ? camera->ScreenPointToRay(screenPoint) : Ray{Vector3(screenPoint, 0), Vector3(0, 0, 1)};
    float facing = math::Dot(ray.direction, normal);
    if (std::abs(facing) < 1e-6f) return false;
    float distance = math::Dot(planePoint - ray.origin, normal) / facing;
    if (camera && distance < 0) return false;  // without a camera the screen has no side to be behind
    worldPoint = ray.GetPoint(distance);
    return true;
}

bool UIRect::ScreenPointToLocalPointInRectangle(const UIRect& rect, Vector2 screenPoint, const Camera* camera,
                                                Vector2& localPoint) {
    Vector3 world;
    if (!ScreenPointToWorldPointInRectangle(rect, screenPoint, camera, world)) return false;
    localPoint = XY(rect.Node().InverseTransformPoint(world));
    return true;
}

bool UIRect::RectangleContainsScreenPoint(const UIRect& rect, Vector2 screenPoint, const Camera* camera) {
    Vector2 local;
    // Rect() uses the same pivot-centred local space as the point. A width of 100 with pivot 0.5
    // accepts x from -50 up to, but not including, 50.
    return ScreenPointToLocalPointInRectangle(rect, screenPoint, camera, local) &&
           rect.Rect().Contains(local);
}

Vector2 UIRect::WorldToScreenPoint(const Camera* camera, Vector3 worldPoint) {
    return camera ? XY(camera->WorldToScreenPoint(worldPoint)) : XY(worldPoint);
}

TUMBLE_REGISTER(UIRect) {
    t.Base<Component>()
        .Field("anchorMin", &UIRect::anchorMin_)
        .Field("anchorMax", &UIRect::anchorMax_)
        .Field("pivot", &UIRect::pivot_)
        .Field("sizeDelta", &UIRect::sizeDelta_);
    // The anchored position stands against the node's placement when it comes from content; a copy keeps
    // the relation its original had, so Instantiate at a position moves the copy and Instantiate under a new
    // parent keeps the anchored position.
    FieldInfo anchored;
    anchored.name = "anchoredPosition";
    anchored.read = [](FieldTarget self, const Json& value, LoadContext& context) {
        auto* rect = dynamic_cast<UIRect*>(self.object);
        FieldCodec<Vector2>::Read(value, rect->anchoredPosition_, context);
        // Makes the next update move the node to the value read, instead of deriving the value
        // from the node.
        rect->placement_ = UIRect::Placement::FromFields;
    };
    anchored.write = [](FieldTarget self) {
        return FieldCodec<Vector2>::Write(dynamic_cast<UIRect*>(self.object)->AnchoredPosition());
    };
    anchored.copy = [](FieldTarget source, FieldTarget target, CloneContext&) {
        const auto* from = dynamic_cast<UIRect*>(source.object);
        auto* to = dynamic_cast<UIRect*>(target.object);
        // Must come before placement_ and applied_ are read, because the getter may change both.
        to->anchoredPosition_ = from->AnchoredPosition();  // brings a live original up to date first
        if (from->placement_ == UIRect::Placement::FromNode) {
            to->placement_ = UIRect::Placement::FromNode;
        } else {
            to->placement_ = UIRect::Placement::Tracked;
            // A template still marked FromFields has no baseline, so its node's position serves as
            // one: a copy left there keeps the anchored position, and one placed elsewhere counts
            // as moved.
            to->applied_ = from->placement_ == UIRect::Placement::Tracked ? from->applied_
                                                                          : XY(from->Node().LocalPosition());
        }
    };
    t.Info().fields.push_back(std::move(anchored));
}

}  // namespace tumble
