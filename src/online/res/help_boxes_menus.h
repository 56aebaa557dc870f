// The help boxes of the player-match menus: the description of the item
// under the cursor in the three-line info box under the menu's list. Each
// menu keeps its own holder; they share one state machine and differ in the
// menu-info text kind they read, whether the text is keyed by a line as well
// as an item, whether the owner can make the box invisible, what opening
// does to the online header and background, and the layer they draw on.
//
//   holder                 menu                      kind  key         layer
//   NetCreateMenuHelpBox   room creation             5     item, line  111
//   NetSettingHelpBox      search results, the room  5     item, line  101
//                          setting change dialog,
//                          the invitation sender
//   NetRoomSearchHelpBox   player-match root menu    3     item        the owner's
//   NetSearchMenuHelpBox   room search settings      4     item, line  111
//
// On open, unless the opener asks to keep the background as it is: the
// creation box puts the menu background back to the main one; the setting
// box opens the header's player-match creation band and, when the main
// background shows, clears its room flags. The root-menu box always does
// the latter clearing; the search box always opens the header's search band
// and puts the background back to the main one.
//
// States: 0 idle, 1 opening, 2 shown, 3 closing, 4 closed. An invisible box
// runs through the same states but never loads, steps, re-keys or draws.
//
// `Box` is the online info box (NetAnimeLayer of online/screens/info_box.h)
// or a stand-in with the same members: Open(kind, row, variant), Close(),
// the `built` flag, Update(), SetRow(row, variant), SetHidden(bool) (its
// close flag), and a NetMenuWindow_DrawCaption(box, layer) found beside it.
#pragma once
#include <cstdint>

#include "online/screens/info_box.h"
#include "online/screens/menu_info_text.h"
#include "online/ui/net_header_anim.h"
#include "online/ui/net_menu_bg.h"

enum NetMenuHelpOpenEffect : int32_t {
    // The menu background back to the main one, its flags clear.
    kNetHelpOpenMainBackground,
    // The header's creation band; the main background's flags cleared.
    kNetHelpOpenCreateHeader,
    // Only the main background's flags cleared.
    kNetHelpOpenClearMainBackground,
    // The header's search band; the menu background back to the main one.
    kNetHelpOpenSearchHeader,
};

struct NetMenuHelpBoxKind {
    int32_t textKind;
    // The text is keyed by the item alone (line 0 always).
    bool itemOnly;
    // The opener may keep the background and make the box invisible; such a
    // box draws only while opening, shown or closing.
    bool ownerFlags;
    NetMenuHelpOpenEffect effect;
    // The layer the box draws on; -1 when the owner gives it.
    int32_t layer;
};

inline constexpr NetMenuHelpBoxKind kNetCreateMenuHelp{kNetInfoPlayerMatchCreate, false, true, kNetHelpOpenMainBackground, 111};
inline constexpr NetMenuHelpBoxKind kNetSettingHelp{kNetInfoPlayerMatchCreate, false, true, kNetHelpOpenCreateHeader, 101};
inline constexpr NetMenuHelpBoxKind kNetRoomSearchHelp{kNetInfoPlayerMatchRoot, true, false, kNetHelpOpenClearMainBackground, -1};
inline constexpr NetMenuHelpBoxKind kNetSearchMenuHelp{kNetInfoPlayerMatchSearch, false, false, kNetHelpOpenSearchHeader, 111};

enum NetMenuHelpState : int32_t {
    kNetMenuHelpIdle = 0,
    kNetMenuHelpOpening = 1,
    kNetMenuHelpShown = 2,
    kNetMenuHelpClosing = 3,
    kNetMenuHelpClosed = 4,
};

template <const NetMenuHelpBoxKind& Kind, typename Box = NetAnimeLayer>
class NetMenuHelpBox {
public:
    NetMenuHelpBox() { Clear(); }
    ~NetMenuHelpBox() { box.Close(); }
    NetMenuHelpBox(const NetMenuHelpBox&) = delete;
    NetMenuHelpBox& operator=(const NetMenuHelpBox&) = delete;

    void Clear() {
        state = kNetMenuHelpIdle;
        keepBackground = false;
        closeRequest = false;
        ReleaseBox();
    }
    // Drops the box at once.
    void Close() { Clear(); }
    // The box and its key let go; the state stays.
    void ReleaseBox() {
        line = 0;
        item = 0;
        box.Close();
    }

    // The holders whose owner has a say: keep the background as it is, or
    // run the box invisibly.
    void Open(bool keep, bool isVisible, int32_t newItem, int32_t newLine)
        requires(Kind.ownerFlags)
    {
        Start(keep, isVisible, newItem, newLine);
    }
    void Open(int32_t newItem, int32_t newLine)
        requires(!Kind.ownerFlags && !Kind.itemOnly)
    {
        Start(false, true, newItem, newLine);
    }
    void Open(int32_t newItem)
        requires(Kind.itemOnly)
    {
        Start(false, true, newItem, 0);
    }

    // One frame; true while opening, shown or closing.
    bool Update(int32_t newItem, int32_t newLine = 0) {
        switch (state) {
        case kNetMenuHelpOpening:
            StepBox();
            state = kNetMenuHelpShown;
            break;
        case kNetMenuHelpShown:
            if (closeRequest) {
                box.SetHidden(true);
                state = kNetMenuHelpClosing;
                break;
            }
            if (visible) Rekey(newItem, Kind.itemOnly ? 0 : newLine);
            StepBox();
            break;
        case kNetMenuHelpClosing:
            StepBox();
            state = kNetMenuHelpClosed;
            break;
        default: return false;
        }
        return true;
    }

    void StartClose() {
        box.SetHidden(true);
        state = kNetMenuHelpClosing;
    }
    void SetOpening() { state = kNetMenuHelpOpening; }
    void SetShown() { state = kNetMenuHelpShown; }
    void SetClosed() { state = kNetMenuHelpClosed; }
    // Honoured once shown.
    void RequestClose() { closeRequest = true; }

    void Draw()
        requires(Kind.layer >= 0)
    {
        DrawOn(Kind.layer);
    }
    void Draw(int32_t onLayer)
        requires(Kind.layer < 0)
    {
        DrawOn(onLayer);
    }

    int32_t state = kNetMenuHelpIdle;
    bool keepBackground = false;
    bool visible = !Kind.ownerFlags;
    bool closeRequest = false;
    Box box;
    int32_t line = 0;
    int32_t item = 0;

private:
    void Start(bool keep, bool isVisible, int32_t newItem, int32_t newLine) {
        ReleaseBox();
        Clear();
        line = newLine;
        item = newItem;
        visible = isVisible;
        if (visible) box.Open(Kind.textKind, item, line);
        if (!keep) ApplyOpenEffect();
        keepBackground = keep;
        state = kNetMenuHelpOpening;
    }
    static void ApplyOpenEffect() {
        switch (Kind.effect) {
        case kNetHelpOpenMainBackground: NetMenuBg_Get().Clear(); break;
        case kNetHelpOpenCreateHeader:
            NetHeaderAnim::Instance().Open(NetHeader::PlayerMatchCreate);
            NetMenuBg_Get().Clear(true);
            break;
        case kNetHelpOpenClearMainBackground: NetMenuBg_Get().Clear(true); break;
        case kNetHelpOpenSearchHeader:
            NetHeaderAnim::Instance().Open(NetHeader::PlayerMatchSearch);
            NetMenuBg_Get().Clear();
            break;
        }
    }
    void Rekey(int32_t newItem, int32_t newLine) {
        if (newItem == item && newLine == line) return;
        item = newItem;
        line = newLine;
        box.SetRow(item, line);
    }
    void StepBox() {
        if (visible && box.built) box.Update();
    }
    void DrawOn(int32_t onLayer) {
        if (!visible) return;
        if (Kind.ownerFlags && (state < kNetMenuHelpOpening || state > kNetMenuHelpClosing)) return;
        NetMenuWindow_DrawCaption(box, onLayer);
    }
};

template <typename Box = NetAnimeLayer>
using NetCreateMenuHelpBox = NetMenuHelpBox<kNetCreateMenuHelp, Box>;
template <typename Box = NetAnimeLayer>
using NetSettingHelpBox = NetMenuHelpBox<kNetSettingHelp, Box>;
template <typename Box = NetAnimeLayer>
using NetRoomSearchHelpBox = NetMenuHelpBox<kNetRoomSearchHelp, Box>;
template <typename Box = NetAnimeLayer>
using NetSearchMenuHelpBox = NetMenuHelpBox<kNetSearchMenuHelp, Box>;
