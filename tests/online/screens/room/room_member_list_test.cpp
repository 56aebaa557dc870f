// The room's member list frame by frame with a scripted menu pad: the
// cursor skips the empty rows (wrapping on a fresh press, stopping at the
// last member while held), decide opens the member's card, the removal
// button asks about the member or, on one's own row, shows why one cannot,
// cancel slides the panel out and in, a row the member order does not hold
// opens nothing, and the frame draws alone until the list is shown, then
// with the cursor on the layer above it.
#include "../online_screens_fixture.h"

#include <cstdio>
#include <string>
#include <vector>

#include "net/dialog/net_common_dialog.h"
#include "online/screens/room/room_member_list.h"
#include "online/res/net_pattern_slot.h"
#include "support/menu_cues.h"
#include "support/menu_pads.h"
#include "support/queued_pieces.h"

namespace {

using Rows = std::array<bool, kNetRoomMemberRows>;
// This is a direction for the pad, passed as the second argument of Press, while kRemoveButton
// goes into the button list.
constexpr int32_t kDown = 2;
constexpr int32_t kRemoveButton = 9;

// Records what the list asks of the removal step and lets the test choose, through finished, when
// that step is over.
class FakeRemoval : public NetRoomMemberRemoval {
public:
    // Reset only counts and keeps the other records. Tests clear them by assigning a fresh
    // FakeRemoval, which keeps the object's address, so the pointer given to SetRemoval still
    // holds.
    void Reset() override { ++resets; }
    void Activate(int32_t atLayer) override { layer = atLayer; }
    void ShowSelfChoice() override { selfChoice = true; }
    void Ask(int32_t position) override { asked = position; }
    bool Step() override { return finished; }
    void Draw() override {}

    int32_t resets = 0;
    int32_t layer = 0;
    bool selfChoice = false;
    // Position 0 is a real answer, so -1 marks that nobody was asked about.
    int32_t asked = -1;
    bool finished = false;
};

// The services are lambdas that read the fixture's fields when they are called, so a test can
// change role, modeKind or cardShown after SetServices and the list sees it. The list is declared
// last and is therefore destroyed before the things it points to.
class RoomMemberListTest : public RecordingDeviceTest {
protected:
    void SetUp() override {
        RecordingDeviceTest::SetUp();
        NetCommonDlg_CloseAndReset();
        NetMemberCursor::ActivateSet(&cursorPattern);
        // Members in slots 0, 4 and 6 joined in that order; this machine is slot 4.
        order.count = 3;
        // The index is the position in joining order and the value is the slot: slot 4 stands at
        // position 1. Rows are numbered by slot, so the list has to translate a row before it
        // passes on a position.
        order.ids.fill(kNetRoomNoMember);
        order.ids[0] = 0;
        order.ids[1] = 4;
        order.ids[2] = 6;
        order.localId = 4;
        NetRoomMemberListServices services;
        services.order = [this] { return order; };
        services.modeKind = [this] { return modeKind; };
        services.localRole = [this] { return role; };
        services.memberWindowClosed = [this] { return windowClosed; };
        services.memberCardShown = [this] { return cardShown; };
        services.openMemberCard = [this](int32_t position) { opened.push_back(position); };
        services.panelOpened = [this] { ++panelOpened; };
        services.panelClosed = [this] { ++panelClosed; };
        list.SetServices(services);
        list.SetRemoval(&removal);
    }
    void TearDown() override {
        list.Reset();
        NetMemberCursor::ReleaseSet();
        NetCommonDlg_CloseAndReset();
        NetCommonDlg_FreeTable();
        RecordingDeviceTest::TearDown();
    }

    // Opened, shown and slid in: browsing on row 0.
    void Browse(bool allowRemoval = true) {
        // The list can be opened again from whatever state the last case left it in, which the
        // looping tests depend on. The null pattern is enough for tests that draw nothing.
        list.Open(nullptr, allowRemoval);
        list.RequestShow();
        Frames(1);
        // The pad still holds the empty input from Frames(1). The limit of 30 keeps a list that
        // never reaches browsing from hanging the test.
        for (int32_t n = 0; n < 30 && list.state != kMemberListBrowsing; ++n) list.Update(rows);
        ASSERT_EQ(list.state, kMemberListBrowsing);
        // Sounds made on the way in are dropped, so a test compares only those of its own presses.
        cues.Take();
    }
    // Frames with nothing pressed.
    void Frames(int32_t count) {
        for (int32_t n = 0; n < count; ++n) {
            // Releasing the pad on each frame is what makes the following Press a fresh one.
            pads.Set({});
            list.Update(rows);
        }
    }
    // Runs one single frame and does not release afterwards: repeated calls with the same input
    // act as a held button.
    void Press(std::initializer_list<int32_t> buttons, int32_t direction = 0) {
        pads.Set(buttons, direction);
        list.Update(rows);
    }

    CPaniData cursorPattern;
    MenuPads pads;
    MenuCueRecorder cues;
    FakeRemoval removal;
    NetRoomMemberOrder order;
    Rows rows{true, false, false, false, true, false, true, false, false};
    int32_t modeKind = 0;
    int32_t role = 0;
    bool windowClosed = true;
    bool cardShown = false;
    std::vector<int32_t> opened;
    int32_t panelOpened = 0;
    int32_t panelClosed = 0;
    NetRoomMemberList list;
};

TEST_F(RoomMemberListTest, CursorSkipsEmptyRowsWrapsOnPressAndStopsWhileHeld) {
    // The search from row 0 passes 1 to 3 and stops at 4; from 4 it finds nothing in 5 to 8 and
    // comes round to 0.
    rows = {true, false, false, false, true, false, false, false, false};
    Browse();
    Press({}, kDown);
    EXPECT_EQ(list.list.row, 4);
    EXPECT_EQ(list.cursor.targetY, NetRoomMemberList::CursorY(4));
    EXPECT_EQ(cues.Take(), std::vector<int32_t>{150});
    // Without this released frame the second press would count as holding, and holding stops at
    // row 4 instead of wrapping.
    Frames(1);
    Press({}, kDown);
    EXPECT_EQ(list.list.row, 0) << "a fresh press wraps";
    EXPECT_EQ(cues.Take(), std::vector<int32_t>{150});

    // Held down: it reaches row 4, then the repeat beats stop there.
    Frames(1);
    // The first of these frames is a fresh press from row 0 to 4, and the rest are repeats. Its
    // sound is taken away below, so the nine frames after it must be silent.
    for (int32_t frame = 0; frame < 60; ++frame) Press({}, kDown);
    EXPECT_EQ(list.list.row, 4);
    cues.Take();
    for (int32_t frame = 0; frame < 9; ++frame) Press({}, kDown);
    EXPECT_EQ(list.list.row, 4);
    EXPECT_TRUE(cues.Take().empty()) << "no sound while the row stays";
}

TEST_F(RoomMemberListTest, WithNoMemberTheCursorStaysWhereTheListPutIt) {
    rows = {};
    Browse();
    Press({}, kDown);
    // With no filled row to skip to, the plain one-step move from row 0 stands.
    EXPECT_EQ(list.list.row, 1);
}

TEST_F(RoomMemberListTest, DecideOpensTheMembersCardUntilItCloses) {
    Browse();
    Press({}, kDown);  // row 4, order position 1
    Press({pads.Decide()});
    // The card is opened by order position, so row 4 arrives as 1.
    EXPECT_EQ(opened, std::vector<int32_t>{1});
    EXPECT_EQ(list.state, kMemberListCard);
    EXPECT_EQ(cues.Take(), (std::vector<int32_t>{150, 156}));
    // This must be set before the next frame: in the card state, one frame with no card shown
    // returns the list to browsing, as happens below.
    cardShown = true;
    Frames(3);
    EXPECT_EQ(list.state, kMemberListCard);
    cardShown = false;
    Frames(1);
    EXPECT_EQ(list.state, kMemberListBrowsing);

    // A member window that is up is not opened again; the list still waits.
    windowClosed = false;
    cardShown = true;
    Press({pads.Decide()});
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_EQ(list.state, kMemberListCard);
}

TEST_F(RoomMemberListTest, RemovalAsksAboutOthersAndExplainsOnOnesOwnRow) {
    Browse();
    Press({kRemoveButton});  // row 0: slot 0, another member
    // Row 0 is slot 0, found at position 0. The local id is 4, so the list asks about the member
    // instead of explaining.
    EXPECT_EQ(removal.asked, 0);
    EXPECT_EQ(removal.layer, NetRoomMemberList::kRemovalLayer);
    EXPECT_FALSE(removal.selfChoice);
    EXPECT_EQ(list.state, kMemberListRemoval);
    EXPECT_EQ(panelOpened, 1);
    EXPECT_EQ(cues.Take(), std::vector<int32_t>{156});
    Frames(2);
    EXPECT_EQ(list.state, kMemberListRemoval);
    // Step now reports the end, and the next frame returns to browsing and calls panelClosed once.
    removal.finished = true;
    Frames(1);
    EXPECT_EQ(list.state, kMemberListBrowsing);
    EXPECT_EQ(panelClosed, 1);

    // This also sets finished back to false, so the second removal stays open for the checks
    // below.
    removal = FakeRemoval{};
    Press({}, kDown);  // row 4: this machine
    Press({kRemoveButton});
    EXPECT_TRUE(removal.selfChoice);
    EXPECT_EQ(removal.asked, -1);
    // On one's own row the list opens the common dialog itself, on the removal layer, and never
    // calls Ask.
    EXPECT_EQ(NetCommonDlg_CurrentRow(), NetRoomMemberList::kSelfRemovalRow);
    EXPECT_EQ(NetCommonDlg_Instance().priority, NetRoomMemberList::kRemovalLayer);
    EXPECT_EQ(list.state, kMemberListRemoval);
}

TEST_F(RoomMemberListTest, ButtonsThatMayNotActDoNothing) {
    struct Case {
        const char* what;
        bool allowRemoval;
        int32_t modeKind;
        int32_t role;
        bool inOrder;
        int32_t button;  // -1: decide
    };
    // Each case changes one condition and leaves the others permitting the action, so a failure
    // points to the one check that let it through.
    const Case cases[] = {
        {"removal not allowed", false, 0, 0, true, kRemoveButton},
        {"mode kind 21", true, 21, 0, true, -1},
        {"mode kind 26", true, 26, 0, true, kRemoveButton},
        {"role 1", true, 0, 1, true, -1},
        {"member missing from the order: decide", true, 0, 0, false, -1},
        {"member missing from the order: removal", true, 0, 0, false, kRemoveButton},
    };
    for (const Case& c : cases) {
        modeKind = c.modeKind;
        role = c.role;
        // Row 0 stays filled in rows while its slot leaves the order, so the cursor can stand on a
        // member who has no position.
        order.ids[0] = c.inOrder ? 0 : kNetRoomNoMember;
        removal = FakeRemoval{};
        opened.clear();
        Browse(c.allowRemoval);
        Press({c.button < 0 ? pads.Decide() : c.button});
        EXPECT_EQ(list.state, kMemberListBrowsing) << c.what;
        EXPECT_TRUE(opened.empty()) << c.what;
        EXPECT_EQ(removal.asked, -1) << c.what;
        EXPECT_FALSE(removal.selfChoice) << c.what;
        EXPECT_TRUE(cues.Take().empty()) << c.what;
        // The count is not cleared between cases, so it must stay 0 over the whole loop.
        EXPECT_EQ(panelOpened, 0) << c.what;
    }
}

TEST_F(RoomMemberListTest, CancelSlidesOutAndInAndWaitsForTheNextRequest) {
    // Cancel, marked by -1, and button 5 must close the panel in the same way.
    for (const int32_t button : {-1, 5}) {
        Browse();
        Press({button < 0 ? pads.Cancel() : button});
        EXPECT_EQ(list.state, kMemberListClosing);
        EXPECT_EQ(cues.Take(), std::vector<int32_t>{143});
        int32_t frames = 0;
        while (list.state == kMemberListClosing && frames < 60) {
            Frames(1);
            ++frames;
        }
        // The slide-out ends in the frame state with shown cleared, while the offset is still far
        // to the left.
        ASSERT_EQ(list.state, kMemberListFrame);
        EXPECT_FALSE(list.shown);
        EXPECT_LT(list.OffsetX(), -1000) << "out";
        // The empty frame slides back to offset 0 without changing state; only a new RequestShow
        // starts the way back to the rows.
        Frames(30);
        EXPECT_EQ(list.state, kMemberListFrame);
        EXPECT_EQ(list.OffsetX(), 0) << "and in again";
        list.RequestShow();
        Frames(1);
        EXPECT_EQ(list.state, kMemberListSlidingIn);
    }
}

TEST_F(RoomMemberListTest, CloseRequestWhileBrowsingClosesWithoutASound) {
    Browse();
    list.RequestClose();
    Frames(1);
    EXPECT_EQ(list.state, kMemberListClosing);
    // The request is used up by the frame that acts on it. Closing by button plays cue 143,
    // closing by request plays none.
    EXPECT_FALSE(list.closeRequest);
    EXPECT_TRUE(cues.Take().empty());
}

TEST_F(RoomMemberListTest, FrameAloneUntilShownThenTheCursorAboveIt) {
    // Every frame a square at its origin: the list's frame and the cursor's.
    std::vector<std::string> names = {"room_memlist00"};
    // Three groups of four frames, numbered 000 to 003, 100 to 103 and 200 to 203, follow the
    // list's own frame in the pattern.
    for (const int32_t first : {0, 100, 200})
        for (int32_t n = 0; n < 4; ++n) {
            char name[32];
            std::snprintf(name, sizeof name, "member_cursor_ac_%03d", first + n);
            names.push_back(name);
        }
    NetPatternSlot pattern;
    ASSERT_TRUE(pattern.Install(ScreensPatternFile(names)));
    // Replaces the empty cursor set from the fixture, since this test has to see the cursor drawn.
    NetMemberCursor::ActivateSet(&pattern.data);
    DrawList_InitDefault();
    const auto onLayer = [](int32_t layer) {
        std::vector<QueuedPiece> on;
        for (const QueuedPiece& piece : QueuedPieces())
            if (piece.layer == layer) on.push_back(piece);
        // The whole list is emptied, not just the layer asked for, so looking at another layer
        // takes another Draw.
        DrawList_Reset(nullptr);
        return on;
    };

    list.Open(&pattern.data, true);
    list.Update(rows);
    list.Draw(NetRoomMemberList::kFrameLayer);
    std::vector<QueuedPiece> frame = onLayer(NetRoomMemberList::kFrameLayer);
    ASSERT_EQ(frame.size(), 1u);
    // The frame's resting origin is (640, 360). The offset is added to its x and is negative on
    // the way in, so it comes from the left.
    EXPECT_EQ(frame[0].x, list.OffsetX() + 640) << "sliding in";
    EXPECT_LT(list.OffsetX(), 0);
    Frames(20);
    list.Draw(NetRoomMemberList::kFrameLayer);
    frame = onLayer(NetRoomMemberList::kFrameLayer);
    ASSERT_EQ(frame.size(), 1u);
    EXPECT_EQ(frame[0].Where().x, 640);
    EXPECT_EQ(frame[0].Where().y, 360);
    list.Draw(NetRoomMemberList::kFrameLayer);
    EXPECT_TRUE(onLayer(NetRoomMemberList::kFrameLayer + 1).empty()) << "no cursor before the request";

    list.RequestShow();
    for (int32_t n = 0; n < 30; ++n) Frames(1);
    ASSERT_EQ(list.state, kMemberListBrowsing);
    list.Draw(NetRoomMemberList::kFrameLayer);
    const std::vector<QueuedPiece> cursor = onLayer(NetRoomMemberList::kFrameLayer + 1);
    ASSERT_FALSE(cursor.empty());
    EXPECT_EQ(cursor[0].x, NetRoomMemberList::kCursorX);
    EXPECT_EQ(cursor[0].y, NetRoomMemberList::CursorY(0));
    // The list and the cursor set both refer to the local pattern, so they let go of it before it
    // is destroyed; the tear-down then repeats both calls.
    list.Reset();
    NetMemberCursor::ReleaseSet();
    DrawList_FreeDefault();
}

TEST(RoomMemberOrder, FindsTheRowsPosition) {
    NetRoomMemberOrder order;
    order.ids.fill(kNetRoomNoMember);
    order.ids[0] = 3;
    order.ids[1] = 7;
    order.count = 1;  // read as 2
    // Slot 7 stands at index 1, past a count of 1, and is found only because the count is raised
    // to 2.
    EXPECT_EQ(NetRoomMemberOrder_Find(order, 7), 1);
    EXPECT_EQ(NetRoomMemberOrder_Find(order, 3), 0);
    EXPECT_EQ(NetRoomMemberOrder_Find(order, 5), -1);
    order.count = 40;  // more than the list holds
    // Searching for an absent slot forces the search to its end, which must be the end of the
    // array and not index 39.
    EXPECT_EQ(NetRoomMemberOrder_Find(order, 5), -1);
}
}  // namespace
