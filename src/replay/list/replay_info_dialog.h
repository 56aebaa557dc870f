// The replay's information window over the replay list: the match's date,
// the two sides with their characters' pictures and names, and the winner.
// Decide plays the replay, cancel goes back to the list. The window opens
// and closes over a few frames; its result byte says what was chosen.
//
// The list clears and resets it, gives it the slot, the kind, the label and
// the two pictures of the cursor's row, opens it, then updates it once a
// frame until Update answers 0 and reads the result.
#pragma once
#include <cstdint>
#include <string>

#include "gfx/dx_texture.h"
#include "replay/list/replay_list_pictures.h"

// What the window was opened for: an online match, an offline match, a
// replay of the online board.
enum ReplayInfoKind : int32_t {
    kReplayInfoOnline = 2,
    kReplayInfoOffline = 3,
    kReplayInfoBoard = 4,
};

class CReplayInfoDialog {
public:
    // Closed, no slot, no pictures, result 0.
    void Clear();
    // The window shut (open ratio 0), ready to open.
    void Reset();
    // What the window shows, copied from the slot.
    void SetEntry(const uint8_t* slot);
    void Open();
    // One frame: opening, then decide (play) or cancel (back), then closing.
    // Non-zero while the window is open.
    int32_t Update(bool decide, bool cancel);
    void Draw(int32_t layer) const;

    int32_t kind = kReplayInfoOffline;
    bool open = false;
    const char* label = "";
    const ReplayCharaPicture* pictures[2] = {};
    // The list's sheets: the faces and the win mark.
    DxTexHandle faceSheet = nullptr;
    DxTexHandle iconSheet = nullptr;
    uint8_t result = 0;  // non-zero: play

private:
    enum Phase : int32_t { kPhaseShut = 0, kPhaseOpening = 1, kPhaseShown = 2, kPhaseClosing = 3 };

    int32_t phase_ = kPhaseShut;
    int32_t frames_ = 0;
    std::string date_;
    std::string names_[2];
    // The players' names, shown for online matches.
    std::string players_[2];
    uint32_t winner_ = 0;
};
