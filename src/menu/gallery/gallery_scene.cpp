/*
 * Runs the gallery as one state machine, stepped and drawn once per frame by Gallery_SceneProc.
 * StepState passes the frame to the handler of g.state, and the handlers move on by writing that
 * field. GalleryLoader::Body reads lists and decodes pictures on its own thread; FinishLoad then
 * makes the textures and sets the flags once that thread is joined. Sound folders and pictures are
 * handed to g.sound and the viewer functions, while movies and purchases are stepped here. What
 * these share sits in the one GalleryScene owned by g_gallery, whose destructor joins the threads
 * before it frees textures.
 */
#include "menu/gallery/gallery_scene.h"

#include <cstdio>

#include "boot/global_resources.h"
#include "flow/scene_fade.h"
#include "gfx/draw_list.h"
#include "gfx/image_file.h"
#include "input/pad_state.h"
#include "menu/gallery/player_points.h"
#include "menu/main_menu_targets.h"
#include "replay/save/system_save_access.h"
#include "scene/movie_screen.h"
#include "scene/scene_leave.h"
#include "scene/sys_window.h"
#include "shell/scene_state.h"
#include "shell/scene_switcher.h"
#include "sound/bgm_player.h"
#include "sound/sound_effect_manager.h"
#include "systext/number_text.h"
#include "systext/tagged_text.h"

namespace {

constexpr const char* kGalleryTextPath = "./System/str_jp/GalleryText.csv";
// The order is relied on: kScreenBackground and kScreenLabels pick entries 1 and 2, and the loader
// and FinishLoad go through the array by index.
constexpr const char* kScreenNames[kGalleryScreenTextures] = {
    "grpdat/Gallery/gallery_line00", "grpdat/Gallery/gallery_bg00", "grpdat/Gallery/gallery_list00"};
constexpr int32_t kScreenBackground = 1;
constexpr int32_t kScreenLabels = 2;
constexpr int32_t kMenuItems = kGalleryCategoryCount;
constexpr int32_t kLastMenuItem = kGalleryEnd;
constexpr int32_t kSettleSteps = 5;
constexpr uint32_t kSceneWhite = 0xFFFFFFFFu;
constexpr int32_t kInfoX = 190;
constexpr int32_t kInfoY = 630;
constexpr int32_t kInfoLineY = 660;
constexpr int32_t kInfoLayer = 27;
constexpr int32_t kGuideY = 688;
constexpr int32_t kDialogLayer = 37;
// Texts of GalleryText.csv.
enum GalleryTextRow : int32_t {
    kSceneTextPriceUnit = 0,
    kSceneTextNoPoints = 1,
    kSceneTextGuide = 2,
    kSceneTextHiddenTitle = 7,
    kSceneTextLocked = 8,
    kSceneTextOpen = 9,
    kSceneTextNoPointsGuide = 22,
    // Row 23 plus the category number: category 0 reads row 23 and category 11 reads row 34, the
    // last of the 35 rows and also the one shown for an empty category.
    kSceneTextCategoryFirst = 23,
    kSceneTextNoEntry = 34,
};

// The sole owner of the scene. It is null before entry and after a release, so Gallery_Update and
// Gallery_Draw test it before they do anything.
std::unique_ptr<GalleryScene> g_gallery;

// A picture without width gives a null handle, which DrawBackground tests for. The pixels are
// dropped at once, so the decoded copy does not stay in memory beside the texture.
DxTexHandle MakeTexture(ImagePixels& pixels) {
    DxTexHandle texture = pixels.width > 0 ? DxTex_CreateFromPixels(pixels) : nullptr;
    pixels = ImagePixels{};
    return texture;
}

// Clearing the handle makes a second call on it harmless, since a null handle is passed over.
void ReleaseTexture(DxTexHandle& texture) {
    if (texture) DxTex_Release(texture);
    texture = nullptr;
}

// Game thread, once the loader has ended: the textures made from what it
// decoded, the texts, and the unlock rules (they write the save image, so
// they run where the auto-save runs).
void FinishLoad(GalleryScene& g) {
    GalleryLoader& l = g.loader;
    for (int32_t i = 0; i < kGalleryScreenTextures; ++i) g.screens[i] = MakeTexture(l.screens[i]);
    for (int32_t c = 0; c < kGalleryCategoryCount; ++c)
        for (int32_t k = 0; k < 2; ++k) g.sheets[c][k] = MakeTexture(l.sheets[c][k]);
    // Absent and empty cells both become null, so users of a text need one test. The pointers come
    // from textCells, which must therefore live as long as g.texts.
    for (int32_t i = 0; i < kGalleryTextCount; ++i) {
        const char* text = g.textCells.GetCell(0, uint32_t(i));
        g.texts[i] = text && *text ? text : nullptr;
    }
    Gallery_ApplyUnlocks(g.entries);
    // Comes after the gallery's own unlocks because Recount opens sound and demo rows by asking
    // whether their key is open. In the other order a row that follows a key opened just above
    // would stay shut until the next Recount.
    g.sound.Recount();
    GalleryAnim_Build(&g.anims, &g.patternFiles);
}

// Fades from full black (255) to clear (0) over 12 frames. The colour is set first because
// g_SceneFade is shared and may hold another one.
void StartFadeIn() {
    g_SceneFade.red = g_SceneFade.green = g_SceneFade.blue = 0;
    SceneFade_Start(255, 0, kGalleryFadeFrames);
}

// Takes no input while a fade runs. The direction is handled before the buttons, so a decide
// pressed in the same frame acts on the newly chosen category.
void StepCategories(GalleryScene& g) {
    if (g_SceneFade.active) return;
    PadState view;
    PadState_GetAnyPad(view);
    GalleryGridView& grid = g.grid;
    if (view.dir.Changed() && (view.dir.newDir == 8 || view.dir.newDir == 2)) {
        // Both animation calls take their category from grid.category: END has to be played before
        // the field changes and START after it, or the wrong item would animate.
        GalleryAnim_PlayCategory(&g.anims, grid.category, "END");
        // Wraps at both ends. Adding 12 before subtracting keeps the remainder from going
        // negative: from 0, direction 8 gives (0 + 12 - 1) % 12 = 11, and from 11, direction 2
        // gives 12 % 12 = 0.
        grid.category =
            view.dir.newDir == 8 ? (grid.category + kMenuItems - 1) % kMenuItems : (grid.category + 1) % kMenuItems;
        // The new category's cursor and scroll settle at once.
        grid.lastSelection = -1;
        for (int32_t i = 0; i < kSettleSteps; ++i) GalleryGrid_Step(&grid);
        Gallery_Cue(kGalleryCueMove);
        GalleryAnim_PlayCategory(&g.anims, grid.category, "START");
    }
    const bool decide = PadState_CheckDecide(view, kPadTestPressed) != 0;
    if (decide && grid.category != kLastMenuItem) {
        g.state = kGalleryGrid;
        Gallery_Cue(kGalleryCueDecide);
        GalleryAnim_PlayThumb(&g.anims, "START");
        GalleryAnim_PlayCategory(&g.anims, grid.category, "SUB_START");
    } else if (decide || PadState_CheckCancel(view, kPadTestPressed)) {
        // Reached by cancel, and by decide on the last item, which is the way out and opens no
        // grid. The scene is left later, when StepState finds this fade ended.
        SceneFade_FadeOut(kGalleryFadeFrames);
        g.state = kGalleryFadingOut;
        Gallery_Cue(kGalleryCueCancel);
    }
}

// Expects a price of 0 or more, which StepGrid checks; a negative one would turn into a huge
// number in the unsigned cast.
void OpenPurchase(GalleryScene& g, const GalleryEntry& e) {
    char price[32] = {};
    FormatNumberWithCommas(uint32_t(e.unlockValue), price, sizeof price);
    char line[96];
    std::snprintf(line, sizeof line, "%s%s", price,
                  Gallery_Text(g, kSceneTextPriceUnit) ? Gallery_Text(g, kSceneTextPriceUnit) : "");
    g.dialog.Reset();
    g.dialog.SetButtons(kDlgButtonsYesNo, kDlgResultDeclined);
    g.dialog.AddMessageLine(e.title ? e.title : "");
    g.dialog.AddMessageLine(line);
    g.dialog.SetInputPlayer(1, 0);
    g.dialog.Open();
    // Kept as a pointer for StepPurchase, so the entry has to stay in place until the dialog is
    // answered.
    g.dialogEntry = &e;
    g.state = kGalleryPurchase;
}

// Expects an entry whose open flag is set. The three folder categories are not marked seen here;
// their flag goes to the sound player along with the title.
void OpenEntry(GalleryScene& g, const GalleryEntry& e) {
    if (e.category != kGalleryVoice && e.category != kGalleryBgm && e.category != kGalleryWinDemo)
        GalleryFlag_SetSeen(e.flag);
    switch (e.category) {
    case kGalleryMovie:
        // A movie that does not open leaves the screen finished: state 2
        // then ends on its first step.
        if (MovieScreen_Open(e.number)) MovieScreen_Play();
        // Stops the menu music even when the movie did not open. StepMovie loads and plays it
        // again on the way back, so both cases end alike.
        Bgm_Stop();
        g.state = kGalleryMoviePlaying;
        return;
    case kGalleryVoice:
    case kGalleryBgm:
    case kGalleryWinDemo:
        g.titleBarShown = true;
        g.state = kGallerySoundPlayer;
        // Has to come before Start: closed_ is still true from the last folder, and StepState
        // would take that as the new folder having closed.
        g.sound.Reset();
        // The music folder passes -1 as its character. The player tells music from voices by that
        // sign, so a voice folder needs a number of 0 or more.
        g.sound.Start(e.category == kGalleryWinDemo ? kGallerySoundDemos : kGallerySoundList,
                      e.category == kGalleryBgm ? -1 : e.number, e.title, e.flag);
        // The player starts its own fade-in once this fade has ended, and Gallery_Draw keeps
        // showing the grid until then.
        SceneFade_FadeOut(kGalleryFadeFrames);
        Gallery_Cue(kGalleryCueDecide);
        return;
    default:
        Gallery_OpenViewer(g, e);
        Gallery_Cue(kGalleryCueDecide);
        return;
    }
}

void StepGrid(GalleryScene& g) {
    if (g_SceneFade.active) return;
    PadState view;
    PadState_GetAnyPad(view);
    GalleryGridView& grid = g.grid;
    MenuItemList& list = GalleryGrid_List(&grid);
    // A new move waits until the cursor's glide has ended, and the cue sounds just when
    // GalleryGrid_Move reports a move.
    if (view.dir.Changed() && !grid.cursor.active && GalleryGrid_Move(&list, view.dir.newDir))
        Gallery_Cue(kGalleryCueMove);
    if (PadState_CheckCancel(view, kPadTestPressed)) {
        g.state = kGalleryCategories;
        Gallery_Cue(kGalleryCueCancel);
        GalleryAnim_PlayThumb(&g.anims, "END");
        GalleryAnim_PlayCategory(&g.anims, grid.category, "SUB_END");
        return;
    }
    if (!PadState_CheckDecide(view, kPadTestPressed)) return;
    // An empty category has no selected entry: decide does nothing there.
    const GalleryEntry* e = GalleryGrid_SelectedEntry(&grid);
    if (!e) return;
    if (GalleryFlag_IsOpen(e->flag)) {
        OpenEntry(g, *e);
        return;
    }
    Gallery_Cue(kGalleryCueDecide);
    // A locked entry that is not for sale gets the cue and nothing more. A price of 0 still counts
    // as for sale; a negative one does not.
    if (e->unlockKind == kGalleryUnlockBuy && e->unlockValue >= 0) OpenPurchase(g, *e);
}

void StepPurchase(GalleryScene& g) {
    g.dialog.Update();
    if (g.dialog.result == kDlgResultNone) return;
    if (g.dialog.result != kDlgResultAccepted) {
        g.state = kGalleryGrid;
        return;
    }
    const GalleryEntry& e = *g.dialogEntry;
    const uint32_t points = PlayerPoints_Get();
    // Compared before subtracting because the points are unsigned: 300 - 500 would wrap to a huge
    // balance, whereas 800 - 500 leaves 300.
    if (points >= uint32_t(e.unlockValue)) {
        PlayerPoints_Set(points - uint32_t(e.unlockValue));
        GalleryFlag_SetOpen(e.flag);
        g.state = kGalleryGrid;
        Gallery_GrantEntryTrophy(e);
        return;
    }
    // The same dialog object is set up anew for the message, and the change of state sends its
    // answer to the other branch of StepState, where it buys nothing.
    g.dialog.Reset();
    g.dialog.SetButtons(kDlgButtonsOk);
    g.dialog.SetMessage(Gallery_Text(g, kSceneTextNoPoints) ? Gallery_Text(g, kSceneTextNoPoints) : "");
    g.dialog.SetKeyGuide(Gallery_Text(g, kSceneTextNoPointsGuide) ? Gallery_Text(g, kSceneTextNoPointsGuide) : "");
    g.dialog.SetInputPlayer(1, 0);
    g.dialog.Open();
    g.state = kGalleryNoPoints;
}

void StepMovie(GalleryScene& g) {
    PadState view;
    PadState_GetAnyPad(view);
    MovieScreen_Update();
    // The movie ends by itself or by cancel, and both take the same way out, so the screen is
    // closed and the music restored either way.
    if (!g_MovieScreen.finished && !PadState_CheckCancel(view, kPadTestPressed)) return;
    MovieScreen_Close();
    Bgm_Load(kGalleryMenuBgm);
    Bgm_Play();
    g.state = kGalleryGrid;
}

// Writes the result in one case, the end of the fade-out; Gallery_Update's initial 0 stands for
// the other states.
void StepState(GalleryScene& g, int32_t* result) {
    switch (g.state) {
    case kGalleryCreated:
        g.state = kGalleryLoading;
        SceneResourceThread_Start(&g.loader);
        return;
    case kGalleryLoading:
        if (SceneResourceThread_IsRunning(&g.loader)) return;
        // The join comes before FinishLoad reads what the thread wrote.
        SceneResourceThread_Join(&g.loader);
        FinishLoad(g);
        StartFadeIn();
        g.state = kGalleryFadingIn;
        return;
    case kGalleryFadingIn:
        if (!g_SceneFade.active) g.state = kGalleryCategories;
        return;
    case kGalleryCategories: StepCategories(g); return;
    case kGalleryGrid: StepGrid(g); return;
    case kGalleryMoviePlaying: StepMovie(g); return;
    case kGalleryViewer: Gallery_ViewerInput(g); return;
    case kGallerySoundPlayer:
        if (!g.sound.Closed()) return;
        g.titleBarShown = true;
        g.state = kGalleryGrid;
        // Rows bought in the folder may own keys that other sound or demo rows follow, so the
        // lists are gone through again. The fade-in then undoes the player's closing fade-out.
        g.sound.Recount();
        StartFadeIn();
        return;
    case kGalleryImageLoading:
        if (SceneResourceThread_IsRunning(&g.image)) return;
        Gallery_FinishImageLoad(g);
        g.state = kGalleryViewer;
        return;
    case kGalleryFadingOut:
        if (!g_SceneFade.active) *result = -1;
        return;
    case kGalleryPurchase: StepPurchase(g); return;
    case kGalleryNoPoints:
        g.dialog.Update();
        if (g.dialog.result != kDlgResultNone) g.state = kGalleryGrid;
        return;
    default: return;
    }
}

void DrawInfo(GalleryScene& g) {
    const GalleryEntry* e = GalleryGrid_SelectedEntry(&g.grid);
    // The two fades count as menu because the category menu lies on the inner side of both;
    // otherwise the entry text would flash up during them.
    const bool menu = g.state == kGalleryCategories || g.state == kGalleryFadingIn || g.state == kGalleryFadingOut;
    if (menu) {
        // The category's description: up to its first line break, then the rest.
        const char* text = Gallery_Text(g, kSceneTextCategoryFirst + g.grid.category);
        if (!text) return;
        std::string first = text;
        const size_t cut = first.find("\r\n");
        // The rest is taken before the first line is shortened. For "A\r\nB" the break is at 1, so
        // second starts at 3 with "B" and first is cut to "A". Without a break second is empty and
        // draws nothing.
        const std::string second = cut == std::string::npos ? "" : first.substr(cut + 2);
        if (cut != std::string::npos) first.resize(cut);
        Gallery_DrawText(kInfoX, kInfoY, first.c_str(), kSceneWhite, kInfoLayer);
        Gallery_DrawText(kInfoX, kInfoLineY, second.c_str(), kSceneWhite, kInfoLayer);
        return;
    }
    if (!e) {
        Gallery_DrawText(kInfoX, kInfoY, Gallery_Text(g, kSceneTextNoEntry), kSceneWhite, kInfoLayer);
        return;
    }
    const bool open = GalleryFlag_IsOpen(e->flag);
    // The substitute title applies while the entry is locked; once open, it shows its real title.
    // An entry for sale gets no second line below.
    Gallery_DrawText(kInfoX, kInfoY, e->hideTitle && !open ? Gallery_Text(g, kSceneTextHiddenTitle) : e->title, kSceneWhite,
                     kInfoLayer);
    if (open)
        Gallery_DrawText(kInfoX, kInfoLineY, Gallery_Text(g, kSceneTextOpen), kSceneWhite, kInfoLayer);
    else if (e->unlockKind != kGalleryUnlockBuy || e->unlockValue < 0)
        Gallery_DrawText(kInfoX, kInfoLineY, Gallery_Text(g, kSceneTextLocked), kSceneWhite, kInfoLayer);
}

void DrawPoints() {
    char points[32] = {};
    FormatNumberWithCommas(PlayerPoints_Get(), points, sizeof points);
    SysText_DrawTaggedRight(1184, 20, points, SysGlyph_GetTexture(), kSceneWhite, 27, false, -1, -1, -1);
}

// The whole texture is stretched over the screen. The sound player's screen passes a grey instead
// of white for this colour.
void DrawBackground(const GalleryScene& g, uint32_t colour) {
    const DxTexHandle back = g.screens[kScreenBackground];
    if (back)
        DrawList_AddTexRect(nullptr, back, 0, 0, kScreenWidth, kScreenHeight, 0, 0, DxTex_GetWidth(back),
                            DxTex_GetHeight(back), colour, 0, 1, 0);
}

// The bar beside the grid: a window of 512 over the category's cells and
// 200 more, moved by the grid's scroll.
void DrawScrollBar(const GalleryScene& g) {
    constexpr int32_t kBarX = 1220, kBarTop = 70, kBarHeight = 544, kVisible = 512, kMargin = 200, kBarLayer = 27;
    SysWin_DrawScrollBar(kBarX, kBarTop, g.grid.scrollY, kVisible, GalleryGrid_VerticalSpan(&g.grid) + kMargin, 0,
                         kBarHeight, 255, g.frames, kBarLayer);
}

void DrawScreen(GalleryScene& g) {
    DrawPoints();
    // Within a layer what is queued first is drawn on top: the light before
    // the backdrop it drifts over.
    GalleryAnim_DrawScreen(&g.anims);
    DrawBackground(g, kSceneWhite);
    GalleryGrid_Draw(&g.grid, g.screens[kScreenLabels], g.sheets);
    DrawScrollBar(g);
    DrawInfo(g);
    // The dialog takes the place of the key guide, so the two are not shown together.
    if (g.state == kGalleryPurchase || g.state == kGalleryNoPoints)
        g.dialog.Draw(kDialogLayer);
    else if (Gallery_Text(g, kSceneTextGuide))
        SysWin_DrawCaptionBar(kGuideY, Gallery_Text(g, kSceneTextGuide), kSceneWhite, 27);
}

void NowLoading() {
    g_NowLoading.Update();
    g_NowLoading.Draw();
}

}  // namespace

// Runs on the loader thread and makes no textures: decoded pixels wait in this object for
// FinishLoad.
void GalleryLoader::Body() {
    GalleryScene& g = *scene;
    Gallery_ReadTable(&g.textFile, &g.textCells, kGalleryTextPath);
    for (int32_t i = 0; i < kGalleryScreenTextures; ++i) DxImage_Decode(kScreenNames[i], &screens[i]);
    GalleryAnim_ReadFiles(&g.patternFiles);
    Gallery_BuildEntries(g.entries, &g.listFile, &g.listCells);
    for (int32_t c = 0; c < kGalleryCategoryCount; ++c) {
        for (int32_t k = 0; k < 2; ++k) {
            char name[96];
            std::snprintf(name, sizeof name, "grpdat/Gallery/gal_thumb_%s_%d", Gallery_CategoryKey(c), k);
            DxImage_Decode(name, &sheets[c][k]);
        }
    }
    // The sound and demo tables must be read by the time FinishLoad calls Recount, which goes
    // through them.
    g.sound.LoadLists();
    // Needs the entries built above, and the bounds in turn need the finished grid.
    Gallery_BuildGrid(&g.grid, g.entries);
    GalleryGrid_SetBounds(&g.grid);
}

// Body reaches the scene through this pointer, so it is set before the thread can be started.
GalleryScene::GalleryScene() {
    loader.scene = this;
    dialog.layer = kDialogLayer;
}

GalleryScene::~GalleryScene() {
    // Every thread ends before anything it writes goes.
    SceneResourceThread_Join(&loader);
    SceneResourceThread_Join(&image);
    sound.Release();
    for (DxTexHandle& texture : screens) ReleaseTexture(texture);
    for (auto& pair : sheets)
        for (DxTexHandle& texture : pair) ReleaseTexture(texture);
    ReleaseTexture(viewer.texture);
    // StepMovie closes the movie on the normal way out; this covers a release while one is still
    // playing.
    if (state == kGalleryMoviePlaying) MovieScreen_Close();
}

void Gallery_Cue(int32_t cue) { SoundEffect_GetManager().Play("normal_se", cue); }

const char* Gallery_Text(const GalleryScene& g, int32_t n) {
    return n >= 0 && n < kGalleryTextCount ? g.texts[n] : nullptr;
}

// Null and empty texts draw nothing, so callers can pass the result of Gallery_Text without a
// test.
void Gallery_DrawText(int32_t x, int32_t y, const char* text, uint32_t colour, int32_t layer) {
    if (text && *text) SysText_DrawTaggedScaled(x, y, text, SysGlyph_GetTexture(), colour, layer, false, -1, -1, -1);
}

void Gallery_GrantEntryTrophy(const GalleryEntry& e) {
    if (e.unlockKind != kGalleryUnlockBuy) return;
    if (e.category == kGallerySd)
        TrophyUnlock_Request(19);
    else if (e.category == kGalleryWeb)
        TrophyUnlock_Request(20);
    else if (e.category == kGalleryDot)
        TrophyUnlock_Request(21);
}

int32_t Gallery_Update() {
    GalleryScene* g = g_gallery.get();
    if (!g) return 0;
    // The animations see the state from before this frame's input, while the grid steps after it,
    // so a cursor move starts gliding in the frame of the press.
    GalleryAnim_Step(&g->anims, g->state, g->grid);
    SceneFade_Update();
    ++g->frames;
    int32_t result = 0;
    StepState(*g, &result);
    GalleryGrid_Step(&g->grid);
    // Tested after StepState, so the player gets its first step in the frame that opens the
    // folder.
    if (g->state == kGallerySoundPlayer) g->sound.Update();
    SceneLeaveAllowed = 1;
    if (Scene_MustReturnToTitle()) {
        // g dangles after the release, hence the immediate return. Returning 0 also keeps
        // Gallery_SceneProc from switching to the main menu on top of the return to the title.
        Gallery_Release();
        Scene_ReturnToTitle();
        return 0;
    }
    return result;
}

void Gallery_Draw() {
    GalleryScene* g = g_gallery.get();
    if (!g) return;
    switch (g->state) {
    case kGalleryCreated:
    case kGalleryLoading:
        DrawList_AddSolidRect(nullptr, 0, 0, kScreenWidth, kScreenHeight, 0xFF000000u, 1, 0);
        NowLoading();
        return;
    case kGalleryMoviePlaying: MovieScreen_Draw(); return;
    case kGalleryImageLoading:
    case kGalleryViewer: Gallery_DrawViewer(*g); return;
    case kGallerySoundPlayer:
        // Until the player is ready, the grid stays visible under the fade-out, and after that the
        // loading sign stands alone.
        if (!g->sound.Ready()) {
            if (!g_SceneFade.active) {
                NowLoading();
                return;
            }
            DrawScreen(*g);
        } else {
            DrawPoints();
            g->sound.Draw();
            DrawBackground(*g, 0xFF606060u);
        }
        SceneFade_Draw();
        return;
    default:
        DrawScreen(*g);
        SceneFade_Draw();
        return;
    }
}

void Gallery_Release() { g_gallery.reset(); }

GalleryScene* Gallery_Get() { return g_gallery.get(); }

int32_t Gallery_SceneProc() {
    // The entered value is used up here, so the object is made once per entry. A return from a
    // winner demo comes without that value and finds the gallery as it was left.
    if (g_SceneEntered) {
        g_SceneEntered = kEnteredNone;
        g_gallery = std::make_unique<GalleryScene>();
        g_NowLoading.Restart();
    }
    if (Gallery_Update() == -1) {
        // The gallery is gone from here on, so this frame returns without drawing.
        Gallery_Release();
        Scene_Change(kSceneMainMenu);
        return 1;
    }
    Gallery_Draw();
    return 1;
}

void Gallery_Register() {
    SceneProc_Register(kSceneGallery, Gallery_SceneProc);
    MainMenuTargets_Provide(kMainMenuActionGallery);
}
