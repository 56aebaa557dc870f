// Scene 45, customize: the player dresses the player card and spends IP.
// The scene loads a shared background, the navigation picture and the
// shared texts on its loader, then runs one sub-menu at a time
// (customize_menu.h): it builds the sub-menu of the asked kind, runs its
// Load on a loader of its own behind the now-loading screen, fades in, and
// steps it until it answers another kind; then it fades out, waits for the
// loader, deletes the sub-menu and builds the next. Kind 13 leaves for the
// main menu (scene 5).
//
// Driver states (CustomizeSceneState): 0 the scene's loader runs, 1 a
// sub-menu loads, 2 fading in, 3 active, 4 fading out.
//
// Threads: one loader at a time, first the scene's, then each sub-menu's.
// The game thread polls it, reads the sub-menu's `loaded` and writes its
// `closing`; textures are made on the game thread once a load is done. The
// release, a forced return to the title among its callers, joins a running
// loader before it frees anything that loader fills.
#pragma once
#include <cstdint>
#include <memory>

#include "playercard/customize/customize_menu.h"

enum CustomizeSceneState : int32_t {
    kCustomizeSceneLoading = 0,
    kCustomizeMenuLoading = 1,
    kCustomizeFadingIn = 2,
    kCustomizeActive = 3,
    kCustomizeFadingOut = 4,
};
constexpr int32_t kCustomizeFadeFrames = 12;

// What the scene uses of the online menus' resources: their customize load
// on the scene's loader thread, its game-thread part once that loader has
// ended, and the release the scene asks for as it goes (after its loader
// was joined). Empty entries do nothing.
struct CustomizeSceneServices {
    void (*loadOnlineResources)() = nullptr;
    void (*finishOnlineResources)() = nullptr;
    void (*leaveOnlineResources)() = nullptr;
};
void CustomizeScene_SetServices(const CustomizeSceneServices& services);

// The scene function: 1 always.
int32_t CustomizeScene_Proc();
// One frame of the driver: 0 to stay, -1 once kind 13 was reached and the
// last sub-menu is gone.
int32_t CustomizeScene_Drive();
// Joins the loader and frees everything; nothing without a scene.
void CustomizeScene_Release();
// The sub-menu of a kind (0-12); null for any other and for kinds not
// built yet.
std::unique_ptr<CCustomizeMenuBase> CustomizeMenu_Create(int32_t kind);
bool CustomizeMenu_Builds(int32_t kind);
// What builds the sub-menus instead of the factory (tests; null: the factory).
using CustomizeMenuMaker = std::unique_ptr<CCustomizeMenuBase> (*)(int32_t kind);
void CustomizeScene_SetMenuMaker(CustomizeMenuMaker maker);

// What the scene stands at now (tests): its state, the kinds, the sub-menu.
struct CustomizeSceneView {
    bool exists = false;
    int32_t state = kCustomizeSceneLoading;
    int32_t currentKind = -1;
    int32_t nextKind = 0;
    CCustomizeMenuBase* menu = nullptr;
    bool loaderRunning = false;
};
CustomizeSceneView CustomizeScene_View();

// Scene 45, the main menu's customize item and the debug menu's entry.
void CustomizeScene_Register();
