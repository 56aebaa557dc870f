// The rooms' chat sounds: the sets read from their files (rows from the top,
// the first bad row ending the set, ids read as atoi reads them, long paths
// cut), the lookup by id, and a player prepared by the loader thread that
// plays into the mix once the loader has ended.
#include <gtest/gtest.h>

#include <atomic>

#include "files/dx_file.h"
#include "online/res/chat_sounds.h"
#include "sound/sound_effect_element.h"
#include "sound/sound_test_support.h"

namespace {

class ChatSoundsTest : public SoundTest {
protected:
    NetChatSoundSet& Read(int32_t set, const std::string& text) {
        WriteGameFile(NetChatSound_SetPath(set), Bytes(text));
        EXPECT_TRUE(sets_[size_t(set)].Load(NetChatSound_SetPath(set).c_str()));
        return sets_[size_t(set)];
    }

    NetChatSoundSets sets_;
};

TEST_F(ChatSoundsTest, TheFirstRowWithoutAnIdOrAPathEndsTheSet) {
    const struct {
        const char* file;
        int32_t entries;
    } cases[] = {
        {"1,a\r\n2,b\r\n,c\r\n4,d\r\n", 2},
        {"1,a\r\n2\r\n3,c\r\n", 1},
        {"1,a\r\n2,\r\n3,c\r\n", 1},
        {"1,a\r\n\r\n3,c\r\n", 1},
        {"1,a\r\n2,b\r\n3,c\r\n4,d\r\n5,e\r\n6,f\r\n", 5},
    };
    for (const auto& c : cases) {
        NetChatSoundSet& set = Read(0, c.file);
        int32_t used = 0;
        for (const NetChatSoundEntry& entry : set.entries) used += entry.used;
        EXPECT_EQ(used, c.entries) << c.file;
        set.Clear();
    }
}

TEST_F(ChatSoundsTest, IdsReadTheirLeadingDigitsAndLongPathsAreCut) {
    const std::string longPath(80, 'p');
    NetChatSoundSet& set = Read(3, "12abc,x\r\n-4,y,ignored\r\n7," + longPath + "\r\n");
    EXPECT_STREQ(set.FindPath(12), "x");
    EXPECT_STREQ(set.FindPath(-4), "y");
    EXPECT_EQ(std::string(set.FindPath(7)), std::string(63, 'p'));
    EXPECT_EQ(set.FindPath(99), nullptr);
}

// The lookup does not look at the used flag: id 0 finds the first entry not
// in use, with its empty path.
TEST_F(ChatSoundsTest, FindingIdZeroOnAShortSetGivesTheFirstUnusedEntry) {
    NetChatSoundSet& set = Read(1, "1,a\r\n2,b\r\n");
    EXPECT_EQ(set.FindPath(0), set.entries[2].path);
    EXPECT_STREQ(set.FindPath(0), "");
}

// Reading a set again does not clear it first; clearing does.
TEST_F(ChatSoundsTest, ASetReadAgainKeepsTheEntriesPastItsRows) {
    Read(2, "1,a\r\n2,b\r\n3,c\r\n");
    NetChatSoundSet& set = Read(2, "9,z\r\n");
    EXPECT_STREQ(set.FindPath(9), "z");
    EXPECT_STREQ(set.FindPath(3), "c");
    set.Clear();
    EXPECT_EQ(set.FindPath(3), nullptr);
    EXPECT_EQ(set.entries[0].used, 0);
}

TEST_F(ChatSoundsTest, TheLoaderPreparesThePlayerAndItsSoundIsHeard) {
    WriteGameFile("se/chat/hello.wav", MonoWave16(Chirp(4410)));
    Read(0, "5,se/chat/hello\r\n");
    NetChatSePlayer player;
    CNetworkSeLoadThread loader(&sets_);
    EXPECT_EQ(NetLoaderThread_Poll(&loader), -256);
    ASSERT_TRUE(NetChatSe_StartLoad(loader, {0, 0, 5, &player}));
    while (NetLoaderThread_Poll(&loader) != 0) std::this_thread::yield();
    ASSERT_NE(player.Element(), nullptr);
    EXPECT_EQ(player.Element()->volumeType, SeVolumeType_Voice);
    ASSERT_TRUE(player.Element()->buffer);
    SoundEffect_SetTypeVolume(10000, SeVolumeType_Voice);
    player.Element()->ApplyTypeVolume();
    player.Play();
    const std::vector<int16_t> heard = PullLeft(2000);
    EXPECT_TRUE(std::any_of(heard.begin(), heard.end(), [](int16_t s) { return s != 0; }));

    // A finished loader takes the next request.
    ASSERT_TRUE(NetChatSe_StartLoad(loader, {0, 0, 6, &player}));
    while (NetLoaderThread_Poll(&loader) != 0) std::this_thread::yield();
    EXPECT_EQ(player.Element(), nullptr);
}

// The loader is held inside its file open (the file layer's diagnostic
// hook, which runs on the loader's thread, waits for the test), so a second
// request surely meets it running.
std::atomic<bool> g_openReached{false};
std::atomic<bool> g_openMayGoOn{false};

TEST_F(ChatSoundsTest, ANewRequestIsRefusedWhileTheLoaderRuns) {
    Read(0, "5,se/chat/none\r\n6,se/chat/none\r\n");
    DxFile_SetLogHook(
        [](const char*) {
            g_openReached = true;
            while (!g_openMayGoOn) std::this_thread::yield();
        },
        2);
    NetChatSePlayer first, second;
    CNetworkSeLoadThread loader(&sets_);
    ASSERT_TRUE(NetChatSe_StartLoad(loader, {0, 0, 5, &first}));
    while (!g_openReached) std::this_thread::yield();
    EXPECT_EQ(NetLoaderThread_Poll(&loader), 1);
    EXPECT_FALSE(NetChatSe_StartLoad(loader, {0, 0, 6, &second}));
    EXPECT_EQ(loader.request.player, &first);
    g_openMayGoOn = true;
    while (NetLoaderThread_Poll(&loader) != 0) std::this_thread::yield();
    DxFile_SetLogHook(nullptr, 0);
    EXPECT_NE(first.Element(), nullptr);
    EXPECT_EQ(second.Element(), nullptr);
}

// An id not in the set, or a set outside 0-31, only lets the old sound go.
TEST_F(ChatSoundsTest, PreparingAnUnknownSetOrIdOnlyReleases) {
    WriteGameFile("se/chat/hello.wav", MonoWave16(Chirp(441)));
    Read(0, "5,se/chat/hello\r\n");
    for (const auto& [set, id] : {std::pair{32, 5}, {-1, 5}, {0, 4}}) {
        NetChatSePlayer player;
        player.Prepare(sets_, 0, 5);
        ASSERT_NE(player.Element(), nullptr);
        player.Prepare(sets_, set, id);
        EXPECT_EQ(player.Element(), nullptr) << set << "/" << id;
        player.Play();
    }
}

// A sound file that is missing gives an element without a buffer, which
// plays nothing.
TEST_F(ChatSoundsTest, AMissingSoundFilePlaysNothing) {
    Read(0, "5,se/chat/none\r\n");
    NetChatSePlayer player;
    player.Prepare(sets_, 0, 5);
    ASSERT_NE(player.Element(), nullptr);
    EXPECT_FALSE(player.Element()->buffer);
    player.Play();
    const std::vector<int16_t> heard = PullLeft(500);
    EXPECT_TRUE(std::all_of(heard.begin(), heard.end(), [](int16_t s) { return s == 0; }));
}

}  // namespace
