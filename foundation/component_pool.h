#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "foundation/object_pool.h"
#include "platform/core/static_state.h"
#include "platform/engine/engine.h"
#include "platform/scene/scene_node.h"
#include "platform/text/text_form.h"

namespace tumble {

// A pool of components of class T, each on a node of its own made from the template component's node
// (or on a new empty node without a template). A released component's node is deactivated, an acquired
// one's activated. Each T has one shared pool (pool()); pools made directly are separate.
template <typename T>
class ComponentPool : public BaseObjectPool<T> {
    static_assert(std::is_base_of_v<Component, T>, "ComponentPool holds components");

public:
    Ref<T> template_;  // may be none: the pool then makes temporary nodes with a new T
    static inline int32_t poolCount = 0;

    explicit ComponentPool(int32_t _capacity = 10) : BaseObjectPool<T>(_capacity) {}

    // The shared pool of T, made on first use and kept for the process.
    static ComponentPool& pool() {
        if (!shared_) {
            detail::RegisterStaticResetOnce<&ResetClassState>();
            shared_ = std::make_unique<ComponentPool>();
        }
        return *shared_;
    }

    // Gives the shared pool this template and capacity, and returns it.
    static ComponentPool* CreatePool(T* _template, int32_t _capacity = 20) {
        ComponentPool& shared = pool();
        shared.template_ = _template;
        shared.Capacity = _capacity;
        return &shared;
    }

    // Drops the shared pool (the static-state reset); its objects belong to the scenes.
    static void ResetClassState() {
        shared_.reset();
        poolCount = 0;
    }

protected:
    T* CreateHandle() override { return CreateHandle(nullptr); }
    T* CreateHandle(SceneNode* parent) override;
    T* AcquireHandle(T* obj) override {
        if (obj) obj->Node().SetActive(true);
        return obj;
    }
    void ReleaseHandle(T* obj) override {
        if (obj) obj->Node().SetActive(false);
    }
    // The components go at the end of the frame; their nodes stay.
    void DestroyHandle() override {
        for (const Ref<T>& entry : this->waitAcquireQueue)
            Destroy(entry.get());
        for (const Ref<T>& entry : this->acquiredQueue)
            Destroy(entry.get());
        this->waitAcquireQueue.clear();
        this->acquiredQueue.clear();
    }

private:
    static inline std::unique_ptr<ComponentPool> shared_;
};

template <typename T>
T* ComponentPool<T>::CreateHandle(SceneNode* parent) {
    if (T* source = template_.get()) {
        // The copy of the template component is the T in the same place among the copied node's Ts.
        std::vector<T*> originals = source->Node().template GetComponents<T>();
        size_t place = 0;
        while (place < originals.size() && originals[place] != source)
            ++place;
        SceneNode* copy = Instantiate(source->Node(), parent);
        if (!copy) return nullptr;  // its creation calls destroyed it
        std::vector<T*> copies = copy->GetComponents<T>();
        T* made = place < copies.size() ? copies[place] : copy->GetComponent<T>();
        // Careful: under a parent this marks the parent's root, as DontDestroyOnLoad does for any child.
        DontDestroyOnLoad(copy);
        return made;
    }
    SceneNode* node = SceneNode::Create(
        "ComponentPool_Temp" + TextForm(poolCount) + "_" + TypeRegistry::Of<T>().name, parent);
    T* made = node->AddComponent<T>();
    GameLog::Log("当前预制体为空 - 生成临时物体");
    return made;
}

}  // namespace tumble
