// Game-button assignment: the pad setting file, the settings record rows and
// the game bits a pad's buttons give.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <vector>

#include "files/file_test_support.h"
#include "input/pad_config.h"
#include "input/pad_setting.h"
#include "input/pad_test_fixture.h"

namespace {

// Builds file contents as four bytes per value, lowest byte first, whatever the host's byte order.
// The cast to unsigned makes negative values shift as plain bits: -7 becomes F9 FF FF FF.
std::vector<uint8_t> Ints(const std::vector<int32_t>& values) {
    std::vector<uint8_t> bytes;
    for (int32_t v : values)
        for (int shift = 0; shift < 32; shift += 8) bytes.push_back(uint8_t(uint32_t(v) >> shift));
    return bytes;
}

// Reads the rows through PadConfig_GetAssignment, so the expected lists hold the assignments
// callers get, with -1 for none.
std::vector<int32_t> Rows(int32_t pad) {
    std::vector<int32_t> rows;
    for (int32_t row = 0; row < kAssignedRows; ++row)
        rows.push_back(PadConfig_GetAssignment(*PadConfig_GetRecord(pad), row));
    return rows;
}

class PadSettingFileTest : public FileLayerTest {
protected:
    std::filesystem::path FilePath() const { return userFolder / "winsave" / "_save_padsetting.dat"; }
};

TEST_F(PadSettingFileTest, PadRecordsTakeTheFileOrTheDefaults) {
    // Rows 0 to 3 sit on the buttons of the same number, the next five have no button, and row 9
    // sits on button 9.
    const std::vector<int32_t> defaults = {0, 1, 2, 3, -1, -1, -1, -1, -1, 9};
    std::vector<uint8_t> shortFile = Ints({5, 6});
    shortFile.insert(shortFile.end(), {7, 0});  // half an entry is no entry
    // The file holds 32 entries for each of two pads, 64 values or 256 bytes, so index 32 + 3 is
    // row 3 of the second pad. The value 32 is the first one past the last button, 31.
    std::vector<int32_t> corrupt(64, 2);
    corrupt[0] = 1000;
    corrupt[1] = -7;
    corrupt[32 + 3] = 32;
    std::vector<int32_t> longer(65, 4);
    struct Case {
        const char* name;
        std::optional<std::vector<uint8_t>> file;
        std::vector<int32_t> pad0, pad1;
        const char* message;  // what the terminal is told
    } cases[] = {
        // The first run's case: the defaults, silently.
        {"missing file", std::nullopt, defaults, defaults, ""},
        {"ten bytes", shortFile, {5, 6, 0, 0, 0, 0, 0, 0, 0, 0}, std::vector<int32_t>(10, 0),
         "talvorin: the pad setting file \"./winsave/_save_padsetting.dat\" is broken: 10 bytes where 256 were "
         "expected; the entries it lacks read 0\n"},
        {"260 bytes", Ints(longer), std::vector<int32_t>(10, 4), std::vector<int32_t>(10, 4),
         "talvorin: the pad setting file \"./winsave/_save_padsetting.dat\" is broken: 260 bytes where 256 were "
         "expected; the bytes past them are ignored\n"},
        {"out-of-range values", Ints(corrupt), {-1, -1, 2, 2, 2, 2, 2, 2, 2, 2}, {2, 2, 2, -1, 2, 2, 2, 2, 2, 2}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts without a file, so the missing-file case is real and nothing from an
        // earlier case is read.
        std::filesystem::remove(FilePath());
        if (c.file) temp.Write("user/winsave/_save_padsetting.dat", *c.file);
        // Capturing has to begin before Init, which loads the file and reports a bad size.
        // Out-of-range values in a file of the right size are replaced without a message.
        testing::internal::CaptureStderr();
        PadConfigSys_Get().Init();
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.message);
        EXPECT_EQ(Rows(0), c.pad0);
        EXPECT_EQ(Rows(1), c.pad1);
        EXPECT_EQ(Rows(2), defaults) << "pads 2 and 3 keep the defaults";
        // The entry just past the assigned rows stays unassigned even when the file has a value
        // there, as in the case filled with 2.
        EXPECT_EQ(PadConfig_GetRecord(0)->assignment[kAssignedRows], kUnassigned);
    }
    // The damaged rows give nothing, whatever is held: every button but the
    // one the good rows sit on.
    uint8_t held[kPadButtonCount];
    // The record still holds the loop's last case: rows 0 and 1 have no button and the others sit
    // on button 2. An unassigned row must not match some held button by accident.
    std::fill_n(held, kPadButtonCount, kPadHeld);
    held[2] = 0;
    EXPECT_EQ(CPadConfigSys::MapKeysToButtons(*PadConfig_GetRecord(0), held), 0);
}

TEST_F(PadSettingFileTest, SavedTablesReadBackWholeAndNoTemporaryFileStays) {
    CPadSetting_Manager saved;
    // The two tables run in opposite directions, -1 to 30 and 31 down to 0, so swapped windows or
    // shifted entries would show, and both the unassigned value and the highest button make the
    // trip.
    for (int32_t i = 0; i < kPadSettingEntries; ++i) {
        saved.windows[0].assignment[i] = i - 1;
        saved.windows[1].assignment[i] = 31 - i;
    }
    ASSERT_TRUE(saved.Save());
    EXPECT_EQ(std::filesystem::file_size(FilePath()), 256u);
    // The setting file must be the folder's only entry, so a leftover from saving would raise the
    // count.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(FilePath().parent_path()), {}), 1);

    CPadSetting_Manager loaded;
    // Load returns the number of entries read, 32 for each of two windows.
    EXPECT_EQ(loaded.Load(), 64);
    int32_t table[kPadSettingEntries];
    for (int32_t window = 0; window < 2; ++window) {
        loaded.GetTable(window, table);
        EXPECT_TRUE(std::equal(table, table + kPadSettingEntries, saved.windows[window].assignment));
    }
}

class PadConfigViewTest : public PadViewTest {
protected:
    // The defaults go into the fixture's own record, so tests can reassign buttons there without
    // touching the global records.
    void SetUp() override {
        PadViewTest::SetUp();
        PadConfig_FillDefaults(config);
    }
    void TearDown() override {
        // The services are global and would otherwise go on serving a test's settings row to later
        // tests.
        PadConfig_SetServices({});
        PadViewTest::TearDown();
    }
    PadButtonConfig config;
};

// Rows 0 to 3 give the bits 1, 2, 4 and 8, so buttons 0 and 1 together give 3. Button 9 is
// assigned by default, to row 9, yet adds no game bit.
TEST_F(PadConfigViewTest, HeldButtonsGiveTheirRowsGameBits) {
    struct Case {
        std::vector<int32_t> held;
        int32_t bits;
    } cases[] = {
        {{3}, 8}, {{0, 1}, 3}, {{0, 1, 2, 3}, 15}, {{9, 10, 11}, 0}, {{4, 5, 31}, 0},
    };
    for (const Case& c : cases) {
        uint8_t buttons[kPadButtonCount] = {};
        for (int32_t b : c.held) buttons[b] = kPadHeld;
        EXPECT_EQ(CPadConfigSys::MapKeysToButtons(config, buttons), c.bits) << c.held.size() << " held";
    }
}

// The keyboard's battle keys name game buttons; they press the pad buttons
// the record gives rows A-D, and the mapping back gives the same bits.
TEST_F(PadConfigViewTest, GameBitsPressTheButtonsTheirRowsSitOn) {
    config.assignment[2] = 7;            // C moved to button 7
    config.assignment[3] = kUnassigned;  // D on no button
    config.assignment[4] = 6;            // the A+B row's button is not the keyboard's
    struct Case {
        int32_t bits;
        uint32_t buttons;
    } cases[] = {
        {1, 1u << 0}, {3, 1u << 0 | 1u << 1}, {4, 1u << 7}, {8, 0}, {15, 1u << 0 | 1u << 1 | 1u << 7}, {16 | 64, 0},
    };
    for (const Case& c : cases) {
        const uint32_t buttons = PadConfig_ButtonsOfGameBits(config, c.bits);
        EXPECT_EQ(buttons, c.buttons) << c.bits;
        uint8_t held[kPadButtonCount] = {};
        for (int32_t b = 0; b < kPadButtonCount; ++b) held[b] = (buttons >> b) & 1 ? kPadHeld : 0;
        // D has no button, so its bit 8 is lost on the way there and back; bits 16 and 64 press
        // nothing either. Masking with 7 leaves A to C, so 15 comes back as 7.
        EXPECT_EQ(CPadConfigSys::MapKeysToButtons(config, held), c.bits & 7) << c.bits;
    }
}

TEST_F(PadConfigViewTest, PressedGameButtonsSkipTheExcludedDecideAndCancelButtons) {
    // With the swap flag set, decide is button 3 and cancel button 2.
    menu.pads[0].buttons[3] = kPadHeld | kPadPressed;
    menu.pads[0].buttons[2] = kPadHeld | kPadPressed;
    // Button 0 is held without a fresh press, so its bit 1 shows up in the held result only.
    menu.pads[0].buttons[0] = kPadHeld;
    PadState view;
    PadState_GetPad(view, 0, 0);
    EXPECT_EQ(GameButtons_Pressed(config, view, 0), 4 | 8);
    // Excluding decide takes away button 3 and so D's bit 8, leaving 4; excluding cancel takes
    // away button 2 and leaves 8.
    EXPECT_EQ(GameButtons_Pressed(config, view, kExcludeDecide), 4);
    EXPECT_EQ(GameButtons_Pressed(config, view, kExcludeCancel), 8);
    EXPECT_EQ(GameButtons_Pressed(config, view, kExcludeDecide | kExcludeCancel), 0);
    EXPECT_EQ(GameButtons_Held(config, view), 1 | 4 | 8);
}

TEST_F(PadConfigViewTest, SettingsRowsReplaceTheRecordAndOutOfRangeBytesAreUnassigned) {
    // 40 and -128 lie outside the buttons 0 to 31, while 31 is still valid. The row is static so
    // that the captureless function below can return it and the pointer outlives the call.
    static const int8_t row[kSettingsRowButtons] = {40, -128, 2, 31, -1, 0, 1, 5, 6, 7, 8, 9};
    PadConfigServices services;
    services.settingsPadRow = [](int32_t pad) { return pad == 1 ? row : nullptr; };
    PadConfig_SetServices(services);
    // Init comes first because the settings only replace records of pads that have a row; pad 0
    // gets a null row and keeps what Init gave it.
    PadConfigSys_Get().Init();
    PadConfig_ApplySettings();
    EXPECT_EQ(Rows(1), (std::vector<int32_t>{-1, -1, 2, 31, -1, 0, 1, 5, 6, 7}));
    EXPECT_EQ(PadConfig_GetRecord(1)->assignment[11], 9);
    // The settings row has 12 entries, so index 11 is the last it fills and index 12 stays
    // unassigned.
    EXPECT_EQ(PadConfig_GetRecord(1)->assignment[12], kUnassigned);
    EXPECT_EQ(Rows(0)[0], 0) << "a pad without a settings row keeps its record";
    // A and B have no button here, but C and D do, and that is enough for the answer to be false.
    // Once both hold 99, which is no button, it turns true.
    EXPECT_FALSE(PadConfig_AttackButtonsUnassigned(1));
    PadConfig_GetRecord(1)->assignment[2] = PadConfig_GetRecord(1)->assignment[3] = 99;
    EXPECT_TRUE(PadConfig_AttackButtonsUnassigned(1));
    PadConfig_GetRecord(1)->assignment[3] = 31;

    // D is back on button 31 while C still holds 99, so this press gives D's bit 8 and nothing
    // else.
    menu.pads[1].buttons[31] = kPadHeld | kPadPressed;
    PadState view;
    PadState_GetPad(view, 1, 0);
    EXPECT_EQ(PadConfig_PadGameButtonsPressed(1, view), 8);
}

}  // namespace
