/*
 * Steps and draws the list as one unit through a small state machine. Open builds the rows, box
 * and icons and enters the shown state, the only one in which Update takes a new row or acts on a
 * request. The request calls merely set flags, so nothing changes until the next Update. From
 * there the list either closes, with its views still stepped until they are gone, or fades, with
 * its views left standing.
 */
#include "online/screens/search_list_panel.h"

#include "flow/scene_fade.h"
#include "online/res/resource_record.h"
#include "online/res/screen_fade_steps.h"
#include "online/screens/boards/four_slot_anim.h"

namespace {

// The guide caption sits on the guide bar in the bar's own style.
constexpr int32_t kListCaptionStyle = 3;

// The cursor pattern data the rows are cut from; null until the record has
// loaded it (the rows are then empty).
CPaniData* ListCursorPattern() {
    return g_NetMenuRes.patCursorEffect.loaded ? &g_NetMenuRes.patCursorEffect.data : nullptr;
}

}  // namespace

NetSearchListPanel::NetSearchListPanel() { Reset(); }

NetSearchListPanel::~NetSearchListPanel() { Clear(); }

void NetSearchListPanel::Open(NetCaption* ownerCaption, int32_t atRow, int32_t atSubRow, bool subListOpen) {
    // Reset also drops requests left from before, so a close or fade asked for ahead of Open is
    // lost.
    Clear();
    Reset();
    caption = ownerCaption;
    rows.Build(ListCursorPattern());
    rows.Setup(kNetSearchListX, kNetSearchListY, atSubRow, &selected);
    // Recorded here so that a first Update with the same row does not set the box's row again.
    row = atRow;
    subRow = atSubRow;
    help.Open(kNetInfoRootMenu, atRow, 0);
    // The player's card beside the list, unless it shows already (the list
    // opened again over the same screen keeps it where it is).
    if (NetFourSlotAnim& card = NetFourSlotAnim_Get(); !card.shown) card.Open(atRow);
    icons.Open(kNetRevealRows);
    // Reads panel.caption, so it has to come after the caption is stored above.
    NetMenu_SetCaptionVariant(*this, subListOpen);
    state = kNetSearchListShown;
}

bool NetSearchListPanel::Update(int32_t atRow, int32_t atSubRow) {
    switch (state) {
    case kNetSearchListShown:
        // The frame that takes a request does not step the views.
        if (fadeRequest) {
            NetMenu_StartScreenFade();
            state = kNetSearchListFading;
        } else if (closeRequest) {
            StartClose();
        } else {
            if (atRow != row) {
                row = atRow;
                help.SetRow(row, 0);
            }
            subRow = atSubRow;
            // The card beside the list follows the chosen row.
            NetFourSlotAnim_Get().Follow(row);
            StepViews();
        }
        break;
    case kNetSearchListClosing: {
        // The row and sub-row arguments are ignored from here on; the views keep the last pair
        // taken while shown.
        StepViews();
        // The caption is waited for only when it was told to finish. In the drop mode, or without
        // a caption, the icons alone decide when the list is closed.
        const bool captionDone =
            !caption || closeMode != kNetSearchListFinishCaption || caption->state == kNetCaptionClosed;
        if (icons.state == kNetRevealClosed && captionDone) state = kNetSearchListClosed;
        break;
    }
    case kNetSearchListFading:
        if (!SceneFade_Update()) state = kNetSearchListFaded;
        break;
    default: break;
    }
    // Tested after the switch, so the very frame that reaches closed or faded already returns
    // false.
    return state != kNetSearchListIdle && state != kNetSearchListClosed && state != kNetSearchListFaded;
}

void NetSearchListPanel::StartClose() {
    NetFourSlotAnim_Get().Hide();
    help.SetHidden(true);
    icons.RequestClose();
    if (caption) {
        if (closeMode == kNetSearchListFinishCaption) {
            caption->Finish();
        } else {
            // This branch leaves the caption's state alone, and Draw goes by that state when it
            // draws the box, so the box's text is emptied along with the caption's.
            caption->text.clear();
            caption->messageId = 0;
            help.ClearText();
        }
    }
    state = kNetSearchListClosing;
}

void NetSearchListPanel::StepViews() {
    if (caption) caption->Update();
    help.Update();
    icons.Update();
    rows.Select(row, subRow);
}

void NetSearchListPanel::Draw(bool dim) {
    if (state == kNetSearchListFaded) {
        NetMenu_DrawBlackCover();
        return;
    }
    if (state != kNetSearchListShown && state != kNetSearchListClosing && state != kNetSearchListFading) return;
    if (caption) caption->Draw();
    icons.Draw(dim);
    rows.Draw(g_NetMenuRes.texListSheet);
    if (caption && caption->state == kNetCaptionShown) NetMenuWindow_DrawCaption(help, kNetSearchListHelpLayer);
    if (state == kNetSearchListFading) {
        // The scene fade is shared, so its layer is set again before each draw.
        g_SceneFade.layer = kNetScreenFadeLayer;
        NetMenu_DrawScreenFade();
    }
}

void NetSearchListPanel::RequestClose(NetSearchListCloseMode how) {
    closeMode = how;
    closeRequest = true;
}

void NetSearchListPanel::Clear() {
    icons.Clear();
    help.Close();
    rows.Clear();
}

void NetSearchListPanel::Reset() {
    state = kNetSearchListIdle;
    closeMode = kNetSearchListDropCaption;
    closeRequest = fadeRequest = false;
    row = 0;
    subRow = -1;
    selected = {};
    rows.Clear();
    help.Close();
    icons.Clear();
}

void NetSearchListPanel::Detach() {
    // Neither Clear nor Reset touches this pointer, so an owner whose caption is going away needs
    // Detach rather than Reset.
    caption = nullptr;
    Clear();
    Reset();
}

void NetMenu_SetCaptionVariant(NetSearchListPanel& panel, bool subListOpen) {
    NetCaption* caption = panel.caption;
    if (!caption) return;
    if (caption->shown) {
        caption->ChangeMessage(subListOpen ? kNetSearchListSubCaptionMessage : kNetSearchListCaptionMessage,
                               kNetSearchListCaptionLayer);
    } else {
        caption->Show(kNetSearchListCaptionMessage, kNetSearchListCaptionLayer, true, kListCaptionStyle);
    }
}
