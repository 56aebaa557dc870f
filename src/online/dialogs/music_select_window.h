// The online menus' music window: a small pop-up with a title, a label and
// the name of the chosen piece of the music list between two arrows. Left
// and right move through the list; deciding plays the piece at once (opened
// on the music loader while the now-loading cover shows); the stop button
// silences the music, and cancelling after a stop plays the piece chosen
// when the window opened again. The choice is remembered when the window
// closes.
//
// Texts from "grpdat/Network/csv/music_window.csv": row 0 the title, row 1
// the label, rows 2 and 3 the guide line of owners 0 and 1.
#pragma once
#include <cstdint>
#include <string>

#include "online/ui/net_list_cursor.h"

constexpr const char* kNetMusicWindowFile = "grpdat/Network/csv/music_window.csv";

enum NetMusicWindowState : int32_t {
    kNetMusicWindowIdle = 0,
    kNetMusicWindowOpening = 1,
    kNetMusicWindowChoosing = 2,
    kNetMusicWindowLoading = 3,
    kNetMusicWindowClosing = 4,
    kNetMusicWindowClosed = 5,
};

enum NetMusicFrameState : int32_t { kNetMusicFrameClosed = 0, kNetMusicFrameOpening = 1, kNetMusicFrameOpen = 2, kNetMusicFrameClosing = 3 };

class NetSelectWindow {
public:
    // Closed, no owner, nothing chosen.
    void Reset();
    // Opens on the list entry of the current choice (entry 0 when the list
    // does not hold it); nothing while the window is not closed.
    void Open(int32_t withOwner);
    void Update();
    void Draw() const;
    // The owner asks the window to close (it ends a load first).
    void RequestClose();
    // Remembers the choice of the music record.
    static void StoreChoice();

    int32_t frameState = kNetMusicFrameClosed;
    float opacity = 0.0f;
    int32_t state = kNetMusicWindowIdle;
    int32_t owner = 0;
    int32_t openIndex = 0;
    // The row of the last confirmed piece; -1 none or after a stop.
    int32_t slot = -1;
    bool changed = false;
    bool closeRequested = false;
    bool closeAfterLoad = false;
    int32_t frames = 0;
    NetListCursor cursor;
    std::string title;
    std::string label;
    std::string guide;

private:
    void Choose();
    void Cancel();
    void PlaySelection(int32_t row, int32_t index, bool closeAfter);
    void StartClosing();
    void StepFrame();
    void ReadTexts();
};
extern NetSelectWindow g_NetSelectWindow;
