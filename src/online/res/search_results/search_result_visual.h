// The visual half of the player-match search results: the list of found
// rooms that the search-result screen shows and scrolls, six room rows at a
// time (each with its cursor plate, the owner's character and the faces of
// up to nine members), the room info window beside them describing the
// highlighted room, the intro caption and the scroll bar.
//
// The screen that owns it moves the cursor and the scroll top and calls the
// operations below; the visual reads no input. It holds the setting help box
// the room-setting screens share; the results describe their rooms in the
// info window instead, so the box runs with the list invisibly, keeping the
// header's search band and the background as they are. States: 0 idle, 1 opened
// (one frame), 2 shown, 3 closing, 4 closed. Phases: 0 not started, 1 intro
// started, 2 leaving.
//
// Game thread only.
#pragma once
#include <array>
#include <cstdint>

#include "online/res/caption.h"
#include "online/res/help_boxes_menus.h"
#include "online/res/list_row_layout.h"
#include "online/rows/chara_image.h"
#include "online/screens/search/room_info_window.h"
#include "online/screens/search/room_row_panel.h"
#include "online/screens/search/room_search_row.h"
#include "online/ui/pos_movers.h"

enum NetSearchResultState : int32_t {
    kNetSearchResultIdle = 0,
    kNetSearchResultOpened = 1,
    kNetSearchResultShown = 2,
    kNetSearchResultClosing = 3,
    kNetSearchResultClosed = 4,
};

enum NetSearchResultPhase : int32_t {
    kNetSearchResultNotStarted = 0,
    kNetSearchResultIntro = 1,
    kNetSearchResultLeaving = 2,
};

constexpr int32_t kNetSearchResultRows = 6;
constexpr int32_t kNetSearchResultMembers = 9;
constexpr int32_t kNetSearchResultListX = 335;
constexpr int32_t kNetSearchResultRowX = 375;
constexpr int32_t kNetSearchResultRowY = 142;
constexpr int32_t kNetSearchResultRowSlideFrom = -1280;
constexpr int32_t kNetSearchResultSideFrom = 970;
constexpr int32_t kNetSearchResultSideTo = 690;
constexpr int32_t kNetSearchResultSlideFrames = 4;
constexpr int32_t kNetSearchResultScrollX = 870;
constexpr int32_t kNetSearchResultScrollY = 110;
constexpr int32_t kNetSearchResultScrollLength = 544;
constexpr int32_t kNetSearchResultScrollLayer = 112;
constexpr int32_t kNetSearchResultCaptionLayer = 114;
// The intro caption's messages: the search results, and the results of a
// search made again (Open's mode 1).
constexpr int32_t kNetSearchResultCaption = 12;
constexpr int32_t kNetSearchResultCaptionAgain = 13;
// The player-match texts whose widths make the list's width.
constexpr int32_t kNetSearchResultWidthTexts[3] = {25, 26, 27};
constexpr int32_t kNetSearchResultWidthExtra = 451;
// The members' faces along the row's lower line: one every 27 pixels from here.
constexpr int32_t kNetSearchResultFaceX = 610;
constexpr int32_t kNetSearchResultFaceY = 142;
constexpr int32_t kNetSearchResultFaceStep = 27;
// The room the owner's id leaves before the first face.
constexpr int32_t kNetSearchResultFaceGap = 6;

class NetRoomSearchResultVisual {
public:
    NetRoomSearchResultVisual() { Reset(); }
    ~NetRoomSearchResultVisual() = default;
    NetRoomSearchResultVisual(const NetRoomSearchResultVisual&) = delete;
    NetRoomSearchResultVisual& operator=(const NetRoomSearchResultVisual&) = delete;

    // State, phase, caption, movers, the info window, every row's cursor and
    // picture and every member face back to their start.
    void Reset();
    // Reset, then the list placed at x 335 with its width, the info window
    // opened, the online background's room mode cleared and every row's
    // cursor built over the cursor pattern data; state 1. Mode 1 is a
    // search made again.
    void Open(int32_t mode);
    // The list, the scroll bar's side and the rows slide in, the info window
    // opens and the caption shows; nothing when the intro has started.
    void StartIntro();
    // One frame with the highlighted room.
    void Update(const NetRoomInfoRecord& room);
    // The owner ends the list: caption finished, info window closed, rows
    // sliding back out; state 3, then 4 once the info window has closed.
    void Close();
    // The owner leaves because a message ended the search: every mover
    // turns back, the caption finishes and the info window closes; nothing
    // the second time.
    void Leave();
    // The rows to scroll top `top` (100 pixels a row) in one step.
    void Scroll(int32_t top);
    // The widths of player-match texts 25-27, two "0"s of the number font
    // and 451.
    static int32_t ListWidth();

    // Row `index` of the results in panel `slot` (0-5), at its place under
    // the scroll: y = 142 + 100 x index + the scroll offset. Nothing for a
    // slot outside 0-5, a negative index or no row.
    void DrawRoomRow(int32_t slot, int32_t index, const NetRoomSearchRow* row, bool selected);
    // The info window's contents for the room, only when every part of its
    // record is filled in.
    void DrawRoomInfo(const NetRoomInfoRecord& room);
    // At (870, 110), 544 long, six of count rows visible from first, at the
    // side slide's alpha, layer 112. The thumb pulses on the list's own count
    // of its draws since the intro, so another list drawn meanwhile does not
    // hurry it.
    void DrawScrollBar(int32_t first, int32_t count);
    void ShowIntroCaption();
    void FinishCaption() { caption.Finish(); }
    void DrawCaption() { caption.Draw(); }
    void SetOpened() { state = kNetSearchResultOpened; }
    void SetShown() { state = kNetSearchResultShown; }
    void SetClosed() { state = kNetSearchResultClosed; }

    int32_t RowSlide() const { return int32_t(rowSlide.pos); }
    int32_t ScrollOffset() const { return int32_t(scroll.pos); }

    int32_t state = kNetSearchResultIdle;
    int32_t phase = kNetSearchResultNotStarted;
    int32_t reserved = 0;
    bool alternateCaption = false;
    // Scroll bar draws since the intro started.
    int32_t scrollDraws = 0;
    CNetworkListMenuVisual list;
    NetCaption caption;
    CDestinationMover listSlide;
    CDestinationMover sideSlide;
    CNetworkMenuCommonMover rowSlide;
    CPosMover scroll;
    NetRoomInfoWindow info;
    std::array<NetRoomRowPanel, kNetSearchResultRows> rows;
    std::array<std::array<NetCharaImage, kNetSearchResultMembers>, kNetSearchResultRows> faces;
    NetSettingHelpBox<> help;

private:
    void FollowListSlide();
};
