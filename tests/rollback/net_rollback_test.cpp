// The battle's side of a rollback session, with a small stand-in battle (a
// frame counter that plays the sounds a test lists for its frames) and a
// session the test plays: it saves after every frame as the synchroniser
// does, and rolls back when the test says so.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "battle/records/net_session_state.h"
#include "files/byte_order.h"
#include "rollback/btl_state_buffers.h"
#include "rollback/net_rollback.h"
#include "rollback/network/datagram_tunnel.h"
#include "rollback/online_wait_screen.h"
#include "rollback/rollback_platform.h"
#include "rollback/session_api.h"
#include "shell/scene_state.h"
#include "sound/sound_test_support.h"

namespace {

constexpr const char* kList = "battle_se";

// The stand-in battle: its whole state is the frame counter.
struct StandInPlay {
    // The index of the sound in the list; the key becomes key1 of the play record, which the sound
    // history gets with each play.
    int32_t element = 0;
    int32_t key = 0;
};
struct StandIn {
    // Saved and loaded, unlike the members below. Those keep counting through a rollback, which
    // lets a test see how often the battle was loaded and stepped.
    int32_t frame = 0;
    int32_t loads = 0;
    int32_t steps = 0;
    std::map<int32_t, std::vector<StandInPlay>> plays;  // by the frame they happen in
    std::vector<int> results;                            // what each play answered
};
StandIn g_standIn;

size_t StandInSave(uint8_t* out, size_t room) {
    // Zero bytes written stands for a save that failed.
    if (room < 4) return 0;
    Be_WriteU32(out, uint32_t(g_standIn.frame));
    return 4;
}
size_t StandInLoad(const uint8_t* in, size_t size) {
    // A state of another length is refused before the frame or the load count changes.
    if (size != 4) return 0;
    g_standIn.frame = int32_t(Be_ReadU32(in));
    ++g_standIn.loads;
    return 4;
}
void StandInStep() {
    SoundBattle_BeginFrame();
    // The counter goes up before the plays are looked up, so the sounds listed for frame 3 belong
    // to the step from 2 to 3.
    ++g_standIn.frame;
    ++g_standIn.steps;
    for (const StandInPlay& play : g_standIn.plays[g_standIn.frame]) {
        SePlayRecord keys;
        // key0 is the same for all plays here; key1 is what the test chooses.
        keys.key0 = 6;
        keys.key1 = play.key;
        g_standIn.results.push_back(SoundEffect_GetManager().Play(kList, play.element, &keys));
    }
    SoundBattle_EndFrame();
}

// A session as the synchroniser drives the game: frame 0 saved before the
// first input, a save after every frame, and rollbacks on request.
class PlayedSession : public GGPOSession {
public:
    explicit PlayedSession(const GGPOSessionCallbacks& callbacks) : callbacks_(callbacks) {}
    ~PlayedSession() override {
        // The session holds each saved buffer until it gives it back through the callback, so the
        // callbacks must still work when it is deleted.
        for (auto& [frame, saved] : saved_) callbacks_.free_buffer(callbacks_.context, saved.buffer);
    }
    GGPOErrorCode AddPlayer(const GGPOPlayer&, int32_t* handle) override {
        *handle = ++players_;
        return GGPO_OK;
    }
    GGPOErrorCode AddLocalInput(int32_t, const void* values, int32_t size) override {
        // Later inputs find a save and skip this. Without it a rollback to frame 0 would have no
        // state to load.
        if (frame_ == 0 && saved_.empty()) Save();
        lastInput_.assign(static_cast<const uint8_t*>(values), static_cast<const uint8_t*>(values) + size);
        return GGPO_OK;
    }
    GGPOErrorCode SyncInput(void* values, int32_t size, int32_t*) override {
        std::memset(values, 0, size_t(size));
        return GGPO_OK;
    }
    GGPOErrorCode IncrementFrame() override {
        // Counted before saving, so a save is filed under the number of frames already run: the
        // state after three steps is that of frame 3.
        ++frame_;
        Save();
        return GGPO_OK;
    }
    GGPOErrorCode DoPoll(int32_t, int32_t) override {
        // The request is cleared before the rollback runs, so a poll reached from inside it would
        // not start it again.
        if (pendingRollback_ > 0) Rollback(std::exchange(pendingRollback_, 0));
        return GGPO_OK;
    }
    // Loads the state of frames frames back and runs them again.
    void Rollback(int32_t frames) {
        // Must name a frame that is still held: the lookup would otherwise add an empty entry with
        // a null buffer.
        const Saved& saved = saved_[frame_ - frames];
        callbacks_.load_game_state(callbacks_.context, saved.buffer, saved.length, frames, GGPO_ROLLBACK_FRAME_END);
        // Set back after the load and before the first frame runs again. From frame 10 with 5
        // frames, state 5 is loaded and the re-run saves 6 to 10 anew; without this line the count
        // would end at 15.
        frame_ -= frames;
        for (int32_t i = 0; i < frames; ++i) callbacks_.advance_frame(callbacks_.context, 0);
        // Comes after the last re-run frame, since it is what ends the re-simulation for the
        // sounds.
        callbacks_.rollback_finished(callbacks_.context);
    }
    // Only notes the wish. The rollback then happens inside NetRollback_Poll, under the loading
    // flag given to that poll.
    void RollbackAtNextPoll(int32_t frames) { pendingRollback_ = frames; }
    const std::vector<uint8_t>& LastInput() const { return lastInput_; }
    int32_t Frame() const { return frame_; }
    // For frames that are held; asking for another one adds an empty entry to the map.
    int32_t ChecksumOf(int32_t frame) { return saved_[frame].checksum; }
    const uint8_t* BufferOf(int32_t frame) { return saved_[frame].buffer; }

private:
    struct Saved {
        // Stays null when the game had no buffer for the save.
        uint8_t* buffer = nullptr;
        int32_t length = 0;
        int32_t checksum = 0;
    };
    void Save() {
        Saved& saved = saved_[frame_];
        // A frame that runs again is saved again. Its old buffer goes back first, or each rollback
        // would use up part of the pool.
        if (saved.buffer) callbacks_.free_buffer(callbacks_.context, saved.buffer);
        // Clears the released pointer, so that a save that fails leaves null here and not a buffer
        // that was already given back.
        saved = Saved();
        callbacks_.save_game_state(callbacks_.context, &saved.buffer, &saved.length, &saved.checksum, frame_);
        // As the ring of the synchroniser: the oldest save goes.
        if (auto oldest = saved_.find(frame_ - 17); oldest != saved_.end()) {
            // At frame 17 the save of frame 0 goes, which leaves 17 saves, frames 1 to 17.
            callbacks_.free_buffer(callbacks_.context, oldest->second.buffer);
            saved_.erase(oldest);
        }
    }
    GGPOSessionCallbacks callbacks_;
    std::map<int32_t, Saved> saved_;
    std::vector<uint8_t> lastInput_;
    int32_t frame_ = 0;
    int32_t players_ = 0;
    int32_t pendingRollback_ = 0;
};

// Drops each datagram, so a match can be started on a tunnel without anything being sent.
class SilentLink : public TunnelLink {
public:
    void SendDatagram(uint64_t, const uint8_t*, size_t) override {}
};

class NetRollbackTest : public SoundTest {
protected:
    void SetUp() override {
        SoundTest::SetUp();
        CSEff_ElementList* list = SoundEffect_GetManager().AddList(kList);
        ASSERT_TRUE(list);
        for (int n = 0; n < 3; ++n) {
            std::unique_ptr<CSoundEffect_Element> element = CSoundEffect_Element::Create(&SoundEffect_GetManager());
            const std::vector<uint8_t> file = MonoWave16(std::vector<int16_t>(44100, int16_t(100 * (n + 1))));
            ASSERT_EQ(element->LoadFromMemory(file.data(), uint32_t(file.size())), 1);
            list->SetElement(n, std::move(element));
        }
        // A plain pointer to a list the sound manager owns; it holds until DropLists in TearDown.
        elements = list;
        g_standIn = StandIn();
        // Save, load and step are given and the remaining hooks stay empty, so this battle never
        // asks to be left.
        NetRollback_SetBattle({nullptr, StandInSave, StandInLoad, StandInStep});
        // Has to be in place before a match starts, as the starter refuses one without a tunnel.
        NetRollback_SetTunnel(&tunnel);
        // The session state and the scene are globals that tests change, so they are put back
        // before and after each test.
        g_NetSession = NetSessionState();
        SceneState_Reset();
    }
    void TearDown() override {
        // The match is closed while its tunnel and battle are still set; both are taken away
        // afterwards.
        NetRollback_Close();
        NetRollback_SetTunnel(nullptr);
        NetRollback_SetBattle({});
        g_NetSession = NetSessionState();
        SoundEffect_GetManager().DropLists();
        SoundTest::TearDown();
    }

    // A match whose session the test plays, this machine on side 0.
    PlayedSession& StartPlayed() {
        NetRollbackReq request;
        // A sync test with the local player at index 0, which needs no peer.
        NetRollbackReq_Set(request, 1, 0, 0, 0, NetRollbackPeer(), nullptr, 0);
        EXPECT_EQ(NetRollbackStarter_Run(starter, &request), GGPO_OK);
        // The starter has set up the participants by now; only its session is replaced. The new
        // one gets the same callbacks, so the code under test can't tell the difference.
        delete ggpo_session;
        auto* played = new PlayedSession(NetRollback_Callbacks());
        ggpo_session = played;
        int32_t handle = 0;
        // The new session has no players yet, so both are added again.
        played->AddPlayer(GGPOPlayer(), &handle);
        played->AddPlayer(GGPOPlayer(), &handle);
        return *played;
    }
    void StepFrames(int32_t frames) {
        // The assertion leaves this helper but not the calling test, which goes on with its own
        // checks.
        for (int32_t i = 0; i < frames; ++i) ASSERT_EQ(NetRollback_Step(), 0);
    }
    CSoundEffect_Element& Element(int n) { return *elements->elements[size_t(n)]; }

    // Declared before the tunnel, which takes a reference to it: members are built in this order
    // and destroyed in reverse.
    SilentLink link;
    DatagramTunnel tunnel{link};
    NetRollbackStarter starter;
    CSEff_ElementList* elements = nullptr;
};

TEST_F(NetRollbackTest, ARollbackLoadsOnceRunsEachFrameAgainAndEndsWhereItBegan) {
    PlayedSession& session = StartPlayed();
    StepFrames(10);
    ASSERT_EQ(NetRollback_SimFrame(), 10);
    session.Rollback(5);
    EXPECT_EQ(g_standIn.loads, 1);
    // Ten frames run first and five run again.
    EXPECT_EQ(g_standIn.steps, 15);
    // Loaded as 5 and stepped five times.
    EXPECT_EQ(g_standIn.frame, 10);
    EXPECT_EQ(NetRollback_SimFrame(), 10);
    EXPECT_EQ(NetRollback_ConfirmedFrame(), 10);
    EXPECT_EQ(session.Frame(), 10);
}

TEST_F(NetRollbackTest, ASoundTheReRunStartsAgainPlaysOnceAndOneItNoLongerStartsIsStopped) {
    PlayedSession& session = StartPlayed();
    // Two sounds in frame 3, told apart by element and by key.
    g_standIn.plays[3] = {{0, 5}, {2, 7}};
    StepFrames(5);
    // The update comes before the checks of what is playing.
    SoundEffect_Update();
    ASSERT_EQ(g_standIn.results, (std::vector<int>{1, 1}));
    ASSERT_TRUE(Element(0).IsPlaying());
    ASSERT_TRUE(Element(2).IsPlaying());
    // The corrected frame 3 makes only the first sound.
    g_standIn.plays[3] = {{0, 5}};
    // Goes from frame 5 back to 2, so frames 3, 4 and 5 run again, and frame 3 asks for element 0
    // with the same key as before.
    session.Rollback(3);
    // The 0 is the answer to the repeated play. Element 2 isn't asked for again, so there is no
    // fourth result.
    EXPECT_EQ(g_standIn.results, (std::vector<int>{1, 1, 0})) << "the sound is not started a second time";
    EXPECT_TRUE(Element(0).IsPlaying());
    EXPECT_FALSE(Element(2).IsPlaying()) << "the sound of the abandoned frame is stopped";
    // The mark is off again once the rollback has finished.
    EXPECT_FALSE(SoundHistory_IsResimulating());
}

TEST_F(NetRollbackTest, WithLoadingOffARollbackLeavesTheBattleButTheFramesStillCount) {
    PlayedSession& session = StartPlayed();
    StepFrames(8);
    // Asked for through the poll, because the flag that turns loading off belongs to that call.
    session.RollbackAtNextPoll(4);
    NetRollback_Poll(false);
    EXPECT_EQ(g_standIn.loads, 0);
    // The four frames went through the callbacks without a step of the battle.
    EXPECT_EQ(g_standIn.steps, 8);
    EXPECT_EQ(g_standIn.frame, 8);
    // 8 - 4 + 4.
    EXPECT_EQ(session.Frame(), 8) << "the session's frames advanced again";
    EXPECT_EQ(NetRollback_SimFrame(), 8);
    // Loading is on again after the poll.
    session.RollbackAtNextPoll(2);
    NetRollback_Poll(true);
    EXPECT_EQ(g_standIn.loads, 1);
}

TEST_F(NetRollbackTest, SavesComeFromThePoolWithTheChecksumOfTheirBytes) {
    PlayedSession& session = StartPlayed();
    StepFrames(3);
    for (int32_t frame = 0; frame <= 3; ++frame) {
        const uint8_t* buffer = session.BufferOf(frame);
        ASSERT_TRUE(buffer);
        // Four is the length StandInSave writes, so the checksum covers the whole state and
        // nothing after it.
        EXPECT_EQ(uint32_t(session.ChecksumOf(frame)), Rollback_Checksum(buffer, 4)) << frame;
    }
    // The two states hold different counters; a checksum that ignored its bytes would fail here.
    EXPECT_NE(session.ChecksumOf(1), session.ChecksumOf(2));
    // Frames 0 to 3 hold one buffer each, and the session that was replaced has left none taken.
    EXPECT_EQ(BtlStateBuffers_FreeCount(), kBtlStateBufferCount - 4);
}

TEST_F(NetRollbackTest, AStateThatCouldNotBeSavedEndsTheMatchAsADisconnectInsteadOfLoadingNothing) {
    PlayedSession& session = StartPlayed();
    // A lost remote is reported only in the battle scene of an online match, so all three values
    // are needed for the check below.
    g_NetSession.onlineBattle = 1;
    g_NetSession.modeKind = kNetModeRanked;
    g_SceneState.scene = kSceneBattle;
    StepFrames(2);
    // Takes buffers until the pool has none, so the next save must fail.
    std::vector<uint8_t*> taken;
    while (uint8_t* buffer = BtlStateBuffers_Take()) taken.push_back(buffer);
    StepFrames(1);  // its save finds no buffer
    // Given back before the next step: frame 4 is saved again and frame 3 is the one frame without
    // a state.
    for (uint8_t* buffer : taken) BtlStateBuffers_Give(buffer);
    EXPECT_FALSE(session.BufferOf(3));
    StepFrames(1);
    // The missing save alone ends nothing. The match is lost when a rollback needs that state.
    EXPECT_EQ(NetRollback_RemoteLost(), 0);
    session.Rollback(1);  // back to frame 3, which has no state
    EXPECT_TRUE(NetRollback_StateLost());
    EXPECT_EQ(g_standIn.loads, 0);
    // The same call that tells of a remote who disconnected, so the battle leaves by the same way.
    EXPECT_EQ(NetRollback_RemoteLost(), 1);
    const int32_t steps = g_standIn.steps;
    EXPECT_EQ(NetRollback_Step(), kNetRollbackNoFrame);
    EXPECT_EQ(g_standIn.steps, steps) << "the battle no longer moves";
}

// A battle whose exit (the battle's end) is asked for in frame 5 and which,
// standing still while the exit is held, still counts the frames it stands
// still, as the battle's clocks go on.
struct LeavingBattle {
    int32_t frame = 0;
    int32_t still = 0;
    // Not part of the saved state, so a load can't undo the leaving.
    bool left = false;
};
LeavingBattle g_leaving;
size_t LeavingSave(uint8_t* out, size_t room) {
    if (room < 8) return 0;
    Be_WriteU32(out, uint32_t(g_leaving.frame));
    // The count of held frames is saved too; without it the held frames would have equal checksums
    // and the test below could prove nothing.
    Be_WriteU32(out + 4, uint32_t(g_leaving.still));
    return 8;
}
size_t LeavingLoad(const uint8_t* in, size_t size) {
    if (size != 8) return 0;
    g_leaving.frame = int32_t(Be_ReadU32(in));
    g_leaving.still = int32_t(Be_ReadU32(in + 4));
    return 8;
}
void LeavingStep() { ++g_leaving.frame; }
void LeavingStandStill() { ++g_leaving.still; }
// Held frames don't raise the counter, so the answer stays the same from frame 5 until the battle
// is left.
int32_t LeavingExitHeld() { return g_leaving.frame >= 5 ? kNetRollbackExitLeave : kNetRollbackExitNone; }
void LeavingServeExit() { g_leaving.left = true; }

// A rollback that comes after the battle was left (a late input of the other
// machine for a frame the exit held still) runs nothing again: the frames
// keep the checksums their first run left, which the other machine's agree
// with, not the checksum of the state the battle ended in.
TEST_F(NetRollbackTest, FramesRunAgainAfterTheBattleIsLeftKeepTheChecksumsOfTheirFirstRun) {
    g_leaving = LeavingBattle();
    // Replaces the battle set by the fixture, before the match starts.
    NetRollback_SetBattle({nullptr, LeavingSave, LeavingLoad, LeavingStep, nullptr, LeavingExitHeld,
                           LeavingServeExit, LeavingStandStill});
    PlayedSession& session = StartPlayed();
    // The bound lets a battle that is never left fail at the assertion below instead of looping
    // forever.
    for (int32_t i = 0; i < 4 * kNetRollbackExitDelay && !g_leaving.left; ++i) NetRollback_Step();
    ASSERT_TRUE(g_leaving.left);
    const int32_t last = session.Frame();
    constexpr int32_t kBack = 8;
    std::map<int32_t, int32_t> first;
    // The eight frames that will run again. With a last frame of 20 these are 13 to 20; frame 12
    // is loaded but not saved anew.
    for (int32_t frame = last - kBack + 1; frame <= last; ++frame) first[frame] = session.ChecksumOf(frame);
    // If these were equal, writing the final state's checksum over each frame would go unnoticed.
    ASSERT_NE(first[last - kBack + 1], first[last]) << "the frames held still differ";
    session.Rollback(kBack);
    EXPECT_EQ(session.Frame(), last);
    for (const auto& [frame, checksum] : first) EXPECT_EQ(session.ChecksumOf(frame), checksum) << frame;
}

TEST_F(NetRollbackTest, TheLocalInputIsTheNeutralPadWithItsUndefinedByteZero) {
    PlayedSession& session = StartPlayed();
    StepFrames(1);
    std::vector<uint8_t> expected(kNetRollbackInputBytes, 0);
    expected[3] = 5;  // the neutral direction
    // Compares length and bytes, so a stray value in a byte the pad leaves undefined would show.
    EXPECT_EQ(session.LastInput(), expected);
}

TEST_F(NetRollbackTest, EventsMoveTheParticipantTable) {
    NetRollbackPeer host;
    NetRollbackPeer_Set(host, "0.0.0.0", 3658, 2, 0x01100001);
    NetRollbackPeer watcher;
    NetRollbackPeer_Set(watcher, "0.0.0.0", 3658, 3, 0x01100001);
    NetRollbackReq request;
    NetRollbackReq_Set(request, 0, 0, 1, 0, host, &watcher, 1);
    ASSERT_EQ(NetRollbackStarter_Run(starter, &request), GGPO_OK);
    // Counts the two players; the watcher sits in slot 2 without being counted.
    ASSERT_EQ(NetRollback_SlotCount(), 2);
    EXPECT_EQ(NetRollback_Slot(0).kind, kSlotLocal);
    EXPECT_EQ(NetRollback_Slot(0).progress, 100);
    EXPECT_EQ(NetRollback_Slot(1).kind, kSlotRemote);
    // The last argument is the upper half of the id and the one before it the lower half.
    EXPECT_EQ(NetRollback_Slot(1).peerId, 0x0110000100000002ull);
    EXPECT_EQ(NetRollback_Slot(2).kind, kSlotSpectator);
    EXPECT_EQ(NetRollback_Slot(2).handle, 1000);
    EXPECT_EQ(NetRollback_Slot(1).address[0], 2);
    // The port is stored high byte first, two bytes into the address: 3658 is 0x0E4A.
    EXPECT_EQ(Be_ReadU16(NetRollback_Slot(1).address + 2), 3658);

    const GGPOSessionCallbacks callbacks = NetRollback_Callbacks();
    const int32_t remote = NetRollback_Slot(1).handle;
    struct Case {
        const char* name;
        GGPOEvent event;
        int32_t slot;
        int32_t status;
        int32_t progress;
    };
    // Run in order, each from the state the last one left. 3 of 5 gives 60, and a total of 0 gives
    // 0 without a division. An interruption keeps the progress, and the watcher ends at 0 because
    // it never synchronised.
    const Case cases[] = {
        {"connected", {GGPO_EVENTCODE_CONNECTED_TO_PEER, remote}, 1, kSlotConnected, 0},
        {"3 of 5", {GGPO_EVENTCODE_SYNCHRONIZING_WITH_PEER, remote, 3, 5}, 1, kSlotConnected, 60},
        {"no total", {GGPO_EVENTCODE_SYNCHRONIZING_WITH_PEER, remote, 3, 0}, 1, kSlotConnected, 0},
        {"synchronized", {GGPO_EVENTCODE_SYNCHRONIZED_WITH_PEER, remote}, 1, kSlotConnected, 100},
        {"a handle nobody holds", {GGPO_EVENTCODE_DISCONNECTED_FROM_PEER, 77}, 1, kSlotConnected, 100},
        {"running", {GGPO_EVENTCODE_RUNNING, 0}, 1, kSlotRunning, 100},
        {"interrupted", {GGPO_EVENTCODE_CONNECTION_INTERRUPTED, remote, 0, 0, 7000}, 1, kSlotInterrupted, 100},
        {"resumed", {GGPO_EVENTCODE_CONNECTION_RESUMED, remote}, 1, kSlotRunning, 100},
        {"spectator left", {GGPO_EVENTCODE_DISCONNECTED_FROM_PEER, 1000}, 2, kSlotDisconnected, 0},
        {"disconnected", {GGPO_EVENTCODE_DISCONNECTED_FROM_PEER, remote}, 1, kSlotDisconnected, 100},
    };
    for (const Case& c : cases) {
        callbacks.on_event(callbacks.context, c.event);
        EXPECT_EQ(NetRollback_Slot(c.slot).status, c.status) << c.name;
        EXPECT_EQ(NetRollback_Slot(c.slot).progress, c.progress) << c.name;
    }
    // The time-out of the interruption is still there after the connection resumed.
    EXPECT_EQ(NetRollback_Slot(1).interruptTimeout, 7000);
    // The running event carried handle 0 and moved the local slot as well.
    EXPECT_EQ(NetRollback_Slot(0).status, kSlotRunning);
}

// The first player's match takes watchers who come in late, each once, up
// to the seven a room seats; no other session takes any.
TEST_F(NetRollbackTest, OnlyTheFirstPlayersMatchTakesALateWatcherAndAtMostSeven) {
    NetRollbackPeer host;
    NetRollbackPeer_Set(host, "0.0.0.0", 3658, 2, 0x01100001);
    // One more than a match takes, for the refusal at the end.
    NetRollbackPeer watchers[kNetRollbackMaxSpectators + 1];
    for (uint32_t i = 0; i <= uint32_t(kNetRollbackMaxSpectators); ++i)
        NetRollbackPeer_Set(watchers[i], "0.0.0.0", 3658, 10 + i, 0x01100001);
    EXPECT_EQ(NetRollback_AddSpectator(watchers[1]), GGPO_ERRORCODE_INVALID_REQUEST) << "no session";

    NetRollbackReq request;
    NetRollbackReq_Set(request, 0, 0, 1, 0, host, watchers, 1);
    ASSERT_EQ(NetRollbackStarter_Run(starter, &request), GGPO_OK);
    ASSERT_EQ(NetRollback_AddSpectator(watchers[1]), GGPO_OK);
    EXPECT_EQ(NetRollback_Slot(3).kind, kSlotSpectator);
    // Watcher i sits in slot 2 + i under the handle base + i, in the order they were added.
    EXPECT_EQ(NetRollback_Slot(3).handle, kGGPOSpectatorHandleBase + 1);
    // Lower half 10 + 1 = 0x0B.
    EXPECT_EQ(NetRollback_Slot(3).peerId, 0x011000010000000Bull);
    EXPECT_EQ(NetRollback_AddSpectator(watchers[1]), GGPO_ERRORCODE_INVALID_REQUEST) << "the same watcher";
    EXPECT_EQ(NetRollback_AddSpectator(host), GGPO_ERRORCODE_INVALID_REQUEST) << "the other player";

    // A watcher's line: it synchronises, and watches once the match runs;
    // one who comes in after that watches once it has synchronised.
    const GGPOSessionCallbacks callbacks = NetRollback_Callbacks();
    const auto event = [&](GGPOEvent e) { callbacks.on_event(callbacks.context, e); };
    event({GGPO_EVENTCODE_CONNECTED_TO_PEER, kGGPOSpectatorHandleBase + 1});
    event({GGPO_EVENTCODE_SYNCHRONIZING_WITH_PEER, kGGPOSpectatorHandleBase + 1, 2, 5});
    EXPECT_EQ(NetRollback_Slot(3).status, kSlotConnected);
    EXPECT_EQ(NetRollback_Slot(3).progress, 40);
    event({GGPO_EVENTCODE_SYNCHRONIZED_WITH_PEER, kGGPOSpectatorHandleBase + 1});
    EXPECT_EQ(NetRollback_Slot(3).status, kSlotConnected) << "the match does not run yet";
    event({GGPO_EVENTCODE_RUNNING, 0});
    // Slots 1 and 2 had no event of their own, yet the start of the match moves them too.
    for (int32_t slot = 0; slot < 4; ++slot) EXPECT_EQ(NetRollback_Slot(slot).status, kSlotRunning) << slot;
    ASSERT_EQ(NetRollback_AddSpectator(watchers[2]), GGPO_OK);
    event({GGPO_EVENTCODE_CONNECTED_TO_PEER, kGGPOSpectatorHandleBase + 2});
    EXPECT_EQ(NetRollback_Slot(4).status, kSlotConnected);
    event({GGPO_EVENTCODE_SYNCHRONIZED_WITH_PEER, kGGPOSpectatorHandleBase + 2});
    // No second running event comes for a late watcher, so the end of its handshake has to do
    // this.
    EXPECT_EQ(NetRollback_Slot(4).status, kSlotRunning);
    EXPECT_EQ(NetRollback_Slot(4).progress, 100);

    // Watchers 0, 1 and 2 are in; 3 to 6 make seven.
    for (int32_t i = 3; i < kNetRollbackMaxSpectators; ++i) EXPECT_EQ(NetRollback_AddSpectator(watchers[i]), GGPO_OK);
    EXPECT_EQ(NetRollback_AddSpectator(watchers[kNetRollbackMaxSpectators]), GGPO_ERRORCODE_TOO_MANY_SPECTATORS);
    // Players use slots 0 and 1 and watchers 2 to 8, so slot 9 must stay empty.
    EXPECT_FALSE(NetRollback_Slot(kNetRollbackMaxSpectators + 2).inUse);
    event({GGPO_EVENTCODE_DISCONNECTED_FROM_PEER, kGGPOSpectatorHandleBase + 2});
    EXPECT_EQ(NetRollback_AddSpectator(watchers[kNetRollbackMaxSpectators]), GGPO_ERRORCODE_TOO_MANY_SPECTATORS)
        << "a watcher who left keeps its seat";

    struct Case {
        const char* name;
        int32_t syncTest;
        int32_t localIndex;
    };
    const Case others[] = {{"the second player", 0, 1}, {"a watcher", 0, 7}, {"a sync test", 1, 0}};
    for (const Case& c : others) {
        // No watchers in these requests, so the refusal can't come from a full table or a repeated
        // watcher.
        NetRollbackReq_Set(request, c.syncTest, c.localIndex, 1, 0, host, nullptr, 0);
        ASSERT_EQ(NetRollbackStarter_Run(starter, &request), GGPO_OK) << c.name;
        EXPECT_EQ(NetRollback_AddSpectator(watchers[1]), GGPO_ERRORCODE_INVALID_REQUEST) << c.name;
    }
}

TEST_F(NetRollbackTest, TheLostRemoteIsReportedOnlyInTheBattleOfAnOnlineMatch) {
    NetRollbackPeer host;
    NetRollbackPeer_Set(host, "0.0.0.0", 3658, 1, 0);
    NetRollbackReq request;
    // Local index 7 is a watcher. Its one line leads to the host, in slot 0 with handle 0.
    NetRollbackReq_Set(request, 0, 7, 0, 0, host, nullptr, 0);
    ASSERT_EQ(NetRollbackStarter_Run(starter, &request), GGPO_OK);
    EXPECT_EQ(NetRollback_LocalHandle(), 0);
    EXPECT_EQ(NetRollback_Slot(0).kind, kSlotSpectator);
    const GGPOSessionCallbacks callbacks = NetRollback_Callbacks();
    callbacks.on_event(callbacks.context, {GGPO_EVENTCODE_DISCONNECTED_FROM_PEER, 0});
    struct Case {
        int32_t scene;
        int32_t online;
        int32_t kind;
        int32_t lost;
    };
    // The first case meets all three conditions, and each of the others breaks one.
    const Case cases[] = {
        {kSceneBattle, 1, kNetModeRoom, 2},
        {kSceneWinDemo, 1, kNetModeRoom, 0},
        {kSceneBattle, 0, kNetModeRoom, 0},
        {kSceneBattle, 1, kNetOffline, 0},
    };
    for (const Case& c : cases) {
        // The disconnect was noted once above; whether it is reported depends on these values at
        // the time of the call.
        g_SceneState.scene = c.scene;
        g_NetSession.onlineBattle = c.online;
        g_NetSession.modeKind = c.kind;
        EXPECT_EQ(NetRollback_RemoteLost(), c.lost) << c.scene << " " << c.online << " " << c.kind;
    }
}

// What the waiting screen says of each party: the handshake's progress, and
// for a silent one whom it waits for, the seconds and the share of its
// time-out still left.
TEST(OnlineWaitScreen, EachPartyShowsItsConnectionLine) {
    struct Case {
        const char* name;
        int32_t kind;
        int32_t handle;
        int32_t status;
        int32_t progress;
        uint32_t silentMs;  // since the interruption
        std::string text;
        // Percent of the bar, or -1 for a line without one.
        int32_t bar;
    };
    // Seconds are rounded up and the bar down: 3500 of 7000 ms left gives 4 s and 50, 6999 gives 7
    // s and 99, 6000 gives 6 s and 85. Past the time-out both stop at 0.
    const Case cases[] = {
        {"local", kSlotLocal, 1, kSlotRunning, 100, 0, "Local Player", -1},
        {"not heard yet", kSlotRemote, 2, kSlotNone, 0, 0, "Connecting...", -1},
        {"handshake", kSlotRemote, 2, kSlotConnected, 60, 0, "Synchronizing...", 60},
        {"playing", kSlotRemote, 2, kSlotRunning, 100, 0, "", -1},
        {"just interrupted", kSlotRemote, 2, kSlotInterrupted, 100, 0, "Waiting for player 2... 7 s", 100},
        {"half the time gone", kSlotRemote, 1, kSlotInterrupted, 100, 3500, "Waiting for player 1... 4 s", 50},
        {"a moment gone", kSlotRemote, 2, kSlotInterrupted, 100, 1, "Waiting for player 2... 7 s", 99},
        {"past its time-out", kSlotRemote, 2, kSlotInterrupted, 100, 9000, "Waiting for player 2... 0 s", 0},
        {"the watched host silent", kSlotSpectator, 0, kSlotInterrupted, 100, 1000, "Waiting for the host... 6 s", 85},
        {"gone", kSlotRemote, 2, kSlotDisconnected, 100, 0, "Disconnected", -1},
        {"the watched host gone", kSlotSpectator, 0, kSlotDisconnected, 100, 0, "Disconnected", -1},
    };
    for (const Case& c : cases) {
        NetRollbackSlot slot;
        slot.inUse = true;
        slot.kind = c.kind;
        slot.handle = c.handle;
        slot.status = c.status;
        slot.progress = c.progress;
        slot.interruptTimeout = 7000;
        // 4096 ms before the wrap, so the case of 9000 ms ends with the clock at 4904. The elapsed
        // time must come from an unsigned subtraction, which still gives 9000.
        slot.interruptTime = 0xFFFFF000u;  // the clock wraps during the wait
        const OnlineConnectionLine line = OnlineWait_ConnectionLine(slot, slot.interruptTime + c.silentMs);
        EXPECT_EQ(line.text, c.text) << c.name;
        EXPECT_EQ(line.bar, c.bar) << c.name;
    }
}

TEST_F(NetRollbackTest, ARequestKeepsAtMostSevenSpectatorsAndAMatchNeedsItsTunnel) {
    NetRollbackPeer watchers[9];
    NetRollbackReq request;
    NetRollbackReq_Set(request, 0, 0, 2, 9, NetRollbackPeer(), watchers, 9);
    // Nine were passed and the first seven fit.
    EXPECT_EQ(request.spectatorCount, kNetRollbackMaxSpectators);
    EXPECT_EQ(request.port, kNetRollbackDefaultPort);
    EXPECT_EQ(request.mode, kNetRollbackModeBattle);
    NetRollbackReq_Set(request, 0, 0, 2, 9, NetRollbackPeer(), watchers, -3);
    // A negative count is taken as none.
    EXPECT_EQ(request.spectatorCount, 0);
    // The request itself is valid, so the missing tunnel is what the start is refused for.
    NetRollback_SetTunnel(nullptr);
    EXPECT_EQ(NetRollbackStarter_Run(starter, &request), GGPO_ERRORCODE_INVALID_REQUEST);
    // A refused start leaves no match behind.
    EXPECT_FALSE(NetRollback_Active());
}

}  // namespace
