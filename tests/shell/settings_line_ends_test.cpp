// A settings file saved by an editor keeps the player's values and its own
// line ends through a start-up read and a shutdown write.
#include <algorithm>
#include <string>

#include "files/file_test_support.h"
#include "platform/store/store_user.h"
#include "shell/settings_file.h"

namespace {

class SettingsLineEndsTest : public FileLayerTest {
protected:
    void SetUp() override {
        FileLayerTest::SetUp();
        StoreUser_Reset();
        Settings_Reset();
    }
    void TearDown() override {
        Settings_Reset();
        StoreUser_Reset();
        FileLayerTest::TearDown();
    }
};

// Every key away from its start value, so a value read as 0 or left at its
// start value shows.
std::string SettingsText(const std::string& end, bool lastLineEnded) {
    const char* const lines[] = {
        "; my settings", "[System]",      "Language=French",  "UseVSync= 0",  "[Display]",
        "PosX= 33",      "PosY= -12",     "ResolutionType= 5", "FullScreen= 2", "Antialias= 3",
        "Brightness= 7", "AspectRatio= 1", "CharacterQualityUp= 0", "[Other]",   "Mine=kept",
    };
    std::string text;
    for (const char* line : lines) text += std::string(line) + end;
    if (!lastLineEnded) text.resize(text.size() - end.size());
    return text;
}

void ExpectPlayerValues(const std::string& label) {
    const DisplaySettings& s = g_DisplaySettings;
    EXPECT_EQ(s.Language, 5) << label;
    EXPECT_EQ(s.UseVSync, 0) << label;
    EXPECT_EQ(s.PosX, 33) << label;
    EXPECT_EQ(s.PosY, -12) << label;
    EXPECT_EQ(s.ResolutionType, 5) << label;
    EXPECT_EQ(s.FullScreen, 2) << label;
    EXPECT_EQ(s.Antialias, 3) << label;
    EXPECT_EQ(s.Brightness, 7) << label;
    EXPECT_EQ(s.AspectRatio, 1) << label;
    EXPECT_EQ(s.CharacterQualityUp, 0) << label;
}

TEST_F(SettingsLineEndsTest, EveryValueSurvivesAReadAndAWrite) {
    struct Case {
        const char* label;
        const char* end;
        bool lastLineEnded;
    };
    const Case cases[] = {
        {"LF", "\n", true},
        {"LF, last line open", "\n", false},
        {"CR LF, last line open", "\r\n", false},
        {"CR", "\r", true},
    };
    for (const Case& c : cases) {
        Settings_Reset();
        WriteDiskFile(userFolder / "Save/zevor.ini", SettingsText(c.end, c.lastLineEnded));
        Settings_Read();
        ExpectPlayerValues(c.label);
        Settings_Write();

        // The file as it was (its last line ended now), then the time stamp
        // with the file's own line end.
        const std::string written = ReadDiskFile(userFolder / "Save/zevor.ini");
        const std::string before = SettingsText(c.end, true);
        EXPECT_EQ(written.substr(0, before.size()), before) << c.label;
        const std::string stamp = written.substr(std::min(before.size(), written.size()));
        EXPECT_TRUE(stamp.starts_with("UpdateTime=")) << c.label << ": " << stamp;
        EXPECT_EQ(stamp.size(), std::string("UpdateTime=").size() + 14 + std::string(c.end).size()) << c.label;
        EXPECT_TRUE(stamp.ends_with(c.end)) << c.label;

        Settings_Reset();
        Settings_Read();
        ExpectPlayerValues(std::string(c.label) + ", read again");
    }
}

}  // namespace
