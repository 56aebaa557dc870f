// The replay list (scene 46): the replays kept in the REP-DATA slots, one row
// each with its number, date, the two players and their characters. The
// player filters the list (all, locked, or by character), locks and unlocks
// slots, deletes unlocked ones and plays a slot back through the VS screen
// and the battle; when the playback ends the game comes back here with the
// same filter, cursor and first row. Leaving writes the slots back when
// anything changed and returns to the title.
//
// On entry a loader thread loads the online menus' resources of the list's
// steps (not when embedded: the online menus hold theirs), reads the scene's
// texts and decodes its four sheets (icons, character faces, backdrop,
// cursor) while the now-loading screen shows; the game thread makes the
// textures once it has ended. The scene lets the online resources go again
// when it is deleted.
//
// States, advanced once a frame by Update:
//   0 start      loader ended: pictures, music,   -> 1
//                fade in
//   1 fade in    then the slot load (unless kept)  -> 2
//   2 load       the view of the remembered filter -> 3; newer slots: 10;
//                failed: leave (6)
//   3 list       ListInput                         -> 4, 5, 7, 8, 9, 11, 6
//   4 info       the replay's information window   -> 6 play, 18 old format, 3
//   5 leave?     answer 2: leave                   -> 6, 3
//   6 fade out   the write when dirty, then        -> 17
//   7, 8         lock-limit and locked notices     -> 3
//   9 delete?    answer 2: slot removed            -> 3
//  10 newer      notice row 10, then leave         -> 6
//  11 sign in?   online kinds: no network here     -> 3
//  17 finish     playback start or slots freed     -> 19
//  18 old?       answer 2: play                    -> 6, 3
//  19 done       Update returns -1 (back) or -2 (playing)
#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "files/text_table.h"
#include "gfx/eased_movers.h"
#include "gfx/image_pixels.h"
#include "replay/list/replay_info_dialog.h"
#include "replay/list/replay_list_pictures.h"
#include "scene/scene_message_dlg.h"
#include "scene/scene_resource_thread.h"

class ReplaySlots;

enum ReplayListState : int32_t {
    kRepListStart = 0,
    kRepListFadeIn = 1,
    kRepListLoad = 2,
    kRepListInput = 3,
    kRepListInfo = 4,
    kRepListAskLeave = 5,
    kRepListFadeOut = 6,
    kRepListLockNotice = 7,
    kRepListLockedNotice = 8,
    kRepListAskDelete = 9,
    kRepListNewerNotice = 10,
    kRepListAskSignIn = 11,
    kRepListFinish = 17,
    kRepListAskOld = 18,
    kRepListDone = 19,
};

constexpr int32_t kRepListBack = -1;
constexpr int32_t kRepListPlaying = -2;
constexpr int32_t kRepListRows = 8;
constexpr int32_t kRepListRowHeight = 60;
constexpr int32_t kRepListTextRows = 31;
constexpr int32_t kRepListFadeFrames = 12;
constexpr int32_t kRepListDrawnRows = 10;
constexpr int32_t kRepListBgm = 41;

// The four sheets, in the order the loader decodes them.
enum ReplayListSheet : int32_t {
    kRepSheetIcons = 0,
    kRepSheetFaces = 1,
    kRepSheetBack = 2,
    kRepSheetCursor = 3,
    kRepSheetCount = 4,
};

class ReplayListScene;

// The scene's loader: the texts and the decoded sheets, written into the
// scene before the game thread joins it and reads them.
class ReplayListLoader : public CSceneResourceThread {
public:
    explicit ReplayListLoader(ReplayListScene& scene) : scene_(scene) {}
    ~ReplayListLoader() override { SceneResourceThread_Join(this); }
    void Body() override;
    std::atomic<bool> loaded{false};

private:
    ReplayListScene& scene_;
};

// Where the list stands; kept for the whole run, so that a return from a
// playback finds the same place.
struct ReplayListPlace {
    int32_t filter = 0;
    int32_t cursor = 0;
    int32_t firstRow = 0;
};
extern ReplayListPlace g_ReplayListPlace;

// One frame's keys of the list (pressed this frame; directions with key
// repeat) and the direction held.
struct ReplayListKeys {
    bool up = false, down = false, left = false, right = false;
    uint8_t held = 0;  // numpad direction held this frame (0 none)
    bool cancel = false, prevFilter = false, nextFilter = false;
    bool lock = false, remove = false, points = false, results = false, decide = false;
};

class ReplayListScene {
public:
    ReplayListScene();
    ~ReplayListScene();
    ReplayListScene(const ReplayListScene&) = delete;
    ReplayListScene& operator=(const ReplayListScene&) = delete;
    // 0 while running; kRepListBack or kRepListPlaying once done.
    int32_t Update();
    void Draw();
    // The list state's input (also driven by tests).
    void ListInput(const ReplayListKeys& keys);
    // Row n of the scene's texts (empty when missing).
    const char* Text(int32_t row) const;

    int32_t state = kRepListStart;
    int32_t viewCount = 0;
    int32_t result = 0;
    bool playRequested = false;
    bool dirty = false;
    bool listShown = false;
    bool showResults = false;
    bool showPoints = false;
    int32_t deleteSlot = -1;
    std::vector<int32_t> view;
    CSceneMessageDlg dialog;
    CReplayInfoDialog info;
    // Filled by the loader; the game thread reads them once it has ended.
    CCsvTextData texts;
    ImagePixels sheetPixels[kRepSheetCount];
    DxTexHandle sheets[kRepSheetCount] = {};
    ReplayListLoader loader{*this};
    bool loaderStarted = false;
    // Two character pictures per drawn row: the first player's, the second's.
    ReplayCharaPicture pictures[2 * kRepListDrawnRows];
    // Up-or-left and down-or-right held last frame (they decide whether a
    // press at an end stops there or wraps).
    bool heldUpLeft = false;
    bool heldDownRight = false;
    // The cursor: 0 hidden, 1 fading in, 2 following the rows; its x, y and
    // alpha movers, and the rows from the first shown one to the view's end.
    int32_t cursorAnim = 0;
    EaseMover cursorX, cursorY, cursorAlpha;
    int32_t rowsRemaining = 0;
    // The header caption: shown, and its slide from the right.
    bool captionShown = false;
    EaseMover captionSlide;
    int32_t frames = 0;
    // Run inside the online menus: no fades and no music of its own, back
    // leaves at once, and a chosen replay is left to the menus to play.
    bool embedded = false;
    // The card items' reset still runs (its last poll said busy).
    bool itemResetBusy = false;

private:
    void StepState();
    void StartScene();
    void StepCursor();
    void ShowCaption();
    void OpenInfoDialog();
    void StepInfoDialog();
    void LoadDone();
    void EnterList();
    void Leave();
    void BeginPlay();
    void Finish();
    void OpenDialog(int32_t row, int32_t buttons, int32_t cursorId = kDlgNoId);
    void StepFilter(int32_t step);
    void MoveCursor(const ReplayListKeys& keys);
    void ToggleLock();
    void AskDelete();
    void Decide();
    void StepDelete();
    void RebuildView();
    void MoveCursorMark();
    void DrawList(int32_t layer);
    void DrawCursor(int32_t layer);
    void DrawBackdrop();
    void DrawKeyGuide() const;
    void DrawRow(int32_t viewIndex, int32_t row, int32_t y, int32_t layer);
};

// The slot buffer the list shows (made on first use; kept while a replay
// from it plays).
ReplaySlots& ReplayList_Slots();
bool ReplayList_HasSlots();
void ReplayList_FreeSlots();
// Builds the view of filter into view; the number of slots in it.
int32_t ReplayList_BuildView(int32_t filter, std::vector<int32_t>& view);
// The filter that step (-1, +1) reaches from `from`, skipping filters with an
// empty view; 0 when the walk comes back to where it began.
int32_t ReplayList_StepFilter(int32_t from, int32_t step);
// A remembered place brought inside a view of count slots.
void ReplayList_ClampPlace(ReplayListPlace& place, int32_t count);

// Plays slot `slot` of the buffer (source 0 the list, 1 the list while signed
// in, 2 the online menus, whose playback goes back to them): its header kept for the battle, its replay
// read through the bounded reader, the VS screen next. False (nothing
// started) when the slot's length is 0 or beyond a slot, or the replay or
// its fighters are refused.
bool ReplayList_StartPlayback(int32_t source, int32_t slot);
// The same for a slot image outside the buffer (a replay fetched by the
// online menus), `what` naming it in the log; the image must stay until the
// call returns.
bool ReplayList_StartSlotPlayback(int32_t source, const uint8_t* slot, const char* what);
constexpr int32_t kRepListSourceOnlineMenus = 2;
// The replay information window's texts from the list's text table (the
// file below), as the list gives them to its window.
constexpr const char* kRepListTextsFile = "System/str_jp/SceneReplayText.csv";
ReplayInfoTexts ReplayList_InfoTexts(const CCsvTextData& texts);
// A list playback is running (source 0 or 1).
bool ReplayList_IsListPlayback();
// The playing slot's 632-byte header, or null.
const uint8_t* ReplayList_GetPlaybackHeader();
int32_t ReplayList_GetPlaybackSource();
// Once a frame: a list playback that has ended returns to the list, one
// started from the online menus to the online menus.
void ReplayList_FrameStep();
// Whether the last playback from the online menus ran to its end and went
// back to them (not quit on the way); the take clears it.
bool ReplayList_TakeBackToOnline();

// The list inside the online menus, which run it as one of their screens:
// OpenEmbedded makes the scene object (the embedded and network-list flags
// on, the network-lost flag off) and starts its load; the menus step it with
// ReplayList_Update (0 while it runs, kRepListBack once the player left it,
// kRepListPlaying once a replay was chosen) and ReplayList_Draw each frame,
// and end it with ReplayList_Close, which waits for its loader and lets its
// sheets go. Embedded, the list has no music, fades or online resources of
// its own, reads the menus' owner pad, and leaves a chosen replay to the
// menus: GetSelected answers the slot under the cursor of the open list, or
// once it has ended the slot it was left with to play (-1 without one); the
// slots stay for that playback. Opening again replaces a list left open.
ReplayListScene& ReplayList_OpenEmbedded();
int32_t ReplayList_Update();
void ReplayList_Draw();
void ReplayList_Close();
void ReplayList_Release();
int32_t ReplayList_GetSelected();
// The modes the list runs in, set by the online menus: the network list
// (the player's online slots: a chosen slot plays as one signed in unless
// the network was lost on the way), the network lost, and embedded.
struct ReplayListModeFlags {
    bool networkList = false;
    bool networkLost = false;
    bool embedded = false;
};
ReplayListModeFlags& ReplayList_ModeFlags();
void ReplayList_ClearModeFlags();
bool ReplayList_NetworkList();
void ReplayList_SetNetworkList(bool on);
void ReplayList_SetNetworkLost(bool lost);

// What the list asks of the online menus' resources, which live above it:
// their load on the list's loader thread, the game thread's end of that load
// once the loader is joined, and their release at the level given when the
// list goes; the reset of the online card items, begun on entry, polled
// every frame once the list has started (non-zero while busy), told to
// finish when the list fades out and awaited before the list goes. The
// embedded list (inside the online menus) asks for none.
struct ReplayListServices {
    void (*loadOnlineResources)() = nullptr;
    void (*finishOnlineResources)() = nullptr;
    void (*releaseOnlineResources)(int32_t level) = nullptr;
    void (*beginItemReset)() = nullptr;
    int32_t (*pollItemReset)() = nullptr;
    void (*finishItemReset)() = nullptr;
};
void ReplayList_SetServices(const ReplayListServices& services);

// Scene 46's procedure and its registration.
int32_t SceneProc_ReplayList();
void ReplayList_RegisterScene();
// The list object: the running scene 46, or the list embedded in the
// online menus; null when neither runs.
ReplayListScene* ReplayList_Current();
// Start values (process start; tests).
void ReplayList_Reset();
