// The online common dialog: the sample tables in both languages, serials,
// re-opening, rows outside the table, the wait of a box without buttons and
// a language reload.
#include <gtest/gtest.h>

#include <string>

#include "files/dx_file.h"
#include "files/pack_index.h"
#include "net/dialog/net_common_dialog.h"
#include "platform/os/folders.h"

namespace {

// The dialog, its tables and its serial counter are shared by the whole process. Clearing them
// before and after each test lets a test count on its first serial being 1.
void ClearDialog() {
    NetCommonDlg_CloseAndReset();
    NetCommonDlg_FreeTable();
    NetCommonDlg_FreeKeyTable();
}

void SetRow(int32_t row, const char* type, const char* key, const char* first, const char* second) {
    auto& cells = NetCommonDlg_Instance().rows[row];
    // Cell 1 is the type name, cell 2 the key guide's name, and cells 3 and 4 the two lines of
    // text.
    cells = {"2", type, key, first, second};
}

class CommonDialog : public ::testing::Test {
protected:
    void SetUp() override {
        ClearDialog();
        SetRow(5, "eDlgType_Ok", "KEY_TEXT_OK", "first", "second");
        SetRow(6, "eDlgType_NoMenu", "KEY_TEXT_NONE", "wait", "");
        SetRow(8, "eDlgType_YesNo", "KEY_TEXT_CANCEL", "", "hidden");
        // KEY_TEXT_OK stands for key text 4, which is how row 5 comes to show this guide.
        NetCommonDlg_Instance().keyTexts[4] = "OK key";
    }
    void TearDown() override { ClearDialog(); }
};

TEST_F(CommonDialog, ReopeningTheCurrentRowKeepsTheDialogAndItsSerial) {
    const uint16_t first = NetCommonDlg_Open(5, 520, 0);
    EXPECT_EQ(first, 1);
    const CSceneMessageDlg* shown = NetCommonDlg_Scene();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->lines, (std::vector<std::string>{"first", "second"}));
    EXPECT_STREQ(shown->keyGuide, "OK key");
    EXPECT_EQ(shown->layer, 520);
    // Three updates bring the frame count to 3, which a dialog built anew would have lost.
    for (int i = 0; i < 3; ++i) NetCommonDlg_Update();
    EXPECT_EQ(NetCommonDlg_Open(5, 520, 0), first);
    EXPECT_EQ(NetCommonDlg_Scene(), shown);
    EXPECT_EQ(NetCommonDlg_Scene()->frame, 3) << "the showing dialog is left as it was";
    NetCommonDlg_Close();
    // Passes when either the serial is no longer current or the box is gone; a closed dialog must
    // not still count as both.
    EXPECT_FALSE(NetCommonDlg_IsCurrentSerial(first) && NetCommonDlg_IsOpen());
    // The same row opened after a close is a new dialog, so a caller still holding serial 1 can
    // tell that its own has ended.
    EXPECT_EQ(NetCommonDlg_Open(5, 520, 0), 2);
    EXPECT_TRUE(NetCommonDlg_IsCurrentSerial(2));
    EXPECT_FALSE(NetCommonDlg_IsCurrentSerial(first));
}

// The row showing opens again with the caller's detail under its first
// line, a new serial and the row's key guide.
TEST_F(CommonDialog, ADetailStandsUnderTheRowsFirstLine) {
    const uint16_t first = NetCommonDlg_Open(5, 520, 0);
    const uint16_t again = NetCommonDlg_OpenWithDetail(5, "the reason", 520, 0);
    EXPECT_NE(again, first);
    ASSERT_NE(NetCommonDlg_Scene(), nullptr);
    EXPECT_EQ(NetCommonDlg_Scene()->lines, (std::vector<std::string>{"first", "the reason", "second"}));
    EXPECT_STREQ(NetCommonDlg_Scene()->keyGuide, "OK key");
    EXPECT_EQ(NetCommonDlg_CurrentRow(), 5);
    // The table ends at row 195; a refused open returns 0 and leaves the showing dialog alone.
    EXPECT_EQ(NetCommonDlg_OpenWithDetail(196, "outside", 0, 0), 0);
    EXPECT_EQ(NetCommonDlg_CurrentRow(), 5);
}

TEST_F(CommonDialog, SerialsSkipZeroWhenTheyWrap) {
    // The counter is 16 bits wide: after 65535 it would reach 0, which a refused open returns, so
    // the next serial is 1.
    NetCommonDlg_Instance().serialCounter = 65534;
    EXPECT_EQ(NetCommonDlg_Open(5, 0, 0), 65535);
    EXPECT_EQ(NetCommonDlg_Open(6, 0, 0), 1);
    EXPECT_EQ(NetCommonDlg_OpenText(kNetDlgOk, "text\r\nlines", -1, 2, 0, 0), 2);
    EXPECT_EQ(NetCommonDlg_CurrentRow(), kNetDlgTextRow);
    EXPECT_EQ(NetCommonDlg_Scene()->lines.size(), 2u);
    EXPECT_FALSE(NetCommonDlg_IsCurrentSerial(0));
}

// A caller's text shows the key guide its key index picks; an index outside
// the key table shows none.
TEST_F(CommonDialog, ATextShowsTheKeyGuideOfItsIndex) {
    // The last index is one past the end of the key table, the nearest one that must be refused.
    for (const auto& [index, guide] : {std::pair<int32_t, const char*>{4, "OK key"}, {-1, ""}, {kNetDlgKeyTexts, ""}}) {
        NetCommonDlg_OpenText(kNetDlgOk, "a caller's text", index, 0, 0, 0);
        ASSERT_NE(NetCommonDlg_Scene(), nullptr) << index;
        EXPECT_STREQ(NetCommonDlg_Scene()->keyGuide, guide) << index;
    }
}

TEST_F(CommonDialog, ASecondLineAloneShowsNoText) {
    // Row 8 has an empty first line, and the second is shown only beneath a first one.
    NetCommonDlg_Open(8, 0, 0);
    ASSERT_NE(NetCommonDlg_Scene(), nullptr);
    EXPECT_TRUE(NetCommonDlg_Scene()->lines.empty());
    EXPECT_EQ(NetCommonDlg_Scene()->kind, kDlgButtonsYesNo);
}

TEST_F(CommonDialog, RowsOutsideTheTableOpenNothing) {
    NetCommonDlg_Open(5, 0, 0);
    // Besides the first row past the end, this tries a negative row and the largest int, either of
    // which would reach far outside the table if used unchecked.
    for (int32_t row : {300, 196, -1, 0x7fffffff}) {
        EXPECT_EQ(NetCommonDlg_Open(row, 0, 0), 0) << row;
        EXPECT_EQ(NetCommonDlg_CurrentRow(), 5) << "the dialog showing stays: " << row;
    }
}

TEST_F(CommonDialog, AWaitKeepsABoxForItsFramesThenFadesItOut) {
    NetCommonDlg_Open(6, 0, 0);
    // Counts the waits that return with the box still up and not closing. The call that asks for
    // the close ends the loop uncounted, hence 59 for a wait of 60.
    int32_t held = 0;
    while (NetCommonDlg_Wait(60) && NetCommonDlg_Scene() && !NetCommonDlg_Instance().display.closing) ++held;
    EXPECT_GE(held, 59) << "the close is asked on the 60th frame";
    // The wait keeps returning true during the fade, so a caller looping on it goes on only when
    // the box is really gone.
    int32_t fading = 0;
    while (NetCommonDlg_Wait(60)) ++fading;
    EXPECT_GT(fading, 0) << "the box fades out before it goes";
    EXPECT_FALSE(NetCommonDlg_IsOpen());
    EXPECT_EQ(NetCommonDlg_Scene(), nullptr);
    EXPECT_EQ(NetCommonDlg_CurrentRow(), 0);
}

TEST_F(CommonDialog, AScreenSideNoticeOnItIsSteppedAndWaitedForLikeABox) {
    // Opened straight on the display, without a row or a serial; the open check and the wait have
    // to notice it all the same.
    NetCommonDlg_Display().Open({.kind = kCompatibleScreenSide, .buttonKind = kNetDlgOk, .lines = {"Saved."}});
    EXPECT_TRUE(NetCommonDlg_IsOpen());
    int32_t frames = 0;
    while (NetCommonDlg_Wait(30)) {
        // The notice counts as shown only while it is fully in, so the frames of its slide out
        // skip this check.
        if (NetCommonDlg_IsShown()) EXPECT_EQ(NetCommonDlg_Display().screenSide.percent, 100);
        ++frames;
    }
    EXPECT_EQ(frames, 30 + 9) << "30 frames shown, then a 10-frame slide out whose last frame ends the wait";
    EXPECT_FALSE(NetCommonDlg_IsOpen());
    EXPECT_EQ(NetCommonDlg_Display().kind, kCompatibleNone);
}

TEST_F(CommonDialog, TypesAndKeyNamesMapToButtonsAndTexts) {
    struct Case {
        const char* type;
        int32_t buttons;
    };
    // Empty and unknown type names fall back to accept and cancel, which is also what a row gets
    // when no table was loaded.
    const Case cases[] = {{"eDlgType_Ok", kDlgButtonsOk},         {"eDlgType_Cancel", kDlgButtonsNone},
                          {"eDlgType_YesNo", kDlgButtonsYesNo},    {"eDlgType_OkCancel", kDlgButtonsAcceptCancel},
                          {"eDlgType_NoMenu", kDlgButtonsNoInput}, {"eDlgType_Manual", kDlgButtonsTimed},
                          {"", kDlgButtonsAcceptCancel},           {"eDlgType_Other", kDlgButtonsAcceptCancel}};
    for (const Case& c : cases) EXPECT_EQ(CompatibleDialog_SceneButtons(NetDlgType_FromName(c.type)), c.buttons) << c.type;
    EXPECT_EQ(NetDlgKey_FromName("KEY_TEXT_SEARCH_NO_HIT_NO_OK"), 16);
    // A name meaning no guide and a name that is not known both give -1, the index that shows an
    // empty guide.
    EXPECT_EQ(NetDlgKey_FromName("KEY_TEXT_NONE"), -1);
    EXPECT_EQ(NetDlgKey_FromName("KEY_TEXT_8"), -1);
    // A box without buttons takes nobody's input; a manual one waits for the
    // program however long it shows.
    NetCommonDlg_Open(6, 0, 0);
    EXPECT_EQ(NetCommonDlg_Scene()->acceptedPlayers, 0u);
    SetRow(9, "eDlgType_Manual", "", "manual", "");
    NetCommonDlg_Open(9, 0, 0);
    for (int i = 0; i < 600; ++i) ASSERT_TRUE(NetCommonDlg_Update()) << i;
    NetCommonDlg_RequestClose();
    // The request only starts the close; the updates have to run on until one returns false before
    // the result is read.
    while (NetCommonDlg_Update()) {
    }
    EXPECT_TRUE(NetCommonDlg_IsResultNoChoice());
}

TEST_F(CommonDialog, LongKeyTextsAreCutAtACharacterBoundary) {
    std::string wide;
    for (int i = 0; i < 200; ++i) wide += "\xc3\xa9";  // 400 bytes of two-byte letters
    NetCommonDlg_Instance().keyTexts[4] = wide;
    NetCommonDlg_Open(5, 0, 0);
    const std::string shown = NetCommonDlg_Scene()->keyGuide;
    // 254 bytes are 127 whole letters. A 255th byte would be the first half of the next letter and
    // leave broken UTF-8 at the end.
    EXPECT_EQ(shown.size(), 254u);
    EXPECT_EQ(shown, wide.substr(0, 254));
    EXPECT_EQ(NetDlg_CutText("short", kNetDlgKeyTextMax), "short");
}

// The staged sample game.
class CommonDialogSample : public ::testing::TestWithParam<const char*> {
protected:
    // The parameter is the language folder to search, so each test below runs once for every
    // language against the staged files.
    void SetUp() override {
        ClearDialog();
        PackIndex_Clear();
        Os_SetGameFolder(TALVORIN_STAGED_GAME);
        DxFile_SetSearchPath(1, GetParam());
    }
    void TearDown() override {
        ClearDialog();
        // The search path outlives the fixture, and a language left set would carry over into
        // later tests.
        DxFile_SetSearchPath(1, "");
    }
};

TEST_P(CommonDialogSample, EveryRowTheOperationOpensHasATypeAndText) {
    // Stops here if the table is not there, as otherwise each row below would fail with an empty
    // cell.
    ASSERT_TRUE(NetCommonDlg_LoadTable());
    ASSERT_TRUE(NetCommonDlg_LoadKeyTable());
    for (int32_t row : {1, 2, 3, 4, 7, 9, 10, 11, 12, 88, 89, 90, 91, 92, 93, 94, 95, 194, 195}) {
        EXPECT_FALSE(NetCommonDlg_Cell(row, 3).empty()) << row;
        const std::string& type = NetCommonDlg_Cell(row, 1);
        EXPECT_TRUE(type == "eDlgType_Ok" || type == "eDlgType_NoMenu") << row << ": " << type;
    }
    // These are the guides that KEY_TEXT_OK and KEY_TEXT_SEARCH_NO_HIT_NO_OK pick.
    EXPECT_FALSE(NetCommonDlg_Instance().keyTexts[4].empty());
    EXPECT_FALSE(NetCommonDlg_Instance().keyTexts[16].empty());
}

// The connect dialog's rows are answered once; the room setting change's
// waiting row takes no input and its failure rows ask whether to retry; the
// rows a room's leave notice opens are boxes of two lines.
TEST_P(CommonDialogSample, TheConnectRoomSettingAndLeaveRowsHaveTheirTypesAndTexts) {
    ASSERT_TRUE(NetCommonDlg_LoadTable());
    struct Row {
        int32_t row;
        const char* type;
    };
    const Row rows[] = {{7, "eDlgType_NoMenu"},  {67, "eDlgType_Ok"},     {68, "eDlgType_Ok"},
                        {69, "eDlgType_Ok"},     {88, "eDlgType_NoMenu"}, {89, "eDlgType_Ok"},
                        {152, "eDlgType_NoMenu"}, {153, "eDlgType_YesNo"}, {154, "eDlgType_YesNo"},
                        {155, "eDlgType_YesNo"}, {55, "eDlgType_Ok"},     {56, "eDlgType_Ok"},
                        {57, "eDlgType_Ok"},     {58, "eDlgType_Ok"},     {59, "eDlgType_Ok"},
                        {60, "eDlgType_Ok"},     {178, "eDlgType_Ok"},    {190, "eDlgType_Ok"},
                        {191, "eDlgType_Ok"}};
    for (const Row& r : rows) {
        EXPECT_EQ(NetCommonDlg_Cell(r.row, 1), r.type) << r.row;
        EXPECT_FALSE(NetCommonDlg_Cell(r.row, 3).empty()) << r.row;
        // The second line is required too, unlike in the test above, which looks only at the
        // first.
        EXPECT_FALSE(NetCommonDlg_Cell(r.row, 4).empty()) << r.row;
    }
    EXPECT_NE(NetCommonDlg_Cell(55, 4), NetCommonDlg_Cell(56, 4)) << "back to the room, or to the menu";
}

TEST_P(CommonDialogSample, ALanguageReloadClosesTheDialogAndResetsSerials) {
    NetCommonDlg_EnsureLoaded();
    NetCommonDlg_Open(3, 0, 0);
    // Closing and opening again brings the serial to 2, so the 1 expected after the reload can
    // only come from a counter that was reset.
    NetCommonDlg_Close();
    NetCommonDlg_Open(3, 0, 0);
    ASSERT_EQ(NetCommonDlg_Instance().currentSerial, 2);
    NetCommonDlg_Reload();
    EXPECT_FALSE(NetCommonDlg_IsOpen());
    EXPECT_EQ(NetCommonDlg_Scene(), nullptr);
    EXPECT_EQ(NetCommonDlg_Instance().serialCounter, 0);
    // The reload has to read the table again after dropping it, not just leave it empty.
    EXPECT_FALSE(NetCommonDlg_Cell(3, 3).empty());
    EXPECT_EQ(NetCommonDlg_Open(3, 0, 0), 1);
}

TEST_P(CommonDialogSample, AMissingTableLeavesEmptyOkCancelRows) {
    // Undoes what SetUp staged, so that neither table can be found.
    DxFile_SetSearchPath(1, "no_such_language/");
    Os_SetGameFolder("/nonexistent");
    EXPECT_FALSE(NetCommonDlg_LoadTable());
    EXPECT_FALSE(NetCommonDlg_LoadKeyTable());
    // Opening still works without a table: the row's cells are empty, and it becomes a box with no
    // text that can be answered.
    NetCommonDlg_Open(3, 0, 0);
    ASSERT_NE(NetCommonDlg_Scene(), nullptr);
    EXPECT_EQ(NetCommonDlg_Scene()->kind, kDlgButtonsAcceptCancel);
    EXPECT_TRUE(NetCommonDlg_Scene()->lines.empty());
}

INSTANTIATE_TEST_SUITE_P(Languages, CommonDialogSample, ::testing::Values("jp/", "en/"));

}  // namespace
