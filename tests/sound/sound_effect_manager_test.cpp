// The sound-effect manager: lists, queued plays with group priorities, the
// arbitration against a playing sound, stops, and the mute.
#include "sound_test_support.h"

namespace {

// SetUp puts battle_se into the shared manager as list 0, so a list added by a test gets index 1.
// AddList answers null for a name already present, which means the assertion in SetUp also fails
// if a list of that name was left behind by an earlier test.
class SoundEffectManagerTest : public SoundTest {
protected:
    void SetUp() override {
        SoundTest::SetUp();
        list = manager().AddList("battle_se");
        ASSERT_TRUE(list);
    }

    static CSoundEffect_Manager& manager() { return SoundEffect_GetManager(); }

    // Element n of the list: a second of sound in group g with the prio and
    // check given.
    CSoundEffect_Element* Add(CSEff_ElementList* target, int n, int16_t group, int16_t prio, int16_t check = 0) {
        std::unique_ptr<CSoundEffect_Element> element = CSoundEffect_Element::Create(&manager());
        const std::vector<uint8_t> file = MonoWave16(std::vector<int16_t>(44100, 100));
        EXPECT_EQ(element->LoadFromMemory(file.data(), uint32_t(file.size())), 1);
        element->group = group;
        element->prio = prio;
        element->check = check;
        // The pointer is taken before the move, because the list owns the element from SetElement
        // on. It stays valid until the slot is filled again or the list is removed.
        CSoundEffect_Element* raw = element.get();
        target->SetElement(n, std::move(element));
        return raw;
    }

    // A cancelled request stays in pending with its element set to null, so the size of pending is
    // not the number of plays to come. The result keeps the queue order.
    std::vector<CSoundEffect_Element*> Queued() const {
        std::vector<CSoundEffect_Element*> live;
        for (const auto& request : manager().pending)
            if (request->element) live.push_back(request->element);
        return live;
    }

    CSEff_ElementList* list = nullptr;
};

TEST_F(SoundEffectManagerTest, PlaysQueuedInOneFrameFollowTheGroupPriorities) {
    struct Case {
        const char* name;
        int16_t firstPrio, firstCheck, secondPrio, secondCheck;
        int secondQueued;
        bool firstLive;
    };
    // With priorities from 0 up the higher one wins and a tie goes to the newcomer, unless the
    // queued sound has check 1 or the new one has check 2. Among negative priorities a tie goes to
    // the sound already queued, and a negative one loses to a queued sound without priority. A
    // newcomer without priority cancels even 100.
    const Case cases[] = {
        {"10 then 5: the second is refused", 10, 0, 5, 0, 0, true},
        {"5 then 10: the first is cancelled", 5, 0, 10, 0, 1, false},
        {"3 and 3: the second replaces the first", 3, 0, 3, 0, 1, false},
        {"3 and 3, first with check 1: refused", 3, 1, 3, 0, 0, true},
        {"3 and 3, second with check 2: refused", 3, 0, 3, 2, 0, true},
        {"-5 against no priority: refused", kSePrioNone, 0, -5, 0, 0, true},
        {"-5 against -7: wins", -7, 0, -5, 0, 1, false},
        {"-3 and -3: refused", -3, 0, -3, 0, 0, true},
        {"no priority against 100: cancels it", 100, 0, kSePrioNone, 0, 1, false},
    };
    for (const Case& c : cases) {
        // The queue must be emptied before Add refills the slots: requests point at elements the
        // list owns, and replacing an element deletes it.
        manager().ClearPending();
        CSoundEffect_Element* first = Add(list, 0, 4, c.firstPrio, c.firstCheck);
        CSoundEffect_Element* second = Add(list, 1, 4, c.secondPrio, c.secondCheck);
        Add(list, 2, 5, 100);  // another group is never touched
        EXPECT_EQ(manager().Play("battle_se", 2), 1);
        EXPECT_EQ(manager().Play("battle_se", 0), 1) << c.name;
        // The answer tells whether the play was queued. A refused play answers 0 and leaves no
        // request, whereas a winner nulls the loser's request that is already there.
        EXPECT_EQ(manager().Play("battle_se", 1), c.secondQueued) << c.name;
        const std::vector<CSoundEffect_Element*> live = Queued();
        EXPECT_EQ(std::count(live.begin(), live.end(), first), c.firstLive ? 1 : 0) << c.name;
        EXPECT_EQ(std::count(live.begin(), live.end(), second), c.secondQueued) << c.name;
        EXPECT_EQ(live.front(), list->elements[2].get()) << c.name;
    }
}

TEST_F(SoundEffectManagerTest, AQueuedPlayMeetsTheSoundOfItsGroupThatPlays) {
    struct Case {
        const char* name;
        int16_t newType;
        int16_t playingCheck;
        bool replaced;
    };
    const Case cases[] = {
        {"type 2 is dropped", 2, 0, false},
        {"type 0 stops the playing sound", 0, 0, true},
        {"type 1 stops the playing sound", 1, 0, true},
        {"a playing sound with check 1 stays", 0, 1, false},
    };
    for (const Case& c : cases) {
        CSoundEffect_Element* playing = Add(list, 0, 7, 5, c.playingCheck);
        CSoundEffect_Element* incoming = Add(list, 1, 7, 5);
        incoming->type = c.newType;
        ASSERT_EQ(manager().Play("battle_se", 0), 1);
        // The first sound has to leave the queue and start playing here. Otherwise the second Play
        // would be judged against a queued request, which is the other rule, tested above.
        manager().Update();
        ASSERT_TRUE(playing->IsPlaying());
        // Play still answers 1 for sounds that will be dropped: the comparison with a playing
        // sound of the group happens in Update, not when the play is queued.
        ASSERT_EQ(manager().Play("battle_se", 1), 1);
        manager().Update();
        EXPECT_EQ(playing->IsPlaying(), c.replaced ? 0 : 1) << c.name;
        // The type 1 case sounds through a duplicate, which the element's own IsPlaying does not
        // report, so slot 0 is checked as well.
        const bool incomingSounds = incoming->IsPlaying() || (device->slots[0] && device->slots[0]->IsPlaying());
        EXPECT_EQ(incomingSounds, c.replaced) << c.name;
        EXPECT_TRUE(manager().pending.empty());
        // The duplicate of the type 1 case would otherwise still play in slot 0, and the last
        // case, which expects no new sound, would take it for its own.
        device->ReleaseAll();
    }
}

TEST_F(SoundEffectManagerTest, ListsAreFoundByTheirExactNameAndGrowOnDemand) {
    CSEff_ElementList* normal = manager().AddList("normal_se");
    ASSERT_TRUE(normal);
    EXPECT_EQ(manager().AddList("normal_se"), nullptr);
    EXPECT_EQ(manager().FindList("normal_se"), 1);
    EXPECT_EQ(manager().FindList("Normal_se"), -1);
    EXPECT_EQ(manager().FindList(nullptr), -1);

    auto element = CSoundEffect_Element::Create(&manager());
    CSoundEffect_Element* first = element.get();
    // Storing at 5 grows the list to six slots, the ones before it empty. SetElement answers 1 for
    // a slot that was empty and 2 when it replaced an element; count holds the filled slots, so it
    // stays 1 after the replacement.
    EXPECT_EQ(normal->SetElement(5, std::move(element)), 1);
    EXPECT_EQ(normal->elements.size(), 6u);
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(normal->elements[size_t(i)]);
    EXPECT_EQ(normal->count, 1);
    EXPECT_EQ(first->listIndex, 5);
    // This deletes the element that first points to, so first must not be read from here on.
    EXPECT_EQ(normal->SetElement(5, CSoundEffect_Element::Create(&manager())), 2);
    EXPECT_EQ(normal->count, 1);

    EXPECT_EQ(manager().GetElement("normal_se", 6), nullptr);
    EXPECT_EQ(manager().Play("normal_se", 3), 0) << "an empty slot plays nothing";
    EXPECT_EQ(manager().Play("other_se", 0), 0);

    EXPECT_EQ(manager().RemoveList("battle_se"), 1);
    // The lists behind a removed one move down, and their own index field has to follow, or index
    // and position would disagree.
    EXPECT_EQ(manager().FindList("normal_se"), 0);
    EXPECT_EQ(normal->index, 0);
}

TEST_F(SoundEffectManagerTest, ReloadListLoadsEachStoredPathOnce) {
    WriteGameFile("se/sys_decide.wav", MonoWave16(std::vector<int16_t>(300, 1)));
    CSEff_ElementList* normal = manager().AddList("normal_se");
    auto element = CSoundEffect_Element::Create(&manager());
    element->SetPath("se/sys_decide");
    CSoundEffect_Element* raw = element.get();
    normal->SetElement(0, std::move(element));
    // Slot 1 is empty and slot 2 holds an element without a path. ReloadList has to pass over both
    // and still answer 1.
    normal->SetElement(2, CSoundEffect_Element::Create(&manager()));
    EXPECT_EQ(manager().ReloadList("normal_se"), 1);
    EXPECT_EQ(raw->GetSize(), 600u);
    // The path is cleared once its sound is loaded, so a second ReloadList finds nothing to load
    // for this element.
    EXPECT_TRUE(raw->path.empty());
    EXPECT_EQ(manager().ReloadList("missing"), 0);
}

TEST_F(SoundEffectManagerTest, StopsLeaveNomuteSoundsUnlessNamed) {
    CSoundEffect_Element* normal = Add(list, 0, -1, kSePrioNone);
    CSoundEffect_Element* kept = Add(list, 3, -1, kSePrioNone);
    kept->nomute = 1;
    // Playing the elements directly goes round the queue and its group rules, so both sound at
    // once.
    normal->Play(nullptr);
    kept->Play(nullptr);
    // The arguments are the list index, the element, with -1 for the whole list, and the fade-out
    // frames, with 0 for an immediate stop. The sweep passes over nomute elements; naming element
    // 3 below stops the same sound.
    EXPECT_EQ(manager().StopList(0, -1, 0), 1);
    EXPECT_FALSE(normal->IsPlaying());
    EXPECT_TRUE(kept->IsPlaying());
    EXPECT_EQ(manager().StopListByName("battle_se", 3, 0), 0) << "a named list answers 0";
    EXPECT_FALSE(kept->IsPlaying());

    normal->Play(nullptr);
    EXPECT_EQ(manager().StopListByName("", -1, 5), 1);
    EXPECT_EQ(normal->fadeTotal, 5);
    EXPECT_TRUE(normal->IsPlaying()) << "a fade-out runs first";
    // Update advances the fade-out by one frame a call, so remaining goes 4, 3, 2, 1, 0 and the
    // fifth call stops the sound.
    for (int frame = 0; frame < 5; ++frame) manager().Update();
    EXPECT_FALSE(normal->IsPlaying());
}

TEST_F(SoundEffectManagerTest, WhileMutedOnlyNomuteSoundsPlay) {
    CSoundEffect_Element* normal = Add(list, 0, -1, kSePrioNone);
    CSoundEffect_Element* kept = Add(list, 1, -1, kSePrioNone);
    kept->nomute = 1;
    DemoSceneFlag = 1;
    const SeVolumePair volumes[] = {{SeVolumeType_Effect, 8000}, {SeVolumeType_Voice, 6000}};
    // The mute is decided inside this call. The volumes are stored and handed to the elements all
    // the same; SoundEffect_GetTypeVolume answers 0 only while muted, so nothing has to be set
    // again afterwards.
    SoundEffect_SetCategoryVolumes(volumes, 2);
    EXPECT_EQ(manager().muted, 1);
    EXPECT_EQ(SoundEffect_GetTypeVolume(SeVolumeType_Effect), 0);
    EXPECT_EQ(manager().typeVolume[SeVolumeType_Voice], 6000);
    EXPECT_EQ(normal->requestedVolume, 8000);

    manager().Play("battle_se", 0);
    manager().Play("battle_se", 1);
    manager().Update();
    EXPECT_FALSE(normal->IsPlaying());
    EXPECT_TRUE(kept->IsPlaying());

    DemoSound = 1;
    // With a count of 0 no volume is set, but the mute is worked out again. DemoSound lifts it
    // although DemoSceneFlag is still 1, and the stored 8000 shows again.
    SoundEffect_SetCategoryVolumes(volumes, 0);
    EXPECT_EQ(manager().muted, 0);
    EXPECT_EQ(SoundEffect_GetTypeVolume(SeVolumeType_Effect), 8000);
}

TEST_F(SoundEffectManagerTest, NormalSoundsPlayAtOnceAndStopAllSilencesEverything) {
    CSEff_ElementList* normal = manager().AddList("normal_se");
    CSoundEffect_Element* decide = Add(normal, 156, 2, 5);
    CSoundEffect_Element* cancel = Add(normal, 143, 2, 3);
    EXPECT_EQ(manager().PlayNormalSe(156), 1);
    // No Update has run yet: PlayNormalSe starts the sound itself. The group rule still holds, so
    // priority 3 does not displace the playing 5.
    EXPECT_TRUE(decide->IsPlaying());
    EXPECT_EQ(manager().PlayNormalSe(143), 1) << "answers 1 even when its group refuses";
    EXPECT_FALSE(cancel->IsPlaying());
    // Slot 7 of the list is empty, and this is the case that answers 0.
    EXPECT_EQ(manager().PlayNormalSe(7), 0);

    Add(list, 0, -1, kSePrioNone)->type = 1;
    manager().Play("battle_se", 0);
    manager().Update();
    EXPECT_TRUE(device->slots[0]);
    SeFade_Get(SeVolumeType_Effect)->current = 40;
    // StopAll ends the elements' own buffers, releases the duplicates, which the elements cannot
    // reach, and sets the fades back to 100.
    manager().StopAll();
    EXPECT_FALSE(decide->IsPlaying());
    EXPECT_FALSE(device->slots[0]);
    EXPECT_EQ(SeFade_Get(SeVolumeType_Effect)->current, 100);
    EXPECT_EQ(manager().FindList("normal_se"), 1) << "lists stay loaded";
}

// A list that goes takes its queued plays with it (they would play deleted
// elements); the plays of a list that stays follow it to its new position.
TEST_F(SoundEffectManagerTest, RemovingAListDropsItsQueuedPlaysAndKeepsTheOthers) {
    CSEff_ElementList* normal = manager().AddList("normal_se");
    Add(list, 0, -1, kSePrioNone);
    CSoundEffect_Element* kept = Add(normal, 0, -1, kSePrioNone);
    ASSERT_EQ(manager().Play("battle_se", 0), 1);
    ASSERT_EQ(manager().Play("normal_se", 0), 1);
    EXPECT_EQ(manager().RemoveList("battle_se"), 1);
    // The request is taken out entirely, not just nulled as a cancelled play is.
    ASSERT_EQ(manager().pending.size(), 1u);
    EXPECT_EQ(manager().pending[0]->element, kept);
    // normal_se moved from index 1 to 0 with the removal, and the queued play must carry the new
    // index.
    EXPECT_EQ(manager().pending[0]->listIndex, 0);
    manager().Update();
    EXPECT_TRUE(kept->IsPlaying());
}

}  // namespace
