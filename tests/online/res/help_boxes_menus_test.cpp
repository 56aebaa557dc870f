// The player-match menus' help boxes over a recording stand-in of the info
// box: their states, when they fetch a text, what opening does to the
// header and the menu background, and where they draw.
#include "online/res/help_boxes_menus.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// What a holder asks of its box, as text: "open 5 2 1", "row 3 0",
// "update", "close", "hidden", "draw 111".
struct RecordingBox {
    // `built` mirrors whether a box is held: Open sets it and Close clears it, so a test can ask
    // about it without reading the log.
    void Open(int32_t kind, int32_t row, int32_t variant) {
        built = true;
        Log("open " + std::to_string(kind) + " " + std::to_string(row) + " " + std::to_string(variant));
    }
    void Close() {
        built = false;
        Log("close");
    }
    void Update() { Log("update"); }
    // Logged under its own word, so a text fetched for a changed key can be told from the one
    // fetched on opening.
    void SetRow(int32_t row, int32_t variant) { Log("row " + std::to_string(row) + " " + std::to_string(variant)); }
    // The flag itself is dropped from the log, so a test can tell that the call was made but not
    // with which value.
    void SetHidden(bool) { Log("hidden"); }
    void Log(const std::string& call) { calls.push_back(call); }
    // Counts the calls that start with the prefix: rfind with position 0 can match only at the
    // start, so "row" counts "row 2 0" and "row 3 4" alike, whatever their numbers.
    int32_t Count(const std::string& prefix) const {
        int32_t n = 0;
        for (const std::string& c : calls) n += c.rfind(prefix, 0) == 0;
        return n;
    }
    bool built = false;
    std::vector<std::string> calls;
};

// Overload for the recording box, standing in this namespace so that the holders' templates find
// it through their box's type. It turns a draw into a log entry that carries the layer.
void NetMenuWindow_DrawCaption(RecordingBox& box, int32_t layer) { box.Log("draw " + std::to_string(layer)); }

// The header animation and the menu background are shared instances that outlive a test, so both
// are reset before and after each one; otherwise a band or room left by one test would show up in
// the next one's expected states.
class MenuHelpBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        NetHeaderAnim::Instance().Reset();
        NetHeaderAnim::Instance().BuildSets(nullptr);
        NetMenuBg_Reset();
    }
    void TearDown() override {
        NetHeaderAnim::Instance().ReleaseSets();
        NetHeaderAnim::Instance().Reset();
        NetMenuBg_Reset();
    }
    // A room background that is showing and about to leave.
    static void ShowRoomBackground() {
        NetMenuBg_Get().EnterRoom();
        NetMenuBg_Get().leaveRequested = 1;
    }
};

TEST_F(MenuHelpBoxTest, AnInvisibleBoxRunsItsStatesWithoutLoadingSteppingOrDrawing) {
    NetCreateMenuHelpBox<RecordingBox> create;
    NetSettingHelpBox<RecordingBox> setting;
    // The second argument of Open makes the box invisible. The close is requested before the third
    // update, so the states after each update read 2, 2, 3, 4: shown twice, closing, closed. The
    // keys passed are (0, 0), (1, 1) and so on, which differ from the opening (2, 1), so the
    // absence of "row" calls is not merely due to an unchanged key.
    auto run = [](auto& help) {
        help.Open(true, false, 2, 1);
        std::vector<int32_t> states;
        for (int32_t frame = 0; frame < 4; ++frame) {
            if (frame == 2) help.RequestClose();
            help.Update(frame, frame);
            help.Draw();
            states.push_back(help.state);
        }
        EXPECT_EQ(states, (std::vector<int32_t>{2, 2, 3, 4}));
        EXPECT_EQ(help.box.Count("open"), 0);
        EXPECT_EQ(help.box.Count("update"), 0);
        EXPECT_EQ(help.box.Count("row"), 0);
        EXPECT_EQ(help.box.Count("draw"), 0);
    };
    run(create);
    run(setting);
}

TEST_F(MenuHelpBoxTest, EachHolderFetchesItsKindOnceAKeyChangesAndDrawsOnItsLayer) {
    struct Case {
        const char* holder;
        std::string opened;
        const char* openedAs;
        const std::vector<std::string>* log;
        std::vector<std::string> fetched;
        std::string drawn;
    };
    // Each holder is keyed in turn by (2, 1), (2, 1), (2, 0), (3, 0), (3, 0),
    // (3, 4).
    const std::pair<int32_t, int32_t> keys[] = {{2, 1}, {2, 1}, {2, 0}, {3, 0}, {3, 0}, {3, 4}};
    // Clears the log first, so the opening call has to be copied out before this runs. After
    // opening on (2, 1) the first two keys change nothing; (2, 0), (3, 0) and (3, 4) each fetch a
    // row, and the repeated (3, 0) does not. Draw comes last so that its entry ends the log.
    auto keyed = [&keys](auto& help) {
        help.box.calls.clear();
        for (const auto& [item, line] : keys) help.Update(item, line);
        help.Draw();
    };
    NetCreateMenuHelpBox<RecordingBox> create;
    create.Open(true, true, 2, 1);
    const std::string createOpened = create.box.calls.back();
    keyed(create);
    NetSettingHelpBox<RecordingBox> setting;
    setting.Open(true, true, 2, 1);
    const std::string settingOpened = setting.box.calls.back();
    keyed(setting);
    NetSearchMenuHelpBox<RecordingBox> search;
    search.Open(2, 1);
    const std::string searchOpened = search.box.calls.back();
    keyed(search);
    // Driven by hand because its Open takes just the item and its Draw takes the layer. It ignores
    // the line when keyed: of the six keys only the step from item 2 to 3 fetches, giving the
    // single "row 3 0".
    NetRoomSearchHelpBox<RecordingBox> room;
    room.Open(2);
    const std::string roomOpened = room.box.calls.back();
    room.box.calls.clear();
    for (const auto& [item, line] : keys) room.Update(item, line);
    room.Draw(240);

    const std::vector<std::string> lineKeyed = {"row 2 0", "row 3 0", "row 3 4"};
    const Case cases[] = {
        {"create", createOpened, "open 5 2 1", &create.box.calls, lineKeyed, "draw 111"},
        {"setting", settingOpened, "open 5 2 1", &setting.box.calls, lineKeyed, "draw 101"},
        {"search", searchOpened, "open 4 2 1", &search.box.calls, lineKeyed, "draw 111"},
        {"room search", roomOpened, "open 3 2 0", &room.box.calls, {"row 3 0"}, "draw 240"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.holder);
        EXPECT_EQ(c.opened, c.openedAs);
        std::vector<std::string> fetched;
        // Other calls, such as the box's updates, share the log, so the rows are picked out before
        // comparing.
        for (const std::string& call : *c.log)
            if (call.rfind("row", 0) == 0) fetched.push_back(call);
        EXPECT_EQ(fetched, c.fetched) << "a repeated key fetches nothing";
        EXPECT_EQ(c.log->back(), c.drawn);
    }
}

// The first update takes the boxes from opening to shown. After the request, one update hides the
// box and enters closing, and the next reaches closed. The setting box's Update still returns true
// on that last step and turns false from the following call on.
TEST_F(MenuHelpBoxTest, ACloseRequestWhenShownClosesOverTwoUpdatesAndOnlyTheOwnerFlaggedBoxesStopDrawing) {
    NetSettingHelpBox<RecordingBox> setting;
    NetSearchMenuHelpBox<RecordingBox> search;
    setting.Open(true, true, 0, 0);
    search.Open(0, 0);
    EXPECT_TRUE(setting.Update(0, 0));
    search.Update(0, 0);
    setting.RequestClose();
    search.RequestClose();
    EXPECT_TRUE(setting.Update(0, 0));
    search.Update(0, 0);
    EXPECT_EQ(setting.state, kNetMenuHelpClosing);
    EXPECT_EQ(setting.box.calls.back(), "hidden");
    // Taken while closing, so that the comparison below measures the final step alone.
    const int32_t steps = setting.box.Count("update");
    EXPECT_TRUE(setting.Update(0, 0));
    search.Update(0, 0);
    EXPECT_EQ(setting.state, kNetMenuHelpClosed);
    EXPECT_EQ(search.state, kNetMenuHelpClosed);
    EXPECT_EQ(setting.box.Count("update"), steps + 1) << "closing steps the box once more";
    EXPECT_FALSE(setting.Update(0, 0));

    // Emptied so that whatever is logged from here on comes from Draw. The search holder passes
    // the draw on even when closed, while the setting holder checks its state first.
    setting.box.calls.clear();
    search.box.calls.clear();
    setting.Draw();
    search.Draw();
    EXPECT_TRUE(setting.box.calls.empty()) << "closed: the setting box draws nothing";
    EXPECT_EQ(search.box.calls, (std::vector<std::string>{"draw 111"})) << "the search box leaves it to its box";
}

TEST_F(MenuHelpBoxTest, OpeningSetsTheHeaderAndBackgroundAsEachMenuNeedsUnlessKept) {
    struct Case {
        const char* what;
        // Each entry opens a temporary holder that is gone when the call returns; what the test
        // reads afterwards is the state left in the shared header and background.
        void (*open)();
        int32_t headerState;  // 0: no band opened
        int32_t backgroundState;
        uint8_t roomShown;
    };
    // The first argument of the create and setting boxes is the keep flag. Unkept, the create box
    // sends the room background back to main, while the setting box opens header band 10 and
    // leaves the room alone. The search box has no such flag: it opens band 13 and clears the
    // room.
    const Case cases[] = {
        {"create", [] { NetCreateMenuHelpBox<RecordingBox>().Open(false, true, 0, 0); }, 0, kNetMenuBgMain, 0},
        {"create kept", [] { NetCreateMenuHelpBox<RecordingBox>().Open(true, true, 0, 0); }, 0, kNetMenuBgRoom, 1},
        {"setting", [] { NetSettingHelpBox<RecordingBox>().Open(false, true, 0, 0); }, 10, kNetMenuBgRoom, 1},
        {"setting kept", [] { NetSettingHelpBox<RecordingBox>().Open(true, true, 0, 0); }, 0, kNetMenuBgRoom, 1},
        {"room search", [] { NetRoomSearchHelpBox<RecordingBox>().Open(0); }, 0, kNetMenuBgRoom, 1},
        {"search", [] { NetSearchMenuHelpBox<RecordingBox>().Open(0, 0); }, 13, kNetMenuBgMain, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both shared states are set up again for each case, since an earlier one may have opened
        // a band or sent the room away.
        NetHeaderAnim::Instance().Reset();
        ShowRoomBackground();
        c.open();
        EXPECT_EQ(NetHeaderAnim::Instance().state, c.headerState);
        EXPECT_EQ(NetMenuBg_Get().state, c.backgroundState) << "the room background stays unless cleared";
        EXPECT_EQ(NetMenuBg_Get().roomShown, c.roomShown);
    }

    // With the main background showing, the setting and root-menu boxes
    // clear its flags.
    for (bool setting : {true, false}) {
        // Here roomShown is set by hand without entering the room, so the background is still in
        // its main state. The same two boxes that left the flag at 1 in the table above now bring
        // it to 0: what they do depends on the background's state, not on the flag.
        NetMenuBg_Reset();
        NetMenuBg_Get().roomShown = 1;
        if (setting)
            NetSettingHelpBox<RecordingBox>().Open(false, true, 0, 0);
        else
            NetRoomSearchHelpBox<RecordingBox>().Open(0);
        EXPECT_EQ(NetMenuBg_Get().roomShown, 0) << (setting ? "setting" : "room search");
    }
}

TEST_F(MenuHelpBoxTest, OpenKeepsTheKeepFlagAndCloseDropsTheBoxAtOnce) {
    NetCreateMenuHelpBox<RecordingBox> create;
    create.Open(true, true, 6, 2);
    EXPECT_TRUE(create.keepBackground);
    EXPECT_EQ(create.state, kNetMenuHelpOpening);
    EXPECT_EQ(create.item, 6);
    EXPECT_EQ(create.line, 2);
    // Close skips the closing state: with no update in between, the holder is idle, its box is
    // dropped, and the keep flag and item are back to their defaults.
    create.Close();
    EXPECT_EQ(create.state, kNetMenuHelpIdle);
    EXPECT_FALSE(create.keepBackground);
    EXPECT_FALSE(create.box.built);
    EXPECT_EQ(create.item, 0);

    // The same holder can be opened again after Close. One update is needed to reach the shown
    // state that ReleaseBox must leave untouched.
    create.Open(false, true, 1, 0);
    create.Update(1, 0);
    create.ReleaseBox();
    EXPECT_EQ(create.state, kNetMenuHelpShown) << "releasing the box keeps the state";
    EXPECT_FALSE(create.box.built);
    // Unlike RequestClose, which waits for the next update, StartClose hides the box and enters
    // closing within the call, here even after the box was released.
    create.StartClose();
    EXPECT_EQ(create.state, kNetMenuHelpClosing);
    EXPECT_EQ(create.box.calls.back(), "hidden");
}

}  // namespace
