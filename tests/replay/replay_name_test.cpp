// Replay file names from their templates, the file names made safe inside
// "Replay", the header checks before playback and the input byte of the
// battle's key word.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "battle/records/battle_rule.h"
#include "battle/records/chara_table.h"
#include "chara/state/battle_side_record.h"
#include "files/disk_file.h"
#include "files/disk_path.h"
#include "files/dx_file.h"
#include "platform/os/folders.h"
#include "replay/replay_controller.h"
#include "replay/replay_name.h"
#include "support/temp_folder.h"

namespace {

// Checks the steps between a finished match and a playable file: a template is expanded with the
// fighters' names and the time, the result is reduced to one plain file name, and a loaded header
// is tested against the character table before playback. The template and header tests share a
// fixture that fills the global table and side records, while the file name, config file and input
// byte tests need none of that state.
constexpr SystemTime kAt{2026, 12, 6, 12, 9, 5, 7, 0};

// Two live characters named A and B at table numbers 0 and 1.
class ReplayNameTest : public ::testing::Test {
protected:
    // The reset comes first because entries are appended: only on an empty table do A and B land
    // at the numbers 0 and 1 that the side records are given.
    void SetUp() override {
        BtlCharaTbl_Reset();
        for (const char* name : {"A", "B"}) {
            BtlCharaEntry entry;
            entry.live = 1;
            entry.alive = 1;
            entry.nameShort = name;
            g_BtlCharaTable.entries.push_back(entry);
        }
        g_BtlPlayerRecords[0].chara = 0;
        g_BtlPlayerRecords[1].chara = 1;
    }
    // The table and side records are globals that outlive the fixture, so they are put back to
    // name nobody for whichever test runs next in the process.
    void TearDown() override {
        BtlCharaTbl_Reset();
        g_BtlPlayerRecords[0].chara = g_BtlPlayerRecords[1].chara = -1;
    }
};

// The 6 in kAt appears in no expected name: the day tag takes the fourth value, and single digits
// are padded, so 9, 5, 7 become 090507.
TEST_F(ReplayNameTest, TemplatesExpandTagByTag) {
    struct Case {
        const char* nameTemplate;
        const char* expanded;
    };
    const Case cases[] = {
        {kReplayNameDefault, "AxB_261212090507.rep"},
        {"<X>abc", "abc"},
        {"a<1PNAMEb", "a"},  // no ">": the unknown tag takes the rest
        {"<2PNAME>-<1PNAME>", "B-A"},
        {"<CPUNAME><PCNAME>", "BB"},  // the side opposite the player's (side 0)
        {"<NSUNAME><NDUNAME>x", "x"},
        {"<Y><M><D> <H>h<m>m<S>s", "261212 09h05m07s"},
        {"<y>", ""},  // tags are case-sensitive
    };
    for (const Case& c : cases) EXPECT_EQ(ReplayName_Expand(c.nameTemplate, kAt), c.expanded) << c.nameTemplate;
}

TEST_F(ReplayNameTest, ACharacterOutsideTheTableHasNoName) {
    // The table holds two entries, so 5 lies past its end and -1 before its start. Both yield an
    // empty name, and the rest of the template still expands.
    g_BtlPlayerRecords[1].chara = 5;
    EXPECT_EQ(ReplayName_Expand(kReplayNameDefault, kAt), "Ax_261212090507.rep");
    g_BtlPlayerRecords[1].chara = -1;
    EXPECT_EQ(ReplayName_CharacterName(1), "");
}

TEST(ReplayFileName, NamesStayOnePlainFileInsideReplay) {
    struct Case {
        // A std::string rather than a char pointer, so that the case with a null byte inside keeps
        // all three of its bytes.
        std::string expanded;
        std::string safe;
    };
    const Case cases[] = {
        {"AxB_1.rep", "AxB_1.rep"},
        {"../<evil>/x.rep", "____evil__x.rep"},
        {"..", "__.rep"},
        {".hidden", "_hidden.rep"},
        {"a\\b:c", "a_b_c.rep"},
        {std::string("a\0b", 3), "a_b.rep"},
        {"\x83\x5C.rep", "\xE3\x82\xBD.rep"},  // a Shift-JIS trail byte 0x5C is part of a character, not '\'
        {std::string(400, 'n') + ".rep", std::string(251, 'n') + ".rep"},
    };
    for (const Case& c : cases) EXPECT_EQ(ReplayName_SafeFileName(c.expanded), c.safe) << c.expanded;
    // A long name of three-byte characters is cut between characters.
    std::string kana;
    // Each character is two bytes here but three in the UTF-8 result, so 100 of them would need
    // 300 bytes before the extension.
    for (int i = 0; i < 100; ++i) kana += "\x83\x5C";
    const std::string safe = ReplayName_SafeFileName(kana);
    EXPECT_LE(safe.size(), kReplayFileNameMax);
    // 83 characters and ".rep" make 253 bytes; an 84th would make 256, one more than the 255 the
    // case of 400 letters is cut to.
    EXPECT_EQ(safe.size(), 83 * 3 + 4u);
}

TEST(ReplayNameTemplate, TheConfigFileReplacesTheDefaultOnlyWithNameAndExt) {
    TempFolder temp{"talvorin-replay-name"};
    struct Case {
        const char* text;  // null: no file
        const char* nameTemplate;
    };
    const Case cases[] = {
        {nullptr, kReplayNameDefault},
        {"[Header]\nName=<2PNAME>vs<1PNAME>\nExt=.rep\n", "<2PNAME>vs<1PNAME>.rep"},
        {"[Header]\nName=<1PNAME>\n", kReplayNameDefault},
        {"[Other]\nName=x\nExt=.rep\n", kReplayNameDefault},
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::filesystem::path path = temp.Path() / ("header" + std::to_string(n++) + ".txt");
        // The stream is a temporary, closed at the end of this statement, so the text is on disk
        // before the template is read.
        if (c.text) std::ofstream(path) << c.text;
        EXPECT_EQ(ReplayName_Template(path.string().c_str()), c.nameTemplate) << (c.text ? c.text : "(none)");
    }
}

// Takes over the two-entry table, against which character numbers are checked: 1 is known, 9 is
// not.
class ReplayHeaderTest : public ReplayNameTest {};

TEST_F(ReplayHeaderTest, PlaybackTakesOnlyHeadersThatNameWhatTheGameHas) {
    struct Case {
        const char* what;
        void (*change)(ReplayFileHeader&);
        const char* reason;  // null: accepted
    };
    const Case cases[] = {
        {"as recorded", [](ReplayFileHeader&) {}, nullptr},
        {"unknown character", [](ReplayFileHeader& h) { h.sides[1].chara = 9; }, "side 2 names character 9"},
        {"huge character", [](ReplayFileHeader& h) { h.sides[0].chara = 0xFFFFFFFFu; }, "side 1 names character"},
        {"colour 47", [](ReplayFileHeader& h) { h.sides[0].colour = 47; }, "side 1 names colour 47"},
        {"selection 16", [](ReplayFileHeader& h) { h.sides[0].colour = 16u << 16; }, "(selection 16)"},
        {"control 2", [](ReplayFileHeader& h) { h.sides[1].cpu = 2; }, "control word 2"},
        {"level 5", [](ReplayFileHeader& h) { h.rule[kRuleLevel] = 5; }, "CPU level 5"},
        {"damage 9", [](ReplayFileHeader& h) { h.rule[kRuleDamageLevel] = 9; }, "damage level 9"},
        {"rounds 0", [](ReplayFileHeader& h) { h.rule[kRuleRounds] = 0; }, "rounds to win 0"},
        {"rounds 4", [](ReplayFileHeader& h) { h.rule[kRuleRounds] = 4; }, "rounds to win 4"},
        {"time 5", [](ReplayFileHeader& h) { h.rule[kRuleTimeKind] = 5; }, "time kind 5"},
    };
    for (const Case& c : cases) {
        ReplayFileHeader header;
        // A new header for each case keeps one change from leaking into the next. The colour word
        // holds two values: 47 is refused as a colour, while 16 << 16 leaves the low half zero and
        // is refused as a selection.
        header.sides[1].chara = 1;
        c.change(header);
        std::string why;
        EXPECT_EQ(ReplayCtl_CheckHeader(header, why), c.reason == nullptr) << c.what;
        if (c.reason) {
            EXPECT_NE(why.find(c.reason), std::string::npos) << c.what << ": " << why;
        }
    }
}

TEST(ReplayInputKeys, TheByteHoldsTheDirectionLowAndTheFourButtonsHigh) {
    // Buttons 0x5 shifted up four bits give 0x50, and direction 6 fills the low half: 0x56.
    EXPECT_EQ(ReplayInput_FromKeys(6, 0x5), 0x56);
    uint8_t direction = 0;
    uint32_t buttons = 0;
    ReplayInput_ToKeys(0x56, direction, buttons);
    EXPECT_EQ(direction, 6);
    EXPECT_EQ(buttons, 0x5u);
    // Button bits beyond the four and a direction of "none" are not kept.
    EXPECT_EQ(ReplayInput_FromKeys(255, 0xF0F), 0xF0);
}

}  // namespace
