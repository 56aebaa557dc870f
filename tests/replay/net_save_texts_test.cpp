// The player-match texts kept in the network block: stored cut to 127 bytes
// at a character boundary, read bounded when a file left no terminator, kept
// per display language, and every change marks the system save changed.
#include "replay/save/net_save_texts.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "replay/save/system_save.h"
#include "shell/settings_file.h"

namespace {

class NetSaveTextsTest : public ::testing::Test {
protected:
    void SetUp() override {
        NetSaveData_Reset();
        language_ = g_DisplaySettings.Language;
        g_DisplaySettings.Language = 1;
    }
    void TearDown() override {
        g_DisplaySettings.Language = language_;
        NetSaveData_Reset();
    }
    int32_t language_ = 0;
};

struct StoreCase {
    const char* name;
    std::string text;
    size_t kept;
};

TEST_F(NetSaveTextsTest, StoreKeepsAtMost127BytesAtACharacterBoundary) {
    const std::string twoByte = "\x83\x41";  // one Shift-JIS katakana
    const StoreCase cases[] = {
        {"short", "ROOM1", 5},
        {"exactly 127", std::string(127, 'a'), 127},
        {"200 bytes", std::string(200, 'b'), 127},
        // A two-byte character over bytes 126-127 would lose its second half.
        {"pair across the end", std::string(126, 'c') + twoByte + "d", 126},
        {"pair ending at 127", std::string(125, 'e') + twoByte + "f", 127},
    };
    for (const StoreCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::memset(g_NetSaveData.languages[1].textB, 'x', kNetTextBytes);
        NetSaveText_Store(kNetSaveRoomName, c.text);
        const char* field = g_NetSaveData.languages[1].textB;
        EXPECT_EQ(std::strlen(field), c.kept);
        EXPECT_EQ(std::string(field, c.kept), c.text.substr(0, c.kept));
        for (size_t i = c.kept; i < kNetTextBytes; ++i) ASSERT_EQ(field[i], 0) << i;
    }
}

TEST_F(NetSaveTextsTest, A128ByteFieldWithoutTerminatorReadsBounded) {
    std::memset(g_NetSaveData.languages[1].textA, 'k', kNetTextBytes);
    // The next field follows at once in memory: it must not join the text.
    std::memset(g_NetSaveData.languages[1].textB, 'z', kNetTextBytes);
    EXPECT_EQ(NetSaveText_Read(kNetSaveKeyword), std::string(kNetTextBytes, 'k'));
}

TEST_F(NetSaveTextsTest, TextsAndTheRememberedNameAreKeptPerLanguage) {
    NetSaveText_Store(kNetSaveComment, "english");
    NetSaveText_SetNameRemembered(true);
    g_DisplaySettings.Language = 0;
    EXPECT_EQ(NetSaveText_Read(kNetSaveComment), "");
    EXPECT_FALSE(NetSaveText_NameRemembered());
    NetSaveText_Store(kNetSaveComment, "japanese");
    g_DisplaySettings.Language = 1;
    EXPECT_EQ(NetSaveText_Read(kNetSaveComment), "english");
    EXPECT_TRUE(NetSaveText_NameRemembered());
    EXPECT_STREQ(g_NetSaveData.languages[0].textC, "japanese");
    // A language outside 0-8 (a damaged settings file) uses language 0.
    g_DisplaySettings.Language = 42;
    EXPECT_EQ(NetSaveText_CurrentLanguage(), 0);
    EXPECT_EQ(NetSaveText_Read(kNetSaveComment), "japanese");
}

}  // namespace

// The block reaches the disk only with the system save, which is written
// only when something in it changed: every store that changes a byte says
// so, and one that stores what is there already does not.
TEST(NetSaveTextsChanges, AStoreThatChangesTheBlockMarksTheSystemSaveChanged) {
    struct ChangeCase {
        const char* name;
        void (*store)();
        bool changes;
    };
    const ChangeCase cases[] = {
        {"a new room name", [] { NetSaveText_Store(kNetSaveRoomName, "ROOM1"); }, true},
        {"the same room name", [] { NetSaveText_Store(kNetSaveRoomName, ""); }, false},
        {"the name remembered", [] { NetSaveText_SetNameRemembered(true); }, true},
        {"the name still forgotten", [] { NetSaveText_SetNameRemembered(false); }, false},
        {"a new answer", [] { NetSaveAnswer_Store(kNetSaveCreateAnswers, 0, 6); }, true},
        {"the same answer", [] { NetSaveAnswer_Store(kNetSaveCreateAnswers, 0, 0); }, false},
        {"a rank-match choice", [] { NetSaveAnswer_Store(kNetSaveRankSettingsRecord1, 3, 4); }, true},
        {"an answer shown first", [] { NetSaveAnswer_MarkSet(kNetSaveSearchAnswers, 4); }, true},
    };
    for (const ChangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        NetSaveData_Reset();
        g_SystemSave.dirty = false;
        c.store();
        EXPECT_EQ(g_SystemSave.dirty, c.changes);
    }
    NetSaveData_Reset();
    g_SystemSave.dirty = false;
}
