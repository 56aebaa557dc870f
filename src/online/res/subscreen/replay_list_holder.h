// The replay list as one of the online menus' screens: the menus make the
// list object (ReplayList_OpenEmbedded) and the holder opens the replays'
// header band, steps and draws the list each frame and, once the list has
// ended, closes it and tells how: the player went back (done) or chose a
// replay to play (result 3, the shared dialog parameter 1106); the menus
// then play the chosen slot. A scene that must be abandoned (the link lost,
// a sign-out, the store overlay) ends the list as if the player went back.
// Without a list object the holder steps nothing: a frame its owner missed
// never reaches a list that is gone.
//
// Game thread only; the list's loader is joined when it is closed.
#pragma once
#include <cstdint>

constexpr int32_t kNetReplayHolderPlay = 3;
// The shared dialog parameter while a chosen replay plays.
constexpr int32_t kNetReplayHolderDialogParam = 1106;

struct NetReplayListHolder {
    // done and result cleared, the replays' header opened (a header already
    // opening, shown or closing is left as it is).
    void Open();
    void Update();
    // The list, while it exists.
    void Draw();
    void Reset();

    bool done = false;
    // kNetReplayHolderPlay once a replay was chosen, else 0.
    int32_t result = 0;
};

// The open list closed as if the player had gone back: its loader joined,
// its sheets and slots let go, the mode flags cleared. Nothing without one.
void NetReplayListHolder_CloseAsBack();
