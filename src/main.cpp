// Talvorin: starts the game.
#include "demo/demo_music.h"
#include "demo/demo_picture.h"
#include "demo_menu/demo_menu.h"
#include "gfx/shell_hooks.h"
#include "input/input_frame.h"
#include "input/pad_state.h"
#include "platform/gpu/window.h"
#include "platform/os/folders.h"
#include "platform/os/message_box.h"
#include "platform/store/store.h"
#include "shell/command_line.h"
#include "shell/launcher.h"
#include "shell/game_thread.h"
#include "shell/startup.h"
#include "sound/movie_hooks.h"
#include "sprite/sprite_shell_hooks.h"
#include "systext/key_guide.h"

#include <cstdio>
#include <cstdlib>

namespace {
// A headless run that nobody limits still ends: it is a demo.
constexpr int64_t kHeadlessDemoFrames = 600;

bool HasDisplay() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}
}  // namespace

int main(int argc, char** argv) {
    CommandLine commandLine = CommandLine_Parse(argc, argv);
    if (commandLine.help) {
        std::fputs(CommandLine_HelpText(), stdout);
        return 0;
    }
    for (const std::string& option : commandLine.unknown)
        std::fprintf(stderr, "talvorin: ignoring unknown option %s (see --help)\n", option.c_str());
    if (!commandLine.gameDir.empty()) Os_SetGameFolder(commandLine.gameDir);
    if (!commandLine.userDir.empty()) Os_SetUserFolder(commandLine.userDir);
    if (Launcher_RunFromCommandLine(commandLine)) return 0;

    const bool headless = commandLine.headless || !HasDisplay();
    if (headless && commandLine.frames == 0) commandLine.frames = kHeadlessDemoFrames;
    Os_SetMessageBoxesEnabled(!headless);
    if (!GpuVideo_Init(headless)) {
        std::fprintf(stderr, "talvorin: cannot start the video system\n");
        return kExitStartupFailure;
    }
    g_GameThread.frameLimit = commandLine.frames;
    g_GameThread.screenshotFrames = commandLine.screenshotFrames;
    g_StartupHooks.setDecideCancelSwap = PadState_SetDecideCancelSwap;
    Gfx_RegisterShellHooks();
    Sprite_RegisterShellHooks();
    Input_Register();
    KeyGuide_RegisterFrameHooks();
    Movie_Register();
    // Stand-ins for the boot scenes: the demo shows the sample picture with
    // the sample menu piece playing over it, and plays the title music.
    DemoMenu_Register();
    Demo_Register();
    DemoMusic_Register();

    const int status = App_Run(commandLine, AppPlatform_Real());
    Store_Shutdown();
    GpuVideo_Shutdown();
    return status;
}
