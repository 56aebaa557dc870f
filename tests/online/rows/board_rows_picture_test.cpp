// The ranking board's rows as a player sees them, over the staged sample
// game in a headless window: the page-0 header and seven of ten players with their
// fighters' faces in the colours they chose (one in a custom colour), their
// platform marks, names and points, and the own row under the list. Saved
// as the screenshot ranking-page0.png. A fighter's face in a custom colour
// is checked pixel by pixel: the entries of the part that borrows colour 1
// show colour 1, the rest colour 0. The replay board's rows, both players
// with their faces, the "vs" and the date, are kept as replay-rows.png. The
// animated fighters of a room row
// walk in their colours, kept as chara-pairs.png.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "files/file_text.h"
#include "gfx/draw_list.h"
#include "chara/colours/color_edit_info.h"
#include "online/res/dot_face.h"
#include "online/res/list_row_layout.h"
#include "online/res/resource_record.h"
#include "online/res/avatar_set.h"
#include "online/rows/chara_image.h"
#include "online/rows/chara_pair.h"
#include "online/rows/list_captions.h"
#include "online/rows/list_row.h"
#include "online/ui/net_font.h"
#include "online/ui/net_player_text.h"
#include "scene/online_sheets.h"
#include "sprite/chara_palette.h"
#include "board_players_fixture.h"
#include "support/gl_picture.h"
#include "support/kept_screenshots.h"
#include "support/sample_fighters.h"
#include "support/staged_screens.h"

namespace fs = std::filesystem;

namespace {

constexpr int32_t kScreenW = 1280, kScreenH = 720;
constexpr int32_t kShownRows = 7, kScroll = 3;
// Custom colour 42: the main colour 0 with part 1 borrowing colour 1.
NetMemberSlotParam CustomPartOneFromColourOne() {
    NetMemberSlotParam setting;
    setting.set = 1;
    setting.kind = kNetFirstCustomColour;
    const int32_t words[kNetCustomColourWords] = {0, 1, 0, 0, 0, 0};
    for (int32_t k = 0; k < kNetCustomColourWords; ++k) setting.values[k] = words[k];
    return setting;
}

uint32_t PaletteRgb(const CCharaPalette& palette, int32_t colour, int32_t entry) {
    const BmpCutPalette& bank = (*palette.Buffer(colour))[0];
    const size_t at = size_t(entry) * 4;
    return uint32_t(bank[at]) << 16 | uint32_t(bank[at + 1]) << 8 | bank[at + 2];
}

class BoardRowsPicture : public GlPictureTest<kScreenW, kScreenH> {
protected:
    void SetUp() override {
        GlPictureTest::SetUp();
        shots = TALVORIN_SCREENSHOT_DIR;
        KeptScreenshots_Start(shots);
        StagedScreens_Start();
        SampleFighters_UseTable();
        g_NetMenuRes.loadSteps = {kNetStepIconSheet0,     kNetStepIconSheet0 + 1, kNetStepIconSheet0 + 2,
                                  kNetStepIconSheet0 + 3, kNetStepSystemFont,     kNetStepCsvTables};
        g_NetMenuRes.LoadNow(true, true);
        g_NetMenuRes.PollLoaded();
        ASSERT_TRUE(BoardPlayers_Start(colourInfo));
    }
    void TearDown() override {
        BoardPlayers_Stop();
        g_NetMenuRes.Release(kNetReleaseAll);
        StagedScreens_Stop();
        GlPictureTest::TearDown();
    }

    fs::path shots;
    FileText colourInfo;
};

TEST_F(BoardRowsPicture, TenPlayersAndTheOwnRowOnPageZero) {
    ASSERT_NE(NetCharaImage_FindEntry(0), nullptr);
    ASSERT_NE(NetCharaImage_FindEntry(1), nullptr);
    ASSERT_STRNE(NetListCaption_Text(kNetCaptionRank), "") << "the ranking texts are loaded";
    CNetworkListMenuVisual visual;
    NetLayoutCursor cursor;
    NetListRow row;
    row.SetUp(&visual, &cursor);
    const auto drawRow = [&](int32_t index, int32_t rank, int32_t chara, const NetMemberSlotParam& colour,
                             uint64_t id, int32_t points) {
        NetPlayerRef player;
        player.present = true;
        player.platformKind = rank % 10;
        player.platformType = rank % 4;
        player.idRef.present = true;
        player.idRef.accountId = id;
        ASSERT_TRUE(row.BeginPage(0, index));
        row.DrawNumberCell(rank);
        row.AdvanceGap();
        row.DrawNameCell(0, chara, colour, false, &player, true, false);
        row.AdvanceGap();
        row.DrawDigitsCell(points);
    };
    Shoot([&] {
        row.DrawPageHeader(0);
        // Ten entries scrolled to the last seven: rows 0-6 stay clear of
        // the own row at 648.
        for (int32_t index = 0; index < kShownRows; ++index) {
            const int32_t entry = index + kScroll;
            const NetMemberSlotParam colour = entry == 5 ? CustomPartOneFromColourOne() : BoardPlayers_Preset(entry % 2);
            drawRow(index, entry + 1, entry % 3 == 2 ? 1 : 0, colour, uint64_t(entry + 1), 2400000 - 230000 * entry);
        }
        drawRow(kNetOwnRow, 57, 1, BoardPlayers_Preset(1), 11, 812345);
    });
    const ImagePixels picture = Picture();
    KeptScreenshots_Keep(shots, "ranking-page0.png");

    // Each row's face stands at the name area's left edge, one row pitch
    // below the last; the own row's at 648.
    const int32_t faceX = NetListLayout_PageLeft(0) + NetListLayout_ColumnWidth(kNetColumnRank) + kNetWideGap;
    const auto litIn = [&](int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
        int32_t lit = 0;
        for (int32_t y = y0; y < y1; ++y)
            for (int32_t x = x0; x < x1; ++x) lit += (picture.argb[size_t(y) * kScreenW + size_t(x)] & 0xFFFFFF) != 0;
        return lit;
    };
    for (const int32_t index : {0, 3, 6, kNetOwnRow}) {
        const int32_t top = NetListLayout_GetRowMiddle(index) - 24;
        EXPECT_GT(litIn(faceX, top, faceX + 32, top + 32), 100) << "face of row " << index;
    }
    // The header's captions stand above the first row, nothing between.
    EXPECT_GT(litIn(faceX, kNetHeaderY, faceX + 258, kNetHeaderY + 18), 20);
    EXPECT_EQ(litIn(0, kNetHeaderY + 24, kScreenW, NetListLayout_GetRowTopOf(0) - 4), 0);
    // The platform mark and the id stand past the face, not over it: the
    // column between them is dark on every row.
    for (const int32_t index : {0, 6, kNetOwnRow}) {
        const int32_t top = NetListLayout_GetRowMiddle(index) - 24;
        EXPECT_EQ(litIn(faceX + 34, top, faceX + 43, top + 32), 0) << "row " << index;
    }
}

TEST_F(BoardRowsPicture, ACustomColourPaintsItsPartFromTheBorrowedColour) {
    const NetCharaEntry* entry = NetCharaImage_FindEntry(0);
    ASSERT_NE(entry, nullptr);
    const CCharaPalette& palettes = *entry->palettes;
    ASSERT_TRUE(palettes.Buffer(0) && palettes.Buffer(1));
    const NetBmpImage& face = g_NetMenuRes.dotFaces[0].faces[0];
    const NetColorEditInfo& info = NetColorEditInfo_Get();
    const auto inPart = [&](int32_t index) {
        for (int32_t k = 0; k < NetColorEditInfo_GetCount(info, 0, 1); ++k)
            if (NetColorEditInfo_GetValue(info, 0, 1, k) == index) return true;
        return false;
    };
    // A pixel of part 1 and one outside every part, each where colours 0
    // and 1 differ.
    int32_t partPixel = -1, mainPixel = -1;
    for (int32_t p = 0; p < face.Width() * face.Height(); ++p) {
        const int32_t index = face.pixels[size_t(p / face.Width()) * size_t(face.stride) + size_t(p % face.Width())];
        if (index == 0 || PaletteRgb(palettes, 0, index) == PaletteRgb(palettes, 1, index)) continue;
        if (inPart(index) && partPixel < 0) partPixel = p;
        if (!inPart(index) && mainPixel < 0) mainPixel = p;
    }
    ASSERT_GE(partPixel, 0) << "the sample face shows part 1";
    ASSERT_GE(mainPixel, 0);

    NetCharaImage image;
    image.Load(0, CustomPartOneFromColourOne());
    constexpr int32_t kX = 300, kY = 200;
    Shoot([&] { EXPECT_EQ(image.DrawWithPalette(kX, kY, 0, 0xFFFFFFFFu, kNetListTextLayer), 1); });
    const auto indexAt = [&](int32_t p) {
        return int32_t(face.pixels[size_t(p / face.Width()) * size_t(face.stride) + size_t(p % face.Width())]);
    };
    const auto shown = [&](int32_t p) { return Pixel(kX + p % face.Width(), kY + p / face.Width()) & 0xFFFFFF; };
    EXPECT_EQ(shown(partPixel), PaletteRgb(palettes, 1, indexAt(partPixel))) << "part 1 borrows colour 1";
    EXPECT_EQ(shown(mainPixel), PaletteRgb(palettes, 0, indexAt(mainPixel))) << "the rest keeps colour 0";

    // Asking again for the same colours composes nothing; another colour
    // does.
    const int32_t composed = image.ComposeCount();
    image.Load(0, CustomPartOneFromColourOne());
    EXPECT_EQ(image.ComposeCount(), composed);
    image.Load(0, BoardPlayers_Preset(1));
    EXPECT_EQ(image.ComposeCount(), composed + 1);
    // Kind 2 and a character without a face draw nothing.
    EXPECT_EQ(image.DrawWithPalette(kX, kY, 2, 0xFFFFFFFFu, kNetListTextLayer), 0);
    image.Load(40, BoardPlayers_Preset(0));
    EXPECT_EQ(image.DrawWithPalette(kX, kY, 0, 0xFFFFFFFFu, kNetListTextLayer), 0);
    DrawList_Reset(nullptr);
}

TEST_F(BoardRowsPicture, ReplayRowsShowBothPlayersAndTheDate) {
    CNetworkListMenuVisual visual;
    NetLayoutCursor cursor;
    NetListRow row;
    row.SetUp(&visual, &cursor);
    int32_t sideBFront = 0;
    Shoot([&] {
        row.DrawVersusHeader();
        for (int32_t index = 0; index < 5; ++index) {
            const NetPlayerRef a = BoardPlayers_Player(uint64_t(index + 1)), b = BoardPlayers_Player(uint64_t(index + 6));
            ASSERT_TRUE(row.BeginVersus(index));
            row.DrawNameCell(0, 0, BoardPlayers_Preset(index % 2), false, &a, false, true);
            row.DrawPictureCellStep(0, 0, BoardPlayers_Preset(index % 2));
            if (index % 2 == 0) row.DrawIconCell();
            row.DrawCaptionCellStep();
            row.DrawPictureCellStep(1, 1, BoardPlayers_Preset((index + 1) % 2));
            if (index % 2 == 1) row.DrawIconCell();
            sideBFront = cursor.Right();
            row.DrawNameCell(1, 1, BoardPlayers_Preset((index + 1) % 2), true, &b, false, true);
            row.DrawDateCell(2026, 12, 10 + index, 20, 5 * index);
        }
    });
    KeptScreenshots_Keep(shots, "replay-rows.png");
    // Side B's face stands at the front of its name area and its mark after
    // it, with dark between them.
    for (int32_t index = 0; index < 5; ++index) {
        const int32_t middle = NetListLayout_GetRowMiddle(index);
        int32_t face = 0, between = 0;
        // Below the winner mark, which is wider than the face.
        for (int32_t y = middle - 4; y < middle + 6; ++y) {
            for (int32_t x = sideBFront + 8; x < sideBFront + 32; ++x) face += (Pixel(x, y) & 0xFFFFFF) != 0;
            for (int32_t x = sideBFront + 38; x < sideBFront + 46; ++x) between += (Pixel(x, y) & 0xFFFFFF) != 0;
        }
        EXPECT_GT(face, 30) << "row " << index;
        EXPECT_EQ(between, 0) << "row " << index;
    }
}

// Which kind of colour each composition was asked for.
std::vector<bool> g_askedCustom;
bool RecordingComposer(NetPaletteComposer& composer, bool custom) {
    g_askedCustom.push_back(custom);
    return BoardPlayers_Composer(composer, custom);
}

TEST_F(BoardRowsPicture, AnimatedFightersInTheirPlayersColours) {
    NetAvatarSet_Load(g_NetMenuRes);
    NetCharaImage_SetComposer(RecordingComposer);
    g_askedCustom.clear();
    NetCharaPair pairs[3];
    pairs[0].Load(0, BoardPlayers_Preset(0), 0);
    pairs[1].Load(0, BoardPlayers_Preset(1), 1);
    pairs[2].Load(1, CustomPartOneFromColourOne(), 0);
    ASSERT_TRUE(pairs[0].Slot(0).HasAvatar());
    ASSERT_TRUE(pairs[1].Slot(0).HasAvatar()) << "side 1 has its own avatar";
    ASSERT_TRUE(pairs[2].Slot(0).HasAvatar());
    ASSERT_FALSE(pairs[0].Slot(0).Motions().empty());
    EXPECT_EQ(g_askedCustom, (std::vector<bool>{false, false, true}));
    constexpr int32_t kFeetY = 560;
    const int32_t xs[3] = {400, 640, 880};
    for (int32_t step = 0; step < 5; ++step) {
        for (int32_t n = 0; n < 3; ++n) pairs[n].Draw(xs[n], kFeetY, n == 1 ? 1 : 0, 300);
        DrawList_Reset(nullptr);
    }
    // Asking again for the same colours keeps the running motion; a changed
    // colour word starts over.
    const Kdx6AnimCursor running = pairs[0].Slot(0).Cursor();
    pairs[0].Load(0, BoardPlayers_Preset(0), 0);
    EXPECT_EQ(pairs[0].Slot(0).Cursor().elapsed, running.elapsed);
    EXPECT_EQ(g_askedCustom.size(), 3u);
    NetMemberSlotParam changed = CustomPartOneFromColourOne();
    changed.values[2] = 1;
    pairs[2].Load(1, changed, 0);
    EXPECT_EQ(g_askedCustom.size(), 4u);
    // A motion position past the list is ignored.
    const int32_t motions = int32_t(pairs[0].Slot(0).Motions().size());
    pairs[0].SelectMotion(motions, true);
    EXPECT_EQ(pairs[0].Slot(0).CurrentMotion(), 0);
    // A character the side has no avatar for leaves the slot empty.
    NetCharaPair missing;
    missing.Load(7, BoardPlayers_Preset(0), 0);
    EXPECT_FALSE(missing.Slot(0).HasAvatar());

    Shoot([&] {
        for (int32_t n = 0; n < 3; ++n) pairs[n].Draw(xs[n], kFeetY, n == 1 ? 1 : 0, 300);
        missing.Draw(160, kFeetY, 0, 300);
    });
    KeptScreenshots_Keep(shots, "chara-pairs.png");
    // Each fighter stands above its feet; the missing one leaves black.
    for (const int32_t x : xs) {
        int32_t lit = 0;
        for (int32_t y = kFeetY - 120; y < kFeetY; y += 2)
            for (int32_t dx = -40; dx <= 40; dx += 2) lit += (Pixel(x + dx, y) & 0xFFFFFF) != 0;
        EXPECT_GT(lit, 50) << x;
    }
    for (NetCharaPair& pair : pairs) pair.Clear();
}

}  // namespace
