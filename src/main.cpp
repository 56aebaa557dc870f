// Talvorin: starts the game.
#include "boot/global_resources.h"
#include "boot/heap_pages.h"
#include "boot/mode_start.h"
#include "game/game_order.h"
#include "menu/menu_demo.h"
#include "menu/title_scene.h"
#include "platform/gpu/window.h"
#include "platform/input/scripted_input.h"
#include "platform/os/folders.h"
#include "platform/os/log.h"
#include "platform/os/message_box.h"
#include "platform/os/process_random.h"
#include "platform/store/store.h"
#include "playercard/side_profiles.h"
#include "replay/replay_run.h"
#include "rollback/online_battle.h"
#include "scene/scene_resource_thread.h"
#include "shell/app_options.h"
#include "shell/command_line.h"
#include "shell/debug_menu.h"
#include "shell/frame_step.h"
#include "shell/game_thread.h"
#include "shell/launcher.h"
#include "shell/shell_hooks.h"
#include "shell/startup.h"
#include "talk/talk_services.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
// A headless run that nobody limits still ends: it is a demo.
constexpr int64_t kHeadlessDemoFrames = 600;
// The game's order does not fit its subsystems: a fault of the build.
constexpr int kExitInternalFault = 70;

// One line that says what this run is, at the head of the log.
void LogWhatRuns(bool headless, bool noDraw, int64_t frames) {
    char ending[64] = "";
    if (frames > 0) std::snprintf(ending, sizeof ending, ", ending after %lld frames", static_cast<long long>(frames));
    const char* how = noDraw ? "headless without drawing" : headless ? "headless" : "in a window";
    Log_Line("talvorin: game folder \"%s\", user folder \"%s\", %s%s", Os_AbsolutePath(Os_GameFolder()).c_str(),
             Os_AbsolutePath(Os_UserFolder()).c_str(), how, ending);
}

// Whether the sound goes anywhere: a headless run uses SDL's silent driver
// unless SDL_AUDIODRIVER names another.
bool SoundIsPlayed() {
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    return driver && *driver && std::strcmp(driver, "dummy") != 0;
}
}  // namespace

int main(int argc, char** argv) {
    HeapPages_MapLargeBlocks();
    CommandLine commandLine = CommandLine_Parse(argc, argv);
    if (commandLine.help) {
        std::fputs(CommandLine_HelpText(), stdout);
        return 0;
    }
    for (const std::string& option : commandLine.unknown)
        Log_Line("talvorin: ignoring unknown option %s (see --help)", option.c_str());
    for (const std::string& error : commandLine.errors) Log_Line("%s", error.c_str());
    if (!commandLine.errors.empty()) return kExitBadOption;

    if (const std::string problem = Shell_SetHooks(Game_ShellOrder()); !problem.empty()) {
        Log_Line("talvorin: the game's order does not fit its parts: %s", problem.c_str());
        return kExitInternalFault;
    }
    if (commandLine.printOrder) {
        std::fputs(Shell_DescribeOrder().c_str(), stdout);
        return 0;
    }

    if (!commandLine.gameDir.empty()) Os_SetGameFolder(commandLine.gameDir);
    if (!commandLine.userDir.empty()) Os_SetUserFolder(commandLine.userDir);
    switch (Launcher_RunFromCommandLine(commandLine)) {
    case LauncherRun::Done: return 0;
    case LauncherRun::Refused: return kExitBadOption;
    case LauncherRun::StartGame: break;
    }

    std::string problem;
    if (!commandLine.inputScript.empty() && !ScriptedInput_Load(commandLine.inputScript, &problem)) {
        Log_Line("talvorin: %s", problem.c_str());
        return kExitBadOption;
    }

    if (OnlineBattleRequest online; OnlineBattle_FromCommandLine(commandLine, &online, &problem)) {
        OnlineBattle_Request(online);
    } else if (!problem.empty()) {
        Log_Line("%s", problem.c_str());
        return kExitBadOption;
    }

    if (!PlayerSides_SetUser(commandLine.playerUser)) {
        Log_Line("talvorin: --player takes a name that can name a file (no '/', '\\', \"..\" or control "
                 "characters), not \"%s\"",
                 commandLine.playerUser.c_str());
        return kExitBadOption;
    }
    if (!commandLine.replayFile.empty()) ReplayRun_Request(commandLine.replayFile);
    const bool headless = commandLine.headless || !GpuVideo_HasDisplay();
    // An online battle ends itself once the match is over.
    if (headless && commandLine.frames == 0 && !OnlineBattle_Requested() && !ReplayRun_Requested())
        commandLine.frames = kHeadlessDemoFrames;
    // A headless run plays itself unless told otherwise; an online battle
    // plays its match. A mode of the command line is started the same way.
    if (!commandLine.mode.empty()) {
        const char* key = ModeStart_KeyOfName(commandLine.mode.c_str());
        if (!key) {
            Log_Line("talvorin: --mode takes one of %s, not \"%s\"", ModeStart_Names(), commandLine.mode.c_str());
            return kExitBadOption;
        }
        MenuDemo_SetModeKey(key, headless);
    }
    if (!commandLine.demoName.empty()) {
        const char* key = ModeStart_DemoKeyOfName(commandLine.demoName.c_str());
        if (!key) {
            Log_Line("talvorin: --demo takes arcade or no name, not \"%s\"", commandLine.demoName.c_str());
            return kExitBadOption;
        }
        MenuDemo_SetModeKey(key, false);
    }
    const bool demo = commandLine.demo.value_or(headless && !commandLine.debugSceneList) || !commandLine.mode.empty();
    MenuDemo_SetEnabled(demo && !OnlineBattle_Requested() && !ReplayRun_Requested());
    // Nobody reads along in a headless run or a demo in a window: talks send
    // their pages by themselves and take the first answer of a choice, and
    // the save questions answer themselves.
    const bool unattended = headless || commandLine.demo.value_or(false);
    AppOptions_SetUnattended(unattended);
    if (unattended) {
        g_TalkMessageOptions.autoSetting = 0;
        g_TalkMessageOptions.unattended = true;
    }
    LogWhatRuns(headless, commandLine.noDraw, commandLine.frames);
    if (!Os_FolderIsWritable(Os_UserFolder()))
        Log_Line("talvorin: cannot write to the user folder \"%s\": settings and screenshots will not be kept "
                 "(choose another with --user-dir DIR)",
                 Os_AbsolutePath(Os_UserFolder()).c_str());
    Os_SetMessageBoxesEnabled(!headless);
    if (!GpuVideo_Init(headless)) {
        Log_Line("talvorin: cannot start the video system");
        return kExitStartupFailure;
    }
    DebugMenu_RequestAtStart(commandLine.debugMenu);
    TitleScene_RequestDebugList(commandLine.debugSceneList);
    if (commandLine.seed) {
        GlobalResources_PinSeed(*commandLine.seed);
        Os_SeedRandom(uint64_t(uint32_t(*commandLine.seed)));
        SceneResourceThread_SetWaitOnPoll(true);
        KeyGuide_CountFrames(true);
    }
    g_GameThread.frameLimit = commandLine.frames;
    g_GameThread.screenshotFrames = commandLine.screenshotFrames;
    // An online battle keeps its pace: the peer's frames arrive in time. So
    // does a run whose sound goes to a driver other than the silent one (a
    // device, or SDL's disk driver recording it): its sounds come at the
    // time their frames give them.
    if (commandLine.noDraw)
        g_FrameLoop.skipAlways = OnlineBattle_Requested() || SoundIsPlayed() ? kSkipDraw : kSkipDrawAndPace;

    int status = App_Run(commandLine, AppPlatform_Real());
    if (status == 0 && ReplayRun_Requested()) status = ReplayRun_ExitStatus();
    Store_Shutdown();
    GpuVideo_Shutdown();
    Log_StopFile();
    return status;
}
