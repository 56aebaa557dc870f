// The in-room view over a small room: the fighters' ready cues (none for
// the first change after entering that is not a ready) and the leave that
// waits for the room screen to close; the VS pair that bursts once per new
// pair of fighters.
#include <gtest/gtest.h>

#include <vector>

#include "online/rooms/in_room_view.h"
#include "online/rooms/room_vs_pair.h"

namespace {

struct ViewRig {
    NetInRoomView view;
    std::vector<int32_t> cues;
    bool screenClosed = false;
    bool closeAsked = false;
    NetRoomLinesSource source;

    ViewRig() {
        NetInRoomServices services;
        services.cue = [this](int32_t cue) { cues.push_back(cue); };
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

TEST(RoomVsPair, ABurstOncePerNewPair) {
    struct Frame {
        int32_t first, second;
        bool bursts;
    };
    // The first pair; seen again; swapped; a fighter leaves; the pair again.
    const Frame frames[] = {{0, 1, true}, {0, 1, false}, {1, 0, true}, {1, -1, false}, {1, 0, true}, {1, 0, false}};
    NetRoomVsPair pair;
    EXPECT_FALSE(pair.Update(0, 1)) << "not watched";
    pair.enabled = true;
    for (const Frame& f : frames) {
        EXPECT_EQ(pair.Update(f.first, f.second), f.bursts) << f.first << " " << f.second;
        if (f.second < 0) EXPECT_TRUE(pair.HasEmpty());
    }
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
