// The online screens' leaving fade and help-text holders: the shared fade's
// twelve steps, the fade step's request and its black cover, and the two
// help holders driven over a recording stand-in of the menus' info box
// (the box that fetches and draws the texts belongs to the online screens).
#include "../ui/net_text_fixture.h"

#include <string>
#include <vector>

#include "flow/scene_fade.h"
#include "online/res/help_boxes.h"
#include "online/res/screen_fade_steps.h"
#include "support/queued_pieces.h"

namespace {

// What the holders ask of the info box, as text: "open 2 4 0", "row 5 0",
// "update", "close", "closing", "draw 111".
struct RecordingInfoBox {
    void Open(int32_t kind, int32_t row, int32_t variant) {
        built = true;
        Log("open " + std::to_string(kind) + " " + std::to_string(row) + " " + std::to_string(variant));
    }
    void Close() {
        built = false;
        Log("close");
    }
    bool Built() const { return built; }
    void Update() { Log("update"); }
    void SetRow(int32_t row, int32_t variant) { Log("row " + std::to_string(row) + " " + std::to_string(variant)); }
    void SetCloseFlag() { Log("closing"); }
    void DrawCaption(int32_t layer) { Log("draw " + std::to_string(layer)); }

    void Log(const std::string& call) { calls.push_back(call); }
    int32_t Count(const std::string& call) const {
        int32_t n = 0;
        for (const std::string& c : calls) n += c == call;
        return n;
    }
    bool built = false;
    std::vector<std::string> calls;
};

class OnlineScreenFadeTest : public NetTextTest {
protected:
    void SetUp() override {
        // The fade is one shared global, so it is reset on both sides of each test; a fade left
        // active would break the checks that none has started yet.
        NetTextTest::SetUp();
        DrawList_InitDefault();
        SceneFade_Reset();
    }
    void TearDown() override {
        SceneFade_Reset();
        DrawList_FreeDefault();
        NetTextTest::TearDown();
    }
    // Empties the draw list after copying it, so the next call returns only what was drawn since,
    // and one Draw can be checked for exactly one piece.
    static std::vector<QueuedPiece> Drawn() {
        std::vector<QueuedPiece> drawn = QueuedPieces();
        DrawList_Reset(nullptr);
        return drawn;
    }
};

TEST_F(OnlineScreenFadeTest, TheScreenFadeReachesTheFadeColourInTwelveStepsOnLayer1000) {
    g_SceneFade.layer = 20;
    g_SceneFade.red = 0x10;
    g_SceneFade.green = 0x20;
    g_SceneFade.blue = 0x30;
    NetMenu_StartScreenFade();
    EXPECT_EQ(g_SceneFade.layer, 1000);
    EXPECT_EQ(g_SceneFade.argb, 0x00102030u) << "the fade colour, clear";
    EXPECT_TRUE(g_SceneFade.active);
    // The alpha is the share of 255 with its fraction cut off: step 1 gives 21 (from 21.25), step
    // 6 gives 127 and step 12 gives 255. The twelfth update reaches full alpha and is the first to
    // return false.
    for (int32_t step = 1; step <= 12; ++step) {
        const bool running = SceneFade_Update();
        EXPECT_EQ(g_SceneFade.argb >> 24, uint32_t(float(step) / 12.0f * 255.0f)) << "step " << step;
        EXPECT_EQ(running, step < 12) << "step " << step;
    }
    EXPECT_EQ(g_SceneFade.argb, 0xFF102030u);

    // The first fade left 1000 here, so the layer is set back to 20 to tell a kept layer from a
    // forced one.
    g_SceneFade.layer = 20;
    NetMenu_StartScreenFadeKeepingLayer();
    EXPECT_EQ(g_SceneFade.layer, 20) << "the root menu's fade keeps the last layer";
    EXPECT_EQ(g_SceneFade.counter, 0);
    EXPECT_EQ(g_SceneFade.count, 12);
}

TEST_F(OnlineScreenFadeTest, AFadeStepHonoursItsRequestOnlyOnceShownAndThenCoversTheScreen) {
    NetFadeStep step;
    step.SetOpening();
    step.RequestFade();
    // This update only takes the step from opening to shown; the request stays pending until the
    // next update turns it into the fade.
    step.Update();
    EXPECT_EQ(step.state, kNetFadeShown) << "a request made while opening waits a frame";
    EXPECT_FALSE(g_SceneFade.active);
    step.Draw();
    EXPECT_TRUE(Drawn().empty());
    step.Update();
    EXPECT_EQ(step.state, kNetFadeFading);
    EXPECT_TRUE(g_SceneFade.active);
    // The update that started the fade is not counted, and twelve more must follow it. The limit
    // of 100 ends the loop if the state never leaves fading, and the count check then fails.
    int32_t updates = 0;
    while (step.state == kNetFadeFading && updates < 100) {
        step.Update();
        ++updates;
        // Drawing here must not disturb the later check of the full cover: Drawn empties the
        // queue, so that check finds one piece and not two.
        if (updates == 6) {
            step.Draw();
            const std::vector<QueuedPiece> mid = Drawn();
            ASSERT_EQ(mid.size(), 1u);
            EXPECT_EQ(mid[0].Where(), (QueuedPiece::Place{0, 0, 1280, 720, 0, 0, 0, 0}));
            EXPECT_EQ(mid[0].colour, 0x7F000000u) << "half way: 6 / 12 of 255";
            EXPECT_EQ(mid[0].layer, 1000);
        }
    }
    EXPECT_EQ(updates, 12);
    EXPECT_EQ(step.state, kNetFadeFaded);
    step.Draw();
    const std::vector<QueuedPiece> cover = Drawn();
    ASSERT_EQ(cover.size(), 1u);
    EXPECT_EQ(cover[0].Where(), (QueuedPiece::Place{0, 0, 1280, 720, 0, 0, 0, 0}));
    EXPECT_EQ(cover[0].colour, 0xFF000000u);
    EXPECT_EQ(cover[0].layer, 1000);

    step.Clear();
    EXPECT_EQ(step.state, kNetFadeIdle);
    EXPECT_FALSE(step.fadeRequest);
    step.SetClosing();
    step.Update();
    EXPECT_EQ(step.state, kNetFadeClosed);
}

TEST_F(OnlineScreenFadeTest, TheItemHelpBoxFetchesATextOnlyWhenTheItemChangesAndCanEndTheScreen) {
    NetHelpBox<RecordingInfoBox> help;
    help.box.calls.clear();
    // Open closes the box before opening it anew, and passes 2 as the kind, the item as the row
    // and 0 as the variant.
    help.Open(4);
    EXPECT_EQ(help.box.calls, (std::vector<std::string>{"close", "open 2 4 0"}));
    EXPECT_EQ(help.state, kNetFadeOpening);
    help.box.calls.clear();
    for (int32_t frame = 0; frame < 10; ++frame) help.Update(4);
    EXPECT_EQ(help.state, kNetFadeShown);
    EXPECT_EQ(help.box.Count("update"), 10) << "the frame steps every frame";
    EXPECT_TRUE(help.box.calls.size() == 10u) << "and the text of item 4 is not fetched again";
    help.Update(5);
    help.Update(5);
    help.Update(3);
    EXPECT_EQ(help.box.Count("row 5 0"), 1);
    EXPECT_EQ(help.box.Count("row 3 0"), 1);
    EXPECT_EQ(help.item, 3);

    // The holder is already shown, so the very next update takes the request, and twelve further
    // ones finish the fade.
    help.RequestFade();
    help.Update(3);
    EXPECT_EQ(help.state, kNetFadeFading);
    for (int32_t frame = 0; frame < 12; ++frame) help.Update(3);
    EXPECT_EQ(help.state, kNetFadeFaded);

    help.ReleaseBox();
    EXPECT_FALSE(help.box.Built());
    EXPECT_EQ(help.item, 0);
}

TEST_F(OnlineScreenFadeTest, TheLineHelpBoxFollowsItemAndLineClosesOnEitherRequestAndDrawsWhileRunning) {
    NetHelpBox2<RecordingInfoBox> help;
    help.DrawText();
    EXPECT_EQ(help.box.Count("draw 111"), 0) << "idle: nothing";
    help.Open(2, 1);
    EXPECT_EQ(help.box.calls.back(), "open 1 2 1");
    help.box.calls.clear();
    // Three frames on the opened pair fetch nothing, the change of line to 0 fetches once and the
    // change of item to 3 once more. All seven frames draw, the first included.
    const std::pair<int32_t, int32_t> frames[] = {{2, 1}, {2, 1}, {2, 1}, {2, 0}, {2, 0}, {3, 0}, {3, 0}};
    for (const auto& [item, line] : frames) {
        help.Update(item, line);
        help.DrawText();
    }
    EXPECT_EQ(help.box.Count("row 2 0"), 1);
    EXPECT_EQ(help.box.Count("row 3 0"), 1);
    EXPECT_EQ(help.box.Count("row 2 1"), 0) << "the line it opened on is not fetched again";
    EXPECT_EQ(help.box.Count("draw 111"), 7);
    EXPECT_TRUE(help.IsRunning());

    struct Case {
        const char* what;
        void (*request)(NetHelpBox2<RecordingInfoBox>&);
    };
    const Case cases[] = {
        {"the owner's request", [](NetHelpBox2<RecordingInfoBox>& h) { h.SetRequest(7); }},
        {"the second request", [](NetHelpBox2<RecordingInfoBox>& h) { h.secondCloseRequest = true; }},
    };
    // The first pass opens the holder while it is still running, the second after it has closed.
    // Either way one update shows it, the next takes the request and sets the box's close flag,
    // and a third ends in closed.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        help.Open(0, 0);
        help.Update(0, 0);
        c.request(help);
        help.Update(0, 0);
        EXPECT_EQ(help.state, kNetFadeClosing);
        EXPECT_EQ(help.box.calls.back(), "closing");
        help.Update(0, 0);
        EXPECT_EQ(help.state, kNetFadeClosed);
        EXPECT_FALSE(help.IsRunning());
        help.box.calls.clear();
        help.DrawText();
        EXPECT_TRUE(help.box.calls.empty()) << "closed: nothing";
    }
    // This leans on the order of the cases: the first sets the value to 7 and the second leaves it
    // alone, so the second pass's open comes after the 7.
    EXPECT_EQ(help.requestValue, 0) << "an open clears the requests";
}

}  // namespace
