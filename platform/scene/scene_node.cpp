/*
 * Maintains a tree of nodes that store placement relative to their parent, and works out world
 * placement by walking up parent_ on each call. No world value is cached, so moving an ancestor
 * shows at once in its descendants. Ownership travels as a unique_ptr, out through DetachFromOwner
 * and in through AttachChild or a scene's root list, and parent_ and scene_ have to change along
 * with it. Create, SetActive and SetParent call Lifecycle::Refresh last, once links and flags are
 * in place.
 */
#include "platform/scene/scene_node.h"

#include <algorithm>

#include <fmt/format.h>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/engine.h"
#include "platform/engine/lifecycle.h"
#include "platform/log/log.h"
#include "platform/scene/scene.h"

namespace tumble {

SceneNode::SceneNode(std::string name) {
    SetName(std::move(name));
}

SceneNode::~SceneNode() = default;

SceneNode* SceneNode::Create(std::string name, SceneNode* parent) {
    // The constructor is private, so make_unique cannot reach it.
    std::unique_ptr<SceneNode> node(new SceneNode(std::move(name)));
    SceneNode* raw = node.get();
    if (parent) {
        parent->AttachChild(std::move(node));
    } else {
        Scene& scene = Engine::Current().ActiveScene();
        raw->SetSceneRecursive(&scene);
        scene.roots_.push_back(std::move(node));
    }
    detail::Lifecycle::Refresh(*raw);
    return raw;
}

void SceneNode::SetLayer(int32_t layer) {
    if (layer < 0 || layer > 31) {
        Log::Error(fmt::format("A layer is 0 to 31; {} keeps layer {} instead of {}", Name(), layer_, layer),
                   this);
        return;
    }
    layer_ = layer;
}

void SceneNode::SetActive(bool active) {
    if (activeSelf_ == active || destroying_) return;
    activeSelf_ = active;
    detail::Lifecycle::Refresh(*this);
}

void SceneNode::SetParent(SceneNode* parent, bool worldPositionStays) {
    // A template root passed null is not treated as unchanged: it has no scene_, so it goes on to
    // the template error below.
    if (parent == parent_ && (parent || scene_)) return;
    if (destroying_) return;
    // IsChildOf counts the node itself, so this also rejects making a node its own parent. A cycle
    // would cut the nodes off from their scene and make the walks up parent_ endless.
    if (parent && parent->IsChildOf(*this)) {
        Log::Error(fmt::format("Cannot put {} under its own descendant {}", Name(), parent->Name()), this);
        return;
    }
    if (IsTemplate() || (parent && parent->IsTemplate())) {
        Log::Error(fmt::format("Templates cannot be re-parented ({})", Name()), this);
        return;
    }
    // World placement has to be read before detaching, because these getters depend on the old
    // parent_.
    Vector3 position = Position();
    Quaternion rotation = Rotation();
    Vector3 scale = LossyScale();
    Scene* scene = scene_;
    std::unique_ptr<SceneNode> self = DetachFromOwner();
    if (parent) {
        parent->AttachChild(std::move(self));
    } else {
        if (!scene) scene = &Engine::Current().ActiveScene();
        SetSceneRecursive(scene);
        scene->roots_.push_back(std::move(self));
    }
    // Otherwise the local values stay as they are, and the world placement follows the new parent.
    if (worldPositionStays) {
        SetPosition(position);
        SetRotation(rotation);
        Vector3 parentScale = parent_ ? parent_->LossyScale() : Vector3(1, 1, 1);
        // LossyScale multiplies axis by axis, so dividing undoes it: world scale 6 under a parent
        // scale of 2 gives local 3. An axis where the parent's scale is 0 takes the world value
        // undivided.
        auto divide = [](float a, float b) { return b != 0 ? a / b : a; };
        localScale_ = Vector3(divide(scale.x, parentScale.x), divide(scale.y, parentScale.y),
                              divide(scale.z, parentScale.z));
    }
    // Comes after the placement is restored, so hooks run by a change of activity see the node
    // where it will stay.
    detail::Lifecycle::Refresh(*this);
}

// Takes one name per pass: "A/B" looks for child A, then for B under it. The first child with a
// matching name is followed and later ones of the same name are not tried. An empty path gives
// null, not this node.
SceneNode* SceneNode::Find(std::string_view path) const {
    const SceneNode* node = this;
    while (!path.empty() && node) {
        size_t slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        const SceneNode* next = nullptr;
        for (const auto& child : node->children_) {
            if (child->Name() == name) {
                next = child.get();
                break;
            }
        }
        node = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<SceneNode*>(node == this ? nullptr : node);
}

bool SceneNode::IsChildOf(const SceneNode& ancestor) const {
    for (const SceneNode* node = this; node; node = node->parent_)
        if (node == &ancestor) return true;
    return false;
}

SceneNode* SceneNode::Root() {
    SceneNode* node = this;
    while (node->parent_)
        node = node->parent_;
    return node;
}

size_t SceneNode::SiblingIndex() const {
    if (!parent_ && !scene_) return 0;  // a template's root stands alone
    const auto& list = parent_ ? parent_->children_ : scene_->roots_;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return i;
    TUMBLE_ASSERT(false, "a node missing from its parent's children or its scene's roots");
    return 0;
}

Vector3 SceneNode::LocalEulerAngles() const {
    // Only the quaternion is stored, so angles can read back differently from those set.
    return math::EulerAngles(localRotation_);
}
void SceneNode::SetLocalEulerAngles(Vector3 degrees) {
    localRotation_ = math::Euler(degrees);
}

void SceneNode::ResetLocalPlacement() {
    localPosition_ = Vector3(0, 0, 0);
    localRotation_ = Quaternion(1, 0, 0, 0);
    localScale_ = Vector3(1, 1, 1);
}

glm::mat4 SceneNode::LocalToWorldMatrix() const {
    // Applies scale first, then rotation, then translation. With scale 2, no rotation and position
    // (5, 0, 0), the local point (1, 0, 0) lands at (7, 0, 0) in the parent's space.
    glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                      glm::scale(glm::mat4(1.0f), localScale_);
    return parent_ ? parent_->LocalToWorldMatrix() * local : local;
}

glm::mat4 SceneNode::WorldToLocalMatrix() const {
    return glm::inverse(LocalToWorldMatrix());
}

Vector3 SceneNode::Position() const {
    // The node's own rotation and scale do not move its origin, so the parent's matrix is enough.
    // The w of 1 lets translation take part.
    return parent_ ? Vector3(parent_->LocalToWorldMatrix() * Vector4(localPosition_, 1.0f)) : localPosition_;
}

void SceneNode::SetPosition(Vector3 position) {
    localPosition_ = parent_ ? Vector3(parent_->WorldToLocalMatrix() * Vector4(position, 1.0f)) : position;
}

Quaternion SceneNode::Rotation() const {
    return parent_ ? parent_->Rotation() * localRotation_ : localRotation_;
}

void SceneNode::SetRotation(Quaternion rotation) {
    // Solves parent rotation * local = rotation for the local part.
    localRotation_ = parent_ ? glm::normalize(glm::inverse(parent_->Rotation()) * rotation) : rotation;
}

Vector3 SceneNode::EulerAngles() const {
    return math::EulerAngles(Rotation());
}
void SceneNode::SetEulerAngles(Vector3 degrees) {
    SetRotation(math::Euler(degrees));
}

// A per-axis product that ignores rotations between the levels, so it is only approximate when a
// rotated node sits under an unevenly scaled one.
Vector3 SceneNode::LossyScale() const {
    return parent_ ? parent_->LossyScale() * localScale_ : localScale_;
}

void SceneNode::SetPositionAndRotation(Vector3 position, Quaternion rotation) {
    // Either order works, since each setter reads only the parent's placement.
    SetPosition(position);
    SetRotation(rotation);
}

Vector3 SceneNode::Right() const {
    return math::Rotate(Rotation(), Vector3(1, 0, 0));
}
Vector3 SceneNode::Up() const {
    return math::Rotate(Rotation(), Vector3(0, 1, 0));
}
Vector3 SceneNode::Forward() const {
    return math::Rotate(Rotation(), Vector3(0, 0, 1));
}

void SceneNode::Rotate(Vector3 eulerDegrees, Space relativeTo) {
    Quaternion delta = math::Euler(eulerDegrees);
    if (relativeTo == Space::Self) {
        // Multiplying on the right turns about the node's own axes, on the left about the world's.
        // Normalizing keeps rounding errors from building up over repeated calls.
        localRotation_ = glm::normalize(localRotation_ * delta);
    } else {
        SetRotation(glm::normalize(delta * Rotation()));
    }
}

void SceneNode::Rotate(Vector3 axis, float degrees, Space relativeTo) {
    Quaternion delta = math::AngleAxis(degrees, axis);
    if (relativeTo == Space::Self) {
        localRotation_ = glm::normalize(localRotation_ * delta);
    } else {
        SetRotation(glm::normalize(delta * Rotation()));
    }
}

void SceneNode::Translate(Vector3 offset, Space relativeTo) {
    // A Self offset is rotated but not scaled: (0, 0, 2) moves the node 2 world units along its
    // forward axis even at scale 3.
    SetPosition(Position() + (relativeTo == Space::Self ? TransformDirection(offset) : offset));
}

Vector3 SceneNode::TransformPoint(Vector3 localPoint) const {
    return Vector3(LocalToWorldMatrix() * Vector4(localPoint, 1.0f));
}

Vector3 SceneNode::InverseTransformPoint(Vector3 worldPoint) const {
    return Vector3(WorldToLocalMatrix() * Vector4(worldPoint, 1.0f));
}

Vector3 SceneNode::TransformDirection(Vector3 localDirection) const {
    return math::Rotate(Rotation(), localDirection);
}

Vector3 SceneNode::InverseTransformDirection(Vector3 worldDirection) const {
    return math::Rotate(glm::inverse(Rotation()), worldDirection);
}

Component* SceneNode::AddComponent(const TypeInfo& type) {
    if (!type.createObject) {
        Log::Error(fmt::format("Cannot add a {} to {}: the class cannot be made empty", type.name, Name()),
                   this);
        return nullptr;
    }
    std::unique_ptr<Object> made(type.createObject());
    auto* component = dynamic_cast<Component*>(made.get());
    if (!component) {
        Log::Error(fmt::format("Cannot add a {} to {}: it is not a component", type.name, Name()), this);
        return nullptr;
    }
    // Ownership passes from the Object pointer to a Component pointer; until here, a failed cast
    // frees the object on return.
    made.release();
    Ref<Component> alive(component);
    Attach(std::unique_ptr<Component>(component));
    // Attach may run hooks that destroy the component, so the result is read from the Ref, not
    // from the pointer Attach returns.
    return alive.get();
}

Component* SceneNode::GetComponent(const TypeInfo& type) const {
    for (const auto& c : components_)
        if (!c->destroying_ && type.isInstance && type.isInstance(c.get())) return c.get();
    return nullptr;
}

void SceneNode::DontDestroyOnLoad() {
    Engine::Current().DontDestroyOnLoad(this);
}

Component* SceneNode::Attach(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    // The back pointer and the list entry come before the hooks, so a hook can already reach its
    // node and be found by GetComponent.
    raw->node_ = this;
    components_.push_back(std::move(component));
    if (activeInHierarchy_ && !destroying_) detail::Lifecycle::Update(*raw);
    return raw;
}

void SceneNode::AttachChild(std::unique_ptr<SceneNode> child) {
    child->parent_ = this;
    // The whole subtree takes the parent's scene; under a template that is null, which makes the
    // subtree part of the template.
    child->SetSceneRecursive(scene_);
    children_.push_back(std::move(child));
}

std::unique_ptr<SceneNode> SceneNode::DetachFromOwner() {
    std::vector<std::unique_ptr<SceneNode>>* list = nullptr;
    if (parent_) {
        list = &parent_->children_;
    } else if (scene_) {
        list = &scene_->roots_;
    }
    if (!list) return nullptr;
    auto it = std::find_if(list->begin(), list->end(), [&](const auto& n) { return n.get() == this; });
    if (it == list->end()) return nullptr;
    // Moved out before the erase, which would otherwise delete this node. The caller must keep the
    // result, and scene_ still names the old scene until the node is attached again.
    std::unique_ptr<SceneNode> self = std::move(*it);
    list->erase(it);
    parent_ = nullptr;
    return self;
}

void SceneNode::SetSceneRecursive(Scene* scene) {
    scene_ = scene;
    // Each node holds its own scene_, so a change has to reach every descendant.
    for (const auto& child : children_)
        child->SetSceneRecursive(scene);
}

}  // namespace tumble
