/*
 * Turns a room record into a page of label and value pairs on a sliding panel, and runs the states
 * that move the panel in and out. The table kLines drives the rule lines: the free functions look
 * a line up there to decide whether it is listed, what labels it and how its value reads, and the
 * paging and drawing code both build on them. Open must come before the requests, because it
 * resets them; Update then acts on the request flags and moves the slide and the page cursor,
 * which Draw only reads. The record is not kept, so Update and Draw each take it anew.
 */
#include "online/screens/search/room_info_window.h"

#include <algorithm>
#include <cstdio>

#include "online/res/resource_record.h"
#include "online/res/room_list_setting.h"
#include "online/res/sprite_drawers.h"
#include "online/ui/net_font.h"
#include "scene/net_platform_icon.h"
#include "services/rtc_tick.h"
#include "sprite/pani_anime_build.h"
#include "systext/tagged_text.h"

namespace {

// How a line shows its value.
enum LineShown : int32_t {
    kShownChoice,  // entry 1 of its texts for 0, entry 2 for 1, else entry 0
    kShownText,    // the text of the value
    kShownIcon,    // the icon sheet's sprite of the value
    kShownMarked,  // the sprite of the value, then its text 40 pixels on
    kShownRounds,  // the rounds text, mapped as the room screens' rule list maps it
    kShownCoded,   // a word of 1-3 coded from a creation choice: entry = the word
};

// One entry of kLines, whose index is the line number. Entry 0 of the group is the line's label
// and the later entries are value texts, so a value normally has to be shifted by one before the
// lookup.
struct InfoLine {
    int32_t value;  // which of the record's rule values
    LineShown shown;
    int32_t group;  // the room-list setting texts that label it
};

// Lines 0-12; line 13 is the note. Each line is labelled with the setting
// whose word its value holds (online/screens/search/room_search_row.cpp
// fills the values from the room's setting).
constexpr InfoLine kLines[kNetRoomInfoNoteLine] = {
    {0, kShownChoice, 1},  {1, kShownRounds, kNetRoomListRoundsGroup}, {2, kShownIcon, 4},  {3, kShownIcon, 0},
    {4, kShownText, 9},    {5, kShownText, 3},   {6, kShownChoice, 12}, {7, kShownText, 5},  {8, kShownText, 8},
    {9, kShownText, 11},   {10, kShownCoded, 10}, {13, kShownMarked, 7}, {12, kShownText, 6},
};

// The watch rule's texts: the search settings' spectators row, entry 1 the
// search's "any", so watch rule k (0-3) reads entry k + 1; any other value
// reads as 1 does.
constexpr int32_t kWatchTextRow = 10;
// Watch rule 3 reads entry 4, while a stray 7 is treated as 1 and reads entry 2. A missing text
// becomes an empty string, so callers can draw the result without a check.
const char* WatchText(int32_t value) {
    const char* text = g_NetMenuRes.Text(kNetPlayerMatchSearchSetting, kWatchTextRow,
                                         (value >= 0 && value <= 3 ? value : 1) + 1);
    return text ? text : "";
}

// The icon sheet knows sprites 0-11 only; the values come from another
// machine's room setting.
bool IconSprite(int32_t value) { return value >= 0 && value < kNetIconSprites; }

// The x positions here hold for a panel at rest, where the slide is 0; the drawing code adds the
// slide to each of them. The y positions are used as they stand, since the panel moves only
// sideways.
constexpr int32_t kNameX = 912, kNameY = 130;
constexpr int32_t kOwnerIconX = 980, kOwnerIconY = 178;
constexpr int32_t kOwnerIdX = 1014, kOwnerIdY = 182;
constexpr int32_t kTimeX = 980, kTimeY = 206;
constexpr int32_t kLinesX = 928, kLinesY = 248;
// One rule takes 60 pixels: 24 from label to value, 24 below the value and a gap of 12. Six rules
// starting at y 248 put the last value at y 572, above the page number at 604.
constexpr int32_t kLinePitch = 24, kLineGap = 12, kNoteGap = 18, kLabelDrift = 2;
constexpr int32_t kValueIndent = 30, kIconRise = 7, kMarkedTextGap = 40;
constexpr int32_t kNoteFont = 3;
// The page number stands clear above the window's bottom rule (y 636).
constexpr int32_t kPageRight = 1256, kPageY = 604;
constexpr int32_t kPictureX = 926, kPictureY = 180;
constexpr int32_t kFrameX = 640, kFrameY = 360;
// Far more than the three pages that 14 listed lines can fill.
constexpr int32_t kPageVisible = 999;

const char* PlayerMatchText(int32_t row) {
    const char* text = g_NetMenuRes.Text(kNetPlayerMatchText, row);
    return text ? text : "";
}

// Room names and owner names are typed by other players: no tags, no
// replaced words.
void DrawLiteral(int32_t x, int32_t y, const char* text, int32_t layer) {
    // The switches are shared by all text drawing, so the earlier setting is saved and put back
    // rather than simply turned off; otherwise later texts would lose their tags.
    const NetLiteralSwitches before = NetFont_LiteralSwitches();
    NetFont_SetLiteralMode(true);
    NetFont_DrawTaggedText(x, y, text, layer);
    NetFont_SetLiteralSwitches(before);
}

}  // namespace

NetRoomStamp NetRoomStamp_FromSeconds(uint64_t seconds) {
    NetRoomStamp stamp;
    // The upper bound keeps the cast to a signed tick below from going negative. The stamp
    // returned here still has valid false, which makes the window draw its text for an unknown
    // time.
    if (seconds == 0 || seconds > uint64_t(INT64_MAX)) return stamp;
    CRtcTick tick;
    tick.SetTick(int64_t(seconds));
    // A year still at 0 is taken as a failed conversion.
    if (tick.year == 0) return stamp;
    stamp = {true, tick.year, tick.month, tick.day, tick.hour, tick.minute, tick.second};
    return stamp;
}

bool NetRoomInfo_LineListed(const NetRoomInfoRecord& room, int32_t line) {
    if (line == kNetRoomInfoNoteLine) return true;
    if (line < 0 || line > kNetRoomInfoNoteLine) return false;
    const int32_t value = kLines[line].value;
    return room.conditions[size_t(value)] != kNetRoomConditionDefaults[size_t(value)];
}

int32_t NetRoomInfo_ListedLines(const NetRoomInfoRecord& room) {
    int32_t listed = 0;
    // Each listed line adds 1. The note always counts, so the result runs from 1 with every rule
    // at its default to 14 with every rule changed.
    for (int32_t line = 0; line < kNetRoomInfoLines; ++line) listed += NetRoomInfo_LineListed(room, line);
    return listed;
}

int32_t NetRoomInfo_LineValue(const NetRoomInfoRecord& room, int32_t line) {
    if (line < 0 || line >= kNetRoomInfoNoteLine) return 0;
    return room.conditions[size_t(kLines[line].value)];
}

const char* NetRoomInfo_LineLabel(int32_t line) {
    if (line < 0 || line >= kNetRoomInfoNoteLine) return "";
    return g_NetRoomListSettings.Text(kLines[line].group, 0);
}

const char* NetRoomInfo_LineValueText(int32_t line, int32_t value) {
    if (line < 0 || line >= kNetRoomInfoNoteLine) return "";
    const InfoLine& info = kLines[line];
    switch (info.shown) {
    // Any choice other than 0 or 1 falls to entry 0, the same text that labels the line.
    case kShownChoice: return g_NetRoomListSettings.Text(info.group, value == 0 ? 1 : value == 1 ? 2 : 0);
    case kShownIcon: return "";
    case kShownRounds: return g_NetRoomListSettings.Text(info.group, RoomSetting_MapReverse(value) + 1);
    // The coded word is already the entry number, so unlike the plain texts it gets no shift by
    // one.
    case kShownCoded: return value >= 1 && value <= 3 ? g_NetRoomListSettings.Text(info.group, value) : "";
    case kShownMarked: return WatchText(value);
    default: break;
    }
    // Entry v + 1 is value v's text; a group holds 32 entries at most.
    return value >= 0 && value < kNetMenuInfoCells - 1 ? g_NetRoomListSettings.Text(info.group, value + 1) : "";
}

void NetRoomInfoWindow::Reset() {
    // The frame is released only if BuildFrame ran since the last release. The destructor comes
    // through here as well, so a second Reset in a row must not release it again.
    if (frameBuilt) frame.Release();
    frameBuilt = false;
    state = kNetRoomInfoIdle;
    layoutX = layoutY = 0;
    finished = openRequest = closeRequest = finalCloseRequest = visible = false;
    slide.Reset();
    pageCursor = NetListCursor();
    picture.Release();
}

void NetRoomInfoWindow::Clear() { Reset(); }

void NetRoomInfoWindow::BuildFrame() {
    // Lets go of an earlier frame first, so the manager never holds two windows. The name "Window"
    // given below is the one Draw looks up.
    if (frameBuilt) frame.Release();
    if (CPaniData_Anime* window = PaniAnime_CreateNamed(&frame, &g_NetMenuRes.patMenu.data, "Window", 1))
        PaniAnime_AddNumberedFrames("network_roominfo%03d", window, 0, 1, 1);
    // Set even when no window was created, so the manager is still updated and later released;
    // Draw checks for the missing window itself.
    frameBuilt = true;
}

// Leaves the window in the closed state with the slide prepared but not moving. Update starts the
// movement only after RequestOpen, which has to follow this call because Reset drops the request
// flags.
void NetRoomInfoWindow::Open() {
    Reset();
    layoutX = kNetRoomInfoLayoutX;
    layoutY = kNetRoomInfoLayoutY;
    slide.StartInt(kNetRoomInfoSlideFrom, 0, kNetRoomInfoSlideSteps, kNetRoomInfoSlideCurve);
    visible = true;
    pageCursor.Reset(kNetCursorHorizontal);
    pageCursor.SetRow(0);
    BuildFrame();
    state = kNetRoomInfoClosed;
}

// Returns to page 0 even when the window is already open. In that case the request stays set, and
// after an ordinary close the window slides in again.
void NetRoomInfoWindow::RequestOpen() {
    openRequest = true;
    visible = true;
    pageCursor.SetRow(0);
}

void NetRoomInfoWindow::StartClosing() {
    // Back out to the right edge; a mover that was never solved ends there
    // at once.
    slide.PlayBack();
    state = kNetRoomInfoClosing;
}

void NetRoomInfoWindow::StepClosedOrOpen(bool mayOpen) {
    // An open request wins over both kinds of close. An ordinary close asked for earlier is
    // dropped here, but a final close survives and takes effect once the window is open.
    if (mayOpen && openRequest) {
        closeRequest = false;
        finished = false;
        // Needed when the request came during closing: the end of that slide hides the contents
        // again after RequestOpen had shown them.
        visible = true;
        slide.Replay();
        state = kNetRoomInfoOpening;
    } else if (closeRequest || finalCloseRequest) {
        StartClosing();
    }
}

// Runs one state per call, so a change of state takes effect on the next frame. The frame
// animation advances in every state.
void NetRoomInfoWindow::Update(const NetRoomInfoRecord& room) {
    if (frameBuilt) frame.Update();
    switch (state) {
    case kNetRoomInfoClosed: StepClosedOrOpen(true); break;
    case kNetRoomInfoOpening:
        slide.Update();
        if (slide.AtRest()) {
            // The open request is cleared only on arrival, so one repeated during the slide is
            // absorbed. A close request made meanwhile is kept and handled in the open state.
            openRequest = false;
            state = kNetRoomInfoOpen;
        }
        break;
    case kNetRoomInfoOpen: {
        const int32_t pages = PageCount(room);
        if (pages >= 1) pageCursor.Update(kPageVisible, pages);
        StepClosedOrOpen(false);
        break;
    }
    case kNetRoomInfoClosing:
        slide.Update();
        if (!slide.AtRest()) break;
        // The contents are hidden only once the slide has ended, so they leave the screen together
        // with the frame.
        visible = false;
        // A final close ends in a state that Update never leaves; only Open or Reset starts the
        // window again. An ordinary close clears its own request, as the closed state would
        // otherwise begin closing again on the next frame.
        if (finalCloseRequest) {
            finished = true;
            state = kNetRoomInfoFinished;
        } else {
            closeRequest = false;
            state = kNetRoomInfoClosed;
        }
        break;
    default: break;
    }
}

int32_t NetRoomInfoWindow::PageCount(const NetRoomInfoRecord& room) {
    // Rounds up: 6 listed lines give 1 page and 7 give 2. The note counts as a line, so six
    // changed rules already need a second page.
    return (NetRoomInfo_ListedLines(room) + kNetRoomInfoLinesPerPage - 1) / kNetRoomInfoLinesPerPage;
}

void NetRoomInfoWindow::PageText(const NetRoomInfoRecord& room, char* out, size_t size) const {
    std::snprintf(out, size, "%s%d%s%d%s", PlayerMatchText(kNetRoomInfoPagePrefixText), pageCursor.row + 1,
                  PlayerMatchText(kNetRoomInfoPageSeparatorText), PageCount(room),
                  PlayerMatchText(kNetRoomInfoPageSuffixText));
}

void NetRoomInfoWindow::DrawLines(const NetRoomInfoRecord& room, int32_t x0) {
    // The pen's step x is added after each label, so every label after the
    // second stands 2 pixels right of the one before it.
    int32_t x = x0 + kLinesX, y = kLinesY, stepX = 0, stepY = 0;
    const int32_t first = pageCursor.row * kNetRoomInfoLinesPerPage;
    // Counted over the whole list rather than the page. It is false only when all 13 rules are
    // listed, since the note itself makes the 14th.
    const bool note = NetRoomInfo_ListedLines(room) < kNetRoomInfoLines;
    int32_t listed = 0;
    for (int32_t line = 0; line < kNetRoomInfoLines; ++line) {
        if (!NetRoomInfo_LineListed(room, line)) continue;
        // The page is cut by position among the listed lines, not by line number, so skipped rules
        // leave no holes.
        const int32_t k = listed++;
        if (k < first) continue;
        if (k > first + kNetRoomInfoLinesPerPage - 1) break;
        if (line == kNetRoomInfoNoteLine) {
            // The note takes the gap left by the rule before it: after a single rule it stands at
            // y 248 + 48 + 12 = 308, and alone on a page at 248.
            y += stepY;
            stepY = kNoteGap;
            if (!note) break;
            NetTextStyle style;
            style.SetFontValue(kNoteFont);
            style.Apply();
            NetFont_DrawTaggedText(x + std::min(stepX, 0), y, PlayerMatchText(kNetRoomInfoNoteText),
                                   kNetRoomInfoTextLayer);
            style.Restore();
            break;
        }
        y += stepY;
        stepY = kLinePitch;
        // The label's style is restored before the value's style is applied, so the yellow does
        // not carry over into the value.
        NetTextStyle label;
        label.SetYellow();
        label.Apply();
        NetFont_DrawTaggedText(x + std::min(stepX, 0), y, NetRoomInfo_LineLabel(line), kNetRoomInfoTextLayer);
        label.Restore();
        x += stepX;
        stepX = kLabelDrift;
        y += stepY;
        stepY = kLinePitch;
        // The drift is never negative here, so the min adds nothing and the shift comes from x
        // itself. At rest the first value stands at 928 + 30 = 958 and the second at 960.
        const int32_t valueX = x + std::min(stepX, 0) + kValueIndent;
        const int32_t value = NetRoomInfo_LineValue(room, line);
        NetTextStyle plain;
        plain.SetDefaultHeight();
        plain.Apply();
        switch (kLines[line].shown) {
        case kShownIcon:
            // A value outside the sheet draws no icon, but the line keeps its label and its full
            // height.
            if (IconSprite(value))
                NetMenu_DrawIconSprite(valueX, y - kIconRise, value, kNetSheetWhite, kNetRoomInfoTextLayer);
            break;
        case kShownMarked:
            if (IconSprite(value))
                NetMenu_DrawIconSprite(valueX, y - kIconRise, value, kNetSheetWhite, kNetRoomInfoTextLayer);
            NetFont_DrawTaggedText(valueX + kMarkedTextGap, y, NetRoomInfo_LineValueText(line, value),
                                   kNetRoomInfoTextLayer);
            break;
        default:
            NetFont_DrawTaggedText(valueX, y, NetRoomInfo_LineValueText(line, value), kNetRoomInfoTextLayer);
            break;
        }
        plain.Restore();
        y += stepY;
        stepY = kLineGap;
    }
}

void NetRoomInfoWindow::DrawContents(const NetRoomInfoRecord& room) {
    const int32_t x0 = SlideX();
    DrawLiteral(x0 + kNameX, kNameY, room.name, kNetRoomInfoTextLayer);
    if (room.owner.present) {
        NetMenu_DrawPlatformIcon(nullptr, x0 + kOwnerIconX, kOwnerIconY, room.owner.platformKind,
                                 room.owner.platformType, kNetSheetWhite, kNetRoomInfoTextLayer);
        NetMenu_DrawPlayerIdText(x0 + kOwnerIdX, kOwnerIdY, room.owner.idRef, kNetSheetWhite, kNetRoomInfoTextLayer);
    }
    const NetRoomStamp& t = room.created;
    if (t.valid) {
        // Six 16-bit numbers of at most five digits, five separators and the end mark need 36
        // bytes, so the text always fits.
        char text[64];
        std::snprintf(text, sizeof text, "%04d/%02d/%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute,
                      t.second);
        NetTextStyle style;
        style.SetColourValue(kNetRoomInfoTimeColour);
        style.Apply();
        NetFont_DrawTaggedText(x0 + kTimeX, kTimeY, text, kNetRoomInfoTextLayer);
        style.Restore();
    } else {
        NetFont_DrawTaggedText(x0 + kTimeX, kTimeY, PlayerMatchText(kNetRoomInfoNoTimeText), kNetRoomInfoTextLayer);
    }
    DrawLines(room, x0);
    char page[kNetRoomTextBytes];
    PageText(room, page, sizeof page);
    SysText_DrawTaggedRight(x0 + kPageRight, kPageY, page, DxTexHandle{}, kNetSheetWhite, kNetRoomInfoTextLayer, true,
                            100, 100, -1);
}

void NetRoomInfoWindow::Draw(const NetRoomInfoRecord& room) {
    if (state < kNetRoomInfoClosed || state > kNetRoomInfoClosing) return;
    // The flag hides only the texts and icons of the contents; the picture and the frame are drawn
    // in all four states.
    if (visible) DrawContents(room);
    const int32_t x0 = SlideX();
    picture.Load(room.ownerChara, room.ownerColours);
    picture.DrawWithPalette(x0 + kPictureX, kPictureY, 0, kNetSheetWhite, kNetRoomInfoTextLayer);
    if (!frameBuilt) return;
    if (CPaniData_Anime* window = frame.GetAnime("Window")) {
        // Written on every draw because the frame has to follow the slide along with the contents.
        window->offsetX = x0 + kFrameX;
        window->offsetY = kFrameY;
        window->priority = kNetRoomInfoFrameLayer;
        window->visible = 1;
    }
    frame.Draw();
}
