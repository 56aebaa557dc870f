// The language reload (scene 41): the texts are read again in the settings'
// language while the now-loading screen shows. The wake-up scene comes here
// when the settings file names another language than the one the texts were
// loaded in; the game then goes on to the boot sequence (scene 10), as it
// would have without the change. Entered without the boot variant it goes
// to the title (scene 3) with its return flag set.
//
// The fonts and the language folder of the file search are switched on the
// game thread as the scene starts; the tables are read on the loader thread.
// A language whose folder the game folder lacks (its folder holds no system
// messages) keeps the language the texts were loaded in at start-up; the
// settings keep the player's choice.
#pragma once
#include <cstdint>

#include "gfx/image_pixels.h"
#include "scene/scene_resource_thread.h"
#include "scene/sys_window.h"

// Reads every language-dependent table the game has; status 1 when done.
// Pictures (the window skins, the monitor) are only decoded here: the game
// thread makes their textures once it has joined the thread.
class CReloadLanguageResourceThread : public CSceneResourceThread {
public:
    ~CReloadLanguageResourceThread() override { SceneResourceThread_Join(this); }
    void Body() override;

    SysWinSkinPixels skins;
    ImagePixels monitor;
};

enum LanguageReloadState : int32_t {
    kLanguageReloadFinished = 0,
    kLanguageReloadStart = 1,
    kLanguageReloadWait = 2,
};

struct LanguageReloadScene {
    uint8_t thenBootSequence = 0;
    int32_t state = kLanguageReloadFinished;
    // 1 when the tables were read again, -1 when the loader failed.
    int32_t result = 0;
    // The language the texts were read in.
    int32_t language = 0;
    CReloadLanguageResourceThread loader;
};
extern LanguageReloadScene g_LanguageReloadScene;

// The language the texts are read in for the settings' language: that one
// when the game folder holds its texts, else the language of start-up.
int32_t LanguageReload_ChooseLanguage(int32_t settingsLanguage);
int32_t SceneProc_LanguageReload();
// Waits for the loader and puts the scene back to its start values (tests).
void LanguageReload_Reset();
// The start of a reload: every language-dependent text freed (the active
// replace-word list becomes none), then the fonts and the file search set
// to the chosen language.
void LanguageReload_Enter(LanguageReloadScene& scene);
