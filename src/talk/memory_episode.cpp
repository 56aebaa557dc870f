/*
 * Runs a story talk as a scene, driven by one call of MemoryEpisode_SceneStep per frame. On entry
 * it starts a loader thread; Update polls loaderRunning, joins the thread and begins the talk on
 * the game thread, then steps battle and talk until finished is set. Draw follows Update in the
 * same frame, and leaving the scene ends in MemoryEpisode_Release. The state is shared through
 * g_MemoryEpisode, whose script path has to be stored before loading finishes.
 */
#include "talk/memory_episode.h"

#include <cstring>
#include <system_error>

#include "gfx/draw_list.h"
#include "platform/os/log.h"
#include "scene/scene_leave.h"
#include "scene/scene_resource_thread.h"
#include "shell/hook_call.h"
#include "shell/scene_state.h"
#include "shell/scene_switcher.h"
#include "sound/bgm_player.h"
#include "talk/talk_engine.h"
#include "talk/talk_entry.h"
#include "talk/talk_keys.h"

CMemoryEpisode g_MemoryEpisode;
int32_t g_MemoryEpisodeOption = -1;

namespace {

MemoryEpisodeServices g_episodeServices;
const MemoryEpisodeServices& Services() { return g_episodeServices; }

// Also needed before a new thread is assigned: assigning over a joinable std::thread terminates
// the program.
void JoinLoader(CMemoryEpisode& e) {
    if (e.loader.joinable()) e.loader.join();
    e.loaderRunning = false;
}

// The loader's file work. The talk itself starts on the game thread at the
// join: it makes textures and installs the talk's callbacks.
void LoaderBody(CMemoryEpisode* e) {
    Hook_Call(Services().loadCommonEffects);
    // Cleared last, so that Update does not see the loader as ended before its work is done.
    e->loaderRunning = false;
}

void StartLoader(CMemoryEpisode& e) {
    JoinLoader(e);
    e.frameCount = 0;
    try {
        // Set before the thread exists: a quick loader could otherwise clear the flag first and
        // have it set again afterwards, and polling would never see the end.
        e.loaderRunning = true;
        e.loader = std::thread(LoaderBody, &e);
        e.state = kEpisodeLoading;
    } catch (const std::system_error& error) {
        // FinishLoading does not run on this path, since Update calls it only in the loading
        // state; startBattle is therefore not called either.
        Log_Line("episode: the loader did not start (%s); it plays without a talk", error.what());
        e.loaderRunning = false;
        e.state = kEpisodePlaying;
    }
}

void FinishLoading(CMemoryEpisode& e) {
    // Read before the join, after which the thread is no longer joinable.
    const bool hadThread = e.loader.joinable();
    JoinLoader(e);
    // The battle set-up that follows treats the battle as a new one.
    g_SceneEntered = kEnteredJust;
    if (hadThread) e.loaderDone = 1;
    e.talkLoaded = e.scriptPath[0] != 0 &&
                   Talk_StartScript(Talk_IsTalkScene(kSceneMemoryEpisode), e.scriptPath) != 0;
    if (!e.talkLoaded) Log_Line("episode: no talk script \"%s\"; the cover shows instead", e.scriptPath);
    Hook_Call(Services().startBattle);
    e.state = kEpisodePlaying;
    e.frameCount = 0;
}

void FillScreen(uint32_t colour, int32_t layer) {
    DrawList_AddSolidRect(DrawList_Default(), 0, 0, 1280, 720, colour, layer, 0);
}

}  // namespace

void MemoryEpisode_SetServices(const MemoryEpisodeServices& services) { g_episodeServices = services; }

void MemoryEpisode_SetScript(const char* path) {
    char* kept = g_MemoryEpisode.scriptPath;
    const size_t length = path ? std::strlen(path) : 0;
    // The terminator needs a byte, so 127 characters is the longest path kept. A null path counts
    // as length 0 and stores just the terminator.
    if (length >= sizeof g_MemoryEpisode.scriptPath) {
        Log_Line("episode: script path too long (%zu bytes): %.40s...", length, path);
        kept[0] = 0;
        return;
    }
    std::memcpy(kept, path ? path : "", length + 1);
}

void MemoryEpisode_SetScriptAndValue(const char* path, int32_t value) {
    MemoryEpisode_SetScript(path);
    g_MemoryEpisodeOption = value;
}

// Does not clear loaderDone; MemoryEpisode_Release does. Were it still 1, Update would never call
// FinishLoading, so a release belongs between two starts.
void MemoryEpisode_Start() {
    CMemoryEpisode& e = g_MemoryEpisode;
    Bgm_Stop();
    e.waitCount = 0;
    e.finished = 0;
    e.state = kEpisodeStarting;
    e.frameCount = 0;
    Hook_Call(Services().prepareStage);
    StartLoader(e);
}

int32_t MemoryEpisode_Update() {
    CMemoryEpisode& e = g_MemoryEpisode;
    // A run with a pinned seed waits for the loader here, as it waits for the
    // scenes' loaders, so that the talk starts at the same frame however
    // fast the thread was.
    const bool loaderEnded = !e.loaderRunning || SceneResourceThread_WaitsOnPoll();
    // The frame that finishes loading runs no battle or talk step; those begin with the next
    // Update.
    if (e.state == kEpisodeLoading && !e.loaderDone && loaderEnded) FinishLoading(e);
    else if (e.state == kEpisodePlaying && e.talkLoaded) {
        Hook_Call(Services().battleFrame);
        if (Talk_Update() == 1 || Talk_IsLoadError()) e.finished = 1;
    } else if (e.state == kEpisodePlaying) {
        MemoryEpisode_CountWait();
    }
    ++e.frameCount;
    return 1;
}

int32_t MemoryEpisode_Draw() {
    const CMemoryEpisode& e = g_MemoryEpisode;
    if (e.state != kEpisodePlaying) FillScreen(kEpisodeLoadingCover, kEpisodeCoverLayer);
    else if (!e.talkLoaded) FillScreen(kEpisodeNoTalkCover, 0);
    else Talk_Draw();
    return 1;
}

int32_t MemoryEpisode_IsFinished() { return g_MemoryEpisode.finished; }

void MemoryEpisode_Release() {
    CMemoryEpisode& e = g_MemoryEpisode;
    // Joined first, so the loader is no longer at work when the stage and the talk are released.
    JoinLoader(e);
    Bgm_Stop();
    TalkActor_ReleaseAll();
    Hook_Call(Services().releaseStage);
    Talk_Release();
    e.loaderDone = 0;
}

int32_t MemoryEpisode_CountWait() {
    CMemoryEpisode& e = g_MemoryEpisode;
    // Tests before counting: call 181 sees 180 and goes on, call 182 sees 181 and finishes.
    if (e.waitCount > kEpisodeWaitFrames) e.finished = 1;
    return ++e.waitCount;
}

int32_t MemoryEpisode_SceneStep() {
    const CMemoryEpisode& e = g_MemoryEpisode;
    if (g_SceneEntered != 0) {
        MemoryEpisode_Start();
        // Cleared so that the next frame does not start the episode again.
        g_SceneEntered = 0;
    }
    if (TalkEngine* engine = Talk_Engine()) engine->episodeOption = g_MemoryEpisodeOption;
    MemoryEpisode_Update();
    MemoryEpisode_Draw();
    SceneLeaveAllowed = 1;
    if (Scene_MustReturnToTitle()) {
        Scene_ReturnToTitle();
        MemoryEpisode_Release();
        return 1;
    }
    // While playing, a non-zero g_SceneEntered leaves the scene just as finished does.
    // FinishLoading sets that word, so it has to be 0 again by this point for the talk to go on.
    if (e.state != kEpisodePlaying || (!e.finished && g_SceneEntered == 0)) return 1;
    // The ending mode is read before the release below, which also releases the talk.
    const TalkEngine* engine = Talk_Engine();
    if (engine && engine->endingMode == kTalkEndingToTitle) Scene_Change(kSceneTitle, kEpisodeTitleEntered);
    else Scene_Change(kSceneSingleMenu, kEpisodeMenuEntered);
    MemoryEpisode_Release();
    return 1;
}

void MemoryEpisode_RegisterScene() { SceneProc_Register(kSceneMemoryEpisode, MemoryEpisode_SceneStep); }
