#pragma once

#include <string>
#include <utility>
#include <vector>

#include "entities/team_id.h"

namespace tumble {

// A name-based view of alliances: named teams of ids, and the player's own id. Class-level state that lives
// for the whole run; it starts with the teams "Team1", "Team2", "Enemy" and "Neutral".
class TeamMgr {
public:
    // Adds a team. An empty name or an empty id list is logged as an error and refused; a name already
    // taken is a warning and keeps the existing team.
    static void RegisterTeam(const std::string& teamName, const std::vector<TeamId>& teamIds);

    static void SetCurrentPlayerTeamId(TeamId teamId);
    static TeamId GetCurrentPlayerTeamId();

    static bool IsSelf(TeamId teamId);
    // The first team (in registration order) holding the player's id decides; false when either id is None
    // or no team holds the player's id.
    static bool IsEnemy(TeamId teamId);
    // Some team holds both the player's id and teamId; false when either is None.
    static bool IsFriendly(TeamId teamId);
    // The first team holding the id, or "None".
    static std::string GetTeamName(TeamId teamId);
    // A copy of the team's ids; empty for an unknown name.
    static std::vector<TeamId> GetTeamMembers(const std::string& teamName);
    // Removes every team, the initial ones too, and resets the player's id to None.
    static void Clear();

private:
    using Team = std::pair<std::string, std::vector<TeamId>>;
    static std::vector<Team>& Teams();  // in registration order
    static const Team* FirstTeamWith(TeamId teamId);
    static inline TeamId currentPlayerTeamId = TeamId::None;
};

}  // namespace tumble
