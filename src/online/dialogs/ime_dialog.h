// The online text entry: an online screen asks for one short line (a room
// name, a comment, a search word) through the text entry engine
// (input/text_input.h) and gets one result code back. The dialog draws
// nothing; the owner draws GetText() with a blinking "_" at GetCursor() and
// shows the outcome.
//
// Owners call Open once, Poll every frame until the state is finished, then
// read the result: 4 takes acceptedText (with the decide sound, 156), 3 shows
// common dialog row 97 (the text was refused), 5, 6 and 7 play the cancel
// sound (143).
//
// With the check on, an accepted text is refused when the word filter finds
// a banned word in it after normalising, or when it holds 9 or more entries
// of the banned phone-number list.
#pragma once
#include <cstdint>
#include <string>

#include "input/text_input.h"

enum NetImeDialogState : int32_t {
    kNetImeIdle = 0,
    kNetImeRunning = 1,
    kNetImeClosing = 2,  // the owner asked to close
    kNetImeFinished = 3,
};

enum NetImeDialogResult : int32_t {
    kNetImeNone = 0,
    kNetImeEntering = 1,
    kNetImeEmpty = 2,  // reserved for an empty text where one is required
    kNetImeRefused = 3,
    kNetImeAccepted = 4,
    kNetImeCancelled = 5,
    kNetImeClosed = 6,
    kNetImeNoResult = 7,
};

// The owners' reactions to a result.
constexpr int32_t kNetImeRefusedDialogRow = 97;
constexpr int32_t kNetImeAcceptSound = 156;
constexpr int32_t kNetImeCancelSound = 143;

// The entry's limit: 16 characters, so an accepted text and its terminator
// must fit 2 x 16 + 2 = 34 bytes; a longer one is taken as the empty text.
constexpr int32_t kNetImeMaxLength = 16;

class CNetworkMenuImeDialog {
public:
    explicit CNetworkMenuImeDialog(CImeServices services = {}) : ime(std::move(services)) {}
    virtual ~CNetworkMenuImeDialog() = default;

    // Starts an entry from initialText; false (state and result 0) while the
    // engine is already active.
    bool Open(const std::string& initialText, bool checkText);
    // What owners call every frame.
    void Poll();
    // One frame of a running entry; turns its end into the result.
    void Update();
    // The owner's close: the entry runs on until the player ends it, which
    // then finishes as closed (6) whatever the player chose.
    void PollClosing();
    void RequestClose() { state = kNetImeClosing; }
    void SetRunning() { state = kNetImeRunning; }
    void SetFinished() { state = kNetImeFinished; }
    // The text as typed so far.
    const char* GetText();
    int32_t GetCursor() const { return ime.GetCursor(); }
    void Reset();

    int32_t state = kNetImeIdle;
    int32_t result = kNetImeNone;
    CIme ime;
    std::string acceptedText;
    char textOut[kImeTextBytes] = {};
    int32_t maxLength = 0;
    bool check = false;

private:
    // The accepted text as the candidate buffer holds it.
    std::string Candidate() const;
    bool PassesCheck(const std::string& candidate) const;
};

// The online menus' two text entries, which the online scene and the lobby
// busy test step every frame.
constexpr int32_t kNetMenuImeDialogs = 2;
CNetworkMenuImeDialog& NetMenuImeDialog_Get(int32_t index);
