// The cockpit drawn on the headless OpenGL stack over the sample stage
// picture, with the art talvorin-cockpit-art paints and stand-in portrait
// sheets: at round start, after a hit (life drained, the red damage trail
// behind it, the portrait shaking) and with full SP gauges. The 1280 x 720
// screen is halved and compared with stored goldens. The sheets themselves
// are checked for pieces that would spill into their neighbours on screen.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "battle/hud/cockpit.h"
#include "battle/hud/battle_notice.h"
#include "battle/hud/cockpit_feed.h"
#include "battle/hud/cockpit_win_count.h"
#include "battle/hud/combo_display.h"
#include "battle/hud/stock_timer_gauge_draw.h"
#include "battle/loop/round_timer.h"
#include "battle/records/fighter_sp_gauges.h"
#include "battle/records/tug_judge.h"
#include "battle/records/win_marks.h"
#include "chara/objects/object_pools.h"
#include "chara/objects/stock_timer_gauge.h"
#include "gfx/draw_list.h"
#include "gfx/golden_image.h"
#include "gfx/image_file.h"
#include "sprite/pat_file.h"
#include "platform/os/folders.h"
#include "support/gl_picture.h"
#include "support/temp_folder.h"

namespace {

constexpr int32_t kWidth = 1280, kHeight = 720;

void PaintCockpit(const std::filesystem::path& gameFolder) {
    const std::string paint = std::string(TALVORIN_COCKPIT_ART) + " " + gameFolder.string();
    ASSERT_EQ(std::system(paint.c_str()), 0) << paint;
}

ImagePixels ReadPicture(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> bytes(std::istreambuf_iterator<char>(in), {});
    ImagePixels picture;
    EXPECT_TRUE(Png_Decode(bytes.data(), uint32_t(bytes.size()), &picture)) << path;
    return picture;
}

// A stand-in portrait sheet in one colour: both sides' busts (a head over
// shoulders), the name plates, the meter icon and the gauge pips, where the
// cockpit reads them.
void WritePortraitSheet(const std::filesystem::path& path, uint32_t colour) {
    ImagePixels sheet{256, 256, std::vector<uint32_t>(256 * 256, 0)};
    auto fill = [&](int32_t x, int32_t y, int32_t w, int32_t h, uint32_t c) {
        for (int32_t j = y; j < y + h; ++j)
            for (int32_t i = x; i < x + w; ++i) sheet.argb[size_t(j) * 256 + size_t(i)] = c;
    };
    for (int32_t side = 0; side < 2; ++side) {
        const int32_t x = side == 0 ? 56 : 152, y = 112 * side;
        fill(x, y + 20, 48, 48, colour);
        fill(x - 32, y + 72, 112, 40, colour);
        fill(128 * side, 224, 128, 16, 0xFF202020u);
    }
    fill(64, 240, 32, 16, colour);
    // The per-character gauge's pips: empty, lit and pending.
    fill(0, 240, 6, 16, 0xFF303030u);
    fill(8, 240, 6, 16, colour);
    fill(16, 240, 6, 16, 0xFFF0F0F0u);
    std::vector<uint8_t> png;
    ASSERT_TRUE(Png_Encode(sheet, &png, true));
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
}

class CockpitPicture : public GlPictureTest<kWidth, kHeight> {
protected:
    void SetUp() override {
        GlPictureTest::SetUp();
        PaintCockpit(folder.Path());
        WritePortraitSheet(folder / "grpdat/Cockpit/chara/gauge_chr000.png", 0xFFE07030u);
        WritePortraitSheet(folder / "grpdat/Cockpit/chara/gauge_chr001.png", 0xFF7050D0u);
        std::filesystem::create_directories(folder / "grpdat/Demo");
        std::filesystem::copy_file(TALVORIN_STAGE_PICTURE, folder / "grpdat/Demo/stage_sample.png");
        Os_SetGameFolder(folder.Path().string());
        stage = DxTex_LoadFromFile("./grpdat/Demo/stage_sample");
        ASSERT_NE(stage, nullptr);
        DrawList_Init(&list, 1024, 1024);

        for (int32_t side = 0; side < 2; ++side) {
            PLAYER_DATA& fighter = g_BtlPlayerPool[side];
            fighter.inUse = 1;
            fighter.side = uint8_t(side);
            fighter.objectType = kObjectTypeFighter;
            fighter.ownerPlayer = &fighter;
            fighter.hp = fighter.hpMax = 10000;
            fighter.statusRecord = std::make_unique<CharaStatusData>();
            fighter.statusRecord->HpDivValue[0] = 10000;
            fighter.statusRecord->HpDivRatio[0] = 100;
            fighter.charaNo = uint8_t(side);
        }
        BtlCockpit_InstallServices();
        BtlCockpit_StartRound();
        ASSERT_NE(BtlCockpit_Get(), nullptr);
        ASSERT_TRUE(BtlCockpit_IsShown(false));
        BtlCockpit_Get()->drawList = &list;
        BtlRoundTimer_SetKind(2);
        BtlRoundTimer_Reset();
    }
    void TearDown() override {
        BtlComboDisp_Release();
        if (comboPattern) PAniData_Release(comboPattern.get());
        comboPattern.reset();
        BtlPcGauge_InitBattle();
        BtlWinMark_Construct();
        BtlCockpit_EndBattle();
        for (PLAYER_DATA& fighter : g_BtlPlayerPool) {
            fighter.inUse = 0;
            fighter.hp = fighter.hpMax = 0;
            fighter.statusRecord.reset();
            fighter.ownerPlayer = nullptr;
        }
        DxTex_Release(stage);
        list.Release();
        GlPictureTest::TearDown();
    }

    static void SetTug(int32_t side, int32_t cells, int32_t fraction) {
        BtlTugRecord& r = g_BtlTugSides[side];
        r.cells = r.shownCells = cells;
        r.fraction = r.shownFraction = fraction;
    }

    void Feed(int32_t frames) {
        for (int32_t i = 0; i < frames; ++i) BtlCockpit_Feed();
    }

    // The stage picture over the whole screen under the HUD, then the HUD
    // (drawn twice: each draw shows what the draw before it captured).
    ImagePixels Screen() {
        DxDevice_SetRenderTarget(0, nullptr);
        DxDevice_Clear(kDxClearTarget, 0xFF000000u);
        for (int pass = 0; pass < 2; ++pass) {
            DrawList_Reset(&list);
            DrawList_AddTexRect(&list, stage, 0, 0, kWidth, kHeight, 0, 0, DxTex_GetWidth(stage),
                                DxTex_GetHeight(stage), 0xFFFFFFFFu, 0, 0, 0);
            BtlHud_DrawStep();
        }
        EXPECT_EQ(DrawList_Flush(&list), 1);
        return ImageHalved(Picture());
    }

    // Draw steps whose pictures are thrown away: the HUD's animations move on.
    void DrawSteps(int32_t steps) {
        for (int32_t i = 0; i < steps; ++i) {
            BtlHud_DrawStep();
            DrawList_Reset(&list);
        }
    }

    void ExpectGolden(const char* name) {
        const size_t lit = ExpectMatchesGolden(Screen(), std::string(TALVORIN_COCKPIT_GOLDENS) + "/" + name);
        EXPECT_GT(lit, 0u);
    }

    // The combo pattern talvorin-combo-art letters, as the VS screen loads it.
    void LoadComboPattern() {
        const std::string combo = std::string(TALVORIN_COMBO_ART) + " " + folder.Path().string();
        ASSERT_EQ(std::system(combo.c_str()), 0) << combo;
        comboPattern.reset(PAniData_LoadFile("./grpdat/System/sys_combo00.pat", 1));
        BtlComboDisp_Load(comboPattern.get());
    }
    static void ShowFiveHits(BtlComboDisp_Element& display) {
        display.active = 1;
        display.state = kComboDispShowing;
        display.alpha = 1.0f;
        display.count = 5;
    }

    std::unique_ptr<PAniDataRecord> comboPattern;
    TempFolder folder{"talvorin-cockpit-picture"};
    DxTexHandle stage = nullptr;
    DxDrawList list;
};

TEST_F(CockpitPicture, RoundStart) {
    Feed(1);
    ExpectGolden("cockpit_round_start.png");
}

TEST_F(CockpitPicture, AfterAHit) {
    Feed(1);
    g_BtlPlayerPool[0].hp = 5500;
    BtlCockpit_ShakePortrait(0);
    Feed(4);
    ExpectGolden("cockpit_after_hit.png");
}

TEST_F(CockpitPicture, FullSpGauge) {
    BtlSpGaugeRecord& left = *BtlPcGauge_Of(&g_BtlPlayerPool[0]);
    left.maximum = 30000;
    BtlPcGauge_ChangeSp(left, kSpAmountMaximum, kSpGain, false);
    BtlSpGaugeRecord& right = *BtlPcGauge_Of(&g_BtlPlayerPool[1]);
    right.maximum = 20000;
    BtlPcGauge_ChangeSp(right, 15000, kSpGain, false);
    Feed(40);
    ExpectGolden("cockpit_full_sp.png");
}

// The TUG gauge half way through a judge cycle: side 0 holds five and a half
// cells and won the last judge (its cells blink, its glow shows, the disc is
// side 0's colour), side 1 holds three.
TEST_F(CockpitPicture, TugMidCycle) {
    Feed(1);
    SetTug(0, 5, 5000);
    SetTug(1, 3, 0);
    g_BtlTugSides[0].judgeResult = kTugJudgeSurge;
    g_BtlTugSides[1].judgeResult = kTugJudgeLost;
    g_BtlTugState.judgeProgress = g_BtlTugState.cycleLength / 2;
    ExpectGolden("tug_mid_cycle.png");
}

// Side 1 broken half way through its break: its cells dimmed, its plate
// dark, its timer bar half spent, its break marks over its half of the track.
TEST_F(CockpitPicture, TugSideBroken) {
    Feed(1);
    SetTug(0, 4, 0);
    SetTug(1, 4, 2500);
    BtlTug_SetBreak(g_BtlTugSides[1], 300, 300);
    g_BtlTugSides[1].breakTimer = 150;
    g_BtlTugState.judgeProgress = g_BtlTugState.cycleLength / 4;
    ExpectGolden("tug_side_broken.png");
}

// The TUG gauge's effects a few frames after side 0 won a judge (its burst
// over the clock) while two more of its cells filled (their flashes).
TEST_F(CockpitPicture, TugJudgeAndCellEffects) {
    Feed(1);
    SetTug(0, 4, 0);
    SetTug(1, 3, 0);
    DrawSteps(1);
    SetTug(0, 6, 0);
    g_BtlTugSides[0].judgeResult = kTugJudgeSurge;
    ++g_BtlTugState.cycleIndex;
    DrawSteps(4);
    ExpectGolden("tug_judge_effects.png");
}

// A two-round match after side 0 took the first round: one filled slot and
// one empty slot under the left life bar, two empty slots under the right.
TEST_F(CockpitPicture, WinMarksAfterTheFirstRound) {
    BtlWinMark_SetRounds(2);
    BtlWinMark_Add(0, 1);
    // The round flow books the round in the history, which the round label reads.
    g_BtlWinMarks.history[g_BtlWinMarks.historyCount++] = 0;
    BtlWinMark_SyncAndShow(false);
    Feed(1);
    ExpectGolden("win_marks_round_one.png");
}

// A five-hit combo by side 0 with its notice lines, and one line on side 1.
TEST_F(CockpitPicture, FiveHitComboWithNotices) {
    LoadComboPattern();
    ASSERT_NE(comboPattern, nullptr);
    Feed(1);
    BtlComboDisp_Element& display = g_BtlComboDisplays[0];
    ShowFiveHits(display);
    BtlNotice_AddText(g_BtlNotices[0], "COUNTER", 1);
    BtlNotice_AddText(g_BtlNotices[0], "5 HITS", 0);
    BtlNotice_AddText(g_BtlNotices[1], "GUARD", 2);
    for (int32_t frame = 0; frame < kNoticeStepFrames; ++frame)
        for (BtlNotice& notice : g_BtlNotices) BtlNotice_Update(notice);
    ExpectGolden("combo_five_hits.png");
}

// The hit labels from the combo pattern: side 0's counter label held, with
// its five-hit combo's damage under the count; side 1's TUG break label
// growing in.
TEST_F(CockpitPicture, HitLabelsAndComboDamage) {
    LoadComboPattern();
    ASSERT_NE(comboPattern, nullptr);
    Feed(1);
    BtlComboDisp_Element& display = g_BtlComboDisplays[0];
    ShowFiveHits(display);
    display.damage = 2140;
    BtlHitNotice_Start(g_BtlNotices[0].hitLabel, kHitNoticeCounter);
    for (int32_t frame = 0; frame < 20; ++frame) BtlNotice_Update(g_BtlNotices[0]);
    BtlHitNotice_Start(g_BtlNotices[1].hitLabel, kHitNoticeTugBreak);
    BtlNotice_Update(g_BtlNotices[1]);
    ExpectGolden("hit_labels_combo_damage.png");
}

// Side 1's fighter with its stock-timer gauge: ten of its thirteen pips lit,
// the last two of those pending, and the timing bar a few frames into a
// white flash at the value 30, over the marked zone.
TEST_F(CockpitPicture, StockTimerGauge) {
    PLAYER_DATA& fighter = g_BtlPlayerPool[1];
    fighter.gaugeObject = BtlPcGauge_CreateStockTimer(fighter);
    const int32_t words[4] = {3, 2, 30, CBtlPCGauge_StockTimer::kEventWhiteFlash};
    std::copy(std::begin(words), std::end(words), fighter.pp);
    Feed(1);
    fighter.pp[CBtlPCGauge_StockTimer::kEventWord] = 0;
    Feed(5);
    ExpectGolden("stock_timer_gauge.png");
    delete fighter.gaugeObject;
    fighter.gaugeObject = nullptr;
    std::fill(std::begin(fighter.pp), std::end(fighter.pp), 0);
}

// Pieces the cockpit draws side by side stand in cells that overlap on the
// screen (timer digits 28 pixels apart in 32-pixel cells, the round label's
// digit, suffix and word, the meter's digits and point), and the meter's
// digits stand over the top rows of its frame: each piece keeps to the part
// of its cell that shows, and nothing is painted outside the cells.
TEST(CockpitArt, PiecesKeepToThePartOfTheirCellThatShows) {
    TempFolder folder{"talvorin-cockpit-art"};
    PaintCockpit(folder.Path());
    const ImagePixels sheet = ReadPicture(folder / "grpdat/Cockpit/gauge_00.png");
    ASSERT_EQ(sheet.width, 512);
    ASSERT_EQ(sheet.height, 512);
    struct Piece {
        std::string what;
        int32_t x, y, w, h;  // the part of the cell that shows
    };
    std::vector<Piece> pieces = {
        {"left life frame", 0, 0, 480, 32},   {"right life frame", 0, 32, 480, 32},
        {"left meter frame", 0, 72, 320, 24}, {"right meter frame", 96, 104, 320, 24},
        {"left separator", 0, 128, 8, 32},    {"right separator", 8, 128, 8, 32},
        {"FINAL", 352, 176, 114, 16},         {"no time limit", 320, 208, 64, 40},
        {"TIME plate", 384, 232, 32, 16},     {"ROUND", 192, 304, 64, 16},
        {"RELEASE", 336, 408, 152, 32},       {"SURGE", 336, 440, 152, 32},
        {"TUG cell 1P", 84, 139, 32, 18},     {"TUG cell 2P", 124, 139, 32, 18},
        {"broken cell", 164, 139, 32, 18},    {"broken cell turned", 204, 139, 32, 18},
        {"TUG plate 1P", 0, 160, 136, 48},    {"TUG plate 2P", 136, 160, 136, 48},
        {"TUG label 1P", 192, 272, 112, 16},  {"TUG label 2P", 192, 288, 112, 16},
        {"break frame 1P", 304, 272, 112, 16}, {"break frame 2P", 304, 288, 112, 16},
        {"break timer 1P", 424, 272, 86, 16}, {"break timer 2P", 418, 288, 86, 16},
        {"judge disc", 416, 64, 96, 96},      {"TUG centre", 464, 256, 48, 16},
        {"win plate", 384, 208, 48, 24},
    };
    for (const int32_t x : {0, 24, 48, 72, 96, 144}) pieces.push_back({"win mark at " + std::to_string(x), x, 472, 24, 24});
    for (int32_t i = 0; i < 10; ++i) pieces.push_back({"timer digit " + std::to_string(i), 32 * i + 2, 208, 28, 40});
    // The meter's glyphs are 0-9, "%" and the point, which follows a large
    // digit 10 pixels on and so stands at its cell's middle.
    const std::string meterGlyphs = "0123456789%.";
    for (int32_t i = 0; i < 12; ++i) {
        const bool point = meterGlyphs[size_t(i)] == '.';
        const std::string glyph = meterGlyphs.substr(size_t(i), 1);
        pieces.push_back({"large meter " + glyph, 24 * i + (point ? 4 : 0), 400, point ? 5 : 14, 32});
        pieces.push_back({"small meter " + glyph, 24 * i + (point ? 4 : 0), 432, point ? 5 : 12, 24});
    }
    for (int32_t i = 0; i < 9; ++i)
        pieces.push_back({"round digit " + std::to_string(i + 1), 16 * (i + 17), 304, 10, 16});
    for (int32_t i = 0; i < 4; ++i) pieces.push_back({"round suffix " + std::to_string(i), 32 * (11 + i), 192, 16, 16});

    std::vector<bool> allowed(sheet.argb.size(), false);
    for (const Piece& piece : pieces) {
        bool solid = false;
        for (int32_t y = piece.y; y < piece.y + piece.h; ++y)
            for (int32_t x = piece.x; x < piece.x + piece.w; ++x) {
                allowed[size_t(y) * 512 + size_t(x)] = true;
                solid |= sheet.argb[size_t(y) * 512 + size_t(x)] >> 24 == 0xFF;
            }
        EXPECT_TRUE(solid) << piece.what << " is painted";
    }
    for (int32_t y = 0; y < 512; ++y)
        for (int32_t x = 0; x < 512; ++x)
            if (sheet.argb[size_t(y) * 512 + size_t(x)] >> 24 != 0 && !allowed[size_t(y) * 512 + size_t(x)]) {
                ADD_FAILURE() << "painted outside every piece's shown part at " << x << ", " << y;
                return;
            }
}

// The damage trail and the part of a meter bar still filling are stretched
// to any width, so every column of theirs is the same; the top sheet's
// backings fade out before their edge at the middle of the screen, where
// nothing continues them.
TEST(CockpitArt, StretchedRowsAreEvenAndBackingsFadeOut) {
    TempFolder folder{"talvorin-cockpit-art"};
    PaintCockpit(folder.Path());
    const ImagePixels bars = ReadPicture(folder / "grpdat/Cockpit/gauge_02.png");
    ASSERT_EQ(bars.width, 512);
    const struct {
        const char* what;
        int32_t y, w;
    } stretched[] = {{"damage trail", 48, 448}, {"filling bar", 96, 336}};
    for (const auto& row : stretched)
        for (int32_t y = row.y; y < row.y + 16; ++y) {
            const uint32_t first = bars.argb[size_t(y) * 512];
            EXPECT_EQ(first >> 24, 0xFFu) << row.what << " row " << y;
            for (int32_t x = 1; x < row.w; ++x)
                if (bars.argb[size_t(y) * 512 + size_t(x)] != first) {
                    ADD_FAILURE() << row.what << " changes along row " << y << " at " << x;
                    break;
                }
        }
    const ImagePixels top = ReadPicture(folder / "grpdat/Cockpit/gauge_03.png");
    ASSERT_EQ(top.width, 512);
    const struct {
        const char* what;
        int32_t y, x;  // the backing's first row, its column at the middle of the screen
    } backings[] = {{"left backing", 0, 511}, {"right backing", 128, 0}};
    for (const auto& backing : backings) {
        EXPECT_GT(top.argb[size_t(backing.y) * 512 + size_t(511 - backing.x)] >> 24, 0x80u) << backing.what;
        for (int32_t y = backing.y; y < backing.y + 112; ++y)
            if (top.argb[size_t(y) * 512 + size_t(backing.x)] >> 24 != 0) {
                ADD_FAILURE() << backing.what << " shows at the middle of the screen on row " << y;
                break;
            }
    }
}

}  // namespace
