#include "playercard/customize/customize_scene.h"

#include <chrono>
#include <cstdio>
#include <thread>

#include "boot/global_resources.h"
#include "boot/scene_requests.h"
#include "flow/scene_fade.h"
#include "gfx/draw_list.h"
#include "menu/main_menu_targets.h"
#include "platform/os/log.h"
#include "playercard/customize/announcer_menu.h"
#include "playercard/customize/card_menus.h"
#include "playercard/customize/custom_colours.h"
#include "playercard/customize/customize_texts.h"
#include "playercard/customize/default_colours.h"
#include "playercard/customize/info_chooser.h"
#include "playercard/customize/item_lists.h"
#include "playercard/customize/title_words_menu.h"
#include "playercard/customize/top_menu.h"
#include "scene/now_loading.h"
#include "scene/scene_leave.h"
#include "scene/scene_resource_thread.h"
#include "scene/sys_window.h"
#include "shell/hook_call.h"
#include "shell/scene_state.h"
#include "shell/scene_switcher.h"
#include "sprite/pani_anime_build.h"

namespace {

constexpr const char* kBackgroundFormat = "./grpdat/MenuCommon/menu_bg%02d.pat";
constexpr const char* kNavigationPath = "grpdat/Customize/customize_navi00";
// The main menu of this game always shows its background 0, and customize
// stands on the same one.
constexpr int32_t kMainMenuBackground = 0;
constexpr int32_t kBackgroundFrame = 100;
constexpr int32_t kBackgroundPriority = 10;
constexpr uint32_t kMenuColour = 0xFFFFFFFFu;
constexpr int32_t kMenuLayer = 4;
constexpr int32_t kFadeLayer = 999;
constexpr int32_t kBlackLayer = 1;

CustomizeSceneServices g_services;
CustomizeMenuMaker g_maker = nullptr;

using MenuMaker = std::unique_ptr<CCustomizeMenuBase> (*)();
template <typename Menu, int32_t... Kind>
std::unique_ptr<CCustomizeMenuBase> MakeMenu() {
    return std::make_unique<Menu>(Kind...);
}
// The sub-menu of each kind; kinds without one are not built yet.
constexpr MenuMaker kMakers[kCustomizeLeave] = {
    MakeMenu<CCustomizeMenuTop>,
    MakeMenu<CCustomizeCardMenu, kCustomizeCardParts>,
    MakeMenu<CCustomizeItemList, kCustomizeFrames>,
    MakeMenu<CCustomizeItemList, kCustomizePanels>,
    MakeMenu<CCustomizeItemList, kCustomizeCharas>,
    MakeMenu<CCustomizeItemList, kCustomizePlateBases>,
    MakeMenu<CCustomizeCardMenu, kCustomizeCardTexts>,
    MakeMenu<CCustomizeInfoChooser>,
    MakeMenu<CCustomizeTitleWords>,
    MakeMenu<CCustomizeMenuDefaultColorCSel>,
    MakeMenu<CCustomizeMenuColor>,
    MakeMenu<CCustomizeMenuColorCSel>,
    MakeMenu<CCustomizeMenuMenuCharacter>,
};

struct SceneWork;

// The scene's loader: the background, the navigation picture, the texts,
// and the online resources' group.
class SceneLoader final : public CSceneResourceThread {
public:
    ~SceneLoader() override { SceneResourceThread_Join(this); }
    void Body() override;
    SceneWork* work = nullptr;
};

// A sub-menu's loader: its Load.
class MenuLoader final : public CSceneResourceThread {
public:
    ~MenuLoader() override { SceneResourceThread_Join(this); }
    void Body() override { menu->Load(); }
    CCustomizeMenuBase* menu = nullptr;
};

struct SceneWork {
    SceneWork() { sceneLoader.work = this; }

    int32_t state = kCustomizeSceneLoading;
    int32_t currentKind = -1;
    int32_t nextKind = kCustomizeTop;
    CustomizePatterns background;
    CustomizePicture navigation;
    std::unique_ptr<CCustomizeMenuBase> menu;
    // The one loader held (either of the two below), null when none. The
    // loaders come last, so they are joined before what they fill goes.
    CSceneResourceThread* worker = nullptr;
    SceneLoader sceneLoader;
    MenuLoader menuLoader;
};
std::unique_ptr<SceneWork> g_work;

void SceneLoader::Body() {
    char path[64];
    std::snprintf(path, sizeof path, kBackgroundFormat, kMainMenuBackground);
    work->background.Read(path);
    work->navigation.Decode(kNavigationPath);
    CustomizeText_Load();
    Hook_Call(g_services.loadOnlineResources);
}

// A loader that cannot get a thread of its own runs here and now.
void StartWorker(SceneWork& w, CSceneResourceThread& loader) {
    w.worker = &loader;
    if (!SceneResourceThread_Start(&loader)) {
        Log_Line("customize: no loader thread, loading on the game thread");
        loader.Body();
        loader.done = 1;
    }
}

bool WorkerEnded(SceneWork& w) { return !w.worker || !SceneResourceThread_IsRunning(w.worker); }

void JoinWorker(SceneWork& w) {
    if (w.worker) SceneResourceThread_Join(w.worker);
    w.worker = nullptr;
}

// Once the scene's loader has ended: the background's pages and the
// navigation picture become textures.
void FinishSceneLoad(SceneWork& w) {
    Hook_Call(g_services.finishOnlineResources);
    w.background.Adopt();
    if (CPaniData_Anime* back = PaniAnime_CreateNamed(&w.background.anims, &w.background.data, "CustomizeMenu_BG", 1)) {
        PaniAnime_AddNumberedFrames("menu_bg%03d", back, kBackgroundFrame, 1, 1);
        back->AddEndTag(1);
        CustomizeAnim_Place(back, kCustomizeCentreX, kCustomizeCentreY);
        back->priority = kBackgroundPriority;
        back->visible = 1;
    }
    w.navigation.Make();
}

void StartMenu(SceneWork& w) {
    w.menu = g_maker ? g_maker(w.nextKind) : CustomizeMenu_Create(w.nextKind);
    // Only a kind the factory builds gets here; the top menu stands in for
    // any other, so the scene never waits on a sub-menu it has not got.
    if (!w.menu) w.menu = CustomizeMenu_Create(kCustomizeTop);
    w.menuLoader.menu = w.menu.get();
    StartWorker(w, w.menuLoader);
    w.state = kCustomizeMenuLoading;
}

// Whether the sub-menu's Load is done. A run that waits for its loaders
// (a pinned seed) waits here until it is, or until a Load that never sets
// it has ended, so the fade-in starts on the same frame every time.
bool MenuLoaded(SceneWork& w) {
    if (SceneResourceThread_WaitsOnPoll())
        while (!w.menu->loaded.load(std::memory_order_acquire) && !w.menuLoader.done.load())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return w.menu->loaded.load(std::memory_order_acquire) != 0;
}

void StartFade(uint8_t from, uint8_t to) { SceneFade_Start(from, to, kCustomizeFadeFrames); }

// Kinds the factory builds nothing for are refused: the sub-menu stays.
int32_t Switchable(int32_t kind) {
    if (kind == kCustomizeStay || kind == kCustomizeLeave || CustomizeMenu_Builds(kind) || g_maker) return kind;
    Log_Line("customize: there is no sub-menu of kind %d", kind);
    Customize_Cue(kCustomizeCueBack);
    return kCustomizeStay;
}

void StepActive(SceneWork& w) {
    w.menu->Step();
    const int32_t next = Switchable(w.menu->Update());
    if (next == kCustomizeStay) return;
    StartFade(0, 255);
    w.nextKind = next;
    w.state = kCustomizeFadingOut;
}

// The end of the fade-out: the sub-menu goes once its loader has ended.
int32_t StepFadingOut(SceneWork& w) {
    w.menu->closing.store(1, std::memory_order_release);
    if (g_SceneFade.active || !WorkerEnded(w)) return 0;
    JoinWorker(w);
    w.menu.reset();
    w.currentKind = -1;
    if (w.nextKind == kCustomizeLeave) return -1;
    StartMenu(w);
    return 0;
}

void Draw(SceneWork& w) {
    g_NowLoading.Update();
    if (w.state == kCustomizeSceneLoading || w.state == kCustomizeMenuLoading) {
        DrawList_AddSolidRect(nullptr, 0, 0, kScreenWidth, kScreenHeight, 0xFF000000u, kBlackLayer, 0);
        g_NowLoading.Draw();
        return;
    }
    if (w.state == kCustomizeFadingOut) g_NowLoading.Draw();
    w.background.anims.Draw();
    if (w.menu) w.menu->Draw(kMenuColour, kMenuLayer);
    g_SceneFade.layer = kFadeLayer;
    SceneFade_Draw();
}

}  // namespace

void CustomizeScene_SetServices(const CustomizeSceneServices& services) { g_services = services; }

std::unique_ptr<CCustomizeMenuBase> CustomizeMenu_Create(int32_t kind) {
    return CustomizeMenu_Builds(kind) ? kMakers[kind]() : nullptr;
}

void CustomizeScene_SetMenuMaker(CustomizeMenuMaker maker) { g_maker = maker; }

bool CustomizeMenu_Builds(int32_t kind) { return kind >= 0 && kind < kCustomizeLeave && kMakers[kind]; }

int32_t CustomizeScene_Drive() {
    SceneWork& w = *g_work;
    int32_t result = 0;
    switch (w.state) {
    case kCustomizeSceneLoading:
        if (!WorkerEnded(w)) break;
        JoinWorker(w);
        FinishSceneLoad(w);
        StartMenu(w);
        break;
    case kCustomizeMenuLoading:
        if (!MenuLoaded(w)) break;
        w.menu->Finish();
        StartFade(255, 0);
        w.currentKind = w.nextKind;
        w.nextKind = -1;
        w.state = kCustomizeFadingIn;
        break;
    case kCustomizeFadingIn:
        w.menu->Step();
        if (!g_SceneFade.active) w.state = kCustomizeActive;
        break;
    case kCustomizeActive: StepActive(w); break;
    case kCustomizeFadingOut: result = StepFadingOut(w); break;
    default: break;
    }
    if (w.state != kCustomizeSceneLoading) w.background.anims.Update();
    SceneFade_Update();
    return result;
}

void CustomizeScene_Release() {
    if (!g_work) return;
    // A sub-menu that streams while it is shown ends its load once told.
    if (g_work->menu) g_work->menu->closing.store(1, std::memory_order_release);
    // The online resources belong to the scene's loader while it runs: it
    // is joined, and a load it ended is finished, before they are let go.
    const bool sceneLoading = g_work->state == kCustomizeSceneLoading && g_work->worker;
    JoinWorker(*g_work);
    if (sceneLoading) Hook_Call(g_services.finishOnlineResources);
    Hook_Call(g_services.leaveOnlineResources);
    g_work.reset();
    CustomizeText_Release();
}

int32_t CustomizeScene_Proc() {
    if (g_SceneEntered) {
        g_SceneEntered = kEnteredNone;
        CustomizeScene_Release();
        g_work = std::make_unique<SceneWork>();
        g_NowLoading.Restart();
        StartWorker(*g_work, g_work->sceneLoader);
    }
    const int32_t result = CustomizeScene_Drive();
    SceneLeaveAllowed = 1;
    if (Scene_MustReturnToTitle()) {
        CustomizeMenu_DismissDialog();
        CustomizeScene_Release();
        Scene_ReturnToTitle();
        return 1;
    }
    if (result == -1) {
        CustomizeScene_Release();
        Scene_Change(kSceneMainMenu);
        return 1;
    }
    Draw(*g_work);
    return 1;
}

DxTexHandle CustomizeMenu_NavigationTexture() { return g_work ? g_work->navigation.texture : nullptr; }

CustomizeSceneView CustomizeScene_View() {
    CustomizeSceneView view;
    if (!g_work) return view;
    view.exists = true;
    view.state = g_work->state;
    view.currentKind = g_work->currentKind;
    view.nextKind = g_work->nextKind;
    view.menu = g_work->menu.get();
    view.loaderRunning = g_work->worker && !g_work->worker->done.load();
    return view;
}

void CustomizeScene_Register() {
    SceneProc_Register(kSceneCustomize, CustomizeScene_Proc);
    MainMenuTargets_Provide(kMainMenuActionCustomize);
}
