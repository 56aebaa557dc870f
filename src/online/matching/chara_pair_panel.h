// The character pair panel: the pictures of the local player's current
// character choice sliding in beside the matching window's choice, and
// sliding out again when the window closes. The panel owns the motion (a
// horizontal slide from 70 to 102 and a fade, 7 frames each) and the state;
// the pictures themselves are the online screens' character pair, reached
// through NetCharaPairPictures, and the choice comes from the selection the
// owner registers.
//
// States: 0 closed, 1 opening, 2 open, 3 closing, 4 closed after closing.
// Nothing at all happens while the panel's animation set is not loaded.
#pragma once
#include <array>
#include <cstdint>

#include "online/ui/pos_movers.h"

// The local player's character choice: the selection (-1 none), its second
// value and six values (character, colour and setting words).
struct NetCharaSelection {
    int32_t selection = -1;
    int32_t second = 0;
    std::array<int32_t, 6> values{};

    bool operator==(const NetCharaSelection&) const = default;
};

// The character pictures of a selection, drawn with a facing.
class NetCharaPairPictures {
public:
    virtual ~NetCharaPairPictures() = default;
    virtual void Load(const NetCharaSelection& selection) = 0;
    virtual void Release() = 0;
    // The pictures' animations, one frame.
    virtual void Step() = 0;
    virtual void Draw(int32_t x, int32_t y, int32_t alpha, int32_t layer) = 0;
};

// Where the panel reads the current choice; false leaves the selection
// empty.
using NetCharaSelectionSource = bool (*)(NetCharaSelection& out);
void NetCharaPairPanel_SetSelectionSource(NetCharaSelectionSource source);

// The panel animation set's loaded flag, kept by the online resources.
void NetCharaPairPanel_MarkAnimLoaded();
void NetCharaPairPanel_ReleaseAnim();
bool NetCharaPairPanel_AnimLoaded();

constexpr int32_t kNetPairPanelMode = 101;

class NetCharaPairPanel {
public:
    explicit NetCharaPairPanel(NetCharaPairPictures* pictures = nullptr);

    // State 0, the choice forgotten, the movers reset, the pictures let go.
    void Clear();
    // Opens the panel; an opening or open panel whose choice did not change
    // stays as it is (false).
    bool Open();
    // Takes the current choice; true when it differs from the one held.
    bool Refresh();
    void Start();
    // One frame; the fade mover's state, 0 while closed or not loaded.
    int32_t Update();
    void RequestClose() { closeRequested = true; }
    // Updates until the panel stands still (open or closed), at most 65,535
    // times.
    void RunToEnd();
    void Draw(int32_t x, int32_t y, int32_t layer);
    bool Moving() const { return state == 1 || state == 3; }

    int32_t state = 0;
    int32_t mode = 0;
    bool closeRequested = false;
    NetCharaSelection selection;
    CPosMover slide;
    CPosMover fade;
    NetCharaPairPictures* pictures = nullptr;
};
