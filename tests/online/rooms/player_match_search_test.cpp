// The player-match search as the search menu's answers make it, against the
// search values rooms are made with: a room made from the creation menu's
// rows is found or not by the search's rank range, and the answers no room
// publishes (members, rounds, room type, stage, spectators) never keep a
// room out.
#include "online/rooms/room_search.h"

#include <gtest/gtest.h>

#include <vector>

#include "net/rooms/lobby_values.h"
#include "online/rooms/room_setting_build.h"
#include "online/rooms/room_words.h"
#include "net/rooms/match_record.h"
#include "online/rooms/session_managers.h"
#include "online/rooms/session_steps.h"

namespace {

constexpr int32_t kSearchedVersion = 3;
// The creation menu's row of a room's lowest rank.
constexpr size_t kRoomRankFromRow = 6;
// The search answers' places.
constexpr size_t kAnswerMembers = 1, kAnswerRounds = 2, kAnswerRankLow = 3, kAnswerRankHigh = 4, kAnswerStage = 5, kAnswerSpectators = 6;

// Whether a room made from the creation rows, with the rank-from row at
// `rankFrom`, passes every condition of the search the answers make.
bool FoundBySearch(int32_t rankFrom, const NetSearchCondition& coded) {
    std::vector<int32_t> rows(16, 0);
    rows[kRoomRankFromRow] = rankFrom;
    const NetRoomSetting room = NetRoomSetting_BuildFromMenu(rows, "Room", "", NetRoomBuildContext());
    // A room is made with the creator's own condition record beside it.
    g_NetVersion = kSearchedVersion;
    NetCreateSession create;
    NetRoom_SearchAttributes(NetRoomSearchCond(), room, &create);
    g_NetVersion = -1;
    const LobbyIntValues& published = create.ints;
    NetPlayerMatchSearch search = NetRoomSearch_FromAnswers(coded);
    search.versionK = kSearchedVersion;
    for (const LobbyCondition& c : NetLobby_PlayerMatchConditions(search, NetRooms_BetaKeys())) {
        const SessionIntAttribute& value = published[size_t(c.number - kLobbyFirstIntNumber)];
        if (!value.set) return false;
        const bool passes = c.op == kLobbyEqual          ? value.value == c.value
                            : c.op == kLobbyNotEqual     ? value.value != c.value
                            : c.op == kLobbyLessOrEqual  ? value.value <= c.value
                                                         : value.value >= c.value;
        if (!passes) return false;
    }
    return true;
}

NetSearchCondition RankAnswers(int32_t rankLow, int32_t rankHigh) {
    NetSearchCondition coded{};
    coded[kAnswerRankLow] = rankLow;
    coded[kAnswerRankHigh] = rankHigh;
    return coded;
}

TEST(PlayerMatchSearch, TheRankRangeKeepsOutARoomWhoseLowestRankIsAboveIt) {
    struct Case {
        int32_t roomRankFrom, searchLow, searchHigh;
        bool found;
    };
    // A room's lowest rank travels as 1-4 for rows 1-4 and as 5 otherwise.
    const Case cases[] = {
        {4, 0, 9, true},   // the whole range finds every room
        {4, 0, 2, false},  // up to rank 3: a room from rank 5 is out
        {4, 0, 4, true},   // up to rank 5 takes it in again
        {2, 3, 9, false},  // from rank 4: a room from rank 3 is out
        {2, 2, 2, true},
        {7, 0, 5, true},   // rows past 4 travel as 5
        {7, 0, 3, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FoundBySearch(c.roomRankFrom, RankAnswers(c.searchLow, c.searchHigh)), c.found)
            << "room from row " << c.roomRankFrom << ", search " << c.searchLow << "-" << c.searchHigh;
}

TEST(PlayerMatchSearch, AnswersNoRoomPublishesAskForAnyRoom) {
    NetSearchCondition coded = RankAnswers(0, 9);
    coded[0] = 3;
    coded[kAnswerMembers] = 1;
    coded[kAnswerRounds] = 4;
    coded[kAnswerStage] = 2;
    coded[kAnswerSpectators] = 3;
    for (const int32_t rankFrom : {0, 1, 4, 9}) EXPECT_TRUE(FoundBySearch(rankFrom, coded)) << rankFrom;
    const NetPlayerMatchSearch search = NetRoomSearch_FromAnswers(coded);
    EXPECT_EQ(search.rounds, 0) << "no rounds condition";
    EXPECT_EQ(search.ruleWord, 0) << "no line condition";
}

TEST(PlayerMatchSearch, TheKeywordBecomesTheSearchedRoomNameCutToItsField) {
    NetRoomSearchCond_Current().words[3] = 2;
    NetRoomSearch_SetCurrent(RankAnswers(1, 3), "a keyword that is longer than thirty-two letters");
    EXPECT_EQ(g_NetPlayerMatchSearch.ruleLow, 1);
    EXPECT_EQ(g_NetPlayerMatchSearch.ruleHigh, 3);
    EXPECT_EQ(NetRoomSearchCond_LineRequirement(NetRoomSearchCond_Current()), 0) << "the rest of the condition is reset";
    EXPECT_STREQ(NetRoomSearchCond_Current().name, "a keyword that is longer than th");
    NetRoomSearch_SetCurrent(RankAnswers(0, 9), nullptr);
    EXPECT_STREQ(NetRoomSearchCond_Current().name, "");
    g_NetPlayerMatchSearch.Reset();
}

}  // namespace
