// The rule pages and the single-player hubs played through the pad state on
// the sample game's English texts: what reset stores, the colours of changed
// values, and the hubs' linked pages (opened only once the hub has opened,
// their go-ahead carried to the hub, the keyboard link taken from any pad).
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>

#include "files/lang_path.h"
#include "input/numpad_direction.h"
#include "input/pad_test_fixture.h"
#include "menu/menu_shell_hooks.h"
#include "menu/option_keyboard_page.h"
#include "menu/option_replay_page.h"
#include "menu/option_rule_page.h"
#include "menu/system_setting_record.h"
#include "platform/os/folders.h"
#include "platform/store/store_user.h"
#include "replay/save/system_save.h"
#include "scene/option_text.h"
#include "support/menu_cues.h"
#include "support/temp_folder.h"

namespace {

constexpr int32_t kRuleDecide = 3;  // decide with the fixture's swap flag
constexpr int32_t kRuleSubButton = 8;

class RulePagesTest : public PadViewTest {
protected:
    void SetUp() override {
        PadViewTest::SetUp();
        Os_SetGameFolder(TALVORIN_SAMPLE_DATA);
        Os_SetUserFolder(folder.Path().string());
        StoreUser_SetLanguage("english");
        LangPath_StartUp();
        OptionText_Load();
        OptionHelp_Load();
        Menu_InstallSettingServices();
        Menu_InstallOptionPages();
        SystemSave_Reset();
    }
    void TearDown() override {
        page.reset();
        OptionPage_UnregisterAll();
        OptionPage_SetServices({});
        OptionText_Release();
        OptionHelp_Release();
        PadViewTest::TearDown();
    }
    void Open(int32_t kind, bool runOpening = true) {
        page = OptionPage_Create(kind);
        ASSERT_TRUE(page);
        page->BuildItems();
        page->StartOpen(kOptionPageFadeSteps, kOptionInputAny);
        for (int i = 0; runOpening && i < kOptionPageFadeSteps; ++i) Frame();
        cues.Take();
    }
    int32_t Frame(std::initializer_list<int32_t> buttons = {}, uint8_t dir = 0, int32_t pad = 0) {
        for (int32_t button : buttons) menu.pads[pad].buttons[button] = kPressedNow;
        if (dir) menu.pads[pad].dir = menu.pads[pad].repeatDir = Dir(dir, dir, 0);
        const int32_t result = page->Update();
        menu.pads[pad] = PadRecord{};
        return result;
    }
    OptionHubPage& Hub() { return static_cast<OptionHubPage&>(*page); }

    TempFolder folder;
    MenuCueRecorder cues{{143, 150, 156}};
    std::unique_ptr<COptionCSComponent> page;
};

TEST_F(RulePagesTest, ResetOnTheVersusCpuPageStoresTheFactoryRules) {
    SystemSettingRecord record = SystemSetting_Live();
    for (SettingField field : {kSetCpuLevel, kSetVersusRounds, kSetVersusTime, kSetOverlayMenuHold, kSetVersusCount})
        record.SetByte(field, 1);
    Open(kOptionPageVersusCpu);
    ASSERT_STREQ(page->GetLabel(0), OptionText_Get(kOptionRowLeave));
    EXPECT_EQ(page->GetValueColor(1, page->GetChoice(1), kOptionColourNormal), kOptionColourChanged);
    for (int i = 0; i < 6; ++i) Frame({}, kDirDown);
    EXPECT_EQ(Frame({kRuleDecide}), kOptionPageStay);
    EXPECT_EQ(record.Byte(kSetCpuLevel), 3);
    EXPECT_EQ(record.Byte(kSetVersusRounds), 2);
    EXPECT_EQ(record.Byte(kSetVersusTime), 2);
    EXPECT_EQ(record.Byte(kSetOverlayMenuHold), 0);
    EXPECT_EQ(record.Byte(kSetVersusCount), 0);
    EXPECT_EQ(page->GetValueColor(1, page->GetChoice(1), kOptionColourNormal), kOptionColourNormal);

    // The first item is the go-ahead; back leaves without it.
    Frame({}, kDirDown);
    EXPECT_EQ(Frame({kRuleDecide}), kOptionPageLeave);
    EXPECT_FALSE(page->IsExitRequested());
    Open(kOptionPageVersusCpu);
    EXPECT_EQ(Frame({kRuleDecide}), kOptionPageLeave);
    EXPECT_TRUE(page->IsExitRequested());
}

// The replay page holds its five switches in the system save beside the
// settings; it has no go-ahead, so the sub button leaves nothing.
TEST_F(RulePagesTest, TheReplayPageStoresItsSwitchesAndTheSubButtonStaysOnIt) {
    uint8_t* bytes = ReplayOptions_Bytes();
    bytes[4] = 1;
    Open(kOptionPageReplay);
    ASSERT_EQ(page->GetItemCount(), kReplayOptionCount + 2);
    EXPECT_STREQ(page->GetLabel(0), OptionText_Get(54));
    EXPECT_FALSE(page->hasExitItem);
    EXPECT_EQ(page->GetChoice(4), 1);
    EXPECT_EQ(page->GetValueColor(4, 1, kOptionColourNormal), kOptionColourChanged);
    Frame({}, kDirDown);
    Frame({}, kDirRight);
    EXPECT_EQ(bytes[1], 1) << "stored at once";
    EXPECT_EQ(Frame({kRuleSubButton}), kOptionPageStay);
    EXPECT_FALSE(page->IsExitRequested());
    page->ResetToDefaults();
    for (int32_t i = 0; i < kReplayOptionCount; ++i) EXPECT_EQ(bytes[i], 0) << i;
}

TEST_F(RulePagesTest, AHubOpensItsLinksOnlyOnceOpenAndTakesTheGoAheadOfALinkedPage) {
    Open(kOptionPageArcade, false);
    page->cursor = 4;  // the button settings link
    for (int i = 0; i < kOptionPageFadeSteps; ++i) {
        Frame({kRuleDecide});
        EXPECT_EQ(Hub().SubPage(), nullptr) << "decide during opening frame " << i;
    }

    // A linked page with a leave-options item (a rule page stands in for
    // the sound page here): choosing it leaves that page and gives the hub
    // the go-ahead; the hub stays until it is left itself.
    OptionPage_Register(kOptionPageSound, [] { return std::unique_ptr<COptionCSComponent>(new COptionWatch); });
    page->cursor = 6;
    Frame({kRuleDecide});
    ASSERT_NE(Hub().SubPage(), nullptr);
    for (int i = 0; i < kOptionPageFadeSteps; ++i) Frame();
    ASSERT_EQ(Hub().SubPage()->cursor, 0) << "on its leave-options item";
    Frame({kRuleDecide});
    for (int i = 0; i < kOptionPageFadeSteps + 1; ++i) Frame();
    EXPECT_EQ(Hub().SubPage(), nullptr);
    EXPECT_TRUE(page->IsExitRequested());
    page->cursor = page->GetItemCount() - 1;
    EXPECT_EQ(Frame({kRuleDecide}), kOptionPageLeave);
    EXPECT_TRUE(page->IsExitRequested()) << "left through back, the go-ahead stays";
}

TEST_F(RulePagesTest, TheKeyboardLinkOfTheSinglePageTakesADecideFromPadThree) {
    Open(kOptionPageSingle);
    page->cursor = 2;
    Frame({kRuleDecide}, 0, 3);
    ASSERT_NE(Hub().SubPage(), nullptr);
    const auto& keyboard = static_cast<const KeyboardPage&>(*Hub().SubPage());
    EXPECT_EQ(keyboard.columnPlayer[0], 0);
    EXPECT_EQ(keyboard.secondPad[1], 1);
}

}  // namespace
