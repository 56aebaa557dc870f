/*
 * Shows the bonuses of a won round as rows that slide in one after another. BtlScoreTally_Build
 * lays out the rows from the winner's bonus words with staggered delays, BtlScoreTally_Tick ages
 * them and plays their sounds, and BtlScoreTally_Draw works out place and opacity from each row's
 * timer. Drawing leaves the tally unchanged, so the speed depends on the ticks alone. The snapshot
 * carries the delays and timers, so a loaded tally goes on in mid-slide.
 */
#include "battle/score_tally/score_tally.h"

#include <algorithm>
#include <cstdio>

#include "battle/loop/round_state.h"
#include "chara/state/battle_flow_state.h"
#include "chara/state/battle_side_record.h"
#include "files/snapshot_archive.h"
#include "gfx/bm_font.h"
#include "gfx/draw_list.h"
#include "gfx/image_file.h"
#include "scene/sys_string.h"
#include "sound/se_play_record.h"
#include "sound/sound_effect_manager.h"

BtlScoreTally g_BtlScoreTally;

namespace {

// The sheet of the tally's pictures: the title at (0, 216), 128 x 40, and
// the rule line's piece at (0, 120), 24 x 24. Loaded on the first draw and
// kept for the run: a picture, not battle state.
DxTexHandle g_tallySheet = nullptr;
// Set on the first attempt whether or not it succeeds, so a missing sheet is not looked for on
// every draw; the title and rule are then left out.
bool g_tallySheetTried = false;
constexpr const char* kTallySheet = "./grpdat/System/score_tally";

constexpr int32_t kRowSpacing = 14;  // frames between two rows starting
constexpr int32_t kTotalExtraDelay = 28;
constexpr int32_t kRowSoundTimer = 8;
constexpr int32_t kRowSound = 152;
constexpr int32_t kTallySoundKind = 4;
constexpr int32_t kSlideFrames = 20;
constexpr int32_t kRuleGrowFrames = 24;
constexpr int32_t kTopY = 220;
constexpr int32_t kRowHeight = 32;
constexpr int32_t kHalfRow = 16;
constexpr int32_t kRestX = 390;
constexpr int32_t kSlideDistance = 64;
constexpr int32_t kDigitsRight = 520;
constexpr int32_t kDigitStep = 18;
constexpr int32_t kCommaShift = 8;
constexpr int32_t kCommaGap = 6;
constexpr int32_t kRuleWidth = 600;
constexpr uint32_t kGreyRgb = 0x808080;

// The bonus words of a side's record by what they reward.
enum BonusWord : int32_t {
    kBonusLife = 0,
    kBonusPerfect = 1,
    kBonusCombo = 2,
    kBonusTime = 3,
    kBonusStraight = 4,
    kBonusFinish = 5,
};

// System words of the rows' labels.
int32_t LabelWordOf(int32_t type) {
    switch (type) {
    case kTallyLife: return 152;
    case kTallyTime: return 153;
    case kTallyCombo: return 154;
    case kTallyPerfect: return 155;
    case kTallyFinish: return 156;
    case kTallyStraight: return 157;
    case kTallyTotal: return 158;
    // The title and the rule have no label; DrawRow returns before asking for one.
    default: return -1;
    }
}

// A row beyond kTallyMaxRows is dropped silently. BtlScoreTally_Build asks for nine at most.
void AddRow(BtlScoreTally& t, int32_t type, int32_t value, int32_t delay) {
    if (t.count < kTallyMaxRows) t.rows[t.count++] = BtlTallyRow{type, value, delay, 0};
}

bool Counts() {
    const BtlRoundState& r = g_BtlRoundState;
    // The test of the winner also guards BtlScoreTally_Build, which uses it as an index.
    return (r.winner == 0 || r.winner == 1) && !r.playerLost && g_BtlModeInfo.IsScoreAttack();
}

// The clamp keeps an alpha outside 0 to 255 from wrapping into a wrong opacity.
uint32_t Argb(int32_t alpha, uint32_t rgb) { return uint32_t(std::clamp(alpha, 0, 255)) << 24 | (rgb & 0xFFFFFF); }

void DrawDigits(CBMFont& font, int32_t value, int32_t x, int32_t y, int32_t alpha) {
    const BtlTallyDigits shown = BtlScoreTally_Digits(value);
    // Digits run from the lowest place, so the leading zeros are the last ones drawn and turn grey
    // from this index on. For 1234 the display is 000,123,400: three leading zeros, grey from
    // index 6, with the comma at that index grey as well.
    const int32_t firstGrey = 9 - shown.leadingZeros;
    int32_t px = x + kDigitsRight;
    char text[8];
    for (int32_t i = 0; i < 9; ++i) {
        const uint32_t colour = Argb(alpha, i >= firstGrey ? kGreyRgb : 0xFFFFFF);
        // The comma goes to the right of the digit about to be drawn, which then moves 6 further
        // left to make room.
        if (i == 3 || i == 6) {
            font.DrawString(DrawList_Default(), px + kCommaShift, y, ",", colour, kTallyLayer);
            px -= kCommaGap;
        }
        std::snprintf(text, sizeof text, "%d", shown.digits[i]);
        font.DrawString(DrawList_Default(), px, y, text, colour, kTallyLayer);
        px -= kDigitStep;
    }
}

void DrawRow(const BtlTallyRow& row, int32_t y) {
    // k is the part of the slide still to go, in thousandths, and its square slows the row towards
    // its rest. At timer 0 the row is at x 326 with alpha 0, so waiting rows need no test of their
    // own; at 10 it is at 374 with 192; from 20 on it rests at 390 with 255.
    const int32_t k = std::max(0, (kSlideFrames - row.timer) * 1000 / kSlideFrames);
    const int32_t q = k * k / 1000;
    const int32_t x = kRestX - q * kSlideDistance / 1000;
    const int32_t alpha = 255 - q * 255 / 1000;
    if (row.type == kTallyTitle) {
        if (g_tallySheet)
            DrawList_AddTexRect(DrawList_Default(), g_tallySheet, x, y - 32, 128, 40, 0, 216, 128, 40,
                                Argb(alpha, 0xFFFFFF), 0, kTallyPictureLayer, 0);
        return;
    }
    if (row.type == kTallyRule) {
        const int32_t rest = 1000 - row.timer * 1000 / kRuleGrowFrames;
        // The line grows quickly at first: at timer 12 rest is 500, g 750 and the width 450. The
        // limit is needed because rest turns negative after 24 frames and its square would shrink
        // the line again.
        const int32_t g = row.timer < kRuleGrowFrames ? 1000 - rest * rest / 1000 : 1000;
        const int32_t width = g * kRuleWidth / 1000;
        if (g_tallySheet && width > 0)
            DrawList_AddTexRect(DrawList_Default(), g_tallySheet, (1280 - width) / 2, y, width, 24, 0, 120, 24, 24,
                                0xFFFFFFFF, 0, kTallyPictureLayer, 0);
        return;
    }
    CBMFont* font = BMFont_Get(-1);
    if (!font || !font->loaded) return;
    font->DrawString(DrawList_Default(), x, y, SysString_Get(LabelWordOf(row.type)), Argb(alpha, 0xFFFFFF),
                     kTallyLayer);
    DrawDigits(*font, row.value, x, y, alpha);
}

constexpr auto kVisitTally = [](auto& ar, auto& t) {
    ar.Int(t.active);
    ar.Int(t.done);
    ar.Int(t.frames);
    ar.Int(t.count);
    for (auto& row : t.rows) {
        ar.Int(row.type);
        ar.Int(row.value);
        ar.Int(row.delay);
        ar.Int(row.timer);
    }
    // Tick and Draw use count as their bound over rows, so a block with a count outside the array
    // is failed.
    if (t.count < 0 || t.count > kTallyMaxRows) ar.Fail();
};

}  // namespace

void BtlScoreTally_Reset() { g_BtlScoreTally = BtlScoreTally{}; }

// Returns 1 when a tally was laid out. Otherwise it returns 0, with any earlier tally already
// reset.
int32_t BtlScoreTally_Build() {
    BtlScoreTally& t = g_BtlScoreTally;
    BtlScoreTally_Reset();
    if (!Counts()) return 0;
    t.done = 0;
    t.active = 1;
    const int32_t* bonus = g_BtlPlayerRecords[g_BtlRoundState.winner].roundBonus;
    int32_t total = 0;
    for (int32_t i = 0; i < 6; ++i) total += bonus[i];
    int32_t position = 0;
    // position counts the rows really asked for, so a bonus left out leaves no pause. Without the
    // three optional rows the rule starts after 56 frames and the total after 84; with all three
    // it is 98 and 126.
    auto next = [&](int32_t type, int32_t value) { AddRow(t, type, value, position++ * kRowSpacing); };
    next(kTallyTitle, 0);
    next(kTallyLife, bonus[kBonusLife]);
    next(kTallyTime, bonus[kBonusTime]);
    next(kTallyCombo, bonus[kBonusCombo]);
    if (bonus[kBonusPerfect] != 0) next(kTallyPerfect, bonus[kBonusPerfect]);
    if (bonus[kBonusFinish] != 0) next(kTallyFinish, bonus[kBonusFinish]);
    if (bonus[kBonusStraight] != 0) next(kTallyStraight, bonus[kBonusStraight]);
    next(kTallyRule, total);
    // Reads the delay of the row added last, so it must directly follow the rule.
    AddRow(t, kTallyTotal, total, t.rows[t.count - 1].delay + kTotalExtraDelay);
    return 1;
}

int32_t BtlScoreTally_Tick() {
    BtlScoreTally& t = g_BtlScoreTally;
    ++t.frames;
    if (t.active) {
        for (int32_t i = 0; i < t.count; ++i) {
            BtlTallyRow& row = t.rows[i];
            // A row waits out its delay first and ages afterwards: with delay 14 its timer becomes
            // 1 on the 15th tick.
            if (row.delay > 0) --row.delay;
            else ++row.timer;
            // The timer keeps rising and so equals 8 on one tick alone, which gives each sounding
            // row a single sound. The row with delay 14 sounds on tick 22.
            if (row.timer != kRowSoundTimer || row.type == kTallyTitle || row.type == kTallyRule) continue;
            SePlayRecord record;
            record.key0 = kTallySoundKind;
            record.key1 = i;
            SoundEffect_GetManager().Play("normal_se", kRowSound, &record);
        }
    }
    // Rests on frames alone, which rise even while no tally is active.
    if (t.done == 0 && t.frames > kTallyFrames) t.done = 1;
    return t.frames;
}

void BtlScoreTally_Draw() {
    const BtlScoreTally& t = g_BtlScoreTally;
    if (!t.active) return;
    if (!g_tallySheetTried) {
        g_tallySheetTried = true;
        g_tallySheet = DxTex_LoadFromFile(kTallySheet);
    }
    int32_t y = kTopY;
    for (int32_t i = 0; i < t.count; ++i) {
        const BtlTallyRow& row = t.rows[i];
        // The rule takes half a row and the total is pushed down by the other half. Without
        // optional rows the rule is at y 348, the next y is 364 and the total is drawn at 380.
        DrawRow(row, row.type == kTallyTotal ? y + kHalfRow : y);
        y += row.type == kTallyRule ? kRowHeight - kHalfRow : kRowHeight;
    }
}

bool BtlScoreTally_IsDone() { return g_BtlScoreTally.done != 0; }

BtlTallyDigits BtlScoreTally_Digits(int32_t value) {
    BtlTallyDigits shown;
    int32_t place = 0;
    // Above 0 the two lowest places are the fixed zeros of the hundreds.
    if (value > 0) place = 2;
    // A negative value gives no digits. Seven places remain above the two fixed zeros, so values
    // up to 9999999 are shown whole and higher digits are cut off.
    for (int32_t rest = std::max(value, 0); place < 9 && rest > 0; rest /= 10) shown.digits[place++] = rest % 10;
    int32_t highest = -1;
    for (int32_t i = 0; i < 9; ++i)
        if (shown.digits[i] != 0) highest = i;
    // With no digit above zero, highest stays -1 and all nine places count as leading zeros.
    shown.leadingZeros = 8 - highest;
    return shown;
}

size_t BtlScoreTally_Save(uint8_t* out, size_t room) { return Snap_Save(out, room, kVisitTally, g_BtlScoreTally); }

size_t BtlScoreTally_Load(const uint8_t* in, size_t size) {
    return Snap_Load(in, size, kVisitTally, g_BtlScoreTally);
}
