// The launcher's key configuration: names and detection of controller
// inputs, the ini file, the page's commands and press-to-bind.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "files/file_test_support.h"
#include "files/ini_file.h"
#include "shell/key_config_page.h"

namespace {

TEST(KeyConfigTest, InputsAreDetectedAndNamed) {
    // Button bit n has code n + 1. Axes start at 21 with two codes each, plus before minus, so the
    // minus side of axis 1 is 21 + 2 x 1 + 1 = 24. Of several buttons the highest counts, but of
    // several axes the first. An axis has to pass 114 either way to count.
    struct Case {
        const char* what;
        KeyDeviceState state;
        int32_t code;
        const char* label;
    } cases[] = {
        {"nothing", {}, 0, "- None -"},
        {"button 0", {0x1, {}}, 1, "Button01"},
        {"highest button wins", {0x81, {}}, 8, "Button08"},
        {"mask bit 19", {1u << 19, {}}, 20, "POV_90"},
        {"x plus", {0, {115}}, 21, "Axis_X(+)"},
        {"x at the threshold", {0, {114, -114}}, 0, "- None -"},
        {"y minus", {0, {0, -500}}, 24, "Axis_Y(-)"},
        {"first axis in order", {0, {0, 0, 0, 0, 0, 900, -900}}, 31, "Axis_RZ(+)"},
        {"slider plus: no label", {0, {0, 0, 0, 0, 0, 0, 300}}, 33, "- None -"},
        {"slider minus: no label", {0, {0, 0, 0, 0, 0, 0, -300}}, 34, "- None -"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KeyConfig_DetectInput(&c.state), c.code) << c.what;
        EXPECT_STREQ(KeyConfig_InputName(c.code), c.label) << c.what;
    }
    EXPECT_EQ(KeyConfig_DetectInput(nullptr), 0);
    // The list name covers the slider codes that the input name leaves as "- None -".
    EXPECT_STREQ(KeyConfig_ListName(33), "Slider(+)");
    EXPECT_STREQ(KeyConfig_ListName(34), "Slider(-)");
    EXPECT_STREQ(KeyConfig_InputName(-5), "- None -");
}

class KeyConfigPageTest : public FileLayerTest {
protected:
    void SetUp() override {
        FileLayerTest::SetUp();
        // The records are global, so they are wiped for each test; the base SetUp comes first, as
        // it prepares the folders used here.
        for (KeyConfigRecord& record : g_KeyConfig) record = KeyConfigRecord{};
    }
    std::string IniText() const {
        std::ifstream in(userFolder / "winsave" / "_KeyConfig.ini", std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    KeyConfigPage page;
};

TEST_F(KeyConfigPageTest, MissingKeysReadAsUnsetAndTheFileRoundTripsWithBlankLedNumbers) {
    // Only three keys are given, so every other binding has to come out as -1. The numbers have a
    // blank before them, just as the page writes them.
    temp.Write("user/winsave/_KeyConfig.ini", "[KeyConfig]\r\nP0_Num= 1\r\nP0_Name=Arcade Stick\r\nP0_Val03= 17\r\n");
    page.Open({"Arcade Stick", "Pad"});
    EXPECT_EQ(g_KeyConfig[0].deviceNumber, 1);
    EXPECT_EQ(g_KeyConfig[0].deviceName, "Arcade Stick");
    EXPECT_EQ(g_KeyConfig[0].value[3], 17);
    EXPECT_EQ(g_KeyConfig[0].value[4], -1);
    EXPECT_EQ(g_KeyConfig[1].deviceNumber, -1);
    EXPECT_EQ(g_KeyConfig[1].deviceName, "");
    // Controllers are counted from 1 in the selection, and 0 stands for none.
    EXPECT_EQ(page.controllerSelection, 1);
    EXPECT_EQ(page.rowSelection[3], 17);
    EXPECT_EQ(page.rowSelection[4], -1) << "a missing binding shows no selection";

    // The defaults go to the selected player only, so player 0 must keep what was read and player
    // 3 must stay unset.
    page.SelectPlayer(2);
    page.SetDefaults();
    ASSERT_TRUE(page.Close());
    const std::string text = IniText();
    EXPECT_NE(text.find("P0_Num= 1"), std::string::npos);
    EXPECT_NE(text.find("P0_Val03= 17"), std::string::npos);
    EXPECT_NE(text.find("P2_Val00= 24"), std::string::npos);
    EXPECT_NE(text.find("P2_Val23= 25"), std::string::npos);
    EXPECT_NE(text.find("P3_Num= -1"), std::string::npos);

    // Wiped so that the values checked below can only come from the saved file.
    for (KeyConfigRecord& record : g_KeyConfig) record = KeyConfigRecord{};
    CIniFile ini;
    ASSERT_EQ(ini.Load(kKeyConfigPath), 1);
    EXPECT_EQ(KeyConfig_Read(&ini), 1);
    EXPECT_EQ(g_KeyConfig[2].value[20], 32);
    EXPECT_EQ(g_KeyConfig[0].deviceName, "Arcade Stick");
    EXPECT_EQ(KeyConfig_Read(nullptr), 0);
    EXPECT_EQ(KeyConfig_Write(nullptr), 0);
    // Players run from 0 to 3, so 4 is refused.
    EXPECT_EQ(KeyConfig_SetDefaults(4), 0);
}

TEST_F(KeyConfigPageTest, OnlyABrokenFileIsToldAbout) {
    struct Case {
        const char* what;
        const char* text;  // null: no file
        int32_t device;    // player 1's controller as read
        const char* message;
    } cases[] = {
        // Nothing saved yet, as on every first run: unset, without a word.
        {"no file", nullptr, -1, ""},
        {"a saved file", "[KeyConfig]\r\nP0_Num= 1\r\n", 1, ""},
        {"no KeyConfig section", "[Keys]\r\nP0_Num= 1\r\n", -1,
         "talvorin: the key configuration \"./winsave/_KeyConfig.ini\" has no [KeyConfig] section; every binding "
         "reads as unset\n"},
    };
    for (const Case& c : cases) {
        // Removing a file that is not there is no error, so this also works in the first round.
        std::filesystem::remove(userFolder / "winsave" / "_KeyConfig.ini");
        if (c.text) temp.Write("user/winsave/_KeyConfig.ini", c.text);
        // Set back to unset so that a device number left by the case before cannot pass for one
        // just read.
        g_KeyConfig[0] = KeyConfigRecord{};
        testing::internal::CaptureStderr();
        KeyConfig_Load(kKeyConfigPath);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.message) << c.what;
        EXPECT_EQ(g_KeyConfig[0].deviceNumber, c.device) << c.what;
    }
}

TEST_F(KeyConfigPageTest, AControllerNoLongerAtItsPlaceShowsNone) {
    temp.Write("user/winsave/_KeyConfig.ini",
               "[KeyConfig]\nP0_Num= 2\nP0_Name=Pad\nP1_Num= 1\nP1_Name=Gone Stick\nP2_Num= 7\nP2_Name=Pad\n");
    page.Open({"Arcade Stick", "Pad"});
    struct Case {
        int32_t player;
        int32_t shown;
    } cases[] = {{0, 2}, {1, 0}, {2, 0}, {3, 0}};
    // Number and name must both fit the connected list. Player 0 has 2 and "Pad", which is the
    // second entry. Player 1 has the right place but another name, player 2 has a known name but
    // place 7, and player 3 has nothing saved.
    for (const Case& c : cases) {
        page.ShowPlayer(c.player);
        EXPECT_EQ(page.controllerSelection, c.shown) << "player " << c.player;
    }
}

TEST_F(KeyConfigPageTest, OnePressBindsOneRowAndTheBinderReArmsOnlyAfterRelease) {
    page.Open({"Pad"});  // no file: every row shows no selection
    page.SelectController(1);
    page.CheckRow(5);
    // Binding needs the row to be both checked and focused; the end of this test shows a checked
    // row alone is not enough.
    page.FocusRow(5);
    std::vector<KeyDeviceState> devices(1);

    devices[0].buttonMask = 1u << 2;
    page.Tick(devices, true);
    // The live label follows the input even while the binder is not armed. Bit 2 gives code 3.
    EXPECT_EQ(page.liveLabel, "Button03");
    EXPECT_EQ(page.rowSelection[5], -1) << "not armed before a release";

    // A tick with nothing pressed is what arms the binder, so a button already held when the page
    // opens cannot bind a row.
    devices[0].buttonMask = 0;
    page.Tick(devices, true);
    EXPECT_TRUE(page.armed);
    devices[0].buttonMask = 1u << 2;
    page.Tick(devices, true);
    EXPECT_EQ(page.rowSelection[5], 3);
    // A successful binding moves both the check and the focus on, so the rows can be filled one
    // press after another.
    EXPECT_EQ(page.checkedRow, 6);
    EXPECT_EQ(page.focusRow, 6);
    for (int i = 0; i < 3; ++i) page.Tick(devices, true);
    EXPECT_EQ(page.rowSelection[6], -1) << "a held button binds nothing more";

    devices[0].buttonMask = 0;
    page.Tick(devices, true);
    devices[0].axis[1] = -600;
    page.Tick(devices, false);
    EXPECT_EQ(page.rowSelection[6], -1) << "a hidden page does not listen";
    // The hidden tick did not use up the armed state, so the same deflection binds as soon as the
    // page is visible. Axis 1 minus is code 24.
    page.Tick(devices, true);
    EXPECT_EQ(page.rowSelection[6], 24);

    page.CheckRow(23);
    page.FocusRow(23);
    // An axis back at its centre counts as a release, like a button let go.
    devices[0].axis[1] = 0;
    page.Tick(devices, true);
    devices[0].buttonMask = 1;
    page.Tick(devices, true);
    EXPECT_EQ(page.rowSelection[23], 1);
    EXPECT_EQ(page.checkedRow, 0) << "wraps after the last row";

    page.FocusRow(-1);
    devices[0].buttonMask = 0;
    page.Tick(devices, true);
    devices[0].buttonMask = 2;
    page.Tick(devices, true);
    EXPECT_EQ(page.rowSelection[0], -1) << "a row without the focus is not bound";
    // The press is used up even though it bound nothing, so another release is needed before the
    // next one counts.
    EXPECT_FALSE(page.armed);
}

TEST_F(KeyConfigPageTest, CommandLineSettingsChangeTheFile) {
    std::string problem;
    // Settings count players from 1 to 4, rows from 0 to 23 and input codes up to 34, so key5, row
    // 24 and code 35 are refused. Device 2 is refused because only one controller is listed.
    struct Case {
        const char* setting;
        bool accepted;
    } cases[] = {
        {"key2.4=Button07", true}, {"key2.5=33", true},     {"key1.device=1", true},  {"key4=defaults", true},
        {"key5.1=3", false},       {"key1.24=3", false},    {"key1.3=35", false},     {"key1.device=2", false},
        {"key1=reset", false},     {"key1.3", false},       {"key1.3=Button99", false},
    };
    for (const Case& c : cases) EXPECT_EQ(KeyConfigPage_ApplySetting(c.setting, {"Pad"}, &problem), c.accepted) << c.setting;
    const std::string text = KeyConfigPage_Describe({"Pad"});
    EXPECT_NE(text.find("key1.device=1 (Pad)\n"), std::string::npos) << text;
    // Rows 0 to 3 were never set and print as a dash. Code 33 appears as "Slider(+)", so this text
    // uses the list names.
    EXPECT_NE(text.find("key2=-,-,-,-,Button07,Slider(+),-"), std::string::npos) << text;
    EXPECT_NE(text.find("key4=Axis_Y(-),Axis_Y(+),Axis_X(-),Axis_X(+),Button09"), std::string::npos) << text;
}

}  // namespace
