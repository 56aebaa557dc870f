// The replay browser over fixture folders in a temporary user folder: what it
// lists (replay files by their extension in any case, a replay of another
// version in its colour, a replay of no rounds, no links, no ".." at the
// top), how the cursor pages and where it stands after going into folders
// and back, the panel's codes, and the names in the font's code page.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "files/byte_order.h"
#include "files/disk_path.h"
#include "platform/os/folders.h"
#include "replay/browser/replay_browser.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

void WriteBytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// A replay of no rounds (224 bytes), its header dated.
std::vector<uint8_t> ReplayBytes(uint16_t year = 2026) {
    CReplayFile replay;
    replay.header.date[0] = year;
    replay.header.date[1] = 12;
    replay.header.winner = 1;
    replay.header.rule[1] = 3;
    return replay.WriteAll();
}

std::vector<uint8_t> OtherVersion() {
    std::vector<uint8_t> bytes = ReplayBytes();
    Le_WriteU32(&bytes[16], 0xC0000002u);
    return bytes;
}

class ReplayBrowserTest : public testing::Test {
protected:
    void SetUp() override {
        keptUser_ = Os_UserFolder();
        Os_SetUserFolder(temp_.Path().string());
        replay_ = temp_.Path() / "Replay";
        fs::create_directories(replay_);
    }
    void TearDown() override {
        browser_.Close();
        Os_SetUserFolder(keptUser_);
        DiskPath_ForgetListings();
    }

    // Opens the browser on "./Replay" and waits for the worker.
    void Open() {
        DiskPath_ForgetListings();
        browser_.currentPath = "./Replay";
        browser_.Open();
        Settle();
    }
    void Settle() {
        // The worker handles a few dozen files in milliseconds; the bound only
        // keeps a broken worker from hanging the test.
        for (int32_t pass = 0; pass < 20000 && !browser_.Settled(); ++pass)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_TRUE(browser_.Settled());
    }
    void Press(int32_t direction, int32_t action = kFilerActionNone) {
        browser_.direction = direction;
        browser_.action = action;
        browser_.Update();
        browser_.direction = 0;
        browser_.action = kFilerActionNone;
        Settle();
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const ReplayFileEntry& entry : browser_.Entries()) names.push_back(entry.name);
        return names;
    }
    const ReplayFileEntry Entry(const std::string& name) const {
        for (const ReplayFileEntry& entry : browser_.Entries())
            if (entry.name == name) return entry;
        ADD_FAILURE() << name << " is not listed";
        return {};
    }
    void MoveTo(const std::string& name) {
        const std::vector<std::string> names = Names();
        const auto at = std::find(names.begin(), names.end(), name);
        ASSERT_NE(at, names.end()) << name;
        while (browser_.Cursor() != at - names.begin()) Press(browser_.Cursor() < at - names.begin() ? 2 : 8);
    }

    TempFolder temp_{"talvorin-replay-browser"};
    fs::path replay_;
    std::string keptUser_;
    CReplayFilerLayer browser_;
};

TEST_F(ReplayBrowserTest, ListsFoldersThenReplayFilesAndLeavesOutTheRest) {
    for (const char* name : {"a.rep", "B.REP", "c.Rep", "d.rep.bak", "noext"}) WriteBytes(replay_ / name, ReplayBytes());
    WriteBytes(replay_ / "old.rep", OtherVersion());
    WriteBytes(replay_ / "junk.rep", {1, 2, 3});
    WriteBytes(replay_ / "x\\..\\y.rep", ReplayBytes());
    fs::create_directories(replay_ / "sub");
    WriteBytes(temp_.Path() / "outside" / "secret.rep", ReplayBytes());
    fs::create_directory_symlink(temp_.Path() / "outside", replay_ / "linked");
    fs::create_symlink(temp_.Path() / "outside" / "secret.rep", replay_ / "link.rep");
    Open();
    EXPECT_EQ(Names(), (std::vector<std::string>{"sub", "B.REP", "a.rep", "c.Rep", "old.rep"}))
        << "no \"..\" at the top, no links, no backslash names, no unreadable files";
    EXPECT_TRUE(Entry("sub").folder);
    EXPECT_EQ(Entry("a.rep").status, kEntryValid) << "a replay of no rounds is 224 bytes";
    EXPECT_EQ(Entry("old.rep").status, kEntryOtherVersion);
    EXPECT_EQ(Entry("a.rep").fullPath, "./Replay/a.rep");

    // The panel: a folder, the replay's header, the other version's message.
    EXPECT_EQ(browser_.Panel().code, 0);
    MoveTo("a.rep");
    ReplayInfoPanel panel = browser_.Panel();
    EXPECT_EQ(panel.code, 0);
    EXPECT_EQ(panel.date[0], 2026);
    EXPECT_EQ(panel.winner, 1);
    EXPECT_EQ(panel.damageLevel, 3);
    MoveTo("old.rep");
    EXPECT_EQ(browser_.Panel().code, -1);
    // Another version cannot be chosen.
    Press(0, kFilerActionDecide);
    EXPECT_EQ(browser_.state, kFilerBrowsing);

    // A replay that went away meanwhile is marked unreadable, not chosen.
    browser_.Close();
    Open();
    MoveTo("c.Rep");
    fs::remove(replay_ / "c.Rep");
    DiskPath_ForgetListings();
    Press(0, kFilerActionDecide);
    EXPECT_EQ(browser_.state, kFilerBrowsing);
    EXPECT_EQ(Entry("c.Rep").status, kEntryUnreadable);
    EXPECT_EQ(browser_.Panel().code, -2);
    MoveTo("B.REP");
    Press(0, kFilerActionDecide);
    EXPECT_EQ(browser_.state, kFilerChosen);
    EXPECT_EQ(browser_.SelectedPath(), "./Replay/B.REP");
}

TEST_F(ReplayBrowserTest, TheCursorPagesAndKeepsItsPlaceInEachFolder) {
    for (int32_t i = 0; i < 30; ++i) WriteBytes(replay_ / ("r" + std::to_string(100 + i) + ".rep"), ReplayBytes());
    for (const char* folder : {"A", "B"})
        for (int32_t i = 0; i < 8; ++i)
            WriteBytes(replay_ / folder / ("in" + std::to_string(i) + ".rep"), ReplayBytes());
    Open();
    ASSERT_EQ(browser_.Entries().size(), 32u);
    Press(6);
    EXPECT_EQ(browser_.Cursor(), 24);
    EXPECT_EQ(browser_.TopRow(), 1);
    Press(4);
    EXPECT_EQ(browser_.Cursor(), 0);
    EXPECT_EQ(browser_.TopRow(), 0);

    Press(2);  // on folder B
    Press(0, kFilerActionDecide);
    EXPECT_EQ(browser_.Depth(), 1);
    EXPECT_EQ(Names().front(), "..") << "inside a folder \"..\" comes first";
    EXPECT_EQ(browser_.Title(), "./Replay/B");
    for (int32_t i = 0; i < 5; ++i) Press(2);
    EXPECT_EQ(browser_.Cursor(), 5);
    for (int32_t i = 0; i < 5; ++i) Press(8);
    Press(0, kFilerActionDecide);  // ".." back up
    EXPECT_EQ(browser_.Depth(), 0);
    EXPECT_EQ(browser_.Cursor(), 1) << "the parent shows its cursor where it was";
    Press(8);
    Press(0, kFilerActionDecide);  // into A
    EXPECT_EQ(browser_.Cursor(), 0) << "a folder entered anew starts at its first row";
    Press(0, kFilerActionDecide);
    EXPECT_EQ(browser_.Cursor(), 0);
    EXPECT_EQ(browser_.Depth(), 0);

    // A folder removed meanwhile is not entered.
    fs::remove_all(replay_ / "B");
    DiskPath_ForgetListings();
    Press(2);
    Press(0, kFilerActionDecide);
    EXPECT_EQ(browser_.Depth(), 0);
    EXPECT_EQ(Entry("B").status, kEntryUnreadable);
    EXPECT_EQ(browser_.Panel().code, -3);

    Press(0, kFilerActionCancel);
    EXPECT_EQ(browser_.state, kFilerCancelled);
}

TEST(ReplayFilerName, NamesReachTheFontInItsCodePageWithQuestionMarksForTheRest) {
    struct Case {
        const char* utf8;
        const char* font;
    };
    const Case cases[] = {
        {"match_01.rep", "match_01.rep"},
        {"\xE3\x83\xAA\xE3\x83\x97.rep", "\x83\x8A\x83\x76.rep"},  // two katakana
        {"\xF0\x9F\x98\x80.rep", "?.rep"},                           // no such character in the code page
        {"\xFF\xFE.rep", "??.rep"},                                  // not UTF-8
        {"\xE3\x83", "??"},                                          // cut short
    };
    for (const Case& c : cases) EXPECT_EQ(ReplayFiler_FontName(c.utf8), c.font) << c.utf8;
}

}  // namespace
