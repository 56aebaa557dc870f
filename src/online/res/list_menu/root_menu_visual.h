// The first page of a player-match or rank-match menu: up to eight item
// texts that slide in from the left one after the other, a select cursor
// that glides to the item under it, a value column beside the items, the
// item's description under them, the guide caption and a closing screen
// fade. The menu opens it with the item texts, hands it the selected item
// every frame, sets its close or fade request and draws it. The select
// cursor shows as the lit bar of the online cursor pattern where its gliding
// part stands.
//
// States: 0 idle, 1 shown (input), 2 closing, 3 closed, 4 screen fading,
// 5 faded.
#pragma once
#include <cstdint>

#include "online/res/caption.h"
#include "online/screens/info_box.h"
#include "online/screens/reveal_lists.h"
#include "online/ui/net_row_cursors.h"
#include "online/ui/net_select_cursor.h"

enum NetRootVisualState : int32_t {
    kNetRootVisualIdle = 0,
    kNetRootVisualShown = 1,
    kNetRootVisualClosing = 2,
    kNetRootVisualClosed = 3,
    kNetRootVisualFading = 4,
    kNetRootVisualFaded = 5,
};

// Caption mode 1: the caption is the menu's own and is hidden on close;
// otherwise it is emptied.
constexpr int32_t kNetRootCaptionOwn = 1;
constexpr int32_t kNetRootItemLayer = 103;
constexpr int32_t kNetRootHelpLayer = 111;
constexpr int32_t kNetRootCaptionLayer = 110;

// The cursor's place for an item: x 0, y 48 item + 112 (its bar on the
// item's text row, 16 below).
int32_t NetRootMenuVisual_CursorY(int32_t item);
// The caption message of a help text kind: 5 for the rank-match modes, 7
// for the player-match menu, -1 (the caption left alone) for any other.
int32_t NetRootMenuVisual_CaptionMessage(int32_t helpKind);

class NetRootMenuVisual {
public:
    NetRootMenuVisual() { Reset(); }
    ~NetRootMenuVisual() { help.Close(); }
    NetRootMenuVisual(const NetRootMenuVisual&) = delete;
    NetRootMenuVisual& operator=(const NetRootMenuVisual&) = delete;

    void Reset();
    // The items' texts are copied; `selected` is the item under the cursor.
    void Open(int32_t helpKind, NetCaption* withCaption, int32_t selected, int32_t count, const char* const* texts);
    // The cursor and the caption aimed again, the items kept.
    void Refresh(int32_t helpKind, NetCaption* withCaption);
    void Update(int32_t selected);
    void Draw();
    // Only the caption's description while the caption is shown.
    void DrawHelpText();
    void RequestClose() {
        captionMode = 0;
        closeRequest = true;
        secondRequest = true;
    }
    void RequestFade() { fadeRequest = true; }
    // Every item dimmed but this one; all undimmed.
    void SelectOnly(int32_t index) { items.Select(index); }
    void UndimAll() { items.UnselectAll(); }
    void SetShown() { state = kNetRootVisualShown; }
    void SetClosed() { state = kNetRootVisualClosed; }
    void SetFaded() { state = kNetRootVisualFaded; }

    int32_t state = kNetRootVisualIdle;
    int32_t captionMode = 0;
    bool closeRequest = false;
    bool secondRequest = false;
    bool fadeRequest = false;
    NetRevealTextList items;
    NetSelectCursor cursor;
    NetCaption* caption = nullptr;
    NetCaption ownCaption;
    NetAnimeLayer help;
    NetRevealList values;
    int32_t currentItem = 0;
    NetPhaseCursor bar;

private:
    void AimCaption(int32_t helpKind);
    void StartClose();
    void StepParts();
    void DrawCursor();
};
