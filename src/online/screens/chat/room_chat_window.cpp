/*
 * Shows part of the shared chat log as rows and, while registered as the log's window, takes in
 * new lines. The append methods pass each line to the log and restart one highlight fade; a
 * member's line also asks for its sound. Draw reads the rows back from the log, which holds the
 * scroll position too, so no text is kept here. Open comes first, Update steps the fade and
 * sounds, and Reset or the destructor ends the registration.
 */
#include "online/screens/chat/room_chat_window.h"

#include <algorithm>
#include <cstdio>

#include "input/pad_state.h"
#include "online/dialogs/menu_input.h"
#include "online/res/frame_drawers.h"
#include "online/res/resource_record.h"
#include "online/ui/net_font.h"
#include "online/ui/net_player_text.h"
#include "sprite/pani_anime_build.h"

namespace {

constexpr const char* kFrameAnime = "Info";
constexpr const char* kFrameFormat = "room_info%02d";
constexpr int32_t kFrameX = 640, kFrameY = 360, kFrameLayer = 200;

// The columns: the time at x 62, the sender 10 pixels after it, then the
// colon and the message, each 10 pixels apart.
constexpr int32_t kTimeX = 62;
constexpr int32_t kNameGap = 10, kColonGap = 20, kMessageGap = 30;
constexpr int32_t kFirstRowY = 109;
constexpr int32_t kScrollBarX = 40, kScrollBarTop = 119, kScrollBarTrack = 140;

NetPlayerIdRef IdOf(const NetChatSender& sender) {
    NetPlayerIdRef id;
    id.present = true;
    id.accountId = sender.accountId;
    return id;
}

}  // namespace

NetRoomChatWindow::NetRoomChatWindow(CNetworkSeLoadThread* loader) : memberSounds(loader) {
    highlightMover.solve = true;
    heightMover.solve = true;
}

// The registration is cleared only if it still points here, so destroying an old window does not
// cut off one opened after it.
NetRoomChatWindow::~NetRoomChatWindow() {
    if (NetChatLog_Window() == this) NetChatLog_SetWindow(nullptr);
    ReleaseFrame();
}

// The window registers itself last, so a line arriving that way finds the sounds enabled and the
// movers reset. A second Open releases the old frame before building another.
void NetRoomChatWindow::Open() {
    memberSounds.Reset();
    memberSounds.ResetAll();
    memberSounds.Enable();
    highlightMover.Reset();
    heightMover.Reset();
    state = 0;
    ReleaseFrame();
    if (g_NetMenuRes.patMenu.loaded) {
        CPaniData_Anime* anime = PaniAnime_CreateNamed(&frameAnimation, &g_NetMenuRes.patMenu.data, kFrameAnime, 1);
        if (anime) PaniAnime_AddNumberedFrames(kFrameFormat, anime, 0, 1, 1);
        frameLoaded = anime != nullptr;
    }
    NetChatLog_SetWindow(this);
}

// Unregisters first, so no member's line arrives through the log while the sounds are reset and
// their loader joined.
void NetRoomChatWindow::Reset() {
    if (NetChatLog_Window() == this) NetChatLog_SetWindow(nullptr);
    ReleaseFrame();
    memberSounds.Reset();
    memberSounds.JoinLoader();
    highlightMover.Reset();
    heightMover.Reset();
    state = 0;
}

void NetRoomChatWindow::ReleaseFrame() {
    frameAnimation.Release();
    frameLoaded = false;
}

void NetRoomChatWindow::AppendText(const NetChatStamp& stamp, const char* name, int32_t category, int32_t message) {
    NetChatLog_AppendText(stamp, name, category, message, ExtraRows());
    StartHighlight();
}

// The line is logged and highlighted even when RequestMemberSound turns its sound down.
void NetRoomChatWindow::AppendMessage(const NetChatStamp& stamp, const NetChatSender& sender, int32_t row,
                                      int32_t soundSet, int32_t category, int32_t message) {
    NetChatLog_AppendMember(stamp, sender, category, message, ExtraRows());
    StartHighlight();
    RequestMemberSound(row, soundSet, category, message);
}

void NetRoomChatWindow::AppendLine(const NetChatStamp& stamp, const char* name, const char* text) {
    NetChatLog_AppendLine(stamp, name, text, ExtraRows());
    StartHighlight();
}

void NetRoomChatWindow::RequestMemberSound(int32_t row, int32_t soundSet, int32_t category, int32_t message) {
    const int32_t sound = NetChatLog_MessageSound(category, message);
    // -1 means the message has no sound. A row outside 0 to kNetChatSoundPlaces - 1 is dropped
    // without notice.
    if (sound == -1 || row < 0 || row >= kNetChatSoundPlaces) return;
    memberSounds.Request(row, soundSet, sound);
}

// Every line runs the same highlight: once solved, the run is set up again
// from the solved speed rather than solved anew for each line.
void NetRoomChatWindow::StartHighlight() {
    CPosMover& mover = highlightMover;
    // One mover is enough because only the last row reads it: a new line takes over the tint and
    // the one before drops to the normal colour at once. Replay needs the mover to hold exactly
    // this run with a start speed other than 0; anything else goes through Start.
    const bool solved = mover.steps == kNetChatHighlightFrames && mover.start == 255.0f && mover.target == 0.0f &&
                        mover.startSpeed != 0.0f;
    if (solved) mover.Replay();
    else mover.Start(255.0f, 0.0f, kNetChatHighlightFrames, 0.0f);
}

void NetRoomChatWindow::ReadScrollInput() {
    // The menu pad's repeating direction.
    PadState view;
    NetMenuInput_ReadLocked(view);
    NetChatLog& log = NetChatLog_Get();
    const int32_t before = log.topRow;
    int32_t top = before;
    if (view.dir.dir == 2) ++top;
    else if (view.dir.dir == 8) --top;
    // The upper limit comes first because it goes negative for a short log: 5 lines without extra
    // rows give 5 - 0 - 8 = -3, which the next clamp turns into 0. With 20 lines the last top row
    // is 12.
    top = std::min(top, log.count - ExtraRows() - kNetChatLogRows);
    top = std::max(top, 0);
    log.topRow = top;
    // Compared after the clamps, so pushing against either end is silent.
    if (top != before) NetMenu_PlayMoveSound();
}

void NetRoomChatWindow::Update() {
    heightMover.Update();
    highlightMover.Update();
    memberSounds.Update();
    if (frameLoaded) frameAnimation.Update();
}

// Only red changes: position 255 gives 0xFF00FFFF (cyan), 55 gives red 200 and 0 gives white. The
// clamp keeps a position out of range from spilling into the other colour bits.
uint32_t NetRoomChatWindow::NewestColour() const {
    const int32_t h = std::clamp(int32_t(highlightMover.pos), 0, 255);
    return 0xFF000000u | uint32_t(255 - h) << 16 | 0xFFFFu;
}

void NetRoomChatWindow::Draw() {
    if (frameLoaded) {
        if (CPaniData_Anime* anime = frameAnimation.GetAnime(kFrameAnime)) {
            anime->offsetX = kFrameX;
            anime->offsetY = kFrameY;
            anime->priority = kFrameLayer;
            anime->visible = 1;
        }
        frameAnimation.Draw();
    }
    const NetChatLog& log = NetChatLog_Get();
    const int32_t extra = ExtraRows(), visible = VisibleRows();
    // The first unused entry ends the list. Row numbers start at -extra, so extra rows go on top:
    // with 2 of them the first row is at 109 - 40 = 69 and the third at 109.
    for (int32_t i = log.topRow; i < log.topRow + visible && i < kNetChatLogEntries; ++i) {
        if (!log.entries[size_t(i)].used) break;
        DrawRow(i, (i - log.topRow - extra) * kNetChatRowPixels + kFirstRowY);
    }
    // The bar's bottom stays at 119 + 140 = 259, since extra height raises the top and lengthens
    // the track equally: 40 pixels give top 79 and track 180.
    NetMenu_DrawScrollBar(kScrollBarX, kScrollBarTop - ExtraHeight(), ExtraHeight() + kScrollBarTrack, log.topRow,
                          visible, log.count, 255, kNetChatWindowLayer);
}

void NetRoomChatWindow::DrawRow(int32_t index, int32_t y) {
    const NetChatLog& log = NetChatLog_Get();
    const NetChatLogEntry& entry = log.entries[size_t(index)];
    const uint32_t colour = index == log.count - 1 ? NewestColour() : g_NetFontState.textColour;
    // Saved before the scale and colour change and put back at the end, because the state is
    // global and the next row takes its normal colour from it.
    const NetFontState saved = g_NetFontState;
    NetFont_SetScale(kNetTextSmallScale, kNetTextSmallScale);
    NetFont_SetColour(colour);
    char time[16];
    std::snprintf(time, sizeof(time), "[%02u:%02u]", unsigned(entry.stamp.hour), unsigned(entry.stamp.minute));
    const int32_t w = NetFont_DrawSegment(kTimeX, y, time, kNetChatWindowLayer);
    const int32_t nameX = kTimeX + w + kNameGap;
    if (entry.sender.accountId == 0) {
        // Literal mode covers the name alone; it must be off again before the message, whose tags
        // are to be read.
        NetFont_SetLiteralMode(true);
        NetFont_DrawSegment(nameX, y, entry.name, kNetChatWindowLayer);
        NetFont_SetLiteralMode(false);
    } else {
        NetMenu_DrawPlayerIdText(nameX, y, IdOf(entry.sender), colour, kNetChatWindowLayer);
    }
    // The widest name's width, not this sender's, sets the later columns, so they line up under
    // names of any length. With a time 50 wide, a widest name of 120 and a colon of 6, the name
    // starts at 122, the colon at 252 and the message at 268.
    const int32_t w16 = NetMenu_MeasureWidestName();
    // A system line without a name (the room's own notices may come so) has
    // no colon to stand after; its text keeps the message column, in line
    // with the lines above and below.
    const bool unnamedNotice = entry.sender.accountId == 0 && entry.name[0] == '\0' && entry.text[0] != '\0';
    const int32_t colonW = unnamedNotice
                               ? NetFont_MeasureSegment(":")
                               : NetFont_DrawSegment(kTimeX + w + w16 + kColonGap, y, ":", kNetChatWindowLayer);
    // A message may carry button tags ("%OK%"), which the system-text drawer
    // shows as the pad's marks.
    NetFont_DrawSegment(kTimeX + w + w16 + colonW + kMessageGap, y, NetChatLog_EntryText(entry),
                        kNetChatWindowLayer);
    g_NetFontState = saved;
}
