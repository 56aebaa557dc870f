/*
 * Runs the replay list as a state machine stepped once per frame, either as its own scene or
 * embedded in the online menus. A loader thread reads the texts and decodes the sheets; then the
 * slots load, a view of slot indexes is built for the filter, and the pad moves a cursor over that
 * view until a dialog or the information window takes over. Leaving passes through the fade-out,
 * which writes changed slots, to a finish step that starts a playback or frees the slots. The
 * place, slots and playing header live outside the scene object, so they outlast it.
 */
#include "replay/list/replay_list_scene.h"

#include <algorithm>
#include <cstring>

#include "battle/loop/battle_loop.h"
#include "battle/records/chara_table.h"
#include "boot/global_resources.h"
#include "charaselect/battle_data_load.h"
#include "flow/scene_fade.h"
#include "flow/vs_load_thread.h"
#include "gfx/image_file.h"
#include "input/pad_state.h"
#include "online/dialogs/menu_input.h"
#include "online/ui/net_menu_bg.h"
#include "online/ui/net_network_bg.h"
#include "platform/os/log.h"
#include "replay/replay_controller.h"
#include "replay/replay_save_flow.h"
#include "replay/replay_slots.h"
#include "replay/save/system_save_access.h"
#include "scene/scene_leave.h"
#include "scene/sys_string.h"
#include "shell/game_thread.h"
#include "shell/hook_call.h"
#include "shell/scene_state.h"
#include "shell/scene_switcher.h"
#include "sound/bgm_player.h"
#include "sound/sound_effect_manager.h"

ReplayListPlace g_ReplayListPlace;

namespace {
// The centre of the cursor mark on the first shown row. The drawing takes half the bar's height
// off it, so 147 puts the top of the 56-pixel bar at 119.
constexpr int32_t kRepListCursorTop = 147;
constexpr int32_t kRepListPageStep = 7;
// Pads 1 and 2 answer the list's dialogs.
constexpr uint32_t kRepListDialogPads = 3;
constexpr int32_t kRepListAchievementWatch = 17;
constexpr int32_t kRepListCursorSteps = 5;
constexpr int32_t kRepListCursorFadeSteps = 7;
constexpr int32_t kRepListCursorX = 640;
constexpr int32_t kRepListCaptionSlide = 200;
constexpr int32_t kRepListCaptionSteps = 7;
// The order must match the kRepSheet indexes: the loader fills sheetPixels by position here, while
// the drawing picks a texture by its index.
constexpr const char* kRepListSheetNames[kRepSheetCount] = {kRepListIconSheet, kRepListFaceSheet, kRepListBackSheet,
                                                            kRepListCursorSheet};

enum RepListRow : int32_t {
    kRepListRowDeleteAsk = 5,
    kRepListRowWinMark = 6,
    kRepListRowLockedNotice = 7,
    kRepListRowLockLimit = 9,
    kRepListRowNewer = 10,
    kRepListRowLeaveAsk = 11,
    kRepListRowSignIn = 12,
    kRepListRowVersus = 8,
    kRepListRowWinner1 = 14,
    kRepListRowWinner2 = 15,
    kRepListRowNoWinner = 16,
    kRepListRowInfoTitle = 17,
    kRepListRowOldAsk = 18,
    kRepListRowInfo = 19,
    kRepListRowUploader = 22,
};
// The information window's rows: play and back.
constexpr int32_t kRepListWordPlay = 27;
// These two index the system strings, not the list's own texts, where row 5 is the delete
// question.
constexpr int32_t kRepListWordBack = 5;

enum RepListSound : int32_t { kRepListSeCancel = 143, kRepListSeMove = 150, kRepListSeDecide = 156 };

// The list signs in to no network (see Decide), so it never leaves a session
// running: the online resources it loaded go by their steps.
constexpr int32_t kRepListOnlineReleaseLevel = 3;

ReplayListServices g_repListServices;

std::unique_ptr<ReplaySlots> g_repListSlots;
std::unique_ptr<ReplayListScene> g_repListScene;
// The playing slot's header and where the playback came from (-1 none).
uint8_t g_repListPlayHeader[kReplaySlotHeaderBytes] = {};
int32_t g_repListPlaySource = -1;
// A playback from the online menus came to its end and went back to them.
bool g_repListBackToOnline = false;
ReplayListModeFlags g_repListFlags;
// The slot an embedded list ended on to play (-1 none): it outlives the
// list object for the online menus' playback.
int32_t g_repListChosenSlot = -1;

void RepListSound(int32_t number) { SoundEffect_GetManager().Play("normal_se", number); }

bool RepListAnswered(const CSceneMessageDlg& dialog) { return dialog.result != kDlgResultNone; }

// The cursor indexes the view, and the view holds slot indexes: with a view of 3, 9, 12 and the
// cursor on 1 this gives slot 9. The pointer leads into the shared slots, so a change made through
// it changes the stored slot. An empty view or a cursor outside it gives null.
uint8_t* RepListCursorSlot(const ReplayListScene& scene) {
    const int32_t cursor = g_ReplayListPlace.cursor;
    if (cursor < 0 || cursor >= int32_t(scene.view.size())) return nullptr;
    return ReplayList_Slots().Slot(scene.view[size_t(cursor)]);
}

// The battle the playback left behind goes as the winner demo lets it go.
void RepListReleaseBattle() {
    BtlProc_ReleaseResources(true, 0);
    BtlComboPattern_Release();
    CharaSel_ReleaseBattleData();
}
}  // namespace

// The slots are made on first use, so calling this after ReplayList_FreeSlots brings back a new
// set. To learn whether slots exist without making them, ask ReplayList_HasSlots.
ReplaySlots& ReplayList_Slots() {
    if (!g_repListSlots) g_repListSlots = std::make_unique<ReplaySlots>();
    return *g_repListSlots;
}
bool ReplayList_HasSlots() { return g_repListSlots != nullptr; }
void ReplayList_FreeSlots() { g_repListSlots.reset(); }

int32_t ReplayList_BuildView(int32_t filter, std::vector<int32_t>& view) {
    return ReplayView_Build(ReplayList_Slots(), filter, g_BtlCharaTable.order, view);
}

// Walks the filters in a circle and stops at the first one that shows a replay. Adding count
// before the remainder keeps a backward step from going negative: with 10 filters, from 0 by -1,
// (0 - 1 + 10) % 10 is 9. A walk that comes round to its start found no other filter with replays
// and answers 0, the filter for all.
int32_t ReplayList_StepFilter(int32_t from, int32_t step) {
    const int32_t count = ReplayView_FilterCount(g_BtlCharaTable.order);
    std::vector<int32_t> view;
    int32_t filter = from;
    for (;;) {
        filter = (filter + step + count) % count;
        if (filter == from) return 0;
        if (ReplayList_BuildView(filter, view) > 0) return filter;
    }
}

// Brings the place inside a view of count rows with the cursor on a shown row. With eight shown
// rows, 20 replays, cursor 15 and first row 3, the first row may be at most 12 and stays 3; the
// cursor would then stand 12 rows down, so the first row becomes 15 - 7 = 8.
void ReplayList_ClampPlace(ReplayListPlace& place, int32_t count) {
    if (count <= 0) {
        place.cursor = place.firstRow = 0;
        return;
    }
    place.cursor = std::clamp(place.cursor, 0, count - 1);
    place.firstRow = std::max(0, std::min(place.firstRow, count - kRepListRows));
    place.firstRow = std::min(place.firstRow, place.cursor);
    if (place.cursor - place.firstRow >= kRepListRows) place.firstRow = place.cursor - (kRepListRows - 1);
}

// Runs on the loader's thread while the game thread shows the loading picture. It decodes pixels
// only; StartScene makes the textures on the game thread.
void ReplayListLoader::Body() {
    if (!scene_.embedded) Hook_Call(g_repListServices.loadOnlineResources);
    scene_.texts.Load(kRepListTextsFile);
    for (int32_t sheet = 0; sheet < kRepSheetCount; ++sheet)
        DxImage_Decode(kRepListSheetNames[sheet], &scene_.sheetPixels[sheet]);
    // Stored last and with release order: the game thread reads it with acquire, so once it sees
    // true the texts and the pixels are complete.
    loaded.store(true, std::memory_order_release);
}

// The dialogs stand centred on the screen.
ReplayListScene::ReplayListScene() { dialog.x = dialog.y = kDlgDefaultPosition; }

ReplayListScene::~ReplayListScene() {
    // The loader writes into this object's texts and pixels, so it must have ended before any
    // member goes. The online resources are let go after the join for the same reason, as the
    // loader's thread is what loads them.
    SceneResourceThread_Join(&loader);
    if (!embedded) Hook_Call(g_repListServices.releaseOnlineResources, kRepListOnlineReleaseLevel);
    for (DxTexHandle& sheet : sheets) {
        DxTex_Release(sheet);
        sheet = nullptr;
    }
}

const char* ReplayListScene::Text(int32_t row) const { return row >= 0 ? texts.Get(uint32_t(row)) : ""; }

// Shows one text row as a message, with the dialog's position carried across its Reset. It leaves
// the list's state alone: the caller sets the state that waits for the answer, and without that
// nothing would read the result.
void ReplayListScene::OpenDialog(int32_t row, int32_t buttons, int32_t cursorId) {
    const int32_t x = dialog.x, y = dialog.y;
    dialog.Reset();
    dialog.SetButtons(buttons, cursorId);
    // Inside the online menus only their owner pad answers.
    dialog.acceptedPlayers = embedded ? 1u << uint32_t(NetMenuInput_OwnerPad()) : kRepListDialogPads;
    dialog.x = x;
    dialog.y = y;
    dialog.layer = dialog.textLayer = 900;
    dialog.SetMessage(Text(row));
    dialog.Open();
}

// Slides the mark to the cursor's row on the screen, counted from the first shown row: cursor 5
// with first row 2 stands three row heights below the top position. Starting from the present
// value lets a new move take over a slide that is still under way.
void ReplayListScene::MoveCursorMark() {
    const int32_t target = (g_ReplayListPlace.cursor - g_ReplayListPlace.firstRow) * kRepListRowHeight + kRepListCursorTop;
    EaseMover_StartOut(&cursorY, cursorY.value, target, kRepListCursorSteps);
}

void ReplayListScene::ShowCaption() {
    // EnterList comes here after every dialog, so without this test the caption would slide in
    // again each time. It slides anew where captionShown was cleared, as for the sign-in question
    // and the information window.
    if (captionShown) return;
    captionShown = true;
    EaseMover_StartOut(&captionSlide, kRepListCaptionSlide, 0, kRepListCaptionSteps);
}

// Once the loader has ended: the sheets become textures, the music starts,
// the scene fades in and the cursor fades in on its row.
void ReplayListScene::StartScene() {
    SceneResourceThread_Join(&loader);
    if (!embedded) Hook_Call(g_repListServices.finishOnlineResources);
    for (int32_t sheet = 0; sheet < kRepSheetCount; ++sheet) {
        sheets[sheet] = DxTex_CreateFromPixels(sheetPixels[sheet]);
        sheetPixels[sheet] = {};
    }
    // The window borrows these handles. The list's destructor releases them, so they must not be
    // released through the window too.
    info.faceSheet = sheets[kRepSheetFaces];
    info.iconSheet = sheets[kRepSheetIcons];
    if (!embedded) {
        g_SceneFade.red = g_SceneFade.green = g_SceneFade.blue = 0;
        SceneFade_Start(255, 0, kRepListFadeFrames);
        Bgm_Load(kRepListBgm);
        Bgm_Play();
    }
    // The mark is put straight on the remembered row with no steps, so that after a playback it
    // fades in where it was and does not slide there.
    const int32_t y = (g_ReplayListPlace.cursor - g_ReplayListPlace.firstRow) * kRepListRowHeight + kRepListCursorTop;
    EaseMover_Start(&cursorX, kRepListCursorX, kRepListCursorX, 0);
    EaseMover_Start(&cursorY, y, y, 0);
    EaseMover_StartOut(&cursorAlpha, 0, 255, kRepListCursorFadeSteps);
    cursorAnim = 1;
    state = kRepListFadeIn;
}

// Phase 0 shows no cursor, phase 1 fades it in and phase 2 moves it. The position movers wait for
// the fade to end, so a move asked for during the fade is seen to start after it.
void ReplayListScene::StepCursor() {
    if (cursorAnim == 1) {
        if (EaseMover_Step(&cursorAlpha) < 0) cursorAnim = 2;
    } else if (cursorAnim == 2) {
        EaseMover_Step(&cursorX);
        EaseMover_Step(&cursorY);
    }
}

void ReplayListScene::RebuildView() { viewCount = ReplayList_BuildView(g_ReplayListPlace.filter, view); }

void ReplayListScene::EnterList() {
    state = kRepListInput;
    ShowCaption();
}

// Both ways out, back and play, come through here. Embedded there is no fade of its own, so the
// fade-out state waits just for a fade already running and for the slots to be written.
void ReplayListScene::Leave() {
    if (!embedded) SceneFade_FadeOut(kRepListFadeFrames);
    state = kRepListFadeOut;
}

// Notes the wish to play and nothing more. Finish acts on it after the fade-out state has written
// any changed locks and deletions, so those are saved before the playback begins.
void ReplayListScene::BeginPlay() {
    playRequested = true;
    Leave();
}

void ReplayListScene::LoadDone() {
    ReplayListPlace& place = g_ReplayListPlace;
    // Filters from 2 up stand for positions in the character order (filter 2 is its first entry),
    // so a number past the end would name no character; it falls back to all replays.
    if (place.filter < 0 || place.filter >= ReplayView_FilterCount(g_BtlCharaTable.order)) place.filter = 0;
    RebuildView();
    // The remembered filter may have lost its last replay. Showing all is better than an empty
    // list while other replays exist.
    if (viewCount == 0 && place.filter != 0) {
        place.filter = 0;
        RebuildView();
    }
    // New saves may have dropped slots of the remembered filter since the
    // place was kept.
    ReplayList_ClampPlace(place, viewCount);
    const int32_t y = (place.cursor - place.firstRow) * kRepListRowHeight + kRepListCursorTop;
    EaseMover_Start(&cursorY, y, y, 0);
    listShown = true;
    EnterList();
    // Slots of a newer format end the visit: the list is hidden, and answering the notice leaves.
    // This comes after EnterList because that sets the input state, which the notice has to
    // replace.
    if (ReplaySlots_HoldNewer(ReplayList_Slots())) {
        listShown = false;
        OpenDialog(kRepListRowNewer, kDlgButtonsOk);
        state = kRepListNewerNotice;
    }
}

void ReplayListScene::StepFilter(int32_t step) {
    ReplayListPlace& place = g_ReplayListPlace;
    // The place goes to the top before the view changes, since the old cursor may lie beyond the
    // end of the new view.
    place.cursor = place.firstRow = 0;
    MoveCursorMark();
    place.filter = ReplayList_StepFilter(place.filter, step);
    RebuildView();
    RepListSound(kRepListSeMove);
}

// Moves by one row, or by a page with left and right. A fresh press at an end wraps to the other
// end, while a held direction stops there. With 20 replays, up on row 0 wraps to row 19 when newly
// pressed and stays on 0 when held. Left from row 3 asks for -4 and stops at 0 first; another
// fresh left from 0 then wraps. The view must not be empty, or the clamp would have an upper bound
// below its lower one; ListInput sees to that.
void ReplayListScene::MoveCursor(const ReplayListKeys& keys) {
    ReplayListPlace& place = g_ReplayListPlace;
    // The cursor and the first row move in the same direction here, so their sum changes exactly
    // when the place does.
    const int32_t before = place.cursor + place.firstRow;
    const int32_t last = viewCount - 1;
    int32_t cursor = place.cursor;
    bool clamp = true;
    if (keys.up) {
        cursor -= 1;
        clamp = heldUpLeft;
    } else if (keys.down) {
        cursor += 1;
        clamp = heldDownRight;
    } else if (keys.left) {
        cursor -= kRepListPageStep;
        clamp = heldUpLeft || place.cursor != 0;
    } else if (keys.right) {
        cursor += kRepListPageStep;
        clamp = heldDownRight || place.cursor != last;
    }
    if (keys.up || keys.down || keys.left || keys.right) {
        if (clamp || (cursor >= 0 && cursor <= last)) {
            place.cursor = std::clamp(cursor, 0, last);
            place.firstRow = std::min(place.firstRow, place.cursor);
            if (place.cursor - place.firstRow >= kRepListRows) place.firstRow = place.cursor - (kRepListRows - 1);
        } else if (cursor < 0) {
            place.cursor = last;
            place.firstRow = std::max(0, viewCount - kRepListRows);
        } else {
            place.cursor = 0;
            place.firstRow = 0;
        }
    }
    // Kept for the next frame, and therefore set after the move: the frame that first sees a press
    // must still find the direction not held. The numbers are laid out like a number pad, and the
    // diagonals 1 and 9 count for both pairs.
    heldUpLeft = keys.held == 7 || keys.held == 8 || keys.held == 9 || keys.held == 4 || keys.held == 1;
    heldDownRight = keys.held == 1 || keys.held == 2 || keys.held == 3 || keys.held == 6 || keys.held == 9;
    if (place.cursor + place.firstRow != before) {
        RepListSound(kRepListSeMove);
        MoveCursorMark();
    }
}

void ReplayListScene::ToggleLock() {
    uint8_t* slot = RepListCursorSlot(*this);
    if (!slot) return;
    RepListSound(kRepListSeMove);
    // The limit matters just for locking; a locked slot can be unlocked while the limit is
    // reached.
    if (!ReplaySlot_IsLocked(slot) && ReplaySlots_LockedCount(ReplayList_Slots()) >= kReplaySlotLockLimit) {
        OpenDialog(kRepListRowLockLimit, kDlgButtonsOk);
        state = kRepListLockNotice;
        return;
    }
    ReplaySlot_SetLocked(slot, !ReplaySlot_IsLocked(slot));
    // Nothing is written yet. The fade-out state writes all changes of the visit in one go.
    dirty = true;
}

void ReplayListScene::AskDelete() {
    uint8_t* slot = RepListCursorSlot(*this);
    if (!slot) return;
    RepListSound(kRepListSeDecide);
    if (ReplaySlot_IsLocked(slot)) {
        OpenDialog(kRepListRowLockedNotice, kDlgButtonsOk);
        state = kRepListLockedNotice;
        return;
    }
    // The view position is turned into a slot index now, and StepDelete removes that slot if the
    // answer is yes.
    deleteSlot = view[size_t(g_ReplayListPlace.cursor)];
    OpenDialog(kRepListRowDeleteAsk, kDlgButtonsYesNo, kDlgResultDeclined);
    state = kRepListAskDelete;
}

void ReplayListScene::Decide() {
    const uint8_t* slot = RepListCursorSlot(*this);
    if (!slot) return;
    RepListSound(kRepListSeDecide);
    switch (ReplaySlot_Kind(slot)) {
    case kReplayKindRanked:
    case kReplayKindCasual:
    case kReplayKindRoom:
        // Inside the online menus the player is signed in. Elsewhere this
        // game has no network sign-in yet: online matches ask, and the
        // answer finds the player not signed in.
        if (embedded && !g_repListFlags.networkLost) return OpenInfoDialog();
        OpenDialog(kRepListRowSignIn, kDlgButtonsYesNo, kDlgResultDeclined);
        // Hides the caption behind the question; EnterList slides it in again after the answer.
        captionShown = false;
        state = kRepListAskSignIn;
        return;
    case kReplayKindOffline:
    case kReplayKindBoard: return OpenInfoDialog();
    default: return;
    }
}

// Expects a slot under the cursor, which Decide has checked. The window keeps the pointer to the
// slot's header, so the slots must stay in place until it closes. The pictures are those the
// drawing loaded for the shown row, two per row: the fourth shown row, number 3, uses pictures 6
// and 7.
void ReplayListScene::OpenInfoDialog() {
    const uint8_t* slot = RepListCursorSlot(*this);
    const uint8_t kind = ReplaySlot_Kind(slot);
    const bool online = kind == kReplayKindRanked || kind == kReplayKindCasual || kind == kReplayKindRoom;
    const int32_t mode = online ? kReplayInfoOnline : kind == kReplayKindBoard ? kReplayInfoBoard : kReplayInfoOffline;
    info.texts = ReplayList_InfoTexts(texts);
    const int32_t row = g_ReplayListPlace.cursor - g_ReplayListPlace.firstRow;
    ReplayInfoExtra extra;
    extra.text = Text(kRepListRowInfo);
    extra.pictures[0] = &pictures[2 * row];
    extra.pictures[1] = &pictures[2 * row + 1];
    info.Clear();
    info.Reset();
    info.Open(slot, mode, false, &extra);
    captionShown = false;
    state = kRepListInfo;
}

// The information window: its play row plays (asking first for a replay of
// an older format), back and cancel go back to the list. Any pad moves it.
void ReplayListScene::StepInfoDialog() {
    PadState view;
    NetMenuInput_Read(view);
    if (info.Update(view)) return;
    // Read before Reset, which clears the choices.
    const bool play = info.choiceFirst != 0 || info.choiceSecond != 0;
    info.Clear();
    info.Reset();
    if (!play) return EnterList();
    // The cursor cannot move while the window has the input, so this is still the slot the window
    // showed.
    if (ReplaySlot_Version(RepListCursorSlot(*this)) > kReplaySlotOldVersion) return BeginPlay();
    OpenDialog(kRepListRowOldAsk, kDlgButtonsYesNo, kDlgResultDeclined);
    state = kRepListAskOld;
}

// The order decides what one frame can do. Cancel comes first, and the filter keys come before the
// test for an empty view, so a player can still leave it or change the filter. Every later key
// needs a row.
void ReplayListScene::ListInput(const ReplayListKeys& keys) {
    if (keys.cancel && embedded) {
        RepListSound(kRepListSeCancel);
        return Leave();
    }
    if (keys.cancel) {
        OpenDialog(kRepListRowLeaveAsk, kDlgButtonsYesNo, kDlgResultDeclined);
        state = kRepListAskLeave;
        RepListSound(kRepListSeCancel);
        return;
    }
    if (keys.nextFilter) StepFilter(+1);
    else if (keys.prevFilter) StepFilter(-1);
    if (viewCount == 0) return;
    MoveCursor(keys);
    if (keys.lock) ToggleLock();
    // ToggleLock may have opened its notice. Going on could open a second dialog over it in the
    // same frame and replace its state.
    if (state != kRepListInput) return;
    if (keys.remove) return AskDelete();
    if (keys.points) {
        showPoints = !showPoints;
        RepListSound(kRepListSeMove);
    }
    if (keys.results) {
        showResults = !showResults;
        RepListSound(kRepListSeMove);
    }
    if (keys.decide) Decide();
}

// Waits for the answer, then removes the kept slot and builds the view again, because the old one
// still lists the deleted slot. A no changes nothing and goes back to the list.
void ReplayListScene::StepDelete() {
    if (!RepListAnswered(dialog)) return;
    if (dialog.result == kDlgResultAccepted) {
        ReplayListPlace& place = g_ReplayListPlace;
        ReplaySlots_Compact(ReplayList_Slots(), deleteSlot);
        RebuildView();
        if (viewCount > 0) {
            // Deleting the last of 20 replays with cursor 19 and first row 12 leaves 19: the
            // cursor goes to 18, and as 19 - 12 fills just seven of eight rows, the first row goes
            // to 11. Thus the page stays full.
            if (place.cursor >= viewCount) --place.cursor;
            if (viewCount >= kRepListRows && viewCount - place.firstRow < kRepListRows) --place.firstRow;
            ReplayList_ClampPlace(place, viewCount);
            MoveCursorMark();
        }
        dirty = true;
    }
    deleteSlot = -1;
    EnterList();
}

// Ends the visit in one of three ways. Embedded, the chosen slot index is left for the online
// menus. As its own scene the list starts the playback itself. Going back, or a playback that
// would not start, frees the slots. Both playing ways keep them, so that the list need not load
// them again on return.
void ReplayListScene::Finish() {
    if (!embedded) Bgm_Stop();
    if (playRequested) {
        const uint8_t* slot = RepListCursorSlot(*this);
        const int32_t index = slot ? view[size_t(g_ReplayListPlace.cursor)] : -1;
        // The online menus play the slot they read from the list themselves;
        // the slots stay for them.
        if (embedded && index >= 0) {
            g_repListChosenSlot = index;
            result = kRepListPlaying;
            state = kRepListDone;
            return;
        }
        // The source kept with the playback: 1 for a network list whose connection holds, else 0.
        // ReplayList_FrameStep brings both back to this list.
        const bool signedIn = g_repListFlags.networkList && !g_repListFlags.networkLost;
        if (index >= 0 && ReplayList_StartPlayback(signedIn ? 1 : 0, index)) {
            result = kRepListPlaying;
            state = kRepListDone;
            return;
        }
        Log_Line("replay list: the replay could not be played; back to the title");
    }
    ReplayList_FreeSlots();
    // Cleared together with the slots. Otherwise the next visit would find the flow still
    // answering loaded and, if its own load failed, could take that for success.
    ReplaySaveFlow_ClearLoaded();
    result = kRepListBack;
    state = kRepListDone;
}

void ReplayListScene::StepState() {
    switch (state) {
    case kRepListStart:
        // The first frame just starts the loader, and the loading picture runs from then on. Later
        // frames wait until the thread has ended and its flag is set.
        if (!loaderStarted) {
            loaderStarted = true;
            g_NowLoading.Restart();
            SceneResourceThread_Start(&loader);
            return;
        }
        if (SceneResourceThread_IsRunning(&loader) || !loader.loaded.load(std::memory_order_acquire)) return;
        return StartScene();
    case kRepListFadeIn:
        if (g_SceneFade.active) return;
        // Back from a playback, the slots it came from are still here.
        if (!ReplayList_HasSlots()) ReplaySaveFlow_StartLoad(kRepListDialogPads, &ReplayList_Slots());
        state = kRepListLoad;
        return;
    case kRepListLoad:
        if (ReplaySaveFlow_IsBusy()) return;
        // After a playback the slots were kept and no load was started, so this relies on the flow
        // still answering loaded from the earlier visit. A failed load frees the slots and leaves
        // as if the player had gone back.
        if (ReplaySaveFlow_Loaded()) return LoadDone();
        ReplayList_FreeSlots();
        return Leave();
    case kRepListInput: {
        PadState pad;
        // Inside the online menus their owner pad moves the list.
        if (embedded) NetMenuInput_Read(pad);
        else PadState_GetAnyPad(pad);
        ReplayListKeys keys;
        // A direction counts as a key on the frame it changes, while held carries the present
        // direction, which MoveCursor uses to tell a fresh press from a held one.
        const bool changed = pad.dir.Changed();
        keys.up = changed && pad.dir.newDir == 8;
        keys.down = changed && pad.dir.newDir == 2;
        keys.left = changed && pad.dir.newDir == 4;
        keys.right = changed && pad.dir.newDir == 6;
        keys.held = pad.dir.dir;
        keys.cancel = PadState_CheckCancel(pad, kPadTestPressed) != 0;
        keys.decide = PadState_CheckDecide(pad, kPadTestPressed) != 0;
        keys.prevFilter = pad.buttons[5] & kPadPressed;
        keys.nextFilter = pad.buttons[4] & kPadPressed;
        keys.lock = pad.buttons[1] & kPadPressed;
        keys.remove = pad.buttons[9] & kPadPressed;
        keys.points = pad.buttons[6] & kPadPressed;
        keys.results = pad.buttons[0] & kPadPressed;
        // Button 0 and 1 may be decide and cancel too: those win.
        if (keys.decide || keys.cancel) keys.results = keys.lock = false;
        return ListInput(keys);
    }
    case kRepListInfo: return StepInfoDialog();
    case kRepListAskLeave:
        if (!RepListAnswered(dialog)) return;
        if (dialog.result == kDlgResultAccepted) return Leave();
        return EnterList();
    case kRepListFadeOut:
        if (dirty) {
            ReplaySaveFlow_StartWrite(kRepListDialogPads, ReplayList_Slots());
            // Cleared as the write starts, since this state runs on every frame until the write
            // and the fade have both ended and would otherwise start it again.
            dirty = false;
        }
        if (ReplaySaveFlow_IsBusy() || g_SceneFade.active) return;
        if (!embedded) Hook_Call(g_repListServices.finishItemReset);
        state = kRepListFinish;
        return;
    case kRepListLockNotice:
    case kRepListLockedNotice:
        if (RepListAnswered(dialog)) EnterList();
        return;
    case kRepListAskSignIn:
        if (!RepListAnswered(dialog)) return;
        if (dialog.result == kDlgResultAccepted) Log_Line("replay list: this game cannot sign in to a network yet");
        return EnterList();
    case kRepListAskDelete: return StepDelete();
    case kRepListNewerNotice:
        if (RepListAnswered(dialog)) Leave();
        return;
    case kRepListFinish:
        // The card items' reset ends before the list goes.
        if (!embedded && itemResetBusy) return;
        return Finish();
    case kRepListAskOld:
        if (!RepListAnswered(dialog)) return;
        if (dialog.result == kDlgResultAccepted) return BeginPlay();
        return EnterList();
    default: return;
    }
}

// Fades, dialog and movers step before the state does, so the state sees a finished fade or a
// given answer on the same frame. The answer is 0 while the list runs and the result once it is
// done.
int32_t ReplayListScene::Update() {
    ++frames;
    if (state == kRepListStart) g_NowLoading.Update();
    SceneFade_Update();
    dialog.Update();
    EaseMover_Step(&captionSlide);
    // The online backgrounds the list's load built run behind it; inside
    // the online menus, which run them already, it leaves them to those.
    if (!embedded) {
        NetNetworkBg_Update(NetBgView_Instance());
        NetRandomMenuBg_Update();
    }
    StepCursor();
    StepState();
    if (!embedded && state != kRepListStart)
        itemResetBusy = Hook_Ask(g_repListServices.pollItemReset, 0) != 0;
    // A scene that must go back to the title may leave except while its
    // loader runs, while it loads the slots, writes or finishes.
    SceneLeaveAllowed = state != kRepListStart && state != kRepListLoad && state != kRepListFinish &&
                        !(state == kRepListFadeOut && ReplaySaveFlow_IsBusy());
    return state == kRepListDone ? result : 0;
}

ReplayInfoTexts ReplayList_InfoTexts(const CCsvTextData& texts) {
    const auto text = [&](int32_t row) -> std::string { return texts.Get(uint32_t(row)); };
    // The order is that of the fields in ReplayInfoTexts. The save text is empty because the list
    // opens the window in modes without a save row.
    return {text(kRepListRowInfoTitle),  "",
            SysString_Get(kRepListWordPlay), SysString_Get(kRepListWordBack),
            {text(kRepListRowWinner1), text(kRepListRowWinner2)},
            text(kRepListRowNoWinner),   text(kRepListRowUploader),
            text(kRepListRowVersus),     text(kRepListRowWinMark)};
}

bool ReplayList_StartPlayback(int32_t source, int32_t slotIndex) {
    if (slotIndex < 0 || slotIndex >= kReplaySlotCount) return false;
    const std::string what = "slot " + std::to_string(slotIndex);
    return ReplayList_StartSlotPlayback(source, ReplayList_Slots().Slot(slotIndex), what.c_str());
}

// Takes any slot's bytes, not just one of the list's. Each step can refuse: the length, the
// reading of the replay and the start of the playback. The source is set after all of them, so a
// refused replay is not reported as a new playback.
bool ReplayList_StartSlotPlayback(int32_t source, const uint8_t* slot, const char* what) {
    const uint32_t length = ReplaySlot_DataLength(slot);
    if (length == 0) {
        Log_Line("replay list: %s holds no replay of a length a slot can have", what);
        return false;
    }
    CReplayFile& replay = g_ReplayCtl.replay;
    if (!replay.ReadAll(ReplaySlot_Data(slot), length)) {
        Log_Line("replay list: %s is not a replay: %s", what, replay.errorText.c_str());
        return false;
    }
    // Copied, so that the header can be asked for during the playback even if the slot's memory
    // has gone.
    std::memcpy(g_repListPlayHeader, slot, kReplaySlotHeaderBytes);
    if (!ReplayCtl_StartPlayback()) return false;
    // Who played each side, as the slot keeps it.
    for (int32_t side = 0; side < kReplaySides; ++side) {
        const std::string name = ReplaySlot_PlayerName(slot, side);
        ReplaySidePlayerSetup setup;
        // This points into name, which lives until the end of this pass of the loop, so the setup
        // has to be handed over within it.
        setup.name = name.c_str();
        setup.chara = int32_t(replay.header.sides[side].chara);
        // The low 16 bits are the colour here: 0x00010003 gives 3.
        setup.colour = int32_t(replay.header.sides[side].colour & 0xFFFFu);
        setup.values[0] = int32_t(ReplaySlot_Points(slot, side));
        ReplayCtl_SetupSidePlayer(side, setup);
        ReplayCtl_SetSideOnlineId(side, {ReplaySlot_Account(slot, side), 0});
    }
    Log_Line("replay list: %s was played by \"%s\" and \"%s\"", what, g_ReplayCtl.sidePlayers[0].name.c_str(),
             g_ReplayCtl.sidePlayers[1].name.c_str());
    g_repListPlaySource = source;
    if (ReplaySlot_Kind(slot) == kReplayKindOffline || ReplaySlot_HasSideFlag(slot)) {
        if (!g_AchievementFlags[kRepListAchievementWatch]) TrophyUnlock_Request(kRepListAchievementWatch);
    }
    Log_Line("replay list: playing %s (frame %lld of the run)", what, (long long)g_GameThread.framesRun + 1);
    return true;
}

bool ReplayList_IsListPlayback() {
    return g_ReplayCtl.mode == kReplayCtlPlay && (g_repListPlaySource == 0 || g_repListPlaySource == 1);
}

const uint8_t* ReplayList_GetPlaybackHeader() {
    return g_ReplayCtl.mode == kReplayCtlPlay && g_repListPlaySource >= 0 ? g_repListPlayHeader : nullptr;
}

int32_t ReplayList_GetPlaybackSource() { return g_repListPlaySource; }

// Watches a running playback from outside the list, whose scene object is gone by then. It goes
// back once the win demo is showing and the replay's result is no longer running; the battle's
// resources are released before the scene changes.
void ReplayList_FrameStep() {
    if (g_repListPlaySource < 0 || g_repListPlaySource > kRepListSourceOnlineMenus) return;
    const int32_t scene = g_SceneState.scene;
    // A playback quit on the way (from the pause menu) has gone elsewhere:
    // it no longer comes back.
    if (scene != kSceneVsScreen && scene != kSceneBattle && scene != kSceneWinDemo) {
        g_repListPlaySource = -1;
        return;
    }
    if (scene != kSceneWinDemo || ReplayCtl_PlayResult() == ReplayPlayResult::Running) return;
    const bool online = g_repListPlaySource == kRepListSourceOnlineMenus;
    Log_Line(online ? "replay list: the playback is over; back to the online menus"
                    : "replay list: the playback is over; back to the list");
    // Cleared before the change, so the next frame does not ask for it a second time.
    g_repListPlaySource = -1;
    g_repListBackToOnline = online;
    RepListReleaseBattle();
    Scene_Change(online ? kSceneOnlineMenu : kSceneReplayList, kEnteredJust);
}

// Reading the mark clears it, so one finished playback sends the online menus back to the list's
// place once.
bool ReplayList_TakeBackToOnline() {
    const bool back = g_repListBackToOnline;
    g_repListBackToOnline = false;
    return back;
}

int32_t SceneProc_ReplayList() {
    if (g_SceneEntered != kEnteredNone) {
        g_SceneEntered = kEnteredNone;
        g_repListScene = std::make_unique<ReplayListScene>();
        Hook_Call(g_repListServices.beginItemReset);
        Log_Trace("replay list: entered (frame %lld of the run)", (long long)g_GameThread.framesRun + 1);
    }
    if (!g_repListScene) return 1;
    if (Scene_MustReturnToTitle()) {
        g_repListScene.reset();
        Scene_ReturnToTitle();
        return 1;
    }
    const int32_t result = g_repListScene->Update();
    // A result below 0 means the list is done: the object goes without a last drawing, and its
    // destructor releases the textures. Just the back result asks for the title here.
    if (result >= 0) {
        g_repListScene->Draw();
        return 1;
    }
    g_repListScene.reset();
    if (result == kRepListBack) Scene_Change(kSceneTitle, kEnteredJust);
    return 1;
}

ReplayListScene& ReplayList_OpenEmbedded() {
    g_repListScene = std::make_unique<ReplayListScene>();
    // Must be set before the first Update, which starts the loader: the loader's thread reads it
    // to decide whether to load the online resources.
    g_repListScene->embedded = true;
    g_repListFlags = ReplayListModeFlags{true, false, true};
    g_repListChosenSlot = -1;
    return *g_repListScene;
}

int32_t ReplayList_Update() { return g_repListScene ? g_repListScene->Update() : 0; }

void ReplayList_Draw() {
    if (g_repListScene) g_repListScene->Draw();
}

// The loader is joined and the sheets let go by the object's teardown.
void ReplayList_Close() { g_repListScene.reset(); }

void ReplayList_Release() {
    // The flags are cleared when the player went back, but kept when the list ended on a replay to
    // play. The result has to be read before the close destroys the scene.
    if (g_repListScene && g_repListScene->embedded && g_repListScene->result == kRepListBack) ReplayList_ClearModeFlags();
    ReplayList_Close();
}

// While the list is open this is the slot under the cursor; after it has closed, the slot it ended
// on to play. Without slots it is -1, even if a chosen index is still kept.
int32_t ReplayList_GetSelected() {
    const ReplayListScene* scene = g_repListScene.get();
    if (!ReplayList_HasSlots()) return -1;
    if (!scene) return g_repListChosenSlot;
    const int32_t cursor = g_ReplayListPlace.cursor;
    if (cursor < 0 || cursor >= int32_t(scene->view.size())) return -1;
    return scene->view[size_t(cursor)];
}

ReplayListModeFlags& ReplayList_ModeFlags() { return g_repListFlags; }
void ReplayList_ClearModeFlags() { g_repListFlags = ReplayListModeFlags{}; }
bool ReplayList_NetworkList() { return g_repListFlags.networkList; }
void ReplayList_SetNetworkList(bool on) { g_repListFlags.networkList = on; }
void ReplayList_SetNetworkLost(bool lost) { g_repListFlags.networkLost = lost; }

void ReplayList_SetServices(const ReplayListServices& services) { g_repListServices = services; }

void ReplayList_RegisterScene() { SceneProc_Register(kSceneReplayList, SceneProc_ReplayList); }

ReplayListScene* ReplayList_Current() { return g_repListScene.get(); }

// The scene goes first, because its destructor waits for the loader. The services stay as they
// were set, and that destructor may still call one of them.
void ReplayList_Reset() {
    g_repListScene.reset();
    g_repListSlots.reset();
    g_ReplayListPlace = ReplayListPlace{};
    g_repListPlaySource = -1;
    g_repListBackToOnline = false;
    g_repListFlags = ReplayListModeFlags{};
    g_repListChosenSlot = -1;
    std::memset(g_repListPlayHeader, 0, sizeof g_repListPlayHeader);
}
