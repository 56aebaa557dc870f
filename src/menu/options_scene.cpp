/*
 * Runs the options as a state machine over one global, g_options, whose resource holds everything
 * loaded or built for a single visit. OptionsScene_Step drives the full scene with list, fades and
 * saving, while OptionsScene_OpenPage starts direct mode, where another menu calls update, draw
 * and release itself. In both, a loader thread first reads the files, then the game thread builds
 * textures and animations from them, and only then are the list and pages stepped. Pages report
 * through the result of their Update, and StepPage turns that into closing, returning to the list
 * or leaving for the language reload.
 */
#include "menu/options_scene.h"

#include <atomic>
#include <memory>

#include "boot/global_resources.h"
#include "files/csv_cell_table.h"
#include "files/file_text.h"
#include "flow/scene_fade.h"
#include "gfx/draw_list.h"
#include "gfx/image_file.h"
#include "gfx/image_pixels.h"
#include "input/numpad_direction.h"
#include "input/pad_state.h"
#include "menu/menu_label.h"
#include "menu/option_apply.h"
#include "replay/save/save_records.h"
#include "replay/save/system_save.h"
#include "scene/menu_sound.h"
#include "scene/option_page.h"
#include "scene/option_text.h"
#include "scene/scene_leave.h"
#include "scene/scene_resource_thread.h"
#include "scene/sys_window.h"
#include "shell/scene_state.h"
#include "shell/scene_switcher.h"
#include "shell/settings_file.h"
#include "sprite/pani_anime.h"
#include "sprite/pani_anime_build.h"
#include "sprite/pat_file.h"
#include "systext/tagged_text.h"
#include "talk/talk_pause_menu.h"

namespace {
constexpr const char* kMenuPicture = "./grpdat/OptionCS/option_menu00";
constexpr const char* kListPicture = "./grpdat/MainMenuCS/option_list00";
constexpr const char* kCursorPattern = "./grpdat/System/cursor_ef00.pat";
constexpr const char* kBackgroundPattern = "./grpdat/MainMenuCS/mainmenu_bg00.pat";
constexpr const char* kListHelpPath = "System/str_jp/OptionCSHelpText.csv";
constexpr const char* kLicencePath = "System/str_jp/LicenseTxt.csv";
// The picture row of each list entry, since the sheet is not in list order. Entry 2 uses row 10,
// so its label is cut from v = 32 * 10 = 320.
constexpr int32_t kListPictureRows[kOptionsEntryCount] = {0, 2, 10, 4, 1, 8, 9, 5, 6, 7};
constexpr int32_t kListLabelX = 80;
constexpr int32_t kListLabelY = 96;
constexpr int32_t kListLabelStep = 40;
constexpr int32_t kListCursorY = 112;
constexpr int32_t kListEntryStep = 48;
constexpr int32_t kListPictureWidth = 256;
constexpr int32_t kListPictureHeight = 32;
constexpr int32_t kListFocusFrames = 3;
constexpr int32_t kListHelpX = 190;
constexpr int32_t kListHelpY = 580;
constexpr int32_t kPageLayerStep = 10;
constexpr int32_t kPageOpenFrames = 4;
constexpr int32_t kBufferedNone = 3;
constexpr int32_t kBufferedUp = 0;
constexpr int32_t kBufferedDown = 1;
constexpr int32_t kCaptionTextRow = 46;
constexpr int32_t kControllerPads = 4;

// What the loader thread leaves for the game thread: file bytes and decoded
// pictures, nothing of the device.
struct OptionsLoad {
    ImagePixels menuPixels;
    ImagePixels listPixels;
    FileText cursorPattern;
    FileText backgroundPattern;
    FileText helpText;
    CsvCellTable helpCells;
    FileText licence;
    bool loadLicence = false;
};

// Body runs on the loader thread and fills load; the game thread must leave load alone until it
// has seen loaded and joined the thread.
class OptionsLoader : public CSceneResourceThread {
public:
    // The join has to happen in this destructor: load and loaded are destroyed before the base
    // class destructor runs, and Body may still be writing to them.
    ~OptionsLoader() override { SceneResourceThread_Join(this); }
    void Body() override {
        DxImage_Decode(kMenuPicture, &load.menuPixels);
        DxImage_Decode(kListPicture, &load.listPixels);
        load.cursorPattern.Load(kCursorPattern);
        load.backgroundPattern.Load(kBackgroundPattern);
        if (load.helpText.Load(kListHelpPath)) load.helpCells.Parse(load.helpText.Data(), load.helpText.Size());
        if (load.loadLicence && !load.licence.Load(kLicencePath)) load.licence.Free();
        // Must stay the last write of Body, because the release store publishes everything written
        // to load before it.
        loaded.store(true, std::memory_order_release);
    }
    OptionsLoad load;
    std::atomic<bool> loaded{false};
};

// Everything that lives for one visit, replaced as a whole by StartResource and taken apart in
// order by OptionsScene_Release.
struct OptionsResource {
    OptionsLoader loader;
    bool loaded = false;
    int32_t frameCounter = 0;
    DxTexHandle menuTexture = nullptr;
    DxTexHandle listTexture = nullptr;
    int32_t entryPageKind[kOptionsEntryCount] = {};
    int32_t chosenKind = kOptionsLeaveEntry;
    int32_t cursor = 0;
    UiLerpMover listFocus;
    std::unique_ptr<COptionCSComponent> page;
    CPaniData cursorPatterns;
    CPaniData_AnimeManager cursorAnims[kOptionsEntryCount];
    CPaniData backgroundPatterns;
    CPaniData_AnimeManager backgroundAnims;
    MainMenuLabel labels[kOptionsEntryCount];
    MainMenuCursor cursors[kOptionsEntryCount];
    const char* helpLines[kOptionsEntryCount] = {};
    // One direction pressed while the label is still sliding, kept until StepList can use it.
    int32_t bufferedDirection = kBufferedNone;
};

// The part that outlives the resource. exitRequested and entryLanguage are not cleared by a
// release, so they can still be read after it.
struct COptionCS {
    int32_t state = kOptionsStartLoad;
    bool finished = false;
    bool exitRequested = false;
    int32_t openPageKind = -1;
    int32_t baseLayer = kOptionsBaseLayer;
    std::unique_ptr<OptionsResource> resource;
    int32_t entryLanguage = 0;
    bool directMode = false;
};
COptionCS g_options;

// Drops any earlier visit and begins a new one without starting the thread yet. The release inside
// clears directMode and openPageKind, so callers must set those after this call, not before.
void StartResource(bool loadLicence) {
    OptionsScene_Release();
    g_options.resource = std::make_unique<OptionsResource>();
    g_options.resource->loader.load.loadLicence = loadLicence;
    g_NowLoading.Restart();
    // Remembered so that leaving can tell whether the language changed during the visit and a
    // reload is needed.
    g_options.entryLanguage = g_DisplaySettings.Language;
    g_options.exitRequested = false;
    g_options.finished = false;
}

// The heading sheet a page cuts its heading from: the display page's is on
// the store sheet, the replay page's on the second sheet.
int32_t HeadingSheetOf(int32_t kind) {
    switch (kind) {
    case kOptionPageDisplay: return kSysWinTitleStore;
    case kOptionPageReplay: return kSysWinTitle1;
    default: return kSysWinTitle0;
    }
}

// Takes ownership of the page, gives it its textures and layer, builds its items and starts its
// opening. It uses nothing from the loader, so OptionsScene_OpenPage can call it before loading
// has begun.
void ShowPage(OptionsResource& r, std::unique_ptr<COptionCSComponent> page, int32_t kind) {
    page->SetTextures(SysWinSkin_Get(kSysWinSkin), SysGlyph_GetTexture(), SysWinSkin_Get(HeadingSheetOf(kind)));
    page->SetLayer(g_options.baseLayer + kPageLayerStep);
    page->BuildItems();
    page->StartOpen(kPageOpenFrames, kOptionInputAny);
    r.page = std::move(page);
    r.chosenKind = kind;
}

// The cursor's animation: enter (frames 0-3, then 100-103 looping) and,
// from the label "Leave", leave (200-203, holding the last).
void BuildCursorAnime(OptionsResource& r, int32_t entry) {
    CPaniData_Anime* anime = PaniAnime_CreateNamed(&r.cursorAnims[entry], &r.cursorPatterns, "CursorAnimeL", 16);
    if (!anime) return;
    PaniAnime_AddNumberedFrames("Lcursor352_ac_%03d", anime, 0, 4, 3);
    anime->AddLabel("Loop");
    PaniAnime_AddNumberedFrames("Lcursor352_ac_%03d", anime, 100, 4, 20);
    // The jump returns to the label after the four entering frames, so only 100-103 repeat. The
    // frames behind it are reached only when PlayCursor goes to "Leave".
    anime->AddTagJump("Loop");
    anime->AddLabel("Leave");
    PaniAnime_AddNumberedFrames("Lcursor352_ac_%03d", anime, 200, 4, 3);
    anime->AddEndTag(1);
    anime->offsetX = 0;
    // Entry 3, for example, gets 112 + 40 * 3 = 232, the same height as its MainMenuCursor.
    anime->offsetY = kListCursorY + kListLabelStep * entry;
    anime->priority = g_options.baseLayer;
    anime->visible = entry == 0 ? 1 : 0;
}

void PlayCursor(OptionsResource& r, int32_t entry, bool enter) {
    CPaniData_Anime* anime = r.cursorAnims[entry].GetAnime("CursorAnimeL");
    if (!anime) return;
    // Cursors other than the first are built hidden, so they have to be shown when first played.
    anime->visible = 1;
    if (enter) anime->SetTagIndex(0);
    else anime->GoToLabel("Leave");
}

void BuildBackground(OptionsResource& r) {
    struct Layer {
        const char* name;
        const char* frames;
        int32_t count;
    } layers[] = {{"Menu_BG", "menu_bg%03d", 12}, {"BG_Effect", "option_bgef%03d", 1}, {"List_BG", "option_listbg%03d", 1}};
    for (const Layer& layer : layers) {
        CPaniData_Anime* anime = PaniAnime_CreateNamed(&r.backgroundAnims, &r.backgroundPatterns, layer.name, 13);
        if (!anime) continue;
        PaniAnime_AddNumberedFrames(layer.frames, anime, 0, layer.count, 240);
        // A layer of one frame has nothing to cycle through and gets no jump.
        if (layer.count > 1) anime->AddJumpToIndex(0);
        anime->offsetX = kScreenWidth / 2;
        anime->offsetY = kScreenHeight / 2;
        // One layer below the list, so with the usual base layer of 20 the background lies on 19.
        anime->priority = g_options.baseLayer - 1;
        anime->visible = 1;
    }
}

// Game thread, once the loader has ended: the device objects from what it
// read, the labels, cursors and the list.
void FinishLoad(OptionsResource& r) {
    // From here the loaded data belongs to the game thread. Pixels and pattern files are dropped
    // once used, but the help cells stay in the resource because helpLines keeps pointers obtained
    // from them.
    OptionsLoad& load = r.loader.load;
    r.menuTexture = DxTex_CreateFromPixels(load.menuPixels);
    r.listTexture = DxTex_CreateFromPixels(load.listPixels);
    load.menuPixels = {};
    load.listPixels = {};
    if (load.cursorPattern.Data())
        r.cursorPatterns.Adopt(PAniData_ParseMemory(reinterpret_cast<const uint8_t*>(load.cursorPattern.Data()),
                                                    load.cursorPattern.Size(), true));
    if (load.backgroundPattern.Data())
        r.backgroundPatterns.Adopt(PAniData_ParseMemory(
            reinterpret_cast<const uint8_t*>(load.backgroundPattern.Data()), load.backgroundPattern.Size(), true));
    load.cursorPattern.Free();
    load.backgroundPattern.Free();
    // The patterns must be in place first, as this and BuildCursorAnime build their animations
    // from them.
    BuildBackground(r);
    for (int32_t e = 0; e < kOptionsEntryCount; ++e) {
        MainMenuLabel& label = r.labels[e];
        label = MainMenuLabel{};
        label.x = kListLabelX;
        label.y = kListLabelY + kListLabelStep * e;
        label.v = kListPictureHeight * kListPictureRows[e];
        MainMenuCursor& cursor = r.cursors[e];
        cursor = MainMenuCursor{};
        cursor.y = cursor.homeY = kListCursorY + kListLabelStep * e;
        BuildCursorAnime(r, e);
        // Entries and page kinds share their numbering, so entry 9 gives kOptionsLeaveEntry and
        // ends the options instead of opening a page.
        r.entryPageKind[e] = e;
        r.helpLines[e] = load.helpCells.GetCell(0, uint32_t(e));
    }
    // A missing help line ends the list: the ones after it stay empty.
    for (int32_t e = 0; e < kOptionsEntryCount; ++e)
        if (!r.helpLines[e]) std::fill(r.helpLines + e, r.helpLines + kOptionsEntryCount, nullptr);
    // Entry 0 starts selected, which matches the one cursor animation built visible.
    r.labels[0].SlideIn();
    r.cursors[0].FadeIn();
    r.cursor = 0;
    r.listFocus.SetTarget(0, kListEntryStep * 0 + 16, 0);
    r.loaded = true;
}

void StepLoading(OptionsResource& r) {
    ++r.frameCounter;
    // The running test comes first: a run with a pinned seed waits there for
    // the load, so the list opens on the same frame each time.
    if (SceneResourceThread_IsRunning(&r.loader) || !r.loader.loaded.load(std::memory_order_acquire)) return;
    // The thread is joined before FinishLoad moves or frees anything that Body wrote.
    SceneResourceThread_Join(&r.loader);
    FinishLoad(r);
    // In direct mode the page was already created by OptionsScene_OpenPage, so the list and the
    // fade are skipped.
    if (g_options.directMode) {
        g_options.state = kOptionsPage;
        return;
    }
    // The colour is set to black before the fade runs from 255 down to 0.
    g_SceneFade.red = g_SceneFade.green = g_SceneFade.blue = 0;
    SceneFade_Start(255, 0, kOptionsFadeFrames);
    g_options.state = kOptionsFadeIn;
}

// Only begins the fade; Leave changes the scene once the fade is no longer active.
void StartLeaving(MenuSound cue) {
    g_options.resource->chosenKind = kOptionsLeaveEntry;
    SceneFade_FadeOut(kOptionsFadeFrames);
    g_options.state = kOptionsLeaving;
    MenuSound_Play(cue);
}

void MoveListCursor(OptionsResource& r, int32_t step) {
    // Cleared first, so a remembered press moves the cursor once and not again on later frames.
    r.bufferedDirection = kBufferedNone;
    const int32_t from = r.cursor;
    PlayCursor(r, from, false);
    r.labels[from].SlideOut();
    // Adding the count before the remainder keeps the index from going negative: up from entry 0
    // gives (0 - 1 + 10) % 10 = 9, and down from 9 gives 20 % 10 = 0.
    r.cursor = (from + step + kOptionsEntryCount) % kOptionsEntryCount;
    PlayCursor(r, r.cursor, true);
    r.labels[r.cursor].SlideIn();
    r.listFocus.SetTarget(-16, kListEntryStep * r.cursor + 16, kListFocusFrames);
    MenuSound_Play(kMenuSoundMove);
}

// The pad that chose the controller page: the first of pads 0-3 with decide.
int32_t DecidingPad() {
    for (int32_t pad = 0; pad < kControllerPads; ++pad) {
        PadState view;
        PadState_GetPad(view, pad, 0);
        if (PadState_CheckDecide(view, kPadTestPressed)) return pad;
    }
    // Falls back to pad 0 when none of the four shows the press.
    return 0;
}

void OpenEntry(OptionsResource& r) {
    const int32_t kind = r.entryPageKind[r.cursor];
    if (kind == kOptionsLeaveEntry) {
        StartLeaving(kMenuSoundConfirm);
        return;
    }
    std::unique_ptr<COptionCSComponent> page = OptionPage_Create(kind);
    // An entry whose page the game does not have yet stays in the list.
    if (!page) {
        MenuSound_Play(kMenuSoundBack);
        return;
    }
    // Set before ShowPage, so the page already knows its pad when BuildItems runs.
    if (kind == kOptionPageController) page->targetPad = DecidingPad();
    ShowPage(r, std::move(page), kind);
    g_options.state = kOptionsPage;
    MenuSound_Play(kMenuSoundConfirm);
}

void StepList(OptionsResource& r) {
    PadState pad;
    PadState_GetAnyPad(pad);
    const int32_t direction = pad.dir.newDir;
    // While the chosen label is still sliding, a press is only remembered, and a later one
    // replaces it. Once the label rests, a fresh or remembered press moves the cursor by one
    // entry.
    if (!r.labels[r.cursor].AtRest()) {
        if (direction == kDirUp) r.bufferedDirection = kBufferedUp;
        if (direction == kDirDown) r.bufferedDirection = kBufferedDown;
    } else if (direction == kDirUp || r.bufferedDirection == kBufferedUp) {
        MoveListCursor(r, -1);
    } else if (direction == kDirDown || r.bufferedDirection == kBufferedDown) {
        MoveListCursor(r, 1);
    }
    // Tested after the move and without waiting for the label to rest, so deciding in the same
    // frame as a direction opens the entry just reached.
    if (PadState_CheckDecide(pad, kPadTestPressed)) OpenEntry(r);
    else if (PadState_CheckCancel(pad, kPadTestPressed)) StartLeaving(kMenuSoundBack);
}

int32_t StepPage(OptionsResource& r) {
    if (!r.page) {
        g_options.state = g_options.directMode ? kOptionsFinished : kOptionsList;
        g_options.finished = g_options.directMode;
        return 0;
    }
    const int32_t result = r.page->Update();
    // Update keeps being called while the page closes, so the closing flag prevents a repeated
    // leave result from starting the close again.
    if (result == kOptionPageLeave && !r.page->closing) r.page->StartClose();
    // The page is not stepped again after this, since the state is now kOptionsLeaving. It stays
    // in the resource and is still drawn during the fade.
    if (result == kOptionPageLeaveReload) {
        r.page->StartClose();
        SceneFade_FadeOut(kOptionsFadeFrames);
        g_options.state = kOptionsLeaving;
        return result;
    }
    if (r.page->IsClosed()) {
        // The request has to be copied out before the page is destroyed on the next line.
        if (r.page->IsExitRequested()) g_options.exitRequested = true;
        r.page.reset();
        g_options.state = g_options.directMode ? kOptionsFinished : kOptionsList;
        if (g_options.directMode) g_options.finished = true;
    }
    return result;
}

// Does nothing until the fade has ended. The resource is left in place here; OptionsScene_Step
// releases it and writes the saves when it notices the scene change.
int32_t Leave() {
    if (g_SceneFade.active) return 0;
    if (g_DisplaySettings.Language == g_options.entryLanguage) {
        Scene_Change(kSceneMainMenu);
    } else {
        g_SystemSave.dirty = false;
        Scene_Change(kSceneLoading);
    }
    g_options.finished = true;
    return -1;
}

// Steps all entries and not just the chosen one, because the entry just left is still playing its
// way out while the new one comes in.
void StepAnimations(OptionsResource& r) {
    r.backgroundAnims.Update();
    for (CPaniData_AnimeManager& anims : r.cursorAnims) anims.Update();
    for (MainMenuLabel& label : r.labels) MainMenuLabel_Step(label);
    for (MainMenuCursor& cursor : r.cursors) MainMenuCursor_Step(cursor);
    r.listFocus.Step();
}

void WriteSaves() {
    SaveDataAccess_SaveAll();
    Settings_Write();
}
}  // namespace

void OptionsScene_Reset() {
    // Comes first because the assignment alone would drop the resource without the texture and
    // animation releases done there.
    OptionsScene_Release();
    g_options = COptionCS{};
}

int32_t OptionsScene_Step() {
    if (g_SceneEntered) {
        g_SceneEntered = kEnteredNone;
        // The scene entry loads the licence texts too; the direct mode does without them.
        StartResource(true);
        g_options.state = kOptionsStartLoad;
        g_options.directMode = false;
        g_options.openPageKind = -1;
        g_options.baseLayer = kOptionsBaseLayer;
    }
    // Allowed anew each frame before the update, so a page that must not be interrupted has to set
    // it to 0 on every such frame, as the System page does during a save.
    SceneLeaveAllowed = 1;
    OptionsScene_Update();
    OptionsScene_Draw();
    // Comes after the update, so a choice stored by a page this frame takes effect this frame.
    Option_ApplySettings();
    // Also covers entering this scene again. The resource test prevents a second write when the
    // return to the title has already released and saved.
    if ((g_SceneState.scene != kSceneOptions || g_SceneEntered) && g_options.resource) {
        OptionsScene_Release();
        WriteSaves();
    }
    return 1;
}

// Creates the page at once, but the shared loading still has to run: the caller's updates start
// the loader, and the page is neither stepped nor drawn until it is done. The caller must call
// OptionsScene_Release at the end, even if the kind had no page.
void OptionsScene_OpenPage(int32_t kind, int32_t layer) {
    StartResource(false);
    g_options.baseLayer = layer;
    g_options.state = kOptionsStartLoad;
    g_options.directMode = true;
    g_options.openPageKind = kind;
    std::unique_ptr<COptionCSComponent> page = OptionPage_Create(kind);
    // A kind without a page has nothing to show: the options finish at once,
    // as if the player had left them.
    if (!page) {
        g_options.state = kOptionsFinished;
        g_options.finished = true;
        g_options.exitRequested = true;
        return;
    }
    ShowPage(*g_options.resource, std::move(page), kind);
}

int32_t OptionsScene_Update() {
    OptionsResource* r = g_options.resource.get();
    if (!r) return 0;
    int32_t result = 0;
    switch (g_options.state) {
    case kOptionsStartLoad:
        // If the thread cannot be started, the options count as finished, so a caller waiting for
        // the end is not held up.
        g_options.state = SceneResourceThread_Start(&r->loader) ? kOptionsLoading : kOptionsFinished;
        g_options.finished = g_options.state == kOptionsFinished;
        break;
    case kOptionsLoading: StepLoading(*r); break;
    case kOptionsFadeIn:
        if (!g_SceneFade.active) g_options.state = kOptionsList;
        break;
    case kOptionsList: StepList(*r); break;
    case kOptionsPage: result = StepPage(*r); break;
    case kOptionsLeaving: result = Leave(); break;
    default: break;
    }
    // The resource is tested before r is used, because r would dangle if a state had released it.
    // Until loading is done there are no animations or fades to step.
    if (!g_options.resource || !r->loaded) return result;
    StepAnimations(*r);
    SceneFade_Update();
    // Skipped in direct mode, where the menu that opened the page decides about leaving. After the
    // release r must not be used; the language comparison still works because entryLanguage lives
    // in g_options.
    if (!g_options.directMode && Scene_MustReturnToTitle()) {
        OptionsScene_Release();
        WriteSaves();
        Scene_ReturnToTitle();
        if (g_DisplaySettings.Language != g_options.entryLanguage) {
            Scene_Change(kSceneLoading);
            g_SystemSave.dirty = false;
        }
    }
    return result;
}

void OptionsScene_Draw() {
    OptionsResource* r = g_options.resource.get();
    if (!r) return;
    if (!r->loaded) {
        // Until loading is done a black screen with the loading sign hides everything, including a
        // page opened directly.
        DrawList_AddSolidRect(nullptr, 0, 0, kScreenWidth, kScreenHeight, 0xFF000000u, 1, 0);
        g_NowLoading.Update();
        g_NowLoading.Draw();
        return;
    }
    if (!g_options.directMode) {
        r->backgroundAnims.Draw();
        // All cursors are drawn, so one playing its "Leave" frames shows together with the newly
        // chosen one.
        for (CPaniData_AnimeManager& anims : r->cursorAnims) anims.Draw();
        if (!r->page)
            SysWin_DrawCaptionBar(kSysWinCaptionY, OptionText_Get(kCaptionTextRow), 0xFFFFFFFFu, g_options.baseLayer);
        // Each label is one row of the sheet, tinted white with its own alpha in the top byte: an
        // alpha of 128 gives 0x80FFFFFF.
        if (r->listTexture)
            for (const MainMenuLabel& label : r->labels)
                DrawList_AddTexRect(nullptr, r->listTexture, label.x, label.y, kListPictureWidth, kListPictureHeight,
                                    label.u, label.v, kListPictureWidth, kListPictureHeight,
                                    uint32_t(label.alpha) << 24 | 0xFFFFFFu, 0, g_options.baseLayer, 0);
        if (const char* help = r->helpLines[r->cursor])
            SysText_DrawTaggedScaled(kListHelpX, kListHelpY, help, SysGlyph_GetTexture(), 0xFFFFFFFFu,
                                     g_options.baseLayer, false, 100, 100, 0);
    }
    if (r->page) {
        // Set again on every draw, ten layers above the list, so 30 with the usual base of 20.
        r->page->SetLayer(g_options.baseLayer + kPageLayerStep);
        r->page->Draw();
    }
    // Drawn last, after the list and any page.
    if (!g_options.directMode) SceneFade_Draw();
}

// Ends the visit and may be called when nothing is open. Callers must read OptionsScene_IsFinished
// before this, as the flag is cleared here.
void OptionsScene_Release() {
    g_options.directMode = false;
    g_options.finished = false;
    g_options.openPageKind = -1;
    // Moved out first, so g_options already shows no resource while the parts are being released.
    std::unique_ptr<OptionsResource> r = std::move(g_options.resource);
    if (!r) return;
    // The loader writes into the resource: it must have ended before any of
    // it is freed.
    SceneResourceThread_Join(&r->loader);
    r->page.reset();
    // The animations go before the patterns they were built from.
    for (CPaniData_AnimeManager& anims : r->cursorAnims) anims.Release();
    r->backgroundAnims.Release();
    r->cursorPatterns.Free();
    r->backgroundPatterns.Free();
    DxTex_Release(r->menuTexture);
    DxTex_Release(r->listTexture);
}

bool OptionsScene_IsFinished() { return g_options.finished; }
// Keeps its answer after OptionsScene_Release, until the next visit starts or OptionsScene_Reset
// is called.
bool OptionsScene_IsExitRequested() { return g_options.exitRequested; }
// Set only by OptionsScene_OpenPage; a page opened from the list leaves it at -1.
int32_t OptionsScene_GetOpenPageKind() { return g_options.openPageKind; }
bool OptionsScene_IsLoading() { return g_options.state == kOptionsLoading; }
int32_t OptionsScene_State() { return g_options.state; }
int32_t OptionsScene_Cursor() { return g_options.resource ? g_options.resource->cursor : -1; }

const char* OptionsScene_LicenceText() {
    const OptionsResource* r = g_options.resource.get();
    // The loaded flag is tested first because the loader thread may still be writing the text. The
    // pointer belongs to the resource and is invalid after OptionsScene_Release.
    return r && r->loaded ? r->loader.load.licence.Data() : nullptr;
}

void OptionsScene_Register() {
    SceneProc_Register(kSceneOptions, OptionsScene_Step);
    // The talk's pause menu opens pages over the talk as the other menus do.
    TalkOptionPages pages;
    pages.open = OptionsScene_OpenPage;
    // OptionsScene_Step does not run for these pages, so the settings are applied here after each
    // update. The result tells the pause menu when the page is done.
    pages.step = [] {
        OptionsScene_Update();
        Option_ApplySettings();
        return OptionsScene_IsFinished();
    };
    pages.draw = OptionsScene_Draw;
    // The pause menu has to close the page after the step reports the end, since finishing alone
    // does not free the resource.
    pages.close = OptionsScene_Release;
    TalkPause_SetOptionPages(pages);
}
