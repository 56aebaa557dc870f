// The online guide caption: which key-table row each message shows and how
// the composite ones are built, its states with a seven-step slide, and the
// marquee of a text wider than the screen, on the recording device with a
// fixed 10-pixel font and a key table of cells "K<row>".
#include "../ui/net_text_fixture.h"

#include <cstring>
#include <memory>

#include "menu/system_setting_record.h"
#include "online/res/caption.h"
#include "online/res/online_csv.h"
#include "online/res/resource_record.h"
#include "scene/sys_window.h"
#include "support/queued_pieces.h"

namespace {

constexpr int32_t kSlideSteps = 7;

// The toolkit's slide as the caption sees it: seven updates up, seven down.
class StepSlide : public NetCaptionSlideBase {
public:
    void Open() override { state_ = kNetSlideOpening, left_ = kSlideSteps; }
    void RequestClose() override {
        // A close counts only from fully open; asked during the opening it is dropped, not
        // remembered, and the countdown keeps running.
        if (state_ == kNetSlideOpen) state_ = kNetSlideClosing, left_ = kSlideSteps;
    }
    void Update() override {
        // The short circuit leaves left_ alone in a resting state. While moving, six updates take
        // it from 7 to 1 and return, and the seventh reaches 0 and falls through to the state
        // change.
        if ((state_ != kNetSlideOpening && state_ != kNetSlideClosing) || --left_ > 0) return;
        state_ = state_ == kNetSlideOpening ? kNetSlideOpen : kNetSlideClosed;
    }
    void Clear() override { state_ = kNetSlideIdle, left_ = 0; }
    int32_t State() const override { return state_; }
    int32_t Offset() const override { return 0; }

private:
    int32_t state_ = kNetSlideIdle;
    int32_t left_ = 0;
};

// The skin, key table, network level, slide maker and top layer are shared by all captions, so
// each test sets them up afresh and puts them back.
class CaptionTest : public NetTextTest {
protected:
    void SetUp() override {
        NetTextTest::SetUp();
        DrawList_InitDefault();
        // The button-glyph sheet the guide bar is cut from.
        folder.WritePng("grpdat/System/system_button00_steam_type1.png", 256, 256);
        ASSERT_GE(SysWinSkin_Load(), 1);
        std::string key;
        // A cell names its own row, so a text read back tells which row was looked up; 100 rows
        // reach past the highest one expected, 88.
        for (int32_t row = 0; row < 100; ++row) key += "K" + std::to_string(row) + "\r\n";
        folder.Write(NetCsv_Path("key"), std::vector<uint8_t>(key.begin(), key.end()));
        g_NetMenuRes.loadSteps = {kNetStepCsvTables};
        g_NetMenuRes.LoadNow(true, true);
        g_NetMenuRes.PollLoaded();
        savedLevel = SystemSetting_Live().Byte(kSetNetLevel);
        // A known level gives the composites a fixed digit: the lone 3 in "K163K17" comes from
        // here.
        SystemSetting_Live().SetByte(kSetNetLevel, 3);
        NetCaptionSlide_SetMaker([]() -> std::unique_ptr<NetCaptionSlideBase> { return std::make_unique<StepSlide>(); });
        NetCaption_ResetTopLayer();
    }
    void TearDown() override {
        // Without this, captions of later tests would still be given StepSlide.
        NetCaptionSlide_SetMaker(nullptr);
        NetCaption_ResetTopLayer();
        SystemSetting_Live().SetByte(kSetNetLevel, savedLevel);
        g_NetMenuRes.Init();
        SysWinSkin_Release();
        DrawList_FreeDefault();
        NetTextTest::TearDown();
    }
    // The state is looked at only after an update, so 1 means the very next update reached it, and
    // a state already held on entry is never reported as 0.
    static int32_t UpdatesUntil(NetCaption& caption, int32_t state) {
        for (int32_t n = 1; n <= 100; ++n) {
            caption.Update();
            if (caption.state == state) return n;
        }
        return -1;
    }

    uint8_t savedLevel = 0;
};

TEST_F(CaptionTest, MessagesShowTheirRowAndCompositesJoinTheNetworkLevel) {
    // Ids and rows run together at first and then drift apart: id 3 is row 3, but id 4 is row 5
    // and id 69 is row 88.
    const std::pair<int32_t, int32_t> rows[] = {{0, 0},   {3, 3},   {4, 5},   {40, 41}, {41, 47}, {55, 61}, {56, 63},
                                                {65, 72}, {66, 82}, {67, 79}, {68, 87}, {69, 88}};
    for (const auto& [id, row] : rows) {
        EXPECT_EQ(NetCaption_MessageRow(id), row) << id;
        EXPECT_EQ(NetCaption_GetMessageText(id), "K" + std::to_string(row)) << id;
    }
    // Ids come from callers unchecked: outside 0-69 there is no text.
    for (int32_t id : {70, -1, 1000}) {
        EXPECT_EQ(NetCaption_MessageRow(id), -1) << id;
        EXPECT_EQ(NetCaption_GetMessageText(id), "") << id;
    }

    struct Case {
        int32_t id;
        const char* built;
    };
    // Id 15 joins row 16, the level and row 17: "K16" + "3" + "K17", seven characters and so 70
    // pixels wide. Id 2 is no composite and leaves an empty text of width 0.
    for (const Case& c : {Case{15, "K163K17"}, Case{59, "K663K67"}, Case{2, ""}}) {
        NetCaption caption;
        caption.Show(c.id, 5, true, 3);
        EXPECT_EQ(caption.FormatText(), c.built) << c.id;
        EXPECT_EQ(caption.compositeWidth, kAdvance * int32_t(std::strlen(c.built))) << c.id;
    }
}

TEST_F(CaptionTest, ShowsOpenAfterTheirFadeOrSlideAndAQueuedMessageFollowsTheClosing) {
    NetCaption plain;
    plain.Show(5, 30, false, 2);
    EXPECT_EQ(plain.state, kNetCaptionOpening);
    EXPECT_EQ(UpdatesUntil(plain, kNetCaptionShown), 1) << "the fade takes one frame";
    plain.Show(9, 40, true, 0);
    EXPECT_EQ(plain.messageId, 5) << "a show while shown changes nothing";
    EXPECT_EQ(plain.layer, 30);
    // Hidden is set first to show that a refused Reopen still clears it.
    plain.SetHidden(true);
    EXPECT_FALSE(plain.Reopen()) << "only a closing or closed caption reopens";
    EXPECT_FALSE(plain.hidden);

    NetCaption sliding;
    sliding.subText = "left over";
    sliding.ShowWithSlide(8, 50);
    EXPECT_EQ(sliding.subText, "") << "the show empties the second line";
    EXPECT_EQ(UpdatesUntil(sliding, kNetCaptionShown), kSlideSteps);
    sliding.QueueNext(12);
    // This update only starts the closing; the slide's seven come after it, so the queued message
    // begins to open on the eighth update after QueueNext.
    sliding.Update();
    EXPECT_EQ(sliding.state, kNetCaptionClosing);
    EXPECT_FALSE(sliding.shown);
    Forget();
    DrawList_Reset(nullptr);
    sliding.Draw();
    EXPECT_TRUE(QueuedPieces().empty()) << "nothing is drawn while closing";
    EXPECT_EQ(UpdatesUntil(sliding, kNetCaptionOpening), kSlideSteps) << "the closing waits for the slide";
    EXPECT_EQ(sliding.messageId, 12);
    // QueueNext was given only an id, so the layer is the one passed to ShowWithSlide.
    EXPECT_EQ(sliding.layer, 50);
    EXPECT_TRUE(sliding.boxed);
    EXPECT_EQ(sliding.style, 3);

    sliding.subText = "kept";
    // Unlike a show, a reset leaves the second line as it is.
    sliding.Reset();
    EXPECT_EQ(sliding.state, kNetCaptionIdle);
    EXPECT_EQ(sliding.subText, "kept");
}

TEST_F(CaptionTest, AWideTextWaitsScrollsHoldsAndStartsAgain) {
    NetCaption caption;
    const std::string wide(140, 'w');  // 1,400 pixels
    caption.ShowText(wide.c_str());
    caption.RunToShown();
    struct Case {
        int32_t frame, x;
    };
    // The text rests at 40 up to frame 120, then moves one pixel a frame: frame 200 gives 40 - 80
    // = -40. It stops at -184, where its right end is at 1400 - 184 = 1216, 64 pixels short of the
    // screen's edge. It holds from frame 344 to 463 and starts again at 464.
    for (const Case& c : {Case{0, 40}, Case{120, 40}, Case{121, 39}, Case{200, -40}, Case{344, -184},
                          Case{463, -184}, Case{464, 40}}) {
        // Setting the counter directly reaches any point of the marquee without stepping hundreds
        // of updates.
        caption.shownFrames = c.frame;
        DrawList_Reset(nullptr);
        caption.Draw();
        const std::vector<QueuedPiece> text = QueuedPiecesOn(caption.layer + 3);
        ASSERT_EQ(text.size(), wide.size()) << c.frame;
        EXPECT_EQ(text.front().x, c.x) << "frame " << c.frame;
        // The full-width guide bar stands behind it on the caption's layer.
        const std::vector<QueuedPiece> bar = QueuedPiecesOn(caption.layer);
        ASSERT_EQ(bar.size(), 2u) << c.frame;
        // Two pieces span the 1,280 pixels: a 64-pixel cell stretched to 1,216, then the end cell
        // at its own size.
        EXPECT_EQ(Places(bar), (std::vector<QueuedPiece::Place>{{0, 688, 1216, 32, 128, 96, 64, 32},
                                                                {1216, 688, 64, 32, 192, 96, 64, 32}}));
    }
    // The wide caption's draws leave the reference at its floor, so a higher value below comes
    // from the second caption.
    EXPECT_EQ(NetCaption_TopLayerRef(), 20) << "at least 20";
    NetCaption high;
    high.ShowTexts("a", "b");
    high.Draw();
    EXPECT_EQ(NetCaption_TopLayerRef(), kNetCaptionTextsLayer + 2);
}

}  // namespace
