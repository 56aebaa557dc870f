// The in-room view over a small room: the fighters' ready cues (none for
// the first change after entering that is not a ready), the VS pair that
// starts the effect once per new pair, and the leave that waits for the
// room screen to close.
#include <gtest/gtest.h>

#include <vector>

#include "online/rooms/in_room_view.h"

namespace {

struct ViewRig {
    NetInRoomView view;
    std::vector<int32_t> cues;
    int32_t vsStarts = 0;
    bool screenClosed = false;
    bool closeAsked = false;
    NetRoomLinesSource source;

    ViewRig() {
        NetInRoomServices services;
        services.cue = [this](int32_t cue) { cues.push_back(cue); };
        services.startVs = [this] { ++vsStarts; };
        services.screenClosed = [this] { return screenClosed; };
        services.closeScreen = [this] { closeAsked = true; };
        view.SetServices(services);
        source.members.resize(9);
        for (NetRoomLineMember& member : source.members) member.present = true;
        Fighters(0, 1);
        view.Setup();
        view.Step(source);
        EXPECT_EQ(view.State(), kInRoomShown);
    }
    void Fighters(uint16_t first, uint16_t second) {
        source.order[0] = first;
        source.order[1] = second;
        source.orderLength = 3;
        source.order[2] = 2;
    }
};

TEST(InRoomView, ReadyCuesAfterEntering) {
    struct Case {
        const char* what;
        std::vector<std::array<uint8_t, 2>> frames;
        std::vector<int32_t> cues;
    };
    const Case cases[] = {
        {"both not ready on entering: silent", {{0, 0}, {0, 0}}, {}},
        {"a side becomes ready", {{0, 0}, {0, 1}}, {kInRoomReadyCue}},
        {"ready, then not ready again", {{0, 0}, {1, 0}, {0, 0}}, {kInRoomReadyCue, kInRoomUnreadyCue}},
        {"entered with one ready, it withdraws", {{1, 0}, {0, 0}}, {kInRoomUnreadyCue}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ViewRig rig;
        rig.cues.clear();
        for (const auto& ready : c.frames) {
            rig.source.ready = ready;
            rig.view.Step(rig.source);
        }
        EXPECT_EQ(rig.cues, c.cues);
        EXPECT_EQ(rig.view.ReadyMarks(), c.frames.back());
    }
}

TEST(InRoomView, TheVsEffectStartsOncePerNewPair) {
    ViewRig rig;
    EXPECT_EQ(rig.vsStarts, 0) << "not while the room opens";
    rig.view.Step(rig.source);
    EXPECT_EQ(rig.vsStarts, 1) << "the first pair";
    rig.view.Step(rig.source);
    EXPECT_EQ(rig.vsStarts, 1) << "the same pair: no rebuild";
    rig.Fighters(1, 0);
    rig.view.Step(rig.source);
    EXPECT_EQ(rig.vsStarts, 2) << "swapped";
    rig.Fighters(1, 0xFFFF);
    rig.view.Step(rig.source);
    EXPECT_EQ(rig.view.VsPair().members[0], -1);
    EXPECT_EQ(rig.view.VsPair().members[1], -1);
    EXPECT_EQ(rig.vsStarts, 2);
    rig.Fighters(1, 0);
    rig.view.Step(rig.source);
    rig.view.Step(rig.source);
    EXPECT_EQ(rig.vsStarts, 3) << "the next pair builds it again, once";
}

TEST(InRoomView, ALeaveWaitsForTheRoomScreenToClose) {
    ViewRig rig;
    rig.view.BeginLeave();
    EXPECT_TRUE(rig.closeAsked);
    for (int i = 0; i < 3; ++i) rig.view.Step(rig.source);
    EXPECT_FALSE(rig.view.Finished());
    rig.screenClosed = true;
    rig.view.Step(rig.source);
    EXPECT_TRUE(rig.view.Finished());
}

}  // namespace
