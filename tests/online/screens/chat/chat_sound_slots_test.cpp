// The members' chat-sound slots over a real loader thread and the mixer: a
// request is loaded on the shared loader and played once the loader has
// ended, two members of one frame take turns, the next visit starts behind
// the slot that played, and two tables posting in the same frame both get
// their sounds. The test's loader can be held at the start of its run, so
// that a slot surely meets it running.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "online/rooms/chat_sound_slots.h"
#include "sound/sound_effect_element.h"
#include "sound/sound_test_support.h"

namespace {

std::atomic<bool> g_holdLoader{false};
std::atomic<bool> g_loaderHeld{false};

class HeldLoader : public CNetworkSeLoadThread {
public:
    using CNetworkSeLoadThread::CNetworkSeLoadThread;
    ~HeldLoader() override { SceneResourceThread_Join(this); }
    void Body() override {
        if (g_holdLoader) {
            g_loaderHeld = true;
            while (g_holdLoader) std::this_thread::yield();
        }
        CNetworkSeLoadThread::Body();
    }
};

class ChatSoundSlotsTest : public SoundTest {
protected:
    void SetUp() override {
        SoundTest::SetUp();
        WriteGameFile("se/chat/short.wav", MonoWave16(Chirp(2205)));
        WriteGameFile("se/chat/long.wav", MonoWave16(Chirp(4410)));
        WriteGameFile(NetChatSound_SetPath(0), Bytes("1,se/chat/short\r\n2,se/chat/long\r\n"));
        ASSERT_TRUE(sets_[0].Load(NetChatSound_SetPath(0).c_str()));
        SoundEffect_SetTypeVolume(10000, SeVolumeType_Voice);
        g_holdLoader = g_loaderHeld = false;
    }
    void TearDown() override {
        g_holdLoader = false;
        SceneResourceThread_Join(&loader_);
        SceneResourceThread_SetWaitOnPoll(false);
        SoundTest::TearDown();
    }

    // Holds the loader's next run inside its file open.
    static void Hold() {
        g_loaderHeld = false;
        g_holdLoader = true;
    }
    void WaitUntilHeld() {
        while (!g_loaderHeld) std::this_thread::yield();
    }
    void ReleaseAndWait() {
        g_holdLoader = false;
        while (NetChatSound_LoaderState(loader_) == 1) std::this_thread::yield();
    }
    static int32_t Samples(const NetChatSoundSlot& slot) {
        const CSoundEffect_Element* element = slot.holder.Element();
        return element && element->buffer ? int32_t(element->buffer->size) : 0;
    }

    NetChatSoundSets sets_;
    HeldLoader loader_{&sets_};
};

TEST_F(ChatSoundSlotsTest, TwoMembersOfOneFrameTakeTurnsAndTheNextVisitStartsBehindThePlayer) {
    NetRoomMemberTable table(&loader_);
    table.Enable();
    table.Request(5, 0, 2);
    table.Request(2, 0, 1);
    table.Update();
    EXPECT_EQ(table.Slot(2).state, kChatSoundWaitLoader);
    EXPECT_EQ(table.Slot(5).state, kChatSoundWaitLoader);
    Hold();
    table.Update();
    WaitUntilHeld();
    EXPECT_EQ(table.Slot(2).state, kChatSoundLoading) << "the first in visiting order starts the loader";
    EXPECT_EQ(table.Slot(5).state, kChatSoundWaitLoader) << "the other waits";
    table.Update();
    EXPECT_EQ(table.Slot(5).state, kChatSoundWaitLoader);
    ReleaseAndWait();

    table.Update();
    EXPECT_EQ(table.Slot(2).state, kChatSoundPlayed);
    EXPECT_TRUE(table.Slot(2).holder.Element()->IsPlaying());
    EXPECT_EQ(table.StartIndex(), 3) << "the next visit starts behind the slot that played";
    EXPECT_EQ(table.Slot(5).state, kChatSoundWaitLoader) << "not visited after the finished load";

    table.Update();
    EXPECT_EQ(table.Slot(5).state, kChatSoundLoading);
    EXPECT_EQ(table.Slot(2).state, kChatSoundWaitRequest);
    EXPECT_EQ(table.StartIndex(), 0);
    ReleaseAndWait();
    table.Update();
    EXPECT_EQ(table.Slot(5).state, kChatSoundPlayed);
    EXPECT_EQ(table.StartIndex(), 6);
    EXPECT_GT(Samples(table.Slot(5)), Samples(table.Slot(2))) << "each slot holds its own sound";
    const std::vector<int16_t> heard = PullLeft(2000);
    EXPECT_TRUE(std::any_of(heard.begin(), heard.end(), [](int16_t s) { return s != 0; }));
}

// The room chat window's table and the room visuals' table share the one
// loader. A slot that finds it started by the other table keeps its request
// and asks again, so both sounds load and play.
TEST_F(ChatSoundSlotsTest, TwoTablesPostingInTheSameFrameBothLoadAndPlay) {
    NetRoomMemberTable chat(&loader_), visuals(&loader_);
    chat.Enable();
    visuals.Enable();
    chat.Request(0, 0, 1);
    visuals.Request(0, 0, 2);
    chat.Update();
    visuals.Update();
    Hold();
    chat.Update();
    WaitUntilHeld();
    visuals.Update();
    EXPECT_EQ(chat.Slot(0).state, kChatSoundLoading);
    EXPECT_EQ(visuals.Slot(0).state, kChatSoundWaitLoader) << "the busy loader is asked again, not skipped";
    ReleaseAndWait();
    for (int32_t frame = 0; frame < 4; ++frame) {
        chat.Update();
        visuals.Update();
        while (NetChatSound_LoaderState(loader_) == 1) std::this_thread::yield();
    }
    ASSERT_NE(chat.Slot(0).holder.Element(), nullptr);
    ASSERT_NE(visuals.Slot(0).holder.Element(), nullptr);
    EXPECT_TRUE(chat.Slot(0).holder.Element()->IsPlaying());
    EXPECT_TRUE(visuals.Slot(0).holder.Element()->IsPlaying());
    EXPECT_LT(Samples(chat.Slot(0)), Samples(visuals.Slot(0))) << "each table's own sound";
    EXPECT_EQ(chat.Slot(0).state, kChatSoundWaitRequest);
    EXPECT_EQ(visuals.Slot(0).state, kChatSoundWaitRequest);
}

TEST_F(ChatSoundSlotsTest, RequestsOutsideThePlacesOrWhileDisabledAreNeverServed) {
    SceneResourceThread_SetWaitOnPoll(true);
    NetRoomMemberTable table(&loader_);
    table.Request(3, 0, 1);
    table.Update();
    EXPECT_EQ(table.Slot(3).state, kChatSoundDisabled);
    table.Enable();
    EXPECT_FALSE(table.Slot(3).pending) << "Enable drops what was posted while disabled";
    for (int32_t place : {-1, 9, 100}) table.Request(place, 0, 1);
    for (int32_t frame = 0; frame < 6; ++frame) table.Update();
    EXPECT_EQ(NetChatSound_LoaderState(loader_), -256) << "nothing was loaded";
    for (int32_t place = 0; place < kNetChatSoundPlaces; ++place) {
        EXPECT_EQ(table.Slot(place).state, kChatSoundWaitRequest);
        EXPECT_FALSE(table.Slot(place).pending);
    }
}

// A set above 31 or a sound the set does not name leaves the holder empty;
// the slot still goes round its cycle.
TEST_F(ChatSoundSlotsTest, AnUnknownSetOrSoundCompletesTheCycleWithoutPlaying) {
    SceneResourceThread_SetWaitOnPoll(true);
    NetRoomMemberTable table(&loader_);
    table.Enable();
    for (const auto& [set, sound] : {std::pair{32, 1}, {0, 7}, {-1, 1}}) {
        table.Request(1, set, sound);
        std::vector<int32_t> states;
        for (int32_t frame = 0; frame < 4; ++frame) {
            table.Update();
            states.push_back(table.Slot(1).state);
        }
        EXPECT_EQ(states, (std::vector<int32_t>{2, 3, 4, 1})) << set << "/" << sound;
        EXPECT_EQ(table.Slot(1).holder.Element(), nullptr) << set << "/" << sound;
    }
}

// Closing the room screen joins the loader while it fills the table's
// player, so the player is never let go under the loader.
TEST_F(ChatSoundSlotsTest, JoiningWaitsForALoadIntoTheTable) {
    auto table = std::make_unique<NetRoomMemberTable>(&loader_);
    table->Enable();
    table->Request(4, 0, 2);
    table->Update();
    Hold();
    table->Update();
    WaitUntilHeld();
    std::thread release([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        g_holdLoader = false;
    });
    table->JoinLoader();
    EXPECT_EQ(NetChatSound_LoaderState(loader_), -256) << "joined";
    EXPECT_GT(Samples(table->Slot(4)), 0);
    table.reset();
    release.join();
}

}  // namespace
