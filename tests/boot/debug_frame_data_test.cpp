// The fighters' moves as the debug menu's frame-data export reads them from
// their patterns, and the debug character set they are read into.
#include <gtest/gtest.h>

#include <memory>

#include "boot/debug_chara_set.h"
#include "boot/debug_frame_data.h"

namespace {

// Builds fighter patterns in memory from short frame specs, turns them into moves with
// FrameData_MovesFromPatterns and compares the text of one export column at a time. The columns
// chosen for export are shared state, so they are cleared around each use. A second test checks
// that the debug character set gives null for a fighter it cannot find.
struct FrameSpec {
    uint16_t duration;
    bool attacks;  // an attack record and an attack box
    bool airborne;
    // Used only when attacks is set; otherwise the frame gets no attack record to hold it.
    int16_t damage;
};

std::unique_ptr<Kdx6Pattern> PatternOf(const char* name, std::initializer_list<FrameSpec> frames) {
    auto pattern = std::make_unique<Kdx6Pattern>();
    pattern->name = name;
    for (const FrameSpec& spec : frames) {
        auto frame = std::make_unique<Kdx6Frame>();
        frame->display.duration = spec.duration;
        frame->as = std::make_unique<Kdx6AsRecord>();
        frame->as->ss = spec.airborne ? 1 : 0;
        if (spec.attacks) {
            frame->at = std::make_unique<Kdx6AtRecord>();
            frame->at->at = spec.damage;
            frame->at->ca = 30;
            frame->at->ab = 12;
            frame->at->sp = 80;
            frame->attackBoxes.push_back(nullptr);  // an empty slot counts for nothing
            frame->attackBoxes.push_back(std::make_unique<Kdx6Box>());
        }
        pattern->frames.push_back(std::move(frame));
    }
    return pattern;
}

}  // namespace

// Slots without a pattern and the pattern without frames are left out, so a move's place in the
// list is not its slot: slot 2 becomes moves[1] and slot 5 becomes moves[2].
TEST(DebugFrameData, APatternsAttackFramesAreItsActiveRunsAndEachRunOneHit) {
    Kdx6PatternList patterns;
    patterns.patterns[0] = PatternOf("Stand", {{8, false, false, 0}});
    patterns.patterns[2] = PatternOf("Jab", {{3, false, false, 0}, {2, true, false, 40}, {1, true, false, 99},
                                            {2, false, false, 0}, {2, true, false, 60}, {9, false, false, 0}});
    patterns.patterns[3] = std::make_unique<Kdx6Pattern>();  // no frames: no move
    patterns.patterns[5] = PatternOf("AirKick", {{4, false, true, 0}, {3, true, true, 70}});
    // A frame with an attack record but no box does not attack.
    patterns.patterns[5]->frames[0]->at = std::make_unique<Kdx6AtRecord>();

    FrameDataMoveList list;
    FrameData_MovesFromPatterns(patterns, &list);
    ASSERT_EQ(list.moves.size(), 3u);
    const FrameDataMove& jab = list.moves[1];
    EXPECT_EQ(jab.name, "Jab");
    ASSERT_EQ(jab.elements.size(), 2u);
    // The first run has two frames, with damage 40 and 99. It counts as one hit and takes the
    // damage of its first frame.
    EXPECT_EQ(jab.elements[0].damage, 40);
    EXPECT_EQ(jab.elements[1].damage, 60);
    EXPECT_EQ(jab.elements[0].correctionKind, 1);
    EXPECT_EQ(jab.elements[0].correctionValue, 80);

    struct Case {
        int32_t column;
        const char* stand;
        const char* jab;
        const char* airKick;
    };
    // Jab waits 3 frames, is active for 2+1, pauses for 2, is active for 2 and recovers for 9,
    // hence 3(2)2. Stand has no attack, so its 8 frames count as both startup and recovery.
    // AirKick ends on its active run, which leaves a recovery of 0.
    const Case cases[] = {
        {kFdStartup, "\"8\"", "\"3\"", "\"4\""},
        {kFdActive, "\"\"", "\"3(2)2\"", "\"3\""},
        {kFdRecovery, "\"8\"", "\"9\"", "\"0\""},
        {kFdPosSt, "\"G8\"", "\"G3,G2,G1,G2,G2,G9\"", "\"A4,A3\""},
        {kFdAttack, "\"\"", "\"40,60\"", "\"70\""},
        {kFdOnGuard, "\"--\"", "\"--\"", "\"--\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(FrameData_ColumnName(c.column));
        // Columns add up, so the previous one has to go for the row to hold a single value.
        FrameData_ClearColumns();
        FrameData_AddColumn(c.column);
        EXPECT_EQ(FrameData_RowText(list.moves[0], 0), c.stand);
        EXPECT_EQ(FrameData_RowText(list.moves[1], 0), c.jab);
        EXPECT_EQ(FrameData_RowText(list.moves[2], 0), c.airKick);
    }
    FrameData_ClearColumns();
}

TEST(DebugFrameData, AFighterWithoutPatternsLeavesTheDebugSetEmpty) {
    DebugCharaSet_Init();
    // The cast gives the list one element type; a bare nullptr beside string literals would not
    // compile here.
    for (const char* name : {static_cast<const char*>(nullptr), "", "nobody_here"})
        EXPECT_EQ(DebugCharaSet_Load(name), nullptr) << (name ? name : "null");
    DebugCharaSet_Release();
}
