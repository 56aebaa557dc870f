// The ranking and the replay board as a player sees them, over the online
// background of the staged sample game with the online resources loaded
// the way the game loads them: the ranking's wins page (category 1) with
// its header band, guide caption, category and character titles, page
// dots (the category's plate below the band), rule, eight players (the first with 450,000 wins of 500,000
// matches, 90 %), the cursor, the own place and the scroll bar
// (ranking-board.png); and the replay board with its sort icon, replays of
// two players each, the winner's mark and the dates (replay-board.png); and
// the wins page of a player without a place, with its guide
// (ranking-no-entry.png).
// The titles are the board logic's; stand-ins here run them over the real
// windows.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "../../rows/board_players_fixture.h"
#include "files/file_text.h"
#include "gfx/bm_font.h"
#include "gfx/draw_list.h"
#include "online/res/boards/board_list_screen.h"
#include "online/res/boards/board_row_cells.h"
#include "online/res/online_res_shell_hooks.h"
#include "online/res/resource_record.h"
#include "online/screens/boards/board_windows.h"
#include "online/screens/boards/boards_shell_hooks.h"
#include "online/ui/net_font.h"
#include "online/ui/net_header_anim.h"
#include "online/ui/net_network_bg.h"
#include "support/gl_picture.h"
#include "support/kept_screenshots.h"
#include "support/staged_screens.h"

namespace fs = std::filesystem;

namespace {

constexpr int32_t kEnglish = 1;
constexpr int32_t kWinsCategory = 1;

// A title of the board logic reduced to what the picture needs: it opens
// at once over its window and stays.
class StandInTitle : public NetBoardSwitcher {
public:
    StandInTitle(NetPatternWindow* index, NetSharedPatternWindow* guide, const char* text)
        : index_(index), guide_(guide), text_(text) {}
    void Open(int32_t v) override {
        value_ = v;
        if (index_) index_->Open();
        if (guide_) guide_->Open();
    }
    void Update() override {
        if (index_) index_->Update();
        if (guide_) guide_->Update();
    }
    void Draw() override {
        if (text_) {
            NetFont_SetDrawSize(20);
            NetFont_DrawTaggedText(640 - NetFont_MeasureText(text_) / 2, 89, text_, 101);
            NetFont_SetScale(100, 100);
        }
        if (index_) index_->Draw();
    }
    void Reset() override {
        if (guide_) guide_->Reset();
    }
    void RequestChange(int32_t v, bool) override { value_ = v; }
    void RequestClose() override {}
    int32_t State() const override { return 2; }
    int32_t Value() const override { return value_; }
    int32_t Alpha() const override { return 255; }
    int32_t SlideOffset() const override { return 0; }
    const NetSharedPatternWindow* KeyGuide() const override { return guide_; }

private:
    NetPatternWindow* index_;
    NetSharedPatternWindow* guide_;
    const char* text_;
    int32_t value_ = 0;
};

class BoardScreenPicture : public GlPictureTest<1280, 720> {
protected:
    void SetUp() override {
        GlPictureTest::SetUp();
        KeptScreenshots_Start(shots);
        StagedScreens_Start();
        LangPath_SelectLanguage(kEnglish);
        BMFont_LoadLanguageSet(kEnglish);
        NetFont_ResetState();
        SampleFighters_UseTable();
        OnlineRes_ShellHooks().loadGlobalResources();
        OnlineBoards_ShellHooks().loadGlobalResources();
        g_NetMenuRes.loadSteps = {kNetStepIconSheet0,     kNetStepIconSheet0 + 1, kNetStepIconSheet0 + 2,
                                  kNetStepIconSheet0 + 3, kNetStepSystemFont,     kNetStepPatternUsers,
                                  kNetStepMenuPattern,    kNetStepReplayPattern,  kNetStepCursorPattern,
                                  kNetStepCsvTables};
        g_NetMenuRes.LoadNow(true, true);
        g_NetMenuRes.PollLoaded();
        ASSERT_TRUE(BoardPlayers_Start(colourInfo));
        NetBgView_Reset();
        NetHeaderAnim::Instance().Reset();
    }
    void TearDown() override {
        // The stand-in titles were the test's own.
        screen.SetSwitchers({});
        screen.Reset();
        index.Release();
        BoardPlayers_Stop();
        g_NetMenuRes.Release(kNetReleaseAll);
        NetHeaderAnim::Instance().Reset();
        NetFont_ResetState();
        StagedScreens_Stop();
        GlPictureTest::TearDown();
    }
    // Frames of the running game until the screen runs and the header band
    // has settled.
    void RunOpen() {
        for (int32_t frame = 0; frame < 240; ++frame) {
            NetHeaderAnim::Instance().Update();
            NetNetworkBg_Update(NetBgView_Instance());
            screen.Update();
            if (screen.state == kNetBoardScreenRunning && NetHeaderAnim::Instance().IsSettled() && frame > 30) break;
        }
        ASSERT_EQ(screen.state, kNetBoardScreenRunning);
    }
    // The ranking opened on its wins page under its category and character
    // titles; the page's
    // header leaves its guide in the caption, as the frame before did in
    // the game.
    void OpenWinsPage() {
        winsTitles[0].emplace(&index, nullptr, g_NetMenuRes.Text(kNetRankingText, 9));
        winsTitles[1].emplace(nullptr, &rankingGuide, nullptr);
        screen.SetSwitchers({&*winsTitles[0], &*winsTitles[1], nullptr, nullptr});
        screen.Open(kNetBoardRanking, 1, 27, 2);
        RunOpen();
        NetBoardRow_DrawRankingHeader(screen, kWinsCategory, false);
        DrawList_Reset(nullptr);
    }
    // Row `row` of the wins page: the player in place row + 1, the two
    // fighters in turn, in the colour preset.
    static NetBoardRankEntry WinsEntry(int32_t row, int32_t preset, uint32_t matches, uint32_t wins) {
        NetBoardRankEntry e;
        e.rank = row + 1;
        e.player = BoardPlayers_Player(uint64_t(row + 1));
        e.chara = row % 2;
        e.colour = BoardPlayers_Preset(preset);
        e.matches = matches;
        e.wins = wins;
        return e;
    }
    void Keep(const char* name, const std::function<void()>& rows) {
        Shoot([&] {
            NetNetworkBg_Draw(NetBgView_Instance());
            NetHeaderAnim::Instance().Draw();
            screen.Draw();
            rows();
            screen.DrawCursor();
        });
        picture = Picture();
        KeptScreenshots_Keep(shots, name);
    }
    // Pixels of the rectangle bright enough to be text or a face.
    int32_t Bright(int32_t x0, int32_t y0, int32_t x1, int32_t y1) const {
        int32_t n = 0;
        for (int32_t y = y0; y < y1; ++y)
            for (int32_t x = x0; x < x1; ++x) {
                const uint32_t c = picture.argb[size_t(y) * 1280 + size_t(x)];
                n += std::max({(c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF}) > 180;
            }
        return n;
    }

    fs::path shots = TALVORIN_SCREENSHOT_DIR;
    FileText colourInfo;
    ImagePixels picture;
    NetPatternWindow index;
    NetSharedPatternWindow rankingGuide{NetSortWindowKind::Ranking};
    NetSharedPatternWindow replayGuide{NetSortWindowKind::Replay};
    NetBoardListScreen screen;
    std::optional<StandInTitle> winsTitles[2];
};

TEST_F(BoardScreenPicture, TheRankingsWinsPage) {
    OpenWinsPage();
    Keep("ranking-board.png", [&] {
        NetBoardRow_DrawRankingHeader(screen, kWinsCategory, false);
        screen.DrawCursorRowShade(screen.cursorRow);
        for (int32_t row = 0; row < screen.RowsPerPage(); ++row)
            NetBoardRow_DrawRanking(screen, kWinsCategory, row,
                                    WinsEntry(row, row % 3 == 0 ? 1 : 0, 500000 - 61000 * uint32_t(row),
                                              450000 - 62000 * uint32_t(row)));
        NetBoardRankEntry own;
        own.rank = 57;
        own.player = BoardPlayers_Player(11);
        own.chara = 1;
        own.colour = BoardPlayers_Preset(1);
        own.matches = 830;
        own.wins = 412;
        NetBoardRow_DrawRanking(screen, kWinsCategory, kNetOwnRow, own);
        screen.DrawScrollBar(0, 100);
    });
    // The header's words, every row and the own place have text, the own
    // place apart from the last row; the scroll bar stands right of the
    // list; the filter's name at the top.
    EXPECT_GT(Bright(200, 128, 1080, 146), 100);
    ASSERT_EQ(screen.RowsPerPage(), 7);
    for (const int32_t row : {0, 4, 6, kNetOwnRow}) {
        const int32_t y = NetListLayout_GetTextY(row);
        EXPECT_GT(Bright(200, y - 4, 1080, y + 22), 100) << "row " << row;
    }
    const int32_t lastBottom = NetListLayout_GetTextY(6) + 22, ownTop = NetListLayout_GetTextY(kNetOwnRow) - 4;
    EXPECT_GT(ownTop - lastBottom, 40);
    EXPECT_EQ(Bright(200, lastBottom + 8, 1080, ownTop - 8), 0) << "a clear gap above the own place";
    EXPECT_GT(Bright(1212, 200, 1224, 560), 100);
    EXPECT_GT(Bright(1040, 30, 1180, 60), 40) << "the character filter's name";
    // The category's plate stands below the header band (its gold rule at
    // y 89): the screen drawn over the background alone leaves the band's
    // rows as the background has them, between the title and the filter.
    Shoot([&] {
        NetNetworkBg_Draw(NetBgView_Instance());
        screen.Draw();
    });
    const ImagePixels withScreen = Picture();
    Shoot([&] { NetNetworkBg_Draw(NetBgView_Instance()); });
    const ImagePixels bare = Picture();
    int32_t covered = 0;
    for (int32_t y = 60; y < 90; ++y)
        for (int32_t x = 470; x < 920; ++x)
            covered += withScreen.argb[size_t(y) * 1280 + size_t(x)] != bare.argb[size_t(y) * 1280 + size_t(x)];
    EXPECT_EQ(covered, 0) << "pixels of the header band's rows under the category's plate";
}

// The wins page of a player who has no place on the board: the own row
// says so after its label, and the guide at the foot offers the keys the
// ranking answers in every category (no start key, no side keys).
TEST_F(BoardScreenPicture, TheWinsPageOfAPlayerWithoutAnEntry) {
    OpenWinsPage();
    Keep("ranking-no-entry.png", [&] {
        NetBoardRow_DrawRankingHeader(screen, kWinsCategory, false);
        for (int32_t row = 0; row < 3; ++row)
            NetBoardRow_DrawRanking(screen, kWinsCategory, row,
                                    WinsEntry(row, 0, 900 - 100 * uint32_t(row), 700 - 100 * uint32_t(row)));
        NetBoardRow_DrawOwnEntryPlaceholder();
    });
    EXPECT_EQ(screen.caption.messageId, kNetBoardGuideRankingWins);
    const std::string guide = NetCaption_GetMessageText(kNetBoardGuideRankingWins);
    EXPECT_EQ(guide, NetCaption_GetMessageText(kNetBoardGuideRanking)) << "the same keys as the other categories";
    EXPECT_EQ(guide.find("%START%"), std::string::npos) << guide;
    const std::string own = g_NetMenuRes.Text(kNetRankingText, 70);
    EXPECT_NE(own.find("no entry"), std::string::npos) << own;
    const int32_t y = NetListLayout_GetTextY(kNetOwnRow);
    EXPECT_GT(Bright(200, y - 4, 1080, y + 22), 100) << "the own row's words";
    EXPECT_GT(Bright(0, 680, 1280, 710), 100) << "the guide at the foot";
}

TEST_F(BoardScreenPicture, TheReplayBoard) {
    StandInTitle sort(nullptr, &replayGuide, nullptr);
    StandInTitle chara(nullptr, nullptr, nullptr);
    screen.SetSwitchers({nullptr, nullptr, &sort, &chara});
    screen.Open(kNetBoardReplay, 3, 28, 1);
    RunOpen();
    NetBoardRow_DrawReplayHeader(screen, false);
    DrawList_Reset(nullptr);
    Keep("replay-board.png", [&] {
        NetBoardRow_DrawReplayHeader(screen, false);
        screen.DrawCursorRowShade(screen.cursorRow);
        for (int32_t row = 0; row < 6; ++row) {
            NetBoardReplayEntry e;
            e.sides[0] = {BoardPlayers_Player(uint64_t(row + 1)), row % 2, BoardPlayers_Preset(row % 2)};
            e.sides[1] = {BoardPlayers_Player(uint64_t(row + 5)), (row + 1) % 2, BoardPlayers_Preset((row + 1) % 2)};
            e.winnerSide = row % 2;
            e.year = 2026, e.month = 12, e.day = 19 - row, e.hour = 21, e.minute = 7 * row;
            NetBoardRow_DrawReplay(screen, row, e);
        }
        screen.DrawScrollBar(0, 6);
    });
    for (const int32_t row : {0, 3, 5}) {
        const int32_t y = NetListLayout_GetTextY(row);
        EXPECT_GT(Bright(150, y - 4, 1130, y + 22), 100) << "row " << row;
    }
    EXPECT_EQ(Bright(150, NetListLayout_GetTextY(7) - 4, 1130, NetListLayout_GetTextY(7) + 22), 0)
        << "nothing under the last replay";
}

}  // namespace
