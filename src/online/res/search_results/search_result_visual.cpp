/*
 * Slides a list of found rooms in, scrolls it and slides it out, while its owner supplies the
 * rooms and the cursor. Open must come first, since it resets everything and measures the list;
 * StartIntro then starts the movers, which Update steps only in the shown state. Two counters run
 * side by side: state decides what Update steps, phase keeps the intro and the leave from starting
 * twice. Drawing reads the row slide and the scroll offset, so rows, faces and cursors move
 * together.
 */
#include "online/res/search_results/search_result_visual.h"

#include "online/res/frame_drawers.h"
#include "online/res/resource_record.h"
#include "online/res/sprite_drawers.h"
#include "online/ui/net_font.h"
#include "online/ui/net_menu_bg.h"
#include "scene/sys_window.h"

namespace {

constexpr float kRowSlideCurve = 0.9f;
constexpr int32_t kRowSlideSteps = 7;
constexpr float kListScale = 1.05f;
constexpr int32_t kCaptionStyle = 3;

}  // namespace

void NetRoomSearchResultVisual::Reset() {
    state = kNetSearchResultIdle;
    phase = kNetSearchResultNotStarted;
    reserved = 0;
    alternateCaption = false;
    scrollDraws = 0;
    caption.Reset();
    rowSlide.Reset();
    scroll.Reset();
    listSlide.Reset();
    sideSlide.Reset();
    info.Clear();
    help.Clear();
    // The constructor comes through here too, so these releases also run on rows and faces that
    // have loaded nothing.
    for (NetRoomRowPanel& row : rows) {
        row.ReleaseCursor();
        row.ReleasePicture();
    }
    for (auto& row : faces)
        for (NetCharaImage& face : row) face.Release();
}

int32_t NetRoomSearchResultVisual::ListWidth() {
    int32_t width = 0;
    for (const int32_t text : kNetSearchResultWidthTexts) {
        // A text the resource lacks counts as zero width instead of passing null to the measuring
        // call.
        const char* cell = g_NetMenuRes.Text(kNetPlayerMatchText, text);
        width += NetFont_MeasureText(cell ? cell : "");
    }
    return width + 2 * NetFont_MeasureNumberText("0") + kNetSearchResultWidthExtra;
}

void NetRoomSearchResultVisual::Open(int32_t mode) {
    Reset();
    list.x = kNetSearchResultListX;
    list.rowWidth = ListWidth();
    list.scaleX = list.scaleY = kListScale;
    info.Open();
    // Set after Reset, which would put it back to false.
    alternateCaption = mode == 1;
    NetMenuBg_Get().Clear();
    help.Open(true, false, 0, 0);
    for (NetRoomRowPanel& row : rows) row.ReloadCursor(&g_NetMenuRes.patCursorEffect.data);
    state = kNetSearchResultOpened;
}

void NetRoomSearchResultVisual::FollowListSlide() {
    // The slide carries x less half the list's width, and the half is added back here. With a
    // width of 800 it runs from -400 to -65, so the list goes from x 0 to 335.
    list.x = list.rowWidth / 2 + listSlide.value;
    list.alpha = listSlide.alpha;
}

void NetRoomSearchResultVisual::StartIntro() {
    if (phase == kNetSearchResultIntro) return;
    const int32_t width = ListWidth();
    listSlide.Start(-width / 2, kNetSearchResultListX - width / 2, kNetSearchResultSlideFrames);
    scroll.Reset();
    scrollDraws = 0;
    sideSlide.Start(kNetSearchResultSideFrom, kNetSearchResultSideTo, kNetSearchResultSlideFrames);
    rowSlide.StartInt(kNetSearchResultRowSlideFrom, 0, kRowSlideSteps, kRowSlideCurve);
    // Copied at once because Update does this only in the shown state; otherwise the list would
    // keep its resting place from Open for a frame.
    FollowListSlide();
    info.RequestOpen();
    ShowIntroCaption();
    phase = kNetSearchResultIntro;
}

void NetRoomSearchResultVisual::Update(const NetRoomInfoRecord& room) {
    caption.Update();
    help.Update(0, 0);
    for (NetRoomRowPanel& row : rows) row.Update();
    switch (state) {
    case kNetSearchResultOpened: state = kNetSearchResultShown; break;
    case kNetSearchResultShown:
        info.Update(room);
        listSlide.Update();
        sideSlide.Update();
        rowSlide.Update();
        FollowListSlide();
        break;
    // The info window must go on being updated here, because its closed state is what ends the
    // closing. The list and side slides are no longer stepped and stay where they are.
    case kNetSearchResultClosing:
        rowSlide.Update();
        info.Update(room);
        if (info.state == kNetRoomInfoClosed) state = kNetSearchResultClosed;
        break;
    default: break;
    }
}

void NetRoomSearchResultVisual::Close() {
    caption.Finish();
    info.RequestClose();
    help.RequestClose();
    // Only a list whose intro ran, and which has not left, has rows to send back: Leave has
    // already turned them.
    if (phase == kNetSearchResultIntro) rowSlide.PlayBack();
    NetMenuBg& background = NetMenuBg_Get();
    if (background.roomShown) background.RequestLeave();
    state = kNetSearchResultClosing;
}

// Leaves state alone, so a shown list stays shown and Update goes on stepping the three movers as
// they run back. Close is still what leads to the closed state.
void NetRoomSearchResultVisual::Leave() {
    if (phase == kNetSearchResultLeaving) return;
    listSlide.StartBack();
    sideSlide.StartBack();
    rowSlide.PlayBack();
    caption.Finish();
    info.RequestClose();
    help.RequestClose();
    phase = kNetSearchResultLeaving;
}

void NetRoomSearchResultVisual::Scroll(int32_t top) {
    // Update never steps this mover, so its single step is taken here and the new offset holds for
    // the next draw. Top 3 gives -300, which puts row 3 where row 0 stood.
    scroll.StartInt(int32_t(scroll.pos), -kNetRoomRowPitch * top, 1, kRowSlideCurve);
    scroll.Update();
}

void NetRoomSearchResultVisual::DrawRoomRow(int32_t slot, int32_t index, const NetRoomSearchRow* row,
                                            bool selected) {
    // The slot picks which panel and face objects are used, the index alone sets the height.
    if (slot < 0 || slot >= kNetSearchResultRows || index < 0 || !row) return;
    const int32_t slide = RowSlide();
    const int32_t rowY = kNetRoomRowPitch * index + ScrollOffset();
    NetRoomRowValues values = NetRoomSearchRow_Values(*row);
    // The owner's id ends before the first face.
    values.ownerIdEnd = kNetSearchResultFaceX - kNetSearchResultFaceGap;
    rows[size_t(slot)].Draw(kNetSearchResultRowX + slide, kNetSearchResultRowY + rowY, slide, rowY, values, selected);
    // The members' faces in slot order, the owner's first.
    const uint32_t colour = values.disabled ? kNetRoomRowGrey : kNetSheetWhite;
    int32_t x = slide + kNetSearchResultFaceX;
    for (int32_t member = 0; member < kNetSearchResultMembers; ++member) {
        const int32_t chara = row->memberCharas[size_t(member)];
        // An empty place does not advance x, so the faces close up: with members 0 and 2 present
        // and 1 empty, they stand at 610 and 637.
        if (chara < 0) continue;
        NetCharaImage& face = faces[size_t(slot)][size_t(member)];
        // Loaded at each draw because the slot may be given another room after a scroll.
        face.Load(chara, row->memberColours[size_t(member)]);
        face.DrawWithPalette(x, rowY + kNetSearchResultFaceY, 0, colour, kNetRoomRowLayer);
        x += kNetSearchResultFaceStep;
    }
}

void NetRoomSearchResultVisual::DrawRoomInfo(const NetRoomInfoRecord& room) {
    if (room.Complete()) info.Draw(room);
}

void NetRoomSearchResultVisual::DrawScrollBar(int32_t first, int32_t count) {
    SysWin_DrawScrollBar(kNetSearchResultScrollX, kNetSearchResultScrollY, first, kNetSearchResultRows, count, 0,
                         kNetSearchResultScrollLength, sideSlide.alpha, ++scrollDraws, kNetSearchResultScrollLayer);
}

void NetRoomSearchResultVisual::ShowIntroCaption() {
    caption.Show(alternateCaption ? kNetSearchResultCaptionAgain : kNetSearchResultCaption,
                 kNetSearchResultCaptionLayer, true, kCaptionStyle);
}
