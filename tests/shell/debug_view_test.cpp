/*
 * Checks a set of debug switches that live as fields of g_DebugView and are tied by a table of
 * bindings to ini keys and page controls. Loading and saving move values between the fields and
 * ViewSetDlg.ini, and DebugView_Apply passes them on to other globals such as the console and the
 * announce word. DebugView_Accept does the whole round: it takes the page into the fields, applies
 * them and saves. The table has to be built before any of this, which SetUp does.
 */
#include "shell/debug_view.h"

#include <gtest/gtest.h>

#include <string>

#include "files/file_test_support.h"

namespace {

class DebugViewTest : public FileLayerTest {
protected:
    void SetUp() override {
        FileLayerTest::SetUp();
        DebugView_BuildBindings();
        g_DebugConsole = DebugConsole{};
        g_BtlAnnounceDisplayWord = 0;
        g_DebugWindowShown = 0;
    }

    std::string SavedFile() const { return ReadDiskFile(userFolder / "winsave/ViewSetDlg.ini"); }
    void WriteFile(const std::string& text) const { WriteDiskFile(userFolder / "winsave/ViewSetDlg.ini", text); }
};

TEST_F(DebugViewTest, TheTableBindsEverySwitchOnce) {
    EXPECT_EQ(g_DebugView.bindings.size(), 45u);
    int32_t groups = 0;
    for (const DebugViewBinding& binding : g_DebugView.bindings) groups += binding.groupSize > 0 ? 1 : 0;
    EXPECT_EQ(groups, 5);
    // Fixed positions pin the order of the table: an entry added or dropped before index 19 or 44
    // shifts what is found there.
    EXPECT_EQ(g_DebugView.bindings[19].controlId, 131);
    EXPECT_STREQ(g_DebugView.bindings[44].key, "m_bAcCloseTime");
}

TEST_F(DebugViewTest, AMissingFileOrKeyLeavesStartValuesAndZeros) {
    DebugView_Load();
    EXPECT_EQ(g_DebugView.m_iChuteType, 1);
    EXPECT_EQ(g_DebugView.m_bViewCOM, 0);

    // One blank after the equals sign or none reads the same.
    WriteFile("[Data]\r\nm_bViewCOM= 1\r\nm_iViewKordex= 7\r\nm_iViewObject=3\r\n");
    // A value other than 0, so that the check below proves the load overwrites a field whose key
    // is missing. Without a file, the fields are left alone instead.
    g_DebugView.m_bFreePlay = 5;
    DebugView_Load();
    EXPECT_EQ(g_DebugView.m_bViewCOM, 1);
    EXPECT_EQ(g_DebugView.m_iViewObject, 3);
    // Out of its group, the value stays as read.
    EXPECT_EQ(g_DebugView.m_iViewKordex, 7);
    // Keys the file lacks read as 0, m_iChuteType included.
    EXPECT_EQ(g_DebugView.m_bFreePlay, 0);
    EXPECT_EQ(g_DebugView.m_iChuteType, 0);

    DebugView_Apply(nullptr);
    // Apply passes the 7 on as it is, without bringing it into the range of the group.
    EXPECT_EQ(g_BtlAnnounceDisplayWord, 7);
}

TEST_F(DebugViewTest, SaveWritesEachKeyOnceAndTheSharedKeyKeepsTheLastSwitch) {
    // Both switches are saved under the key m_bSkiilLogCheck. The second is written later, so its
    // 1 replaces the 0 of the first.
    g_DebugView.m_bSkiilLogCheck = 0;
    g_DebugView.m_bSkiilLogCheck2 = 1;
    g_DebugView.m_iViewCharaStatus = 2;
    DebugView_Save();
    const std::string text = SavedFile();
    EXPECT_NE(text.find("[Data]"), std::string::npos);
    EXPECT_NE(text.find("m_bSkiilLogCheck= 1"), std::string::npos) << text;
    EXPECT_EQ(text.find("m_bSkiilLogCheck= 0"), std::string::npos) << text;
    EXPECT_NE(text.find("m_iViewCharaStatus= 2"), std::string::npos) << text;
    EXPECT_NE(text.find("m_iChuteType= 1"), std::string::npos) << text;
    // The section line and one line for each of the 30 keys.
    size_t lines = 0;
    for (char c : text) lines += c == '\n' ? 1 : 0;
    // 1 + 30 lines: the second write of the shared key replaced its line and did not add another.
    EXPECT_EQ(lines, 31u) << text;

    DebugView_BuildBindings();
    DebugView_Load();
    // The first switch was 0 when saved and comes back as 1, because both read the one shared key.
    EXPECT_EQ(g_DebugView.m_bSkiilLogCheck, 1);
    EXPECT_EQ(g_DebugView.m_bSkiilLogCheck2, 1);
    EXPECT_EQ(g_DebugView.m_iViewCharaStatus, 2);
}

TEST_F(DebugViewTest, ThePageShowsAndTakesTheSwitches) {
    g_DebugView.m_bViewCOM = 1;
    g_DebugView.m_iViewKordex = 7;
    g_DebugView.m_iBg99Color = 2;
    DebugViewControls page;
    DebugView_WriteControls(&page);
    EXPECT_EQ(page.Get(1026), 1);
    for (int32_t id = 1062; id <= 1064; ++id) EXPECT_EQ(page.Get(id), 0) << "index 7 marks no button";
    EXPECT_EQ(page.Get(1071), 1);

    page.Set(1026, 0);
    // Button 1064 is the third of its group, which starts at 1062, so the field becomes 1064 -
    // 1062 = 2.
    page.Set(1064, 1);
    page.Set(1015, 1);
    // This control is an action and not a stored switch: accepting the page clears the console
    // once.
    page.Set(kDebugViewClearConsoleControl, 1);
    DebugView_Accept(page);
    EXPECT_EQ(g_DebugView.m_bViewCOM, 0);
    EXPECT_EQ(g_DebugView.m_iViewKordex, 2);
    EXPECT_EQ(g_BtlAnnounceDisplayWord, 2);
    EXPECT_EQ(g_DebugWindowShown, 1);
    EXPECT_EQ(g_DebugConsole.clears, 1);
    EXPECT_NE(SavedFile().find("m_iViewKordex= 2"), std::string::npos);
}

TEST_F(DebugViewTest, TheConsoleFollowsItsSwitchOnlyWhenItExists) {
    g_DebugView.m_bViewConsole = 1;
    DebugView_Apply(nullptr);
    EXPECT_FALSE(g_DebugConsole.shown);
    // The switch stayed on while there was no console, so the next Apply shows it without setting
    // the switch again.
    g_DebugConsole.exists = true;
    DebugView_Apply(nullptr);
    EXPECT_TRUE(g_DebugConsole.shown);
    g_DebugView.m_bViewConsole = 0;
    DebugView_Apply(nullptr);
    EXPECT_FALSE(g_DebugConsole.shown);
    // Hiding the console keeps its text.
    EXPECT_EQ(g_DebugConsole.clears, 0);
}

}  // namespace
