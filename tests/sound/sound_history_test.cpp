// The play history: what it records of each play, how a re-simulated frame
// finds its plays again, and what it stops when the re-simulation is over.
#include "sound_test_support.h"

namespace {

// Plays sounds in live frames, rolls back, and checks which plays sound again, which are swallowed
// and which are stopped. Play only queues; SoundEffect_Update starts what is queued, so a test
// that omits it still has the play in the manager's pending list. Between SoundHistory_BeginResim
// and SoundHistory_EndResim, SoundBattle_BeginFrame steps the re-simulated frame, and plays
// repeated there are compared with the stored records. The manager, the device slots and the frame
// count are shared by the cases of a test, so looping tests reset them first.
class SoundHistoryTest : public SoundTest {
protected:
    void SetUp() override {
        SoundTest::SetUp();
        list = manager().AddList("battle_se");
        ASSERT_TRUE(list);
        // Each sound is one second long (44100 samples at 44100 Hz), so it is still playing after
        // the 100 frames that some tests pull.
        for (int n = 0; n < 8; ++n) {
            std::unique_ptr<CSoundEffect_Element> element = CSoundEffect_Element::Create(&manager());
            const std::vector<uint8_t> file = MonoWave16(std::vector<int16_t>(44100, int16_t(100 * (n + 1))));
            ASSERT_EQ(element->LoadFromMemory(file.data(), uint32_t(file.size())), 1);
            element->type = n == 1 ? 1 : 0;  // element 1 overlaps itself
            list->SetElement(n, std::move(element));
        }
        SoundHistory_Enable();
    }
    void TearDown() override {
        // The manager outlives the test, so its list is dropped while the sound system still runs;
        // the base class shuts that down next.
        manager().DropLists();
        SoundTest::TearDown();
    }

    static CSoundEffect_Manager& manager() { return SoundEffect_GetManager(); }
    CSoundEffect_Element& Element(int n) { return *list->elements[size_t(n)]; }

    static SePlayRecord Keys(int32_t k1, int32_t k2 = 0, int32_t k3 = 0, int32_t k4 = 0) {
        SePlayRecord keys;
        // key0 is the same for all plays built here, so tests differ only in key1 to key4 unless
        // they overwrite key0 themselves.
        keys.key0 = 6;
        keys.key1 = k1;
        keys.key2 = k2;
        keys.key3 = k3;
        keys.key4 = k4;
        return keys;
    }
    int Play(int n, const SePlayRecord& keys) { return manager().Play("battle_se", n, &keys); }

    // Live frames up to frame (each frame: begin, the plays, end, the tail).
    static void LiveTo(int32_t frame) {
        // It can only go forward: if the live frame is already there, nothing happens. Tests that
        // repeat cases therefore call SoundHistory_Enable first, which starts the count again.
        while (SoundHistory_LiveFrame() < frame) {
            SoundBattle_BeginFrame();
            SoundBattle_EndFrame();
        }
    }

    std::vector<int32_t> RecordFrames(int n) {
        std::vector<int32_t> frames;
        for (size_t i = 0; i < Element(n).history.Size(); ++i)
            if (const SePlayRecord* record = Element(n).history.At(i)) frames.push_back(record->frame);
        return frames;
    }

    CSEff_ElementList* list = nullptr;
};

TEST_F(SoundHistoryTest, WithTheHistoryOffARecordChangesNothing) {
    SoundHistory_Disable();
    EXPECT_EQ(Play(0, Keys(1)), 1);
    ASSERT_EQ(manager().pending.size(), 1u);
    EXPECT_EQ(manager().pending[0]->record, nullptr);
    EXPECT_EQ(Element(0).history.Size(), 0u);
    SoundEffect_Update();
    EXPECT_TRUE(Element(0).IsPlaying());
}

TEST_F(SoundHistoryTest, ASingleInstanceElementKeepsItsLatestPlayAndTypeOneEveryPlay) {
    LiveTo(10);
    Play(0, Keys(1));
    Play(1, Keys(1));
    SoundEffect_Update();
    LiveTo(12);
    Play(0, Keys(2));
    Play(1, Keys(2));
    SoundEffect_Update();
    // Element 0 is single-instance, so its play in frame 12 replaced the record of frame 10.
    // Element 1 keeps both, oldest first, which makes At(1) the newer one.
    EXPECT_EQ(RecordFrames(0), std::vector<int32_t>{12});
    EXPECT_EQ(RecordFrames(1), (std::vector<int32_t>{10, 12}));
    const SePlayRecord& latest = *Element(1).history.At(1);
    EXPECT_EQ(latest.listIndex, list->index);
    EXPECT_EQ(latest.elementIndex, 1);
    EXPECT_EQ(latest.hasSlot, 1) << "a type-1 play notes its duplicate slot";
    EXPECT_EQ(latest.slot, 1);
}

TEST_F(SoundHistoryTest, RecordsOlderThanThirtyFramesAreDropped) {
    LiveTo(100);
    Play(0, Keys(1));
    // The play is recorded in frame 100. At frame 130 its age is exactly 30 and it stays; at 131
    // it is 31 and goes.
    struct Case {
        int32_t frame;
        size_t kept;
    } cases[] = {{130, 1}, {131, 0}};
    for (const Case& c : cases) {
        SoundHistory_PruneOld(Element(0), c.frame);
        EXPECT_EQ(RecordFrames(0).size(), c.kept) << c.frame;
    }
    // Pruning removes the record but not the queued play that pointed at it, so that pointer has
    // to be cleared or it would dangle.
    EXPECT_EQ(manager().pending[0]->record, nullptr) << "the queued play forgets its dropped record";
}

TEST_F(SoundHistoryTest, AReplayedFrameFindsItsPlayByFrameAndKeys) {
    struct Case {
        const char* name;
        int32_t replayFrame;
        SePlayRecord keys;
        // Serves twice: as the result expected from Play, and as the record's active flag
        // afterwards. A match gives 0 for both, since the play is swallowed and its record
        // claimed; otherwise both are 1.
        int played;
        int32_t result;
    };
    SePlayRecord otherCause = Keys(1, 2, 3, 4);
    otherCause.key0 = 7;
    const Case cases[] = {
        {"the same play", 1, Keys(1, 2, 3, 4), 0, SePlayRecord::kMatch},
        {"another cause", 1, otherCause, 1, SePlayRecord::kKey0},
        {"key1 differs", 1, Keys(9, 2, 3, 4), 1, SePlayRecord::kKey1},
        {"key2 differs", 1, Keys(1, 9, 3, 4), 1, SePlayRecord::kKey2},
        {"key3 differs", 1, Keys(1, 2, 9, 4), 1, SePlayRecord::kKey3},
        {"key4 differs", 1, Keys(1, 2, 3, 9), 1, SePlayRecord::kKey4},
        {"a later frame", 2, Keys(1, 2, 3, 4), 1, SePlayRecord::kOtherFrame},
    };
    // Element 1 overlaps itself, so its records stay while other plays come
    // and each play sounds in a duplicate slot of its own.
    for (const Case& c : cases) {
        // Every case starts from frame 0 with empty slots and no records, so the first play lands
        // in slot 0 and leaves slot 1 free.
        SoundHistory_Enable();
        device->ReleaseAll();
        Element(1).history.Clear();
        LiveTo(1);
        ASSERT_EQ(Play(1, Keys(1, 2, 3, 4)), 1);
        SoundEffect_Update();
        ASSERT_TRUE(device->slots[0]);
        LiveTo(3);
        // Moves the play position off zero, so a sound restarted by mistake would show as a
        // changed position.
        PullLeft(100);
        uint32_t before = 0;
        device->slots[0]->buffer->GetCurrentPosition(&before, nullptr);

        // Going back 3 from live frame 3 leaves the re-simulated frame at 0; the loop below then
        // steps up to the frame under test.
        SoundHistory_BeginResim(3);
        SePlayRecord* stored = Element(1).history.At(0);
        EXPECT_EQ(stored->active, 1) << c.name;
        while (SoundHistory_ResimFrame() < c.replayFrame) SoundBattle_BeginFrame();
        EXPECT_EQ(Play(1, c.keys), c.played) << c.name;
        EXPECT_EQ(stored->lastResult, c.result) << c.name;
        EXPECT_EQ(stored->active, c.played) << c.name;
        SoundEffect_Update();
        uint32_t after = 0;
        // Nothing is mixed between the two readings, so an untouched sound reports exactly the
        // same position.
        device->slots[0]->buffer->GetCurrentPosition(&after, nullptr);
        EXPECT_EQ(after, before) << c.name << ": the sound that plays goes on";
        EXPECT_EQ(device->slots[1] != nullptr, c.played != 0) << c.name << ": a new play takes the next slot";
        while (SoundHistory_ResimFrame() < 3) SoundBattle_BeginFrame();
        SoundHistory_EndResim();
    }
}

TEST_F(SoundHistoryTest, APlayTheCorrectedTimelineNoLongerMakesIsStopped) {
    LiveTo(2);
    Play(0, Keys(5));  // kept by the re-simulation
    Play(1, Keys(6));  // a hit that will not happen
    Play(2, Keys(7));  // a single-instance sound that will not happen
    SoundEffect_Update();
    // Slot 0 belongs to element 1, the only one of the three that plays in duplicate slots.
    ASSERT_TRUE(device->slots[0] && device->slots[0]->IsPlaying());
    LiveTo(3);
    // No SoundEffect_Update follows, so this play is still pending when the rollback starts.
    Play(3, Keys(8));  // queued in the frame the rollback corrects

    // Live frame 3 minus 2 gives frame 1, so the next two SoundBattle_BeginFrame calls re-simulate
    // frames 2 and 3.
    SoundHistory_BeginResim(2);
    EXPECT_EQ(SoundHistory_RollbackCount(), 1);
    EXPECT_EQ(SoundHistory_ResimFrame(), 1);
    SoundBattle_BeginFrame();
    // Only element 0 repeats its frame-2 play. The records of elements 1 and 2 stay unclaimed,
    // which is what makes SoundHistory_EndResim stop them.
    EXPECT_EQ(Play(0, Keys(5)), 0);
    SoundBattle_BeginFrame();
    SoundHistory_EndResim();

    EXPECT_TRUE(Element(0).IsPlaying());
    EXPECT_FALSE(device->slots[0]) << "the hit's duplicate is stopped and deleted";
    EXPECT_FALSE(Element(2).IsPlaying());
    EXPECT_EQ(manager().pending.size(), 0u) << "the corrected frame's queued play is dropped";
    EXPECT_EQ(RecordFrames(1), std::vector<int32_t>{});
    EXPECT_EQ(RecordFrames(0), std::vector<int32_t>{2}) << "the kept play's echo went with the reset";
    EXPECT_EQ(Element(0).history.At(0)->matchCount, 0);
    EXPECT_EQ(manager().historyMode, 0);
}

// Element 0 keeps only its frame-3 play's record once frame 3 replays it.
// The frame-1 play that it replaced was heard and cut off, so re-simulating
// frame 1 must not restart the sound that plays now; only when frame 3 no
// longer plays does the frame-1 play start, once the re-simulation is over.
TEST_F(SoundHistoryTest, AReplayedPlayThatALaterPlayCutOffWaitsForTheEnd) {
    struct Case {
        const char* name;
        bool frame3PlaysAgain;
        bool restarted;
        int32_t keptFrame;
    };
    const Case cases[] = {
        {"frame 3 plays again: the sound goes on", true, false, 3},
        {"frame 3 no longer plays: the frame-1 play starts", false, true, 1},
    };
    for (const Case& c : cases) {
        SoundHistory_Enable();
        // The case before leaves element 0 sounding with a record, and either would change what
        // this case finds.
        Element(0).StopNow();
        Element(0).history.Clear();
        LiveTo(1);
        Play(0, Keys(1));
        SoundEffect_Update();
        LiveTo(3);
        Play(0, Keys(3));
        SoundEffect_Update();
        PullLeft(100);
        uint32_t before = 0;
        Element(0).buffer->buffer->GetCurrentPosition(&before, nullptr);

        SoundHistory_BeginResim(3);
        SoundBattle_BeginFrame();
        // Returns 0 although no frame-1 record is left to match: the start is put off until it is
        // known whether frame 3 plays again.
        EXPECT_EQ(Play(0, Keys(1)), 0) << c.name;
        SoundBattle_BeginFrame();
        SoundBattle_BeginFrame();
        if (c.frame3PlaysAgain) {
            EXPECT_EQ(Play(0, Keys(3)), 0) << c.name;
        }
        SoundHistory_EndResim();
        // A play put off by the re-simulation starts here. No samples are pulled afterwards, so a
        // restarted sound reads position 0 and an undisturbed one still reads the earlier value.
        SoundEffect_Update();
        uint32_t after = 0;
        Element(0).buffer->buffer->GetCurrentPosition(&after, nullptr);
        EXPECT_TRUE(Element(0).IsPlaying()) << c.name;
        EXPECT_EQ(after, c.restarted ? 0u : before) << c.name;
        EXPECT_EQ(RecordFrames(0), std::vector<int32_t>{c.keptFrame}) << c.name;
    }
}

}  // namespace
