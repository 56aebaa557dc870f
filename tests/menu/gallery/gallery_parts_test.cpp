// The gallery's parts without a window: the list and its unlock rules, the
// key registry between the three lists, the grid's cursor moves and scroll,
// the viewer's fit scale and picture search, and the sound player's folder
// rows and buy-all total, the winner demos seen in play and the threads'
// joins.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "files/byte_order.h"
#include "files/csv_cell_table.h"
#include "flow/play_records.h"
#include "flow/win_demo.h"
#include "menu/gallery/gallery_grid.h"
#include "menu/gallery/gallery_list.h"
#include "menu/gallery/gallery_scene.h"
#include "menu/gallery/gallery_sound_player.h"
#include "menu/gallery/player_points.h"
#include "replay/save/system_save.h"

namespace {

// A CSV whose text lives as long as its table.
struct GalleryCsv {
    explicit GalleryCsv(const std::vector<std::string>& rows) {
        for (const std::string& row : rows) text += row + "\r\n";
        cells.Parse(text.data(), uint32_t(text.size()));
    }
    std::string text;
    CsvCellTable cells;
};

class GalleryParts : public ::testing::Test {
protected:
    void SetUp() override {
        g_SystemSave.image.fill(0);
        g_SystemSave.dirty = false;
        WinDemoFlagTable.fill(0);
        Gallery_RegisterKeys(nullptr, nullptr, nullptr);
        entries = std::make_unique<GalleryEntry[]>(kGalleryEntryCount);
    }
    void SetEndingCount(int32_t chara, int32_t count) {
        Le_WriteU32(g_SystemSave.image.data() + kSysGallery + 112 + 4 * chara, uint32_t(count));
    }
    std::unique_ptr<GalleryEntry[]> entries;
};

// A gallery row: category, number, unlock kind and value, flag, key, owner.
std::string Row(const char* category, int32_t kind, int32_t value, int32_t flag, const char* key = "",
                int32_t owner = 0) {
    return std::string(category) + ",1,0,title,1,0,0," + std::to_string(kind) + "," + std::to_string(value) + "," +
           std::to_string(flag) + "," + key + ",," + std::to_string(owner) + ",0";
}

TEST_F(GalleryParts, UnlockRulesOpenWhatTheirConditionsAllow) {
    SetEndingCount(3, 1);
    const GalleryCsv list({
        "main,1,0,header row,1,0,0,0,0,90,,,0,0",  // row 0: a header even with a
                                                   // key
        Row("main", 0, 0, 10),                     // free
        Row("main", 1, 500, 11),                   // for sale
        Row("main", 2, 0, 12),                     // endings >= 0
        Row("main", 2, 2, 13),                     // endings >= 2: only 1
        Row("main", 4, 3, 14),                     // character 3 saw its ending
        Row("main", 4, 28, 15),                    // outside the counters
        Row("main", 3, 1000, 16),                  // played count outside the counters
        Row("nosuch", 0, 0, 17),                   // unknown category: left out
        Row("voice", 1, 100, 18),                  // a folder: marked seen
        Row("main", 0, 0, 6000),                   // flag past the tables
    });
    EXPECT_EQ(Gallery_BuildEntriesFrom(entries.get(), list.cells), 9);
    EXPECT_EQ(entries[0].index, -1);
    EXPECT_EQ(entries[8].index, -1);
    EXPECT_STREQ(entries[1].pathPrefix, "./grpdat/Gallery/main/001_");
    Gallery_ApplyUnlocks(entries.get());
    const struct {
        int32_t flag;
        bool open;
    } cases[] = {{90, false}, {10, true},  {11, false}, {12, true},  {13, false},
                 {14, true},  {15, false}, {16, false}, {17, false}, {18, false}};
    for (const auto& c : cases) EXPECT_EQ(GalleryFlag_IsOpen(c.flag), c.open) << "flag " << c.flag;
    EXPECT_TRUE(GalleryFlag_IsSeen(18));
    EXPECT_FALSE(GalleryFlag_IsOpen(6000));
    // Setting a flag past the tables changes nothing, not even the dirty mark.
    g_SystemSave.dirty = false;
    GalleryFlag_SetOpen(6000);
    EXPECT_FALSE(g_SystemSave.dirty);
    GalleryFlag_SetOpen(11);
    EXPECT_TRUE(g_SystemSave.dirty);
}

TEST_F(GalleryParts, KeysTieTheListsTogetherAndTheFirstOwnerWins) {
    const GalleryCsv gallery({"header", Row("main", 1, 10, 20, "shared", 1), Row("main", 1, 10, 21, "shared", 1),
                              Row("main", 9, 0, 22, "voice_key", 0)});
    // Sound rows: label, character, number, key, ..., owner in column 10.
    const GalleryCsv sound({"header", "", "voice,0,1,voice_key,title,a.wav,0,0,1,100,1,", "end"});
    const GalleryCsv demos({"header", ""});
    Gallery_RegisterKeys(&gallery.cells, &sound.cells, &demos.cells);
    EXPECT_FALSE(Gallery_IsKeyOpen(nullptr));
    EXPECT_FALSE(Gallery_IsKeyOpen("unknown"));
    GalleryFlag_SetOpen(21);
    EXPECT_FALSE(Gallery_IsKeyOpen("shared")) << "the second owner does not decide";
    GalleryFlag_SetOpen(20);
    EXPECT_TRUE(Gallery_IsKeyOpen("shared"));

    // The gallery row that follows the voice opens at the visit after the
    // voice (flag 1 + 1024) is bought.
    Gallery_BuildEntriesFrom(entries.get(), gallery.cells);
    Gallery_ApplyUnlocks(entries.get());
    EXPECT_FALSE(GalleryFlag_IsOpen(22));
    GalleryFlag_SetOpen(Gallery_SoundFlag(1));
    Gallery_ApplyUnlocks(entries.get());
    EXPECT_TRUE(GalleryFlag_IsOpen(22));
    EXPECT_EQ(Gallery_SoundFlag(1100), 3148);
    EXPECT_EQ(Gallery_DemoFlag(5), 2053);
}

// A grid of `count` entries of category main, laid out six to a row.
void BuildMainGrid(GalleryGridView* view, GalleryEntry* entries, int32_t count) {
    for (int32_t n = 0; n < kGalleryEntryCount; ++n) entries[n] = GalleryEntry{};
    for (int32_t n = 1; n <= count; ++n) {
        entries[n].index = n;
        entries[n].category = kGalleryMain;
    }
    Gallery_BuildGrid(view, entries);
    GalleryGrid_SetBounds(view);
}

TEST_F(GalleryParts, GridMovesWrapAndLandOnShorterRows) {
    GalleryGridView view;
    BuildMainGrid(&view, entries.get(), 14);  // rows of 6, 6 and 2
    MenuItemList& list = view.lists[kGalleryMain];
    ASSERT_EQ(list.items.size(), 14u);
    const struct {
        int32_t from;
        int32_t direction;
        int32_t to;
    } moves[] = {
        {5, kGalleryMoveRight, 0},                              // the row's last cell wraps to its first
        {0, kGalleryMoveLeft, 5},                               // and back
        {6, kGalleryMoveRight, 7}, {11, kGalleryMoveDown, 13},  // column 5 onto a last row of two cells
        {13, kGalleryMoveDown, 1},                              // the bottom row wraps to the top, same column
        {1, kGalleryMoveUp, 13},   {3, kGalleryMoveUp, 13},     // up onto the short row: its last cell
        {3, kGalleryMoveDown, 9},
    };
    for (const auto& m : moves) {
        list.selected = m.from;
        EXPECT_TRUE(GalleryGrid_Move(&list, m.direction)) << m.from << " dir " << m.direction;
        EXPECT_EQ(list.selected, m.to) << m.from << " dir " << m.direction;
    }
    // One cell: nothing moves.
    BuildMainGrid(&view, entries.get(), 1);
    for (int32_t direction : {2, 4, 6, 8}) EXPECT_FALSE(GalleryGrid_Move(&view.lists[kGalleryMain], direction));
    // Past 64 entries the list is full and further entries stay out.
    BuildMainGrid(&view, entries.get(), 100);
    EXPECT_EQ(view.lists[kGalleryMain].items.size(), size_t(kGalleryCellRoom));
    // An empty category has no selected entry.
    view.category = kGalleryTalk;
    EXPECT_EQ(GalleryGrid_SelectedEntry(&view), nullptr);
}

TEST_F(GalleryParts, TheViewScrollsLowerRowsIntoItsWindow) {
    GalleryGridView view;
    BuildMainGrid(&view, entries.get(), 18);  // three full rows
    MenuItemList& list = view.lists[kGalleryMain];
    auto selectAndSettle = [&](int32_t cell) {
        list.selected = cell;
        for (int32_t i = 0; i < 6; ++i) GalleryGrid_Step(&view);
    };
    selectAndSettle(6);
    EXPECT_EQ(view.scrollY, 0) << "the second row shows without scrolling";
    selectAndSettle(12);
    EXPECT_EQ(view.scrollY, 520 - 260) << "a lower row sits at offset 260";
    selectAndSettle(6);
    EXPECT_EQ(260 - view.scrollY, 128) << "back up: the row sits at offset 128";
    selectAndSettle(0);
    EXPECT_EQ(view.scrollY, 0) << "the top row brings the view back";
}

TEST_F(GalleryParts, TheViewerFitsAndFindsTheNextOpenPicture) {
    EXPECT_FLOAT_EQ(Gallery_FitScale(640, 960), 0.75f);
    EXPECT_FLOAT_EQ(Gallery_FitScale(1600, 900), 0.8f);
    EXPECT_FLOAT_EQ(Gallery_FitScale(320, 180), 4.0f);
    auto g = std::make_unique<GalleryScene>();
    const GalleryCsv list({"header", Row("main", 0, 0, 1), Row("main", 1, 10, 2), Row("movie", 0, 0, 3),
                           Row("main", 0, 0, 4), Row("csel", 0, 0, 5)});
    Gallery_BuildEntriesFrom(g->entries, list.cells);
    Gallery_ApplyUnlocks(g->entries);
    g->viewer.entry = &g->entries[1];
    EXPECT_EQ(Gallery_FindPicture(*g, 1)->index, 4) << "past the locked picture and the movie";
    EXPECT_EQ(Gallery_FindPicture(*g, -1)->index, 4) << "round the end of the list";
    g->viewer.entry = &g->entries[5];
    EXPECT_EQ(Gallery_FindPicture(*g, 1)->index, 5) << "the only open picture of its category";
}

TEST_F(GalleryParts, SoundFoldersKeep128RowsAndBuyAllSumsIn64Bits) {
    std::vector<std::string> rows = {"header", ""};
    for (int32_t i = 0; i < 130; ++i) rows.push_back("voice,0," + std::to_string(i) + ",,t,,0,0,0,0,0,");
    rows.push_back("end");
    const GalleryCsv many(rows);
    auto player = std::make_unique<CGallerySoundPlayer>();
    player->BuildSoundRows(many.cells, 0);
    EXPECT_EQ(player->RowCount(), kGallerySoundRows);

    const GalleryCsv prices({"header", "", "voice,0,0,,a,,0,0,1,2000000000,0,", "voice,0,1,,b,,0,0,1,2000000000,0,",
                             "voice,0,2,,c,,0,0,1,-5,0,", "voice,0,3,,d,,0,0,1,7,0,", "voice,1,4,,e,,0,0,1,9,0,",
                             "end"});
    player->BuildSoundRows(prices.cells, 0);
    ASSERT_EQ(player->RowCount(), 4);
    EXPECT_EQ(player->BuyAllTotal(), 4000000007LL) << "a negative price is not for sale";
    GalleryFlag_SetOpen(player->Row(3).flag);
    EXPECT_EQ(player->BuyAllTotal(), 4000000000LL);
    player->ApplyRowUnlocks();
    EXPECT_FALSE(GalleryFlag_IsOpen(player->Row(0).flag)) << "rows for sale wait for their purchase";
}

// A winner demo is offered once it has been seen in play; the seen table
// is bounded, so a folder of a character past the 28 never reads past it.
TEST_F(GalleryParts, WinnerDemosOpenOnceSeenInPlay) {
    struct Case {
        int32_t chara, demo;
        bool kept;
    };
    const Case cases[] = {{0, 0, true},    {0, 127, true},  {27, 64, true},  {28, 0, false},
                          {-1, 0, false},  {0, 128, false}, {0, -1, false}};
    for (const Case& c : cases) {
        WinDemoFlagTable.fill(0);
        WinDemoSeen_Set(c.chara, c.demo);
        EXPECT_EQ(WinDemoSeen_Get(c.chara, c.demo), c.kept) << c.chara << " " << c.demo;
    }
    // Neighbouring characters and demo halves do not share flags.
    WinDemoFlagTable.fill(0);
    WinDemoSeen_Set(1, 0);
    EXPECT_FALSE(WinDemoSeen_Get(0, 64));
    EXPECT_FALSE(WinDemoSeen_Get(0, 0));

    const GalleryCsv demos({"header", "", "windemo,2,0,0,,first,0,5,-1,0,0,", "windemo,2,0,1,,second,3,200,4,0,0,",
                            "windemo,28,0,2,,outside,0,0,-1,0,0,", "end"});
    auto player = std::make_unique<CGallerySoundPlayer>();
    player->BuildDemoRows(demos.cells, 2);
    ASSERT_EQ(player->RowCount(), 2);
    EXPECT_EQ(player->Row(1).demoKind, 3);
    EXPECT_EQ(player->Row(1).stage, 4);
    EXPECT_FALSE(player->DemoAvailable(0)) << "not seen yet";
    WinDemoSeen_Set(2, 5);
    EXPECT_TRUE(player->DemoAvailable(0));
    EXPECT_FALSE(player->DemoAvailable(1)) << "a demo number past 127 is never available";
    player->BuildDemoRows(demos.cells, 28);
    ASSERT_EQ(player->RowCount(), 1);
    EXPECT_FALSE(player->DemoAvailable(0)) << "a character past the 28";
}

// A gallery released while its loader, its image thread, the sound
// player's loader and its music thread run (as a return to the title does)
// waits for all of them before anything they write goes. A music thread
// left running would end the process when its std::thread is destroyed.
TEST_F(GalleryParts, ReleaseJoinsEveryThreadFirst) {
    // The viewer's entry lives apart from the scene's list, which the
    // started loader thread builds meanwhile.
    std::vector<GalleryEntry> entries(kGalleryEntryCount);
    const GalleryCsv list({"header", Row("main", 0, 0, 1)});
    Gallery_BuildEntriesFrom(entries.data(), list.cells);
    auto g = std::make_unique<GalleryScene>();
    ASSERT_EQ(SceneResourceThread_Start(&g->loader), 1);
    g->viewer.entry = &entries[1];
    Gallery_StartImageLoad(*g);
    EXPECT_EQ(g->state, kGalleryImageLoading);
    g->sound.Start(kGallerySoundList, 0, "voices", 200);
    g->sound.StartBgmThread(kGalleryMenuBgm);
    g.reset();
    EXPECT_EQ(SceneResourceThread_Current(), nullptr);
}

TEST_F(GalleryParts, PointsAreKeptInTheSaveImage) {
    PlayerPoints_Set(1234);
    EXPECT_EQ(PlayerPoints_Get(), 1234u);
    EXPECT_TRUE(g_SystemSave.dirty);
    PlayerPoints_Set(4000000000u);
    EXPECT_EQ(PlayerPoints_Get(), kPlayerPointsMax);
}

}  // namespace
