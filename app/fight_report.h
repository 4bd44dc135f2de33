#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/content/json_text.h"

namespace tumble {

class RunReport;
class SceneNode;
class Weapon;

// The fight part of the run report: attacks, hits (the health lost after armor), knockbacks, blocks,
// parries, arrows launched, stuck and despawned, deaths and the projectiles the pool hands out again. It
// observes the public events of the weapons, the projectiles and the entities' core components: the fighters
// of a scene once it has run its first frame, each projectile as its bow launches it.
class FightReport {
public:
    explicit FightReport(RunReport& report) : report_(report) {}
    ~FightReport();
    FightReport(const FightReport&) = delete;
    FightReport& operator=(const FightReport&) = delete;

    void SceneEntered();  // the next AfterFrame looks for the scene's fighters
    void AfterFrame();
    // The counts per kind of fight entry ({"attack": 12, "hit": 7, ...}; empty without a fight).
    const Json& Totals() const { return totals_; }

private:
    void Watch();
    void WatchWeapon(Weapon& weapon, const std::string& name);
    void WatchProjectile(SceneNode* node);
    void Add(const char* kind, std::string text, Json detail);
    void DropWatches();

    RunReport& report_;
    bool scan_ = false;
    Json totals_ = Json::object();
    std::vector<std::function<void()>> unwatch_;  // each removes one handler from a living event
    std::set<const void*> weaponsSeen_;
    std::set<const void*> projectilesSeen_;
    std::map<const void*, float> health_;  // per EntityStats, the health last reported
};

}  // namespace tumble
