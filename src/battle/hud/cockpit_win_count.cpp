/*
 * Shows the rounds each side has won, drawn from a private copy of the win-mark record. Changes to
 * the global record do not appear until one of the free functions at the end hands it over, either
 * silently or with an animation for a newly revealed mark. PlayNewMarks compares the incoming
 * record with the old copy, so the copy has to be replaced last. One element draws both sides, and
 * sides needing more than three rounds get a plate without slots.
 */
#include "battle/hud/cockpit_win_count.h"

#include <algorithm>

#include "files/snapshot_archive.h"

namespace {

constexpr int32_t kWinCountRoundsShown = 3;  // more rounds than this show the plate alone
constexpr int32_t kWinCountStartRounds = 3;
constexpr int32_t kWinPlateSourceX = 384;
constexpr int32_t kWinPlateSourceY = 208;
constexpr int32_t kWinPlateWidth = 48;
constexpr int32_t kWinPlateHeight = 24;
constexpr int32_t kWinIconSize = 24;
constexpr int32_t kWinIconRow = 472;
constexpr int32_t kWinSlotStep = 20;
constexpr int32_t kWinSlotX[2] = {490, 766};
constexpr int32_t kWinSlotY = 76;
constexpr int32_t kWinMarkAnimeX[2] = {470, 786};
constexpr int32_t kWinMarkAnimeShift = 18;
constexpr int32_t kWinMarkAnimeY = 90;

struct PlatePlace {
    int32_t x, y;
};
constexpr PlatePlace kWinPlate[2] = {{450, 75}, {782, 75}};
constexpr PlatePlace kWinPlateManyRounds[2] = {{-40, -1}, {16, -1}};

// The icon column of a mark kind; -1 for the kinds without an icon.
int32_t IconX(int32_t kind) {
    switch (kind) {
    case kWinMarkNormal: return 24;
    case kWinMarkSpecialFinish: return 48;
    case kWinMarkPerfect: return 72;
    case kWinMarkTimeOver: return 96;
    case kWinMarkDoubleKo: return 144;
    default: return -1;
    }
}
constexpr int32_t kEmptySlotX = 0;

// The rows mirror each other: side 0 runs rightwards from 490 (490, 510, 530) and side 1 leftwards
// from 766 (766, 746, 726).
int32_t SlotX(int32_t side, int32_t j) {
    return side == 0 ? kWinSlotX[0] + kWinSlotStep * j : kWinSlotX[1] - kWinSlotStep * j;
}

// Gives null when there is no cockpit, when it is not loaded or when it has no win count, so
// callers need just one test.
CBCockpit_WinCount* LoadedWinCount() {
    CBattleCockpit* cockpit = BtlCockpit_Get();
    return cockpit && cockpit->loaded ? cockpit->winCount.get() : nullptr;
}

}  // namespace

CBCockpit_WinCount::CBCockpit_WinCount(CBattleCockpit& cockpit, int32_t side) : IBCockpit_Interface(cockpit, side) {
    for (int32_t s = 0; s < 2; ++s) {
        // Until a record is taken, both sides are set to need three rounds.
        marks.sides[s].side = s;
        marks.sides[s].rounds = kWinCountStartRounds;
    }
}

void CBCockpit_WinCount::Draw() {
    if (cockpit_.kind == kCockpitSkillTraining) return;
    const int32_t o = cockpit_.SlideOffset();
    for (int32_t side = 0; side < 2; ++side) {
        const BtlWinMarkSide& row = marks.sides[side];
        const int32_t rounds = row.rounds;
        if (rounds <= 0) continue;
        const bool slots = rounds <= kWinCountRoundsShown;
        const PlatePlace plate = slots ? kWinPlate[side] : kWinPlateManyRounds[side];
        DrawRect(kCockpitTexGauge, plate.x, plate.y - o, kWinPlateSourceX, kWinPlateSourceY, kWinPlateWidth,
                 kWinPlateHeight, 1);
        if (!slots) continue;
        for (int32_t j = 0; j < rounds; ++j) {
            const int32_t x = SlotX(side, j);
            // Slots from shownCount on are empty. With two rounds needed and one mark shown, slot
            // 0 gets its icon and slot 1 the empty picture.
            if (j >= row.shownCount) {
                DrawRect(kCockpitTexGauge, x, kWinSlotY - o, kEmptySlotX, kWinIconRow, kWinIconSize, kWinIconSize, 1);
                continue;
            }
            const int32_t icon = IconX(row.kinds[j]);
            // A kind without an icon draws nothing here, not even the empty slot.
            if (icon >= 0) DrawRect(kCockpitTexGauge, x, kWinSlotY - o, icon, kWinIconRow, kWinIconSize, kWinIconSize, 2);
        }
    }
}

template <class Ar, class Self>
void CBCockpit_WinCount::VisitFields(Ar& ar, Self& self) {
    // The side never changes: a load reads over it.
    int32_t side = self.side_;
    ar.Int(side);
    ar.Block(self.marks, BtlWinMark_SaveRecord, BtlWinMark_LoadRecord);
}

void CBCockpit_WinCount::VisitState(SnapWriter& ar) const { VisitFields(ar, *this); }
void CBCockpit_WinCount::VisitState(SnapReader& ar) { VisitFields(ar, *this); }

// Plays at most one effect per side, for the newest mark, even when shownCount rose by more than
// one. A count that stayed the same or fell plays nothing.
void CBCockpit_WinCount::PlayNewMarks(const BtlWinMarkRecord& record) {
    for (int32_t side = 0; side < 2; ++side) {
        const int32_t n = record.sides[side].shownCount;
        if (n <= marks.sides[side].shownCount) continue;
        if (marks.sides[side].rounds > kWinCountRoundsShown || n < 1 || n > 4) continue;
        const int32_t kind = record.sides[side].kinds[n - 1];
        const bool special = kind == kWinMarkTimeOver || kind == kWinMarkNoIcon || kind == kWinMarkDoubleKo;
        // n counts from 1, so the effect lands 18 pixels right of slot n - 1. For n 2 on side 0
        // that is 470 + 40 + 18 = 528, with the slot at 510.
        const int32_t x = side == 0 ? kWinMarkAnimeX[0] + kWinSlotStep * n : kWinMarkAnimeX[1] - kWinSlotStep * n;
        cockpit_.PlayEffect(special ? "winmk_%d_1" : "winmk_%d_0", side, x + kWinMarkAnimeShift, kWinMarkAnimeY);
    }
    marks = record;
}

// Gives the slot's resting place, without the slide offset that Draw applies. On false, x and y
// are left unchanged.
bool CBCockpit_WinCount::GetMarkPosition(int32_t side, int32_t j, int32_t& x, int32_t& y) const {
    if (side < 0 || side > 1 || j > 3 || marks.sides[side].rounds > kWinCountRoundsShown) return false;
    x = SlotX(side, j);
    y = kWinSlotY;
    return true;
}

void BtlWinCount_TakeRecord() {
    if (CBCockpit_WinCount* element = LoadedWinCount()) element->marks = g_BtlWinMarks;
}

void BtlWinMark_SyncAndShow(bool animate) {
    // The marks must be revealed in the global record first, because BtlWinMark_Show finds new
    // marks by comparing shownCount.
    for (BtlWinMarkSide& side : g_BtlWinMarks.sides) side.shownCount = side.count;
    BtlWinMark_Show(animate, false);
}

void BtlWinMark_Show(bool animate, bool hide) {
    CBCockpit_WinCount* element = LoadedWinCount();
    if (!element) return;
    if (animate) element->PlayNewMarks(g_BtlWinMarks);
    else element->marks = g_BtlWinMarks;
    if (hide) element->GetCockpit().Hide(true);
}
