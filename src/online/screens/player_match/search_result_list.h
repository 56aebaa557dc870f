// The list of rooms a player-match search found: six room rows at a time
// with a scroll bar, the highlighted room described page by page in the room
// info window beside them, and the player's choice sent back to the room
// list of the player-match rooms.
//
// The two never call each other. The rows come from the room row table
// (copied every frame); the events go through the search-result relay: this
// list pushes into the relay's menu outbox and reads its menu inbox.
//   to the room list:   0 cursor moved (value: the cursor), 1 a room decided
//                       (value: its search-result index), 2 closed after a
//                       confirmed choice, 3 closed after a cancel, 4 a new
//                       search asked for (button 8);
//   from the room list: 0 the results are renewed (empty the list), 1 the
//                       renewed rows are ready, 2 the decided room is
//                       confirmed (close with result 1), 3 it was refused
//                       (back to input, the cursor kept).
// A room that cannot be chosen (full, or its join failed) takes no decide
// and plays no cue.
//
// States: 0 idle, 1 opening, 2 waiting for rows, 3 rows appearing, 4 input,
// 5 running to the first row, 6 running to the last row, 7 renewing, 8
// closing, 9 waiting for the room list's answer, 10 finished. The result is
// published on finishing: 1 a room chosen, 2 cancelled.
//
// Game thread only.
#pragma once
#include <array>
#include <cstdint>

#include "online/res/search_results/search_result_visual.h"
#include "online/screens/search/room_row_table.h"

class NetCharaPairPanel;
struct NetCaption;

enum PmSearchResultState : int32_t {
    kPmResultIdle = 0,
    kPmResultOpening = 1,
    kPmResultWaitingRows = 2,
    kPmResultRowsAppearing = 3,
    kPmResultInput = 4,
    kPmResultRunToFirst = 5,
    kPmResultRunToLast = 6,
    kPmResultRenewing = 7,
    kPmResultClosing = 8,
    kPmResultAnswer = 9,
    kPmResultFinished = 10,
};

enum PmSearchResultOutcome : int32_t {
    kPmResultNone = 0,
    kPmResultChosen = 1,
    kPmResultCancelled = 2,
};

// Events to the room list and from it.
enum PmResultListEvent : int32_t {
    kPmListCursor = 0,
    kPmListDecided = 1,
    kPmListClosedChosen = 2,
    kPmListClosedCancelled = 3,
    kPmListNewSearch = 4,
};
enum PmResultOwnerEvent : int32_t {
    kPmOwnerRenew = 0,
    kPmOwnerReady = 1,
    kPmOwnerConfirmed = 2,
    kPmOwnerRefused = 3,
};

class CPlayerMatchSearchResultProcess {
public:
    static constexpr int32_t kNewSearchButton = 8;
    // A held direction moves once, then after 20 frames every 4th frame.
    static constexpr int32_t kRepeatDelay = 20;
    static constexpr int32_t kRepeatInterval = 4;
    // Rows a wrap run passes a frame.
    static constexpr int32_t kRunRows = 8;

    CPlayerMatchSearchResultProcess() { Reset(); }
    virtual ~CPlayerMatchSearchResultProcess() = default;
    CPlayerMatchSearchResultProcess(const CPlayerMatchSearchResultProcess&) = delete;
    CPlayerMatchSearchResultProcess& operator=(const CPlayerMatchSearchResultProcess&) = delete;

    // Rows, room record, counters, caption, pair panel and the visual back to
    // their start; state 0.
    void Reset();
    // Reset, the caption and pair panel kept (not owned), the cursor event
    // {0, 0} sent, the visual opened; state 1.
    void Open(NetCaption* withCaption, NetCharaPairPanel* withPairPanel);
    void Update();
    void Draw();
    // The visual starts closing; state 8.
    void BeginClose();

    int32_t state = kPmResultIdle;
    int32_t result = kPmResultNone;
    int32_t pendingResult = kPmResultNone;
    int32_t cursor = 0;
    int32_t top = 0;
    int32_t repeatCounter = 0;
    NetCaption* caption = nullptr;
    NetCharaPairPanel* pairPanel = nullptr;
    NetRoomSearchResultVisual visual;
    std::array<NetRoomSearchRow, kNetRoomRowTableRows> rows{};
    int32_t rowCount = 0;
    NetRoomInfoRecord room;

private:
    static void Send(int32_t kind, int32_t value);
    void CopyRows();
    // Empties the list for renewed results: decide cue, state 7.
    void StartRenewing();
    void WaitForRows();
    void HandleInput();
    // The cursor moved by one in `step` (1 down, -1 up): true when it
    // wrapped round to the other end.
    bool MoveCursor(int32_t step, bool firstPress);
    void RunToFirst();
    void RunToLast();
    void TakeAnswer();
    void StepClosing();
    void UpdateVisual();
    void FillRoomInfo();
    int32_t LastTop() const { return rowCount > kNetSearchResultRows ? rowCount - kNetSearchResultRows : 0; }
};
