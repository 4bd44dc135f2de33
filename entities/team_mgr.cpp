/*
 * Answers friend-or-foe questions from one ordered list of named id lists and the player's own id,
 * both shared by the whole class. Results depend on what is registered and on the id that
 * SetCurrentPlayerTeamId stored last. With the initial teams and the player on Team1, Team2 is
 * friendly and Team3 is an enemy. Nothing stops an id from sitting in several teams.
 */
#include "entities/team_mgr.h"

#include <algorithm>

#include "platform/core/static_state.h"
#include "platform/log/log.h"

namespace tumble {

namespace {
bool Holds(const std::vector<TeamId>& ids, TeamId id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// The teams a run starts with, in registration order.
std::vector<std::pair<std::string, std::vector<TeamId>>> InitialTeams() {
    return {
        {"Team1", {TeamId::Team1, TeamId::Team2}},
        {"Team2", {TeamId::Team3, TeamId::Team4}},
        {"Enemy", {TeamId::Team5, TeamId::Team6}},
        {"Neutral", {TeamId::Team7}},
    };
}
}  // namespace

// Clearing comes first because RegisterTeam keeps an existing team of the same name, so changed id
// lists would otherwise survive the reset.
TUMBLE_STATIC_RESET {
    TeamMgr::Clear();
    for (const auto& [name, ids] : InitialTeams())
        TeamMgr::RegisterTeam(name, ids);
}

// The list is built at the first call, so it can be used even while other statics are still being
// initialised.
std::vector<TeamMgr::Team>& TeamMgr::Teams() {
    static std::vector<Team> teams = InitialTeams();
    return teams;
}

// The pointer aims into the list itself, so it must not be kept across RegisterTeam or Clear.
const TeamMgr::Team* TeamMgr::FirstTeamWith(TeamId teamId) {
    for (const Team& team : Teams())
        if (Holds(team.second, teamId)) return &team;
    return nullptr;
}

void TeamMgr::RegisterTeam(const std::string& teamName, const std::vector<TeamId>& teamIds) {
    if (teamName.empty()) {
        Log::Error("Team name cannot be null or empty!");
        return;
    }
    if (teamIds.empty()) {
        Log::Error("Team IDs cannot be null or empty!");
        return;
    }
    for (const Team& team : Teams()) {
        if (team.first == teamName) {
            Log::Warning("Team '" + teamName + "' already exists!");
            return;
        }
    }
    Teams().emplace_back(teamName, teamIds);
}

void TeamMgr::SetCurrentPlayerTeamId(TeamId teamId) {
    currentPlayerTeamId = teamId;
}
TeamId TeamMgr::GetCurrentPlayerTeamId() {
    return currentPlayerTeamId;
}

bool TeamMgr::IsSelf(TeamId teamId) {
    return teamId == currentPlayerTeamId;
}

bool TeamMgr::IsEnemy(TeamId teamId) {
    if (teamId == TeamId::None || currentPlayerTeamId == TeamId::None) return false;
    const Team* playerTeam = FirstTeamWith(currentPlayerTeamId);
    // An id that no team holds, such as Neutral in the initial setup, counts as an enemy once the
    // player's team is found.
    return playerTeam && !Holds(playerTeam->second, teamId);
}

bool TeamMgr::IsFriendly(TeamId teamId) {
    if (teamId == TeamId::None || currentPlayerTeamId == TeamId::None) return false;
    for (const Team& team : Teams())
        if (Holds(team.second, currentPlayerTeamId) && Holds(team.second, teamId)) return true;
    return false;
}

std::string TeamMgr::GetTeamName(TeamId teamId) {
    const Team* team = FirstTeamWith(teamId);
    return team ? team->first : std::string("None");
}

std::vector<TeamId> TeamMgr::GetTeamMembers(const std::string& teamName) {
    for (const Team& team : Teams())
        if (team.first == teamName) return team.second;
    return {};
}

void TeamMgr::Clear() {
    Teams().clear();
    currentPlayerTeamId = TeamId::None;
}

}  // namespace tumble
