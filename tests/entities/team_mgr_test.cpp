/*
 * Checks how TeamMgr turns registered teams and a current player into self, enemy and friendly
 * answers, then how it refuses bad registrations and forgets everything on Clear. The tests share
 * its class-level teams and player, and the fixture restores both after each test. Teams are
 * registered in a fixed order because the enemy answer depends on which team holding the player
 * comes first.
 */
#include <gtest/gtest.h>

#include "entities/team_mgr.h"
#include "platform/log/log.h"

namespace tumble {
namespace {

// TeamMgr is class-level state: each test leaves it as the game starts it, so the tests also hold when they
// run in one process. (The first test of a fresh process still sees the built-in teams.)
class TeamMgrTest : public ::testing::Test {
protected:
    // Clear has to come first: RegisterTeam keeps a name that already exists and only warns, so a
    // "Team1" left holding Team3 would otherwise reach the next test. It also puts the player back
    // to None.
    void TearDown() override {
        TeamMgr::Clear();
        TeamMgr::RegisterTeam("Team1", {TeamId::Team1, TeamId::Team2});
        TeamMgr::RegisterTeam("Team2", {TeamId::Team3, TeamId::Team4});
        TeamMgr::RegisterTeam("Enemy", {TeamId::Team5, TeamId::Team6});
        TeamMgr::RegisterTeam("Neutral", {TeamId::Team7});
    }
};

TEST_F(TeamMgrTest, AnswersAlliancesForThePlayerInTeam1) {
    TeamMgr::SetCurrentPlayerTeamId(TeamId::Team1);
    struct Case {
        TeamId id;
        bool self, enemy, friendly;
        const char* name;
    };
    // Team2 shares the player's team, so it is friendly without being self. Team7 sits in the team
    // named "Neutral", while TeamId::Neutral is in no team at all: its name is "None", yet it
    // counts as an enemy. TeamId::None is neither.
    const Case cases[] = {
        {TeamId::Team1, true, false, true, "Team1"},    {TeamId::Team2, false, false, true, "Team1"},
        {TeamId::Team3, false, true, false, "Team2"},   {TeamId::Team5, false, true, false, "Enemy"},
        {TeamId::Team7, false, true, false, "Neutral"}, {TeamId::Neutral, false, true, false, "None"},
        {TeamId::None, false, false, false, "None"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ToString(c.id));
        EXPECT_EQ(TeamMgr::IsSelf(c.id), c.self);
        EXPECT_EQ(TeamMgr::IsEnemy(c.id), c.enemy);
        EXPECT_EQ(TeamMgr::IsFriendly(c.id), c.friendly);
        EXPECT_EQ(TeamMgr::GetTeamName(c.id), c.name);
    }
}

TEST_F(TeamMgrTest, WithoutAPlayerTeamNothingIsEnemyOrFriendly) {
    EXPECT_EQ(TeamMgr::GetCurrentPlayerTeamId(), TeamId::None);
    for (TeamId id : EnumTraits<TeamId>::Values()) {
        EXPECT_FALSE(TeamMgr::IsEnemy(id)) << ToString(id);
        EXPECT_FALSE(TeamMgr::IsFriendly(id)) << ToString(id);
    }
}

TEST_F(TeamMgrTest, APlayerInNoTeamHasNoEnemies) {
    TeamMgr::SetCurrentPlayerTeamId(TeamId::Neutral);
    EXPECT_FALSE(TeamMgr::IsEnemy(TeamId::Team5));
}

TEST_F(TeamMgrTest, TheFirstTeamHoldingThePlayerDecides) {
    // The two questions use different rules. IsEnemy looks at the first team with the player,
    // {Team1, Team2}, while IsFriendly accepts a later shared team, so Team5 is both at once.
    TeamMgr::RegisterTeam("Mixed", {TeamId::Team1, TeamId::Team5});
    TeamMgr::SetCurrentPlayerTeamId(TeamId::Team1);
    EXPECT_TRUE(TeamMgr::IsEnemy(TeamId::Team5)) << "\"Team1\" comes first and lacks Team5";
    EXPECT_TRUE(TeamMgr::IsFriendly(TeamId::Team5)) << "\"Mixed\" holds both";
}

TEST_F(TeamMgrTest, RegisterTeamRefusesBadInputWithExactLogLines) {
    LogCapture log;
    TeamMgr::RegisterTeam("", {TeamId::Team1});
    TeamMgr::RegisterTeam("Solo", {});
    TeamMgr::RegisterTeam("Enemy", {TeamId::Team1});
    EXPECT_EQ(log.Lines(LogLevel::Error), (std::vector<std::string>{"Team name cannot be null or empty!",
                                                                    "Team IDs cannot be null or empty!"}));
    EXPECT_EQ(log.Lines(LogLevel::Warning), (std::vector<std::string>{"Team 'Enemy' already exists!"}));
    EXPECT_EQ(TeamMgr::GetTeamMembers("Enemy"), (std::vector<TeamId>{TeamId::Team5, TeamId::Team6}));
    EXPECT_TRUE(TeamMgr::GetTeamMembers("Solo").empty());
}

TEST_F(TeamMgrTest, ClearRemovesTheInitialTeamsAndThePlayer) {
    TeamMgr::SetCurrentPlayerTeamId(TeamId::Team1);
    TeamMgr::Clear();
    EXPECT_EQ(TeamMgr::GetCurrentPlayerTeamId(), TeamId::None);
    EXPECT_TRUE(TeamMgr::GetTeamMembers("Team1").empty());
    EXPECT_EQ(TeamMgr::GetTeamName(TeamId::Team1), "None");
    // The name can be taken again after Clear, and the members are the new ones, with nothing
    // merged from the old pair.
    TeamMgr::RegisterTeam("Team1", {TeamId::Team3});
    EXPECT_EQ(TeamMgr::GetTeamMembers("Team1"), (std::vector<TeamId>{TeamId::Team3}));
}

}  // namespace
}  // namespace tumble
