#include "shell/game_thread.h"

#include "platform/gpu/window.h"
#include "platform/os/clock.h"
#include "platform/os/main_thread_call.h"
#include "shell/frame_step.h"
#include "shell/hook_call.h"
#include "shell/main_loop.h"
#include "shell/settings_file.h"

#include <algorithm>

GameThreadControl g_GameThread;

namespace {
// The screenshots asked for on the command line go through the same request
// as the Print Screen key, so they show exactly what a player would save.
// Answers whether one was asked for.
bool RequestScheduledScreenshot(int64_t frame) {
    const std::vector<int64_t>& frames = g_GameThread.screenshotFrames;
    if (std::find(frames.begin(), frames.end(), frame) == frames.end()) return false;
    Hook_Call(g_FrameServices.requestScreenshot);
    return true;
}
}  // namespace

bool GameThread_Initialize() {
    g_GameThread.stopFlag = 0;
    g_GameThread.doneFlag = 0;
    g_GameThread.framesRun = 0;
    try {
        g_GameThread.thread = std::thread(GameThreadProc);
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

void GameThread_Stop() {
    g_GameThread.stopFlag = 1;
    if (g_GameThread.thread.joinable()) g_GameThread.thread.join();
}

void GameThreadProc() {
    const bool hasContext = GpuWindow_Exists() && GpuWindow_MakeCurrent();
    int32_t continueFlag = 1;
    bool stopped = false;
    while (continueFlag != 0) {
        if (g_GameThread.stopFlag) {
            stopped = true;
            break;
        }
        Os_CallOnMainThread(MainWnd_KeyboardPoll);
        {
            std::lock_guard<std::recursive_mutex> lock(g_GameThread.frameLock);
            // A run without drawing (--no-draw) draws the frames of its
            // screenshots and no other.
            const int32_t skipAlways = g_FrameLoop.skipAlways;
            if (RequestScheduledScreenshot(g_GameThread.framesRun + 1)) g_FrameLoop.skipAlways = kSkipNone;
            continueFlag = GameFrameStep();
            g_FrameLoop.skipAlways = skipAlways;
        }
        ++g_GameThread.framesRun;
        if (g_GameThread.frameLimit > 0 && g_GameThread.framesRun == g_GameThread.frameLimit)
            MainLoop_PostQuit();
        // A run that neither draws nor keeps the frame's time goes on at once.
        if (g_FrameLoop.skipAlways != kSkipDrawAndPace) Os_SleepMs(1);
    }
    // Ending through the game (not the stop flag) remembers where the window was.
    if (!stopped && g_DisplaySettings.FullScreen != 1) Window_StorePosition();
    if (hasContext) GpuWindow_ReleaseCurrent();
    g_GameThread.doneFlag = 1;
}

void DisplayRequest_Set(const DisplayRequest& request) {
    std::lock_guard<std::mutex> lock(g_GameThread.requestLock);
    g_GameThread.displayRequest = request;
}

DisplayRequest DisplayRequest_Get() {
    std::lock_guard<std::mutex> lock(g_GameThread.requestLock);
    return g_GameThread.displayRequest;
}
