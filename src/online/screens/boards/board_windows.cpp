/*
 * Runs the fades and still pictures behind the ranking and replay boards. A window object holds
 * its own fade, while most pictures sit in animation managers kept in one static set, each with a
 * flag telling whether it may be used. Loading or claiming a manager has to come before a window's
 * updates and draws have an effect; opening a window starts its fade, Update steps it, and Draw
 * writes the fade's alpha into the picture or bar. The index window differs in building its
 * picture into its own manager at each opening, from a registered pattern.
 */
#include "online/screens/boards/board_windows.h"

#include "online/res/frame_drawers.h"
#include "online/res/sprite_drawers.h"
#include "sprite/pani_anime_build.h"

namespace {

constexpr int32_t kWindowFadeSteps = 7;
constexpr int32_t kQuickFadeSteps = 3;
constexpr float kFadeCurve = 1.0f;
constexpr float kFullAlpha = 255.0f;

constexpr int32_t kBarX = 224, kBarY = 152, kBarWidth = 832, kBarLayer = 102;

constexpr const char* kIndexAnime = "RankingWin_Index";
constexpr int32_t kIndexX = 640, kIndexY = 100, kIndexLayer = 100;

// The sort windows' animation and hints, by kind.
// The ranking sort window's single frame is the filter plate's third
// picture (header_filter002).
struct SortWindowArt {
    const char* anime;
    const char* frames;
    int32_t frame;
    int32_t x, y;
    int32_t l1X, r1X, hintY, hintLayer;
};
// Indexed by the window kind, as is the sort array of the globals, so the order of the entries
// must follow NetSortWindowKind.
constexpr SortWindowArt kSortArt[] = {
    {"RankingWin_Sort", "header_filter%03d", 2, 640, 360, 938, 1224, 37, 102},
    {"ReplayBoardWin_Sort", "network_replay%03d", 0, 640, 100, 558, 844, 89, 103},
};
constexpr int32_t kSortLayer = 101;

constexpr const char* kReplayHeaderAnime = "Replay_Header";
constexpr const char* kReplayFilterAnime = "Replay_Filter";
constexpr int32_t kReplayHeaderLayer = 19, kReplayFilterLayer = 20;
constexpr int32_t kReplayFilterFirstFrame = 100;

constexpr const char* kPartsAnime = "Parts";
constexpr int32_t kPartsFirstFrame = 100;

// A global manager with the mark of whether it holds live animations.
struct BoardManager {
    CPaniData_AnimeManager manager;
    bool loaded = false;

    // The flag makes a repeated release harmless: the second call finds it cleared and leaves the
    // manager alone.
    void Release() {
        if (loaded) manager.Release();
        loaded = false;
    }
};

struct BoardGlobals {
    CPaniData* indexData = nullptr;
    bool indexRegistered = false;
    BoardManager sort[2];          // A (ranking) and B (replay)
    BoardManager replayBackdrop;   // C
    BoardManager quick;            // D
    BoardManager boardSlot;        // E
};

// Built on first use and kept until the program exits, so the managers have to be emptied by the
// release functions and not by a scope ending.
BoardGlobals& Globals() {
    static BoardGlobals globals;
    return globals;
}

BoardManager& SortManager(NetSortWindowKind kind) { return Globals().sort[size_t(kind)]; }

// One animation of a single numbered frame that stops on it.
CPaniData_Anime* BuildStill(CPaniData_AnimeManager& manager, CPaniData* pattern, const char* name,
                            const char* frames, int32_t first) {
    // Null means that no animation was made. The loaders mark their slot loaded regardless, so the
    // drawing code has to cope with a null animation, as PutAt does.
    CPaniData_Anime* anime = PaniAnime_CreateNamed(&manager, pattern, name, 2);
    if (!anime) return nullptr;
    PaniAnime_AddNumberedFrames(frames, anime, first, 1, 1);
    anime->AddEndTag(1);
    return anime;
}

void PutAt(CPaniData_Anime* anime, int32_t x, int32_t y, int32_t layer, int32_t alpha) {
    if (!anime) return;
    anime->offsetX = x;
    anime->offsetY = y;
    anime->priority = layer;
    // Only the top byte, the alpha, is replaced and the colour below it stays: alpha 128 turns
    // 0xFFFFFFFF into 0x80FFFFFF.
    anime->colour = (anime->colour & 0x00FFFFFFu) | (uint32_t(alpha) & 0xFFu) << 24;
}

void LoadSort(NetSortWindowKind kind, CPaniData* pattern) {
    BoardManager& slot = SortManager(kind);
    // Released first, so that loading again replaces the picture instead of adding a second one
    // under the same name.
    slot.Release();
    const SortWindowArt& art = kSortArt[size_t(kind)];
    BuildStill(slot.manager, pattern, art.anime, art.frames, art.frame);
    slot.loaded = true;
}

// The manager is shared by the windows of a kind, so position, layer and alpha are written anew
// from this window's fade at each draw.
void DrawSort(const NetSharedPatternWindow& window) {
    BoardManager& slot = SortManager(window.Kind());
    if (!slot.loaded || !window.fade.Showing()) return;
    const SortWindowArt& art = kSortArt[size_t(window.Kind())];
    // The button hints get a fixed colour and not the fade's alpha, so they do not fade along with
    // the picture.
    NetMenu_DrawGlyphL1(art.l1X, art.hintY, kNetSheetWhite, art.hintLayer);
    NetMenu_DrawGlyphR1(art.r1X, art.hintY, kNetSheetWhite, art.hintLayer);
    PutAt(slot.manager.GetAnime(art.anime), art.x, art.y, kSortLayer, window.fade.Alpha());
    slot.manager.Draw();
}

// Builds no animation itself; it empties the manager and sets the flag so that other code can fill
// it. Claiming twice therefore drops what was put in between.
void Claim(BoardManager& slot) {
    slot.Release();
    slot.loaded = true;
}

}  // namespace

// --- the fade ---

void NetBoardFade::Reset() {
    state = kNetBoardFadeIdle;
    closeRequest = false;
    mover.Reset();
}

// closeRequest is left as it is, so an opening that must not inherit an earlier request calls
// Reset first.
void NetBoardFade::Start(int32_t steps) {
    mover.Start(0.0f, kFullAlpha, steps, kFadeCurve);
    state = kNetBoardFadeOpening;
}

// Setting closeRequest changes nothing by itself; the state only moves on when this step hands the
// request to the mover.
void NetBoardFade::Step() { state = PosMover_StepRound(mover, state, closeRequest); }

// --- the separator bar ---

void NetFadeBar::Open() {
    Reset();
    fade.Start(kWindowFadeSteps);
    visible = true;
}

void NetFadeBar::Update() {
    if (!visible) return;
    fade.Step();
    // Once the fade has closed, the bar neither steps nor draws until the next Open.
    if (fade.state == kNetBoardFadeClosed) visible = false;
}

void NetFadeBar::Draw() const {
    if (!visible) return;
    const uint32_t alpha = uint32_t(fade.Alpha()) & 0xFFu;
    NetMenu_DrawSeparator(kBarX, kBarY, kBarWidth, alpha << 24 | 0xFFFFFFu, kBarLayer);
}

void NetFadeBar::Reset() {
    fade.Reset();
    visible = false;
}

// --- the ranking index window ---

void NetRankingWindow_SetData(CPaniData* pattern) {
    Globals().indexData = pattern;
    // A flag of its own, apart from the pointer, decides whether data counts as present; a null
    // pattern would still register.
    Globals().indexRegistered = true;
}

void NetRankingWindow_ClearData() {
    Globals().indexData = nullptr;
    Globals().indexRegistered = false;
}

bool NetRankingWindow_HasData() { return Globals().indexRegistered; }

void NetPatternWindow::Open() {
    // The fade is reset before the data check, so opening without a registered pattern drops the
    // old picture and starts no fade.
    fade.Reset();
    if (loaded) manager.Release();
    loaded = false;
    if (!NetRankingWindow_HasData()) return;
    BuildStill(manager, Globals().indexData, kIndexAnime, "network_ranking%03d", 0);
    loaded = true;
    fade.Start(kWindowFadeSteps);
}

// False tells the caller that no pattern is registered; the fade then stands still.
bool NetPatternWindow::Update() {
    if (!NetRankingWindow_HasData()) return false;
    fade.Step();
    return true;
}

void NetPatternWindow::Draw() {
    if (!NetRankingWindow_HasData() || !fade.Showing()) return;
    PutAt(manager.GetAnime(kIndexAnime), kIndexX, kIndexY, kIndexLayer, fade.Alpha());
    manager.Draw();
}

void NetPatternWindow::Release() {
    fade.mover.Reset();
    if (loaded) manager.Release();
    loaded = false;
}

// --- the sort windows ---

void NetRankingSortWindow_Load(CPaniData* pattern) { LoadSort(NetSortWindowKind::Ranking, pattern); }
void NetRankingSortWindow_Unload() { SortManager(NetSortWindowKind::Ranking).Release(); }
void NetReplaySortWindow_Load(CPaniData* pattern) { LoadSort(NetSortWindowKind::Replay, pattern); }
void NetReplaySortWindow_Unload() { SortManager(NetSortWindowKind::Replay).Release(); }
bool NetSortWindow_Loaded(NetSortWindowKind kind) { return SortManager(kind).loaded; }
const CPaniData_AnimeManager& NetSortWindow_Set(NetSortWindowKind kind) { return SortManager(kind).manager; }

// Only the fade belongs to the window. Opening does not check the shared picture, but Update and
// DrawSort do nothing until it is loaded.
void NetSharedPatternWindow::Open() {
    fade.Reset();
    fade.Start(kWindowFadeSteps);
}

bool NetSharedPatternWindow::Update() {
    if (!NetSortWindow_Loaded(kind_)) return false;
    fade.Step();
    return true;
}

void NetRankingSortWindow_Draw(const NetSharedPatternWindow& window) {
    // A window of the other kind is ignored; otherwise DrawSort would follow the window's own kind
    // and draw the wrong board's picture.
    if (window.Kind() == NetSortWindowKind::Ranking) DrawSort(window);
}

void NetReplaySortWindow_Draw(const NetSharedPatternWindow& window) {
    if (window.Kind() == NetSortWindowKind::Replay) DrawSort(window);
}

// --- the replay backdrop ---

void NetReplayHeader_Load(CPaniData* pattern) {
    BoardManager& slot = Globals().replayBackdrop;
    slot.Release();
    // Both pictures share one manager, so a single Draw puts them out and a single Release drops
    // them. The frame numbers make them replay_listbg000 and header_replay100.
    BuildStill(slot.manager, pattern, kReplayHeaderAnime, "replay_listbg%03d", 0);
    BuildStill(slot.manager, pattern, kReplayFilterAnime, "header_replay%03d", kReplayFilterFirstFrame);
    slot.loaded = true;
}

void NetReplayHeader_Unload() { Globals().replayBackdrop.Release(); }
bool NetReplayHeader_Loaded() { return Globals().replayBackdrop.loaded; }
const CPaniData_AnimeManager& NetReplayHeader_Set() { return Globals().replayBackdrop.manager; }

void NetReplayHeader_Update() {
    BoardManager& slot = Globals().replayBackdrop;
    if (slot.loaded) slot.manager.Update();
}

void NetReplayHeader_Draw() {
    BoardManager& slot = Globals().replayBackdrop;
    if (!slot.loaded) return;
    if (CPaniData_Anime* header = slot.manager.GetAnime(kReplayHeaderAnime)) header->priority = kReplayHeaderLayer;
    if (CPaniData_Anime* filter = slot.manager.GetAnime(kReplayFilterAnime)) filter->priority = kReplayFilterLayer;
    slot.manager.Draw();
}

// --- the quick fade window and the claimed managers ---

bool NetQuickFadeWindow::Update() {
    BoardManager& quick = Globals().quick;
    if (!quick.loaded) return false;
    // Tested before the step, so the animations still advance in the update in which the fade
    // closes. The fade itself is stepped even while nothing shows.
    if (fade.Showing()) quick.manager.Update();
    fade.Step();
    return true;
}

void NetQuickFadeWindow::Open() {
    Reset();
    fade.Start(kQuickFadeSteps);
}

void NetQuickFadeWindow::OpenShown() {
    // Unlike Open this skips Reset, so the layer and any close request are kept. Finishing the
    // mover right after the start leaves out the three-step fade.
    fade.Start(kQuickFadeSteps);
    fade.mover.Finish();
}

void NetQuickFadeWindow::OpenShownIfHidden() {
    // A window that is partly faded in or out has a non-zero alpha and carries on undisturbed.
    if (fade.Alpha() == 0) OpenShown();
}

void NetQuickFadeWindow::ForceClosed() {
    // Position, mover state and fade state are set together, so the window is closed at once with
    // no fade-out left to step.
    fade.mover.pos = 0.0f;
    fade.mover.state = kPosMoverDone;
    fade.state = kNetBoardFadeClosed;
}

void NetQuickFadeWindow::Reset() {
    fade.Reset();
    // Open goes through here as well, so a caller wanting another layer must set it after opening.
    layer = 101;
}

void NetQuickFadeWindow_ClaimManager() { Claim(Globals().quick); }
void NetQuickFadeWindow_ReleaseManager() { Globals().quick.Release(); }
bool NetQuickFadeWindow_ManagerClaimed() { return Globals().quick.loaded; }
CPaniData_AnimeManager& NetQuickFadeWindow_Manager() { return Globals().quick.manager; }

void NetBoardAnimSlot_Claim() { Claim(Globals().boardSlot); }
void NetBoardAnimSlot_Release() { Globals().boardSlot.Release(); }
bool NetBoardAnimSlot_Claimed() { return Globals().boardSlot.loaded; }
CPaniData_AnimeManager& NetBoardAnimSlot_Manager() { return Globals().boardSlot.manager; }

// --- the player information backdrop ---

void NetPlayerInfoParts::Load(CPaniData_AnimeManager* owner, CPaniData* pattern) {
    // Must come before the manager is replaced, because it empties the manager of the previous
    // load.
    Release();
    manager = owner;
    if (!manager) return;
    // The backdrop holds its one picture: no end tag, nothing to stop.
    CPaniData_Anime* parts = PaniAnime_CreateNamed(manager, pattern, kPartsAnime, 1);
    PaniAnime_AddNumberedFrames("network_playerinfo%03d", parts, kPartsFirstFrame, 1, 1);
    loaded = parts != nullptr;
}

void NetPlayerInfoParts::Draw(int32_t x, int32_t y, int32_t layer) {
    if (!loaded) return;
    if (CPaniData_Anime* parts = manager->GetAnime(kPartsAnime)) {
        parts->offsetX = x;
        parts->offsetY = y;
        parts->priority = layer;
        parts->visible = 1;
    }
    // Draws the owner's whole manager, including anything else the owner has put into it.
    manager->Draw();
}

void NetPlayerInfoParts::Release() {
    // The manager is borrowed: its contents are released but the object stays the owner's. Without
    // a successful load it is not touched.
    if (loaded && manager) manager->Release();
    loaded = false;
}

// --- the resource record's part ---

void NetBoardWindows_BuildOnMenuPattern(CPaniData* pattern) {
    // The index window keeps this pointer and builds from it at each opening, so the pattern must
    // stay alive until NetBoardWindows_ReleaseMenuPattern.
    NetRankingWindow_SetData(pattern);
    NetRankingSortWindow_Load(pattern);
    NetReplaySortWindow_Load(pattern);
    NetQuickFadeWindow_ClaimManager();
    NetBoardAnimSlot_Claim();
}

void NetBoardWindows_ReleaseMenuPattern() {
    // Undoes the build in reverse order. The replay backdrop is not part of this pair and has its
    // own load and unload.
    NetBoardAnimSlot_Release();
    NetQuickFadeWindow_ReleaseManager();
    NetReplaySortWindow_Unload();
    NetRankingSortWindow_Unload();
    NetRankingWindow_ClearData();
}
