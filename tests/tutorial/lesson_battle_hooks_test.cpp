// What the lesson reads of a fighter without allocating: its current move
// and the moves its command check picked, cut to the slots there are; and
// the game's lesson records, which are the system save's tutorial block.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "chara/objects/battle_object.h"
#include "replay/save/save_data_services.h"
#include "tutorial/lesson_battle_hooks.h"
#include "tutorial/tutorial_manager.h"

namespace {

TEST(LessonMoveNames, TheCurrentMoveThenThePicksWithinTheSlots) {
    PLAYER_DATA fighter;
    fighter.ownerPlayer = &fighter;
    const struct {
        std::string current;
        int32_t picks;
        int32_t count;
    } cases[] = {
        {"Mv_Walk", 0, 1},
        {"", 1, 2},               // no move: an empty first name
        {"Mv_Attack_A", 2, 3},
        {std::string(80, 'M'), 2, 3},  // a long name is cut to its slot
    };
    std::strcpy(fighter.movePicks[0], "Mv_Special");
    std::memset(fighter.movePicks[1], 'x', sizeof fighter.movePicks[1]);  // a pick that fills its buffer
    for (const auto& c : cases) {
        SCOPED_TRACE(c.current.size());
        fighter.move.mvName = c.current;
        fighter.movePickCount = c.picks;
        LessonMoveNames names;
        Tutorial_GetMoveNames(fighter, names);
        ASSERT_EQ(names.count, c.count);
        EXPECT_EQ(std::string(names.names[0]), c.current.substr(0, names.text[0].size() - 1));
        if (c.picks > 0) EXPECT_STREQ(names.names[1], "Mv_Special");
        if (c.picks > 1) EXPECT_EQ(std::string(names.names[2]), std::string(sizeof fighter.movePicks[1], 'x'));
    }
    fighter.ownerPlayer = nullptr;
}

TEST(LessonRecords, TheGamesRecordsAreTheSystemSavesTutorialBlock) {
    EXPECT_EQ(g_TutorialManager.recordBuffer.data(), g_TutorialProgressBlock.data());
    EXPECT_EQ(g_TutorialManager.recordBuffer.size(), size_t(kTutorialRecordBufferSize));
    CTutorialManager own;
    EXPECT_NE(own.recordBuffer.data(), g_TutorialProgressBlock.data()) << "another manager keeps its own";
}

}  // namespace
