/*
 * Recycles projectile nodes, with a separate stock for each template. Release merely queues a
 * projectile; EndFrame deactivates and resets it and puts it into its template's stock. Acquire
 * takes from that stock first and instantiates the template when nothing usable is left.
 */
#include "projectiles/projectile_pool.h"

#include <utility>

#include "platform/engine/engine.h"
#include "projectiles/projectile.h"

namespace tumble {

ProjectilePool& ProjectilePool::Current() {
    return Engine::Current().Module<ProjectilePool>();
}

// Templates are matched by identity, so two with equal content have separate stocks.
ProjectilePool::Kept* ProjectilePool::Find(const SceneNode& projectileTemplate) {
    for (Kept& k : kept_)
        if (k.projectileTemplate.get() == &projectileTemplate) return &k;
    return nullptr;
}

SceneNode* ProjectilePool::Acquire(const SceneNode& projectileTemplate, Vector3 position, Quaternion rotation,
                                   SceneNode* parent) {
    if (Kept* k = Find(projectileTemplate)) {
        while (!k->free.empty()) {
            const Ref<Projectile> reused = k->free.back();
            k->free.pop_back();
            Projectile* projectile = reused.get();
            if (!projectile) continue;  // its scene went
            SceneNode& node = projectile->Node();
            node.SetParent(parent, false);
            // Parent and place are set before activation, so hooks that run on enabling see the
            // new position and not the last flight's.
            node.SetPositionAndRotation(position, rotation);
            node.SetActive(true);
            // Activation runs hooks that may destroy the node, so the reference is read again; the
            // caller then gets null.
            return reused ? &reused->Node() : nullptr;
        }
    }
    SceneNode* made = Instantiate(projectileTemplate, position, rotation, parent);
    if (!made) return nullptr;
    // A node without a Projectile is returned all the same, but it is not tied to a stock.
    if (auto* projectile = made->GetComponent<Projectile>()) {
        if (!Find(projectileTemplate)) kept_.push_back(Kept{const_cast<SceneNode*>(&projectileTemplate), {}});
        projectile->pooledFrom_ = const_cast<SceneNode*>(&projectileTemplate);
    }
    return made;
}

void ProjectilePool::Release(Projectile& projectile) {
    // A second release while one is pending is ignored; otherwise the same node would enter the
    // stock twice and could be handed out for two shots.
    if (projectile.releasePending_) return;
    projectile.releasePending_ = true;
    pending_.emplace_back(&projectile);
}

size_t ProjectilePool::KeptCount(const SceneNode& projectileTemplate) const {
    for (const Kept& k : kept_)
        if (k.projectileTemplate.get() == &projectileTemplate) return k.free.size();
    return 0;
}

void ProjectilePool::EndFrame() {
    if (pending_.empty()) return;
    // Deactivation runs hooks, which may remove further projectiles: they wait for the next frame's end.
    std::swap(pending_, releasing_);
    for (const Ref<Projectile>& entry : releasing_) {
        Projectile* projectile = entry.get();
        if (!projectile || projectile->Node().IsBeingDestroyed()) continue;
        const Ref<SceneNode> templ = projectile->pooledFrom_;
        projectile->Node().SetActive(false);
        // Deactivation may have destroyed the projectile.
        if (!entry) continue;
        entry->ResetForReuse();
        // Looked up after the hooks have run, since they may acquire projectiles and add to kept_.
        Kept* k = templ ? Find(*templ) : nullptr;
        if (k) {
            k->free.push_back(entry);
        } else {
            Destroy(&entry->Node());  // its template is gone
        }
    }
    // Has to be empty before the next swap, or the entries handled now would return as pending
    // ones.
    releasing_.clear();
}

}  // namespace tumble
