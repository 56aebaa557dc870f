// The replay's information window: the date of the match, who uploaded it,
// the two sides with their characters' pictures and names, the winner, and
// up to three choices. It loads and saves nothing: once closed its owner
// reads which choice was taken. The local replay list opens it for a slot,
// an online replay viewer for a fetched replay's header.
//
// Modes: 0 saving is offered (rows: save, play, back; the play row only
// when the owner allows it); 1-4 other uses (rows: play, back); 3 shows the
// extra text instead of the uploader line, 4 neither. The window grows and
// fades in over ten frames with the result caption sliding in from the right
// edge, takes decide (the current row), cancel (back) and pad button 0
// (winner marks on or off, when the match has a winner), then fades out.
//
// States: 0 idle, 1 opening, 2 input, 3 closing, 4 closed. Update answers
// non-zero in every state but 4, so the owner sees it running on the frame
// it closes and closed from the next frame on.
#pragma once
#include <cstdint>
#include <string>

#include "gfx/dx_texture.h"
#include "online/ui/net_list_cursor.h"
#include "online/ui/pos_movers.h"
#include "replay/list/replay_list_pictures.h"
#include "scene/scene_menu_cursor.h"

struct PadState;

// What the list opens the window for: the kinds are the modes above.
enum ReplayInfoKind : int32_t {
    kReplayInfoSave = 0,
    kReplayInfoPlay = 1,
    kReplayInfoOnline = 2,
    kReplayInfoOffline = 3,
    kReplayInfoBoard = 4,
};

enum ReplayInfoState : int32_t {
    kReplayInfoIdle = 0,
    kReplayInfoOpening = 1,
    kReplayInfoInput = 2,
    kReplayInfoClosing = 3,
    kReplayInfoClosed = 4,
};

// The owner's extra record: mode 3's text and the sides' pictures (a side
// without one is not drawn in the plain view).
struct ReplayInfoExtra {
    std::string text;
    const ReplayCharaPicture* pictures[2] = {};
};

// The texts the owner's table gives: the rows, the winner captions, the
// uploader label, the mark between the sides and the key guide's word for
// the win mark.
struct ReplayInfoTexts {
    std::string title;
    std::string save, play, back;
    std::string winner[2], noWinner;
    std::string uploader;
    std::string versus;
    std::string winMark;
};

class CReplayInfoDialog {
public:
    CReplayInfoDialog();
    virtual ~CReplayInfoDialog();
    CReplayInfoDialog(const CReplayInfoDialog&) = delete;
    CReplayInfoDialog& operator=(const CReplayInfoDialog&) = delete;

    // Forgets the extra record and the cursor's input state (its row stays).
    void Clear();
    // Idle, no header, no choices, mode 0, the caption gone.
    void Reset();
    // Clear, Reset, keep the header (632 bytes of a slot, not owned), the
    // mode, whether the second row is offered and the extra record (null:
    // none), load the sides, then Start.
    void Open(const uint8_t* header, int32_t mode, bool allowSecond, const ReplayInfoExtra* extra);
    // The cursor reads vertical moves again; the row highlight is made.
    void LoadPlayers();
    // The caption slides in, the window fades in: state 1.
    void Start();
    // LoadPlayers and Start again for the kept header, its choices cleared.
    void Reopen();
    // One frame with the owner's pad.
    int32_t Update(const PadState& pad);
    void Draw(int32_t layer) const;
    // Closes at once, the pending choices taken over.
    void CloseNow();

    bool HasWinner() const;
    // The uploader line: the label, then the uploader's display name as the
    // lobby service knows it, or their account number while it knows none.
    std::string UploaderText() const;
    const std::string& CaptionText() const;
    // The second row is hidden outside mode 0 and in mode 0 without allowSecond.
    bool SecondRowHidden() const;
    // The chosen row: row plus scroll top of the cursor.
    int32_t Row() const { return cursor.row + cursor.top; }

    int32_t state = kReplayInfoIdle;
    float alpha = 0.0f;
    uint8_t choiceFirst = 0;
    uint8_t pendingFirst = 0;
    uint8_t choiceSecond = 0;
    uint8_t pendingSecond = 0;
    NetListCursor cursor;
    uint8_t showWinner = 0;
    uint8_t open = 0;
    const uint8_t* header = nullptr;
    uint8_t allowSecond = 0;
    int32_t mode = kReplayInfoSave;
    ReplayInfoExtra extra;
    ReplayInfoTexts texts;
    // The list's sheets: the faces and the win mark.
    DxTexHandle faceSheet = nullptr;
    DxTexHandle iconSheet = nullptr;

private:
    void HandleInput(const PadState& pad);
    void StartClosing();
    void DrawTop(int32_t top, int32_t layer) const;
    int32_t DrawPlayers(int32_t y, int32_t layer) const;
    void DrawRows(int32_t y, int32_t layer) const;

    // The result caption: its x slides from the screen's right edge.
    CDestinationMover caption_;
    bool captionShown_ = false;
    // The row highlight; drawing queues its animations' frames.
    mutable SceneMenuCursor rowCursor_;
    bool cursorLoaded_ = false;
};
