#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/assert.h"
#include "platform/core/object.h"
#include "platform/core/type_info.h"
#include "platform/math/math.h"
#include "platform/scene/component.h"

namespace tumble {

class Scene;

enum class Space : int32_t { World = 0, Self = 1 };

// A scene object: name, tag, layer, active flag, a local placement, ordered children and components. The
// scene owns its root nodes, a node owns its children and components; everyone else holds a Ref.
class SceneNode : public Object {
public:
    // A new empty node under `parent`, or at the root of the active scene. Active at once.
    static SceneNode* Create(std::string name = "New Node", SceneNode* parent = nullptr);

    ~SceneNode() override;

    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int32_t Layer() const { return layer_; }
    void SetLayer(int32_t layer);  // 0..31

    // Activation. Activating runs OnCreate / OnEnable of every component that becomes active, at once and
    // depth-first; deactivating runs OnDisable. Setting the same value again runs nothing.
    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    // Hierarchy.
    SceneNode* Parent() const { return parent_; }
    // Moves the node under `parent` (null: the root of its scene); keeps the world placement by default.
    void SetParent(SceneNode* parent, bool worldPositionStays = true);
    size_t ChildCount() const { return children_.size(); }
    SceneNode* Child(size_t index) const {
        TUMBLE_ASSERT(index < children_.size(), "a child index past the node's children");
        return children_[index].get();
    }
    // A direct child by name, or a path of names "A/B"; inactive children are found too.
    SceneNode* Find(std::string_view path) const;
    bool IsChildOf(const SceneNode& ancestor) const;  // the node itself counts
    SceneNode* Root();
    Scene* GetScene() const { return scene_; }
    size_t SiblingIndex() const;

    // Placement. Rotation is a quaternion; Euler angles are degrees (see math::Euler), read back in [0, 360).
    Vector3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 position) { localPosition_ = position; }
    Quaternion LocalRotation() const { return localRotation_; }
    void SetLocalRotation(Quaternion rotation) { localRotation_ = rotation; }
    Vector3 LocalScale() const { return localScale_; }
    void SetLocalScale(Vector3 scale) { localScale_ = scale; }
    Vector3 LocalEulerAngles() const;
    void SetLocalEulerAngles(Vector3 degrees);
    void ResetLocalPlacement();  // position 0, rotation identity, scale 1

    Vector3 Position() const;
    void SetPosition(Vector3 position);
    Quaternion Rotation() const;
    void SetRotation(Quaternion rotation);
    Vector3 EulerAngles() const;
    void SetEulerAngles(Vector3 degrees);
    Vector3 LossyScale() const;
    void SetPositionAndRotation(Vector3 position, Quaternion rotation);

    Vector3 Right() const;    // local +x in the world
    Vector3 Up() const;       // local +y
    Vector3 Forward() const;  // local +z
    // Rotates by Euler angles about the node's own axes (Space::Self) or the world's.
    void Rotate(Vector3 eulerDegrees, Space relativeTo = Space::Self);
    void Rotate(Vector3 axis, float degrees, Space relativeTo = Space::Self);
    void Translate(Vector3 offset, Space relativeTo = Space::Self);
    Vector3 TransformPoint(Vector3 localPoint) const;
    Vector3 InverseTransformPoint(Vector3 worldPoint) const;
    Vector3 TransformDirection(Vector3 localDirection) const;
    Vector3 InverseTransformDirection(Vector3 worldDirection) const;
    glm::mat4 LocalToWorldMatrix() const;
    glm::mat4 WorldToLocalMatrix() const;

    // Components. "A T" is T or a class derived from it (interfaces too); hierarchy order is depth-first,
    // the node itself first, components in attach order.
    template <typename T, typename... Args>
    T* AddComponent(Args&&... args);
    Component* AddComponent(const TypeInfo& type);  // by runtime class; null (logged) if it cannot be made
    template <typename T>
    T* GetComponent() const;
    Component* GetComponent(const TypeInfo& type) const;
    template <typename T>
    std::vector<T*> GetComponents() const;
    template <typename T>
    void GetComponents(std::vector<T*>& found) const;  // fills a list the caller keeps (cleared first)
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <typename T>
    void GetComponentsInChildren(std::vector<T*>& found,
                                 bool includeInactive = false) const;  // cleared first
    template <typename T>
    T* GetComponentInParent() const;  // the node itself or its nearest ancestor that has one
    size_t ComponentCount() const { return components_.size(); }
    Component* ComponentAt(size_t index) const { return components_[index].get(); }

    // Marks the node's root to survive scene loads (a non-root node marks its root).
    void DontDestroyOnLoad();

    // Whether the node is a loaded template (kept by the resources, never active) rather than a scene node.
    bool IsTemplate() const { return scene_ == nullptr; }
    bool IsBeingDestroyed() const { return destroyQueued_ || destroying_; }

private:
    friend class Engine;
    friend class Scene;
    friend class detail::Lifecycle;
    friend class ContentLoader;
    friend class Cloner;

    SceneNode() = default;
    explicit SceneNode(std::string name);
    Component* Attach(std::unique_ptr<Component> component);  // runs hooks if the node is active
    void AttachChild(std::unique_ptr<SceneNode> child);       // no hooks; the caller refreshes activity
    std::unique_ptr<SceneNode> DetachFromOwner();
    void SetSceneRecursive(Scene* scene);
    template <typename T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const;
    template <typename T>
    T* FindInChildren(bool includeInactive) const;

    std::string tag_ = "Untagged";
    int32_t layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroying_ = false;
    bool destroyQueued_ = false;
    SceneNode* parent_ = nullptr;
    Scene* scene_ = nullptr;
    std::vector<std::unique_ptr<SceneNode>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    Vector3 localPosition_{0, 0, 0};
    Quaternion localRotation_{1, 0, 0, 0};
    Vector3 localScale_{1, 1, 1};
};

template <typename T, typename... Args>
T* SceneNode::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent takes a component class");
    TypeRegistry::Of<T>();  // the class gets its description (name, factory) on first use
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = component.get();
    Ref<T> alive(raw);
    Attach(std::move(component));
    return alive.get();  // null if its own hooks destroyed it at once
}

template <typename T>
T* SceneNode::GetComponent() const {
    for (const auto& c : components_)
        if (T* found = dynamic_cast<T*>(c.get()); found && !c->destroying_) return found;
    return nullptr;
}

template <typename T>
std::vector<T*> SceneNode::GetComponents() const {
    std::vector<T*> out;
    GetComponents(out);
    return out;
}

template <typename T>
void SceneNode::GetComponents(std::vector<T*>& found) const {
    found.clear();
    for (const auto& c : components_)
        if (T* match = dynamic_cast<T*>(c.get()); match && !c->destroying_) found.push_back(match);
}

template <typename T>
void SceneNode::CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (const auto& c : components_)
        if (T* found = dynamic_cast<T*>(c.get()); found && !c->destroying_) out.push_back(found);
    for (const auto& child : children_)
        child->CollectInChildren(out, includeInactive);
}

template <typename T>
T* SceneNode::FindInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    for (const auto& c : components_)
        if (T* found = dynamic_cast<T*>(c.get()); found && !c->destroying_) return found;
    for (const auto& child : children_)
        if (T* found = child->FindInChildren<T>(includeInactive)) return found;
    return nullptr;
}

template <typename T>
T* SceneNode::GetComponentInChildren(bool includeInactive) const {
    // Templates are never active; looking into one means looking at its stored state.
    return FindInChildren<T>(includeInactive || IsTemplate());
}

template <typename T>
std::vector<T*> SceneNode::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    GetComponentsInChildren(out, includeInactive);
    return out;
}

template <typename T>
void SceneNode::GetComponentsInChildren(std::vector<T*>& found, bool includeInactive) const {
    found.clear();
    CollectInChildren(found, includeInactive || IsTemplate());
}

template <typename T>
T* SceneNode::GetComponentInParent() const {
    for (const SceneNode* node = this; node; node = node->parent_)
        if (T* found = node->GetComponent<T>()) return found;
    return nullptr;
}

template <typename T>
T* Component::GetComponent() const {
    return node_->GetComponent<T>();
}
template <typename T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return node_->GetComponentInChildren<T>(includeInactive);
}
template <typename T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return node_->GetComponentsInChildren<T>(includeInactive);
}
template <typename T>
T* Component::GetComponentInParent() const {
    return node_->GetComponentInParent<T>();
}

}  // namespace tumble
