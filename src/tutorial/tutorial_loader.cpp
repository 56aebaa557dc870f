/*
 * Loads a tutorial data set over several frames and then runs the lesson menu on it. Begin resets
 * the state, and Step, called once a frame, moves it on: a worker thread reads the first files,
 * the game thread builds from them, a second worker reads the lesson files, and the menu opens.
 * The worker and the game thread share the loader's fields without a lock, so Step touches the
 * loaded data only after closing the thread. Result tells the caller when to stop, and Release
 * then frees the screen.
 */
#include "tutorial/tutorial_loader.h"

#include <algorithm>
#include <bit>
#include <string>

#include "charaselect/bg_select.h"
#include "gfx/draw_list.h"
#include "gfx/image_file.h"
#include "platform/os/log.h"
#include "scene/sys_window.h"
#include "sprite/pani_anime_build.h"
#include "sprite/pat_file.h"
#include "tutorial/lesson_battle_setup.h"
#include "tutorial/tutorial_manager.h"
#include "tutorial/tutorial_menu_list.h"
#include "tutorial/tutorial_menu_screen.h"
#include "tutorial/tutorial_title_chara.h"

TutorialLoader g_TutorialLoader;

namespace {
constexpr int32_t kBackgroundX = 640;
constexpr int32_t kBackgroundY = 653;
constexpr int32_t kBackgroundFrames = 8;
// The background's frames last three frames and a hair: the float whose
// bits are 0x40400001, so the loop drifts against a plain three-frame beat
// the way the pattern was timed.
const float kBackgroundFrameTime = std::bit_cast<float>(0x40400001u);
constexpr int32_t kTopLayer = 1000;
constexpr float kDimShare = 0.7f;

bool SingleModeKind(int32_t kind) {
    return kind == kTutorialKindScoreAttack || kind == kTutorialKindTimeAttack || kind == kTutorialKindSurvival;
}

void QueueBlack(int32_t alpha, int32_t layer) {
    // The clamp keeps alpha within the top byte of the colour; 127, for example, gives 0x7F000000,
    // a half-clear black.
    const uint32_t colour = uint32_t(std::clamp(alpha, 0, 255)) << 24;
    DrawList_AddColorRect(nullptr, 0, 0, kScreenWidth, kScreenHeight, colour, colour, colour, colour, layer, 0);
}
}  // namespace

// The worker holds a pointer to this object, so it must end before the members go.
TutorialLoader::~TutorialLoader() { SysThread_Close(&thread); }

void TutorialLoader::Begin() {
    dataSet = Tutorial_SetForKind(Kind);
    if (dataSet) dataSet->Release(1);
    SysThread_Close(&thread);
    thread = SysThread{};
    Result = kTutorialLoaderRunning;
    State = kTutorialLoaderStart;
    FrameCount = 0;
    // The manager learns the run kind at once, before any file is read.
    g_TutorialManager.runKind = Mode;
}

// Passes this object to the worker, so the loader must stay where it is until the thread is
// closed.
void TutorialLoader::StartWorker() {
    // A worker that does not start counts as ended: the phase's files stay
    // unread and the next state goes on at once.
    if (!SysThread_Start(&thread, TutorialLoader_ThreadMain, this))
        Log_Line("tutorial: the loader's worker did not start (phase %d)", Phase);
}

int32_t TutorialLoader::Step() {
    switch (State) {
    case kTutorialLoaderStart: {
        if (dataSet) dataSet->Release(1);
        CBgSelect& select = BgSelect_Get();
        select.tutorialFlags[0] = select.tutorialFlags[1] = 1;
        select.dataKind = Kind;
        // Phase tells the worker which half to read, so it is set before the thread starts.
        Phase = 0;
        if (!thread.handle) StartWorker();
        ++FrameCount;
        State = kTutorialLoaderFiles;
        break;
    }
    case kTutorialLoaderFiles:
        // While the worker runs, only the frame counter moves; the files it is filling are left
        // alone.
        if (SysThread_IsRunning(&thread) > 0) {
            ++FrameCount;
            break;
        }
        SysThread_Close(&thread);
        // The game thread's half: the scripts run, the background's, the
        // title-character sheet's and the stage select's textures are made.
        if (OverlayType == kTutorialOverlayBackground) BuildBackground();
        if (Mode == kTutorialRunLessons) TutorialTitleChara_Make(titleCharaPixels);
        // The decoded sheet is needed only for the call above, so its memory is given back here.
        titleCharaPixels = ImagePixels{};
        BgSelect_Get().layer = 999;
        BgSelect_Get().LoadResources();
        if (dataSet) dataSet->Build();
        // Set here whatever the first worker left in Phase, so a failed first half still goes on
        // to the second instead of being read again.
        Phase = 1;
        StartWorker();
        ++FrameCount;
        State = kTutorialLoaderLessonFiles;
        break;
    case kTutorialLoaderLessonFiles: {
        if (SysThread_IsRunning(&thread) > 0) {
            ++FrameCount;
            break;
        }
        SysThread_Close(&thread);
        g_TutorialManager.Setup(dataSet);
        TutorialMenuSetup setup;
        setup.mode = Mode;
        // The menu gets 0 for a negative kind, while the record block below gets the kind
        // unchanged.
        setup.kind = Kind < 0 ? 0 : Kind;
        setup.filterEntry = 0;
        setup.layer = Layer;
        setup.backAllowed = Mode != kTutorialRunMissions ? 1 : 0;
        TutorialMenu_Open(setup);
        TutorialMenu_AllowFilter();
        TutorialMenu_SelectTopCategory();
        g_TutorialManager.SetRecordBlock(Kind);
        // Without the menu the load ends here: State stays as it is and Result alone tells the
        // caller, who has to stop stepping.
        if (SkipMenu) {
            Result = kTutorialLoaderChosen;
            ++FrameCount;
            break;
        }
        State = kTutorialLoaderMenu;
        FrameCount = 1;
        break;
    }
    case kTutorialLoaderMenu:
        animations.Update();
        TutorialMenu_Step();
        if (!g_TutorialMenuScreen.finished) {
            ++FrameCount;
            break;
        }
        // The menu's result is read before TutorialMenu_Finish; any ending other than a start
        // counts as leaving.
        Result = g_TutorialMenuScreen.result == kTutorialMenuStart ? kTutorialLoaderChosen : kTutorialLoaderLeft;
        TutorialMenu_Finish();
        State = kTutorialLoaderIdle;
        FrameCount = 1;
        break;
    default:
        ++FrameCount;
        break;
    }
    return 1;
}

int32_t TutorialLoader_CoverAlpha(int32_t state, int32_t menuFade) {
    // Full black until the menu state is reached, then the menu's fade from 0 to 10000 scaled to 0
    // to 255: 5000 gives 127. The test relies on the order of the state values.
    return state >= kTutorialLoaderMenu ? menuFade * 255 / 10000 : 255;
}

int32_t TutorialLoader_DimAlpha(int32_t panelLevel) {
    // The level is clamped first and then cut to seven tenths, so the dimming stays partial: 10000
    // gives 255 and then 178, 5000 gives 127 and then 88.
    const int32_t level = std::clamp(panelLevel * 255 / 10000, 0, 255);
    return int32_t(float(level) * kDimShare);
}

int32_t TutorialLoader::DrawLoading() {
    const int32_t cover = TutorialLoader_CoverAlpha(State, g_TutorialMenuScreen.fade);
    // Before this state the menu has not been opened for this load, so neither it nor the
    // background is drawn.
    if (State >= kTutorialLoaderMenu) {
        animations.Draw();
        TutorialMenu_DrawScreen();
    }
    if (OverlayType == kTutorialOverlayDim)
        QueueBlack(TutorialLoader_DimAlpha(g_TutorialMenuScreen.panelLevel), std::max(Layer - 10, 0));
    // The cover goes above the menu but no higher than layer 1000: for the missions' layer 999 the
    // sum 1009 is cut to 1000.
    if (OverlayType == kTutorialOverlayBackground && cover != 0) QueueBlack(cover, std::min(Layer + 10, kTopLayer));
    return 1;
}

void TutorialLoader::Release(int32_t keepNothing) {
    // The worker writes into the set and the background's bytes: it ends
    // before anything it uses goes.
    SysThread_Close(&thread);
    animations.Release();
    background.Free();
    backgroundFile.Free();
    titleCharaPixels = ImagePixels{};
    // The overlay choice does not outlast a load, so a caller sets it anew before each Begin.
    OverlayType = kTutorialOverlayNone;
    TutorialMenu_ReleaseResources();
    BgSelect_Get().ReleaseResources();
    // With 0 the loaded sets stay for the battle that follows; otherwise the data of all sets goes
    // too.
    if (keepNothing) Tutorial_ReleaseAllData();
}

void TutorialLoader::BuildBackground() {
    // No bytes means the pattern was not loaded, and the loader goes on without a background.
    if (!backgroundFile.Data()) return;
    background.Adopt(PAniData_ParseMemory(reinterpret_cast<const uint8_t*>(backgroundFile.Data()),
                                          backgroundFile.Size(), true));
    backgroundFile.Free();
    CPaniData_Anime* anime = PaniAnime_CreateNamed(&animations, &background, "bg00", kBackgroundFrames + 2);
    if (!anime) return;
    anime->AddLabel("Loop");
    // Eight pictures of about three frames each make a loop of about 24 frames, which the jump
    // below sends back to the label.
    anime->AddNumberedFrames("menu_bg", 0, kBackgroundFrames, 1, kBackgroundFrameTime);
    anime->AddTagJump("Loop");
    anime->offsetX = kBackgroundX;
    anime->offsetY = kBackgroundY;
    // One layer below the menu's, but never negative.
    anime->priority = std::max(Layer - 1, 0);
    anime->visible = 1;
}

void TutorialLoader_Join() { SysThread_Close(&g_TutorialLoader.thread); }

// Runs on the worker thread and only reads files; making textures and running scripts is left to
// Step.
void TutorialLoader_ThreadMain(void* argument) {
    TutorialLoader& loader = *static_cast<TutorialLoader*>(argument);
    const int32_t phase = loader.Phase;
    // Phase now turns into the outcome: the half to read is kept in a local, 1 stands for success,
    // and the failures below put it back to 0.
    loader.Phase = 1;
    std::string root, folder;
    Tutorial_MakeDataPaths(loader.Kind, root, folder);
    // Without a data set there is nothing to read into, so the worker ends at once and Step skips
    // the build.
    CTutorialChara* set = loader.dataSet;
    if (!set) {
        loader.Phase = 0;
        return;
    }
    if (phase == 0) {
        if (loader.OverlayType == kTutorialOverlayBackground) loader.backgroundFile.Load(kTutorialBackgroundPattern);
        // A missing sheet leaves the pixels empty: the pictures are not drawn.
        if (loader.Mode == kTutorialRunLessons) DxImage_Decode(kTutorialTitleCharaSheet, &loader.titleCharaPixels);
        if (!set->LoadFiles(root, folder, SingleModeKind(loader.Kind))) loader.Phase = 0;
        return;
    }
    // Both loads are tried even if the first fails; either failure leaves Phase at 0.
    if (!set->LoadDummyFiles(folder)) loader.Phase = 0;
    if (!set->LoadComFiles(folder)) loader.Phase = 0;
}
