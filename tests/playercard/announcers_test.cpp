// The announcers over small tables: the table's reader (its malformed row,
// its 64 rows, refused voice folders), which announcers are available, and
// the announcer menu at the pad: a purchase with exactly its price, a
// balance too small, an announcer never sold, one whose flag index is
// outside the flags, switching off down to the last one on, and the voice
// button's turns.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "files/disk_path.h"
#include "files/dx_file.h"
#include "platform/os/folders.h"
#include "playercard/customize/announcer_menu.h"
#include "playercard/customize/announcer_table.h"
#include "playercard/customize/customize_texts.h"
#include "playercard/record/player_result.h"
#include "replay/save/system_save.h"
#include "scene/scene_message_dlg.h"
#include "support/menu_cues.h"
#include "support/menu_pads.h"
#include "support/temp_folder.h"

namespace {

constexpr const char* kHeader = "name,picture,kind,voice,flag,content\r\n";

// Puts the header line in front of the rows; it is not counted as an announcer.
void ReadTable(const std::string& rows) {
    const std::string text = kHeader + rows;
    AnnouncerTable_Read(text.data(), text.size());
}

TEST(AnnouncerTableTest, RowsUpToTheFirstMalformedOneWithTheirVoiceFoldersChecked) {
    // The folder names with dots, a slash, a backslash or 17 letters come back empty, yet their
    // rows stay. In Plain, +7 reads as 7 and x2 as 0. After is well formed but stands behind the
    // row that ends the reading.
    ReadTable(
        "Standard,99,3,system,50,-1\r\n"
        "Kesra,0,1,kesra,0,-1\r\n"
        "Up,1,3,..,1,-1\r\n"
        "Slash,2,3,se/x,2,-1\r\n"
        "Back,3,3,a\\b,3,-1\r\n"
        "Long,4,3,abcdefghijklmnopq,4,-1\r\n"
        "Plain,+7,x2,,5,12\r\n"
        "Missing,5,3,v,,0\r\n"
        "After,6,3,v,7,0\r\n");
    ASSERT_EQ(AnnouncerTable.count, 7) << "the row without a flag index ends the table";
    const struct {
        int32_t row;
        const char* name;
        int32_t picture, kind;
        const char* voice;
        int32_t flag, content;
    } cases[] = {
        {0, "Standard", 99, 3, "system", 50, -1}, {1, "Kesra", 0, 1, "kesra", 0, -1}, {2, "Up", 1, 3, "", 1, -1},
        {3, "Slash", 2, 3, "", 2, -1},            {4, "Back", 3, 3, "", 3, -1},       {5, "Long", 4, 3, "", 4, -1},
        {6, "Plain", 7, 0, "", 5, 12},
    };
    for (const auto& c : cases) {
        const AnnouncerRow& row = AnnouncerTable.rows[size_t(c.row)];
        EXPECT_STREQ(row.name, c.name);
        EXPECT_EQ(row.picture, c.picture) << c.name;
        EXPECT_EQ(row.kind, c.kind) << c.name;
        EXPECT_STREQ(row.voiceFolder, c.voice) << c.name;
        EXPECT_EQ(row.flag, c.flag) << c.name;
        EXPECT_EQ(row.content, c.content) << c.name;
    }

    // Six rows more than fit; the surplus is left out without failing the read.
    std::string many;
    for (int32_t i = 0; i < 70; ++i) many.append("A").append(std::to_string(i)).append(",0,3,v,0,-1\r\n");
    ReadTable(many);
    EXPECT_EQ(AnnouncerTable.count, kAnnouncerRows);
    AnnouncerTable_Read(nullptr, 0);
    EXPECT_EQ(AnnouncerTable.count, 0);
}

TEST(AnnouncerTableTest, AvailableWhenOwnedOrOfferedWithAContentNumberButNeverWithoutFlags) {
    SystemSave_Reset();
    const auto row = [](int32_t kind, int32_t flag, int32_t content) {
        AnnouncerRow r;
        r.kind = kind;
        r.flag = flag;
        r.content = content;
        return r;
    };
    // The flag index outweighs the content number: content 5 would do, but with flag 64 or -1 the
    // answer is no. The upper limit is tried on both sides, 33 against 34.
    const struct {
        AnnouncerRow row;
        bool available;
        const char* what;
    } cases[] = {
        {row(kAnnouncerSold, 50, -1), true, "the standard announcer is owned from the start"},
        {row(kAnnouncerSold, 3, -1), false, "for sale"},
        {row(kAnnouncerSold, 3, 33), true, "a content number 0-33"},
        {row(kAnnouncerSold, 3, 34), false, "a content number past 33"},
        {row(kAnnouncerIpOnly, 3, 5), false, "IP only, whatever its content number"},
        {row(kAnnouncerNeverSold, 3, -1), false, "never sold, no content number"},
        {row(kAnnouncerSold, 64, 5), false, "a flag index past the flags"},
        {row(kAnnouncerSold, -1, 5), false, "no flag index"},
    };
    for (const auto& c : cases) EXPECT_EQ(Announcer_IsAvailable(c.row), c.available) << c.what;
    // Flag indexes run from 0 to 63, and writes outside them are dropped. The one still counted is
    // flag 50, on since the reset.
    SaveAnnouncer_SetOwned(64, true);
    SaveAnnouncer_SetOn(-1, true);
    EXPECT_FALSE(SaveAnnouncer_Owned(64));
    EXPECT_EQ(SaveAnnouncer_CountOn(), 1);
}

TEST(AnnouncerMenuIcons, APictureWithoutItsSectionUsesTheFirstEntry) {
    IconLayoutList layout(3);
    layout[0].section = 0;
    layout[1].section = 7;
    layout[2].section = kIconLayoutLastSection;
    // The result is an index into the list, not a section number: section 7 stands at index 1. An
    // empty list gives 0 too, which is no valid index there, so a caller has to look at the size
    // first.
    EXPECT_EQ(AnnouncerMenu_IconFor(layout, 7), 1);
    EXPECT_EQ(AnnouncerMenu_IconFor(layout, 99), 2);
    EXPECT_EQ(AnnouncerMenu_IconFor(layout, 5), 0);
    EXPECT_EQ(AnnouncerMenu_IconFor({}, 5), 0);
}

// What the off-flag service was last told for each flag. True means off, the reverse of
// SaveAnnouncer_On. It stands outside the fixture because the recording lambda captures nothing.
bool g_offFlags[kAnnouncerFlags];

// Gives each test a fresh save, table, text file and loaded menu. The save, table, texts and
// dialog are shared by the whole process, so TearDown clears them again for the next test.
class AnnouncerMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        Os_SetGameFolder(folder_.Path().string());
        for (int slot = 0; slot < kDxFileSearchSlots; ++slot) DxFile_SetSearchPath(slot, "");
        DiskPath_ForgetListings();
        SystemSave_Reset();
        PlayerResult_InitAll();
        std::fill(std::begin(g_offFlags), std::end(g_offFlags), true);
        SaveAnnouncer_SetOffServices({[](int32_t flag, bool off) { g_offFlags[flag] = off; }});
        // Every text row names its number: "t22" is row 22.
        std::string texts;
        for (int32_t row = 0; row < kCustomizeTextRows; ++row) texts.append("t").append(std::to_string(row)).append("\r\n");
        folder_.Write("System/str_jp/CustomizeText.csv", texts);
        DiskPath_ForgetListings();
        CustomizeText_Load();
        // A row's position is its menu item, while the flag index is separate: Standard is item 0
        // with flag 50. Guest is of the kind that is not sold, and Far's flag 70 lies past the 64
        // flags.
        ReadTable(
            "Standard,99,3,system,50,-1\r\n"
            "Kesra,0,3,kesra,0,-1\r\n"
            "Ombrel,1,3,ombrel,1,-1\r\n"
            "Guest,2,2,guest,2,-1\r\n"
            "Far,3,3,far,70,-1\r\n");
        menu_ = std::make_unique<CCustomizeMenuMenuCharacter>();
        menu_->Load();
        menu_->Finish();
        // Runs idle frames up to the one from which the menu takes input, then drops the cues so
        // far, so a test sees just its own.
        for (int32_t i = 0; i < kAnnouncerInputFrame; ++i) Frame({});
        cues_.Take();
    }
    void TearDown() override {
        // The menu goes first, while the texts and the table it was loaded with still exist.
        menu_.reset();
        CustomizeMenu_DismissDialog();
        CustomizeText_Release();
        SaveAnnouncer_SetOffServices({});
        AnnouncerTable_Read(nullptr, 0);
        SystemSave_Reset();
    }

    // Runs one frame; the pad is set before Step and Update, so both see the new input. Returns
    // Update's result, which is the scene to go to when the player leaves.
    int32_t Frame(std::initializer_list<int32_t> pressed, int32_t direction = 0) {
        pads_.Set(pressed, direction);
        menu_->Step();
        return menu_->Update();
    }
    void To(int32_t item) {
        // Moves one way only, so item 0 after item 2 is reached by wrapping round. The idle frame
        // between presses lets the next one count as new. An item number outside the menu would
        // keep this looping.
        while (menu_->Cursor() != item) {
            Frame({}, 6);
            Frame({});
        }
        cues_.Take();
    }
    void Decide() { Frame({pads_.Decide()}); }
    // Answers the open dialog: it starts on "no"; left goes to "yes".
    void Answer(bool yes) {
        // Decide goes down on odd frames from 61 and up between them, so the dialog sees fresh
        // presses; left comes at frame 40, well before. The loop stops when the dialog closes or
        // after 120 frames, so a dialog that stays open does not hang the test.
        for (int32_t i = 0; i < 120 && CustomizeMenu_DialogOpen(); ++i) {
            pads_.Set({i >= 60 && i % 2 ? pads_.Decide() : -1});
            if (yes && i == 40) pads_.pads.pads[0].repeatDir = PadDirWord{4, 4, 0, 0};
            menu_->Update();
        }
    }

    TempFolder folder_{"talvorin-announcers"};
    MenuPads pads_;
    MenuCueRecorder cues_;
    std::unique_ptr<CCustomizeMenuMenuCharacter> menu_;
};

TEST_F(AnnouncerMenuTest, APurchaseWithExactlyThePriceLeavesNothingAndTheAnnouncerOn) {
    PlayerResult_SetIp(kAnnouncerPrice);
    To(2);
    Decide();
    ASSERT_TRUE(CustomizeMenu_DialogOpen());
    EXPECT_EQ(CustomizeMenu_Dialog().kind, kDlgButtonsYesNo);
    EXPECT_EQ(CustomizeMenu_Dialog().lines, (std::vector<std::string>{"Ombrel", "", "t8"}));
    EXPECT_EQ(cues_.Take(), std::vector<int32_t>{kCustomizeCueDecide});
    Answer(false);
    EXPECT_FALSE(SaveAnnouncer_Owned(1)) << "no keeps the IP";
    EXPECT_EQ(PlayerResult_GetIp(), uint32_t(kAnnouncerPrice));
    // The cursor is still on Ombrel after the refusal, so the same press asks again.
    Decide();
    Answer(true);
    EXPECT_EQ(PlayerResult_GetIp(), 0u);
    EXPECT_TRUE(SaveAnnouncer_Owned(1));
    EXPECT_TRUE(SaveAnnouncer_On(1));
    EXPECT_FALSE(g_offFlags[1]) << "the settings have it on";
    EXPECT_EQ(menu_->PendingPurchase(), nullptr);
}

TEST_F(AnnouncerMenuTest, TooLittleIpBringsTheNoticeAndBuysNothing) {
    // One IP short, so the comparison with the price is tried right at its edge.
    PlayerResult_SetIp(kAnnouncerPrice - 1);
    To(1);
    Decide();
    ASSERT_TRUE(CustomizeMenu_DialogOpen());
    EXPECT_EQ(CustomizeMenu_Dialog().kind, kDlgButtonsOk);
    EXPECT_EQ(CustomizeMenu_Dialog().lines, (std::vector<std::string>{"t22"}));
    Answer(true);
    EXPECT_FALSE(SaveAnnouncer_Owned(0));
    EXPECT_EQ(PlayerResult_GetIp(), uint32_t(kAnnouncerPrice - 1));
}

TEST_F(AnnouncerMenuTest, NeverSoldAndFlaglessAnnouncersOnlyRefuse) {
    // Enough for three purchases, so the refusal cannot come from the balance.
    PlayerResult_SetIp(3 * kAnnouncerPrice);
    for (int32_t item : {3, 4}) {
        To(item);
        Decide();
        EXPECT_FALSE(CustomizeMenu_DialogOpen()) << "item " << item;
        EXPECT_EQ(cues_.Take(), std::vector<int32_t>{kCustomizeCueBack}) << "item " << item;
    }
    EXPECT_EQ(PlayerResult_GetIp(), uint32_t(3 * kAnnouncerPrice));
    EXPECT_FALSE(SaveAnnouncer_Owned(2));
}

TEST_F(AnnouncerMenuTest, TheLastAnnouncerOnStaysOn) {
    // Kesra is given directly, without a purchase, to have two announcers on.
    SaveAnnouncer_SetOwned(0, true);
    SaveAnnouncer_SetOn(0, true);
    To(0);
    Decide();
    EXPECT_FALSE(SaveAnnouncer_On(50)) << "with two on, one goes off";
    EXPECT_TRUE(g_offFlags[50]);
    EXPECT_EQ(cues_.Take(), std::vector<int32_t>{kCustomizeCueDecide});
    To(1);
    Decide();
    EXPECT_TRUE(SaveAnnouncer_On(0)) << "the other then stays on";
    EXPECT_TRUE(cues_.Take().empty()) << "without a sound";
    To(0);
    Decide();
    EXPECT_TRUE(SaveAnnouncer_On(50)) << "an owned one switches on again";
    EXPECT_FALSE(g_offFlags[50]);
}

TEST_F(AnnouncerMenuTest, TheVoiceButtonAlternatesAcrossAnnouncers) {
    // The turn belongs to the menu, not to an announcer: Ombrel begins with 900 because Kesra's
    // two presses ended on 600, and the standard one goes on with 600.
    const struct {
        int32_t item, sample;
    } presses[] = {{1, 900}, {1, 600}, {2, 900}, {0, 600}, {0, 900}};
    for (const auto& press : presses) {
        To(press.item);
        Frame({kCustomizeButtonOwnedOnly});
        EXPECT_EQ(menu_->LastSample(), press.sample) << "item " << press.item;
        EXPECT_EQ(menu_->LastVoiceItem(), press.item);
    }
}

TEST_F(AnnouncerMenuTest, BackLeavesForTheTopMenu) {
    EXPECT_EQ(Frame({pads_.Cancel()}), kCustomizeTop);
    EXPECT_EQ(cues_.Take(), std::vector<int32_t>{kCustomizeCueBack});
}

}  // namespace
