/*
 * Shows a list of per-character figures as a scrolling panel. A set-up call resets the panel,
 * copies the character ids into its own rows and keeps a pointer to the list; the next Draw paints
 * the rows into a texture, and later draws only copy a window of it. Painting reads the remaining
 * figures from the list itself, so the list must stay alive and in the same order while the panel
 * points at it. Scrolling moves the copied window and needs no repaint.
 */
#include "online/screens/profile/chara_list_panel.h"

#include <algorithm>

#include "input/pad_state.h"
#include "online/dialogs/menu_input.h"
#include "online/screens/profile/draw_target.h"
#include "online/screens/profile/profile_texts.h"
#include "online/ui/net_font.h"
#include "online/ui/net_number_text.h"

namespace {

// Compared for equality with the held direction, so diagonals do not scroll.
constexpr int32_t kHeldDown = 2, kHeldUp = 8;
constexpr uint32_t kPictureWhite = 0xFFFFFFFFu;

// A list read from another machine may claim more entries than it holds.
template <class List>
int32_t ListCount(const List& list) {
    return std::clamp(list.count, 0, kNetStatListCapacity);
}

}  // namespace

// The picture stays loaded here; the panel's own Clear releases it separately.
void NetPlayerList32::Entry::Clear() {
    chara = -1;
    countRow.Release();
    nameRow.Release();
}

bool NetPlayerList32::HasSource() const {
    switch (kind) {
    case kNetCharaListRecords: return records != nullptr;
    case kNetCharaListCounts: return counts != nullptr;
    case kNetCharaListNames: return names != nullptr;
    default: return false;
    }
}

void NetPlayerList32::Reset(int32_t newKind, int32_t height) {
    // The old sources go first, so a set-up that returns early leaves no pointer to the previous
    // list.
    records = nullptr;
    counts = nullptr;
    names = nullptr;
    count = 0;
    painted = false;
    texture.ReleaseAndClear();
    for (Entry& entry : entries) entry.Clear();
    kind = newKind;
    visibleHeight = height;
    texture.Create(kTextureWidth, kTextureHeight);
}

template <class List>
void NetPlayerList32::Fill(const List& list) {
    count = 0;
    // ListCount holds the index to what the list can store and kEntries to what the panel can.
    // Painting relies on this when it indexes both arrays up to count.
    for (int32_t i = 0; i < ListCount(list) && i < kEntries; ++i) {
        entries[size_t(i)].Clear();
        entries[size_t(i)].chara = list.entries[size_t(i)].index1;
        ++count;
    }
}

void NetPlayerList32::SetUpRecordList(const NetStatListEx* list) {
    Reset(kNetCharaListRecords, kRecordHeight);
    // An unsorted list leaves records null, so HasSource is false and the panel stays blank. A
    // sorted list without entries is kept as the source and gets the empty text.
    if (!list || !list->sorted) return;
    Fill(*list);
    records = list;
}

void NetPlayerList32::SetUpCountList(const NetRatioList* list) {
    Reset(kNetCharaListCounts, kCountHeight);
    // A count panel keeps its list even while it is not ready, to show the
    // empty text.
    counts = list;
    if (!list || list->count == 0 || !list->sorted) return;
    Fill(*list);
}

void NetPlayerList32::SetUpNameList(const NetStatList* list) {
    Reset(kNetCharaListNames, kNameHeight);
    if (!list || !list->sorted) return;
    Fill(*list);
    names = list;
}

void NetPlayerList32::Clear() {
    for (Entry& entry : entries) {
        entry.Clear();
        entry.picture.Release();
    }
    texture.ReleaseAndClear();
    kind = kNetCharaListRecords;
    visibleHeight = 0;
    painted = false;
    count = 0;
    records = nullptr;
    counts = nullptr;
    names = nullptr;
}

void NetPlayerList32::Draw(int32_t x, int32_t y, int32_t layer) {
    // The scroll offset is zero or negative, so its negation is the texture line at the window's
    // top: -53 starts one row down.
    texture.SetCopy(x, y, visibleHeight, -scroll, visibleHeight, layer);
    if (!painted) {
        DxDrawList* list = texture.BeginDraw();
        // Without a draw list painted stays false, so nothing is copied this time and the next
        // Draw tries again.
        if (!list) return;
        PaintRows(list, x, y);
        texture.EndDraw();
        painted = true;
    }
    texture.QueueCopy();
}

void NetPlayerList32::PaintRows(DxDrawList* list, int32_t x, int32_t y) {
    NetProfileDrawTarget target(list);
    NetTextStyle small;
    small.SetSmall();
    small.Apply();
    switch (kind) {
    case kNetCharaListRecords:
        if (records) PaintRecords(list);
        break;
    case kNetCharaListCounts:
        if (counts) PaintCounts(list);
        break;
    case kNetCharaListNames:
        if (names) PaintNames(list, x);
        break;
    default: break;
    }
    small.Restore();
    // Runs after the small style is restored, since the empty text applies a style of its own.
    if (count == 0 && HasSource()) PaintEmpty(x, y);
}

void NetPlayerList32::PaintRecords(DxDrawList* list) {
    int32_t valueWidth = 0;
    // A first pass finds the widest value so that all rows share one right edge.
    for (int32_t i = 0; i < count; ++i) valueWidth = std::max(valueWidth, NetNum_Measure8(records->entries[size_t(i)].value1));
    for (int32_t i = 0; i < count; ++i) {
        const NetStatEntryEx& record = records->entries[size_t(i)];
        Entry& entry = entries[size_t(i)];
        // Row 2 starts at 5 + 53 * 2 = 111, and 32 rows end at 1701, inside the 2048 lines of the
        // texture.
        const int32_t top = kRowTop + kRowPitch * i;
        const int32_t textY = top + kRecordTextDrop;
        entry.picture.Load(entry.chara, record.param);
        entry.picture.DrawWithPalette(kRecordPictureX, top, 0, kPictureWhite, 0, list);
        NetNum_Draw8Right(kRecordValueX + valueWidth, textY, record.value1, 0);
        NetNum_Draw6Centred(kRecordCountX, textY, record.value2, 0);
        NetUnit_DrawPercentUnitCentred(kRecordRateX, textY, NetNum_Clamp6(uint32_t(record.name.word1)),
                                       NetNum_Clamp6(uint32_t(record.name.word2)), 0);
        // A negative count is raised to 0 first, as the unsigned cast would turn -1 into
        // 4294967295.
        NetNum_Draw3Centred(kRecordSmallX, textY, uint32_t(std::max(record.value3, 0)), 0);
    }
}

void NetPlayerList32::PaintCounts(DxDrawList* list) {
    int32_t widthA = 0, widthB = 0, widthC = 0;
    // The list keeps unsigned counts in signed words.
    const auto first = [&](int32_t i) { return uint32_t(counts->entries[size_t(i)].value1); };
    const auto second = [&](int32_t i) { return uint32_t(counts->entries[size_t(i)].value2); };
    for (int32_t i = 0; i < count; ++i) {
        widthA = std::max(widthA, NetCharaList_MeasureFirstCount(first(i)));
        widthB = std::max(widthB, NetCharaList_MeasureSecondCount(second(i)));
        widthC = std::max(widthC, NetCharaList_MeasureRate(first(i), second(i)));
    }
    // The row draws its picture only when given a setting, and this list supplies none, so a
    // default one is passed.
    const NetMemberSlotParam defaultColours{};
    for (int32_t i = 0; i < count; ++i) {
        Entry& entry = entries[size_t(i)];
        entry.countRow.Draw(list, kRowTop + kRowPitch * i, entry.chara, &defaultColours, first(i), widthA, second(i),
                            widthB, widthC);
    }
}

void NetPlayerList32::PaintNames(DxDrawList* list, int32_t x) {
    // kCentreX is a screen position, while the rows are painted in panel coordinates, hence the
    // minus x. As painting happens once, the names stay centred only while later draws use the
    // same x.
    const int32_t rowX = NetCharaNameRow::kCentreX - NetCharaNameRow::Measure() / 2 - x;
    for (int32_t i = 0; i < count; ++i) {
        const NetStatEntry& record = names->entries[size_t(i)];
        Entry& entry = entries[size_t(i)];
        entry.nameRow.Draw(list, rowX, kRowTop + kRowPitch * i + kNameRowDrop, entry.chara, &record.param,
                           uint32_t(record.value), 0);
    }
}

void NetPlayerList32::PaintEmpty(int32_t x, int32_t y) {
    NetTextStyle style;
    style.SetDefaultHeight();
    style.Apply();
    const char* text = NetProfile_Text(kNetProfileEmptyList);
    // Taking off the panel's position puts the text at 640, 430 on the screen as long as the
    // scroll offset is 0.
    NetFont_DrawTextCentred(kEmptyX - x, kEmptyY - y, text ? text : "", 0);
}

bool NetPlayerList32::ScrollStep(int32_t held, int32_t pressed) {
    const int32_t before = scroll;
    // In a window of 345, six rows take 318 and stay put, while seven take 371 and scroll.
    if (count * kRowPitch > visibleHeight) {
        if (held == kHeldDown) scroll -= kScrollStep;
        if (held == kHeldUp) scroll += kScrollStep;
    }
    // Seven rows in a window of 345 give a lowest offset of 345 - 376 = -31. When the rows fit,
    // that limit is positive and the outer minimum brings the offset to 0, which also corrects one
    // left over from a longer list.
    scroll = std::min(std::max(scroll, visibleHeight - (count * kRowPitch + kRowTop)), 0);
    return scroll != before && pressed == held;
}

void NetPlayerList32::UpdateScroll() {
    PadState view;
    NetMenuInput_Read(view);
    const int32_t pressed = view.dir.Changed() ? view.dir.newDir : 0;
    if (ScrollStep(view.dir.dir, pressed)) NetMenu_PlayMoveSound();
}
