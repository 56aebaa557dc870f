// The command line: the game's own "+connect_lobby <id>" and "/T", and the
// options of the Linux build.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct CommandLine {
    uint64_t lobbyId = 0;
    int32_t toolMode = 0;
    bool headless = false;
    // --no-draw: headless, stepping the same frames and scenes without
    // drawing or presenting them and without waiting for the frame's time.
    bool noDraw = false;
    int64_t frames = 0;  // 0: run until closed
    // Frames (counted from 1) at which a screenshot is requested.
    std::vector<int64_t> screenshotFrames;
    std::string gameDir;
    std::string userDir;
    // --seed N: the random generators' seed instead of the clock's, and
    // every scene loader waited for at its first poll, so that two runs with
    // the same input show the same frames.
    std::optional<int32_t> seed;
    // --input FILE: scripted key and pad input (platform/input/scripted_input.h).
    std::string inputScript;
    // --replay FILE: play a replay file, then end (replay/replay_run.h).
    std::string replayFile;
    // --player NAME: the first person plays with the named user's profile
    // (winsave/userdata/NAME.dat and NAME.ini under the user folder).
    std::string playerUser;
    bool help = false;
    // --print-order: print the order of start-up, frame and shutdown and end.
    bool printOrder = false;
    // --demo / --no-demo: the game plays itself (logos and title skipped where
    // a player may, then CPU against CPU from the main menu). Unset: a
    // headless run is a demo, a run in a window is not.
    std::optional<bool> demo;
    // --demo NAME: the demo plays this one in place of CPU against CPU
    // (boot/mode_start.h names them); empty: the usual one.
    std::string demoName;
    // --mode NAME: the game mode the run starts in place of the demo's
    // (boot/mode_start.h names them); empty: the demo's own.
    std::string mode;
    // --debug-menu: the developer menu once the wake-up load is done.
    bool debugMenu = false;
    // --debug-scene-list: the title's first choice opens the developer's
    // scene list (scene 4); no demo unless asked for.
    bool debugSceneList = false;
    // --launcher: print the launcher's values and write the system report.
    bool launcher = false;
    // An online battle against one peer (--online-side 0|1, --local-port,
    // --peer ID@HOST:PORT, --match SET-UP, --frame-delay, --online-id,
    // --spectators LIST, --battle-screenshots, --waiting-screenshot); side
    // -1: none. Watching one (--spectate ID@HOST:PORT with --local-port,
    // --match and --online-id).
    int32_t onlineSide = -1;
    int32_t localPort = 0;
    std::string onlinePeer;
    std::string onlineMatch;
    int32_t frameDelay = 1;
    std::string onlineId;
    std::vector<int64_t> battleScreenshotFrames;
    std::string onlineSpectate;
    std::string onlineSpectators;
    bool waitingScreenshot = false;
    // --notice-screenshot: a screenshot of the dialog that says why a room
    // battle did not begin.
    bool noticeScreenshot = false;
    // --vs-screenshot: a screenshot of the VS screen before an online
    // battle, once it has shown its loaded fighters for a moment.
    bool vsScreenshot = false;
    // Meet the other player through the lobby service: make a room and play
    // side 0 (--online-host), or find one and play side 1 (--online-join).
    bool onlineHost = false;
    bool onlineJoin = false;
    // --online-host: the members of its room, the two players included.
    int32_t roomMembers = 2;
    // Launcher settings "name=value" (--launcher-set), applied in order.
    std::vector<std::string> launcherSettings;
    // Options that were not understood; reported and ignored.
    std::vector<std::string> unknown;
    // Options given a value out of their range or no value at all, each a
    // line for the player naming the option and what it takes. The game does
    // not start then.
    std::vector<std::string> errors;
};

// The largest frame number --frames and --screenshot-frames take.
constexpr int64_t kCommandLineFrameMax = 2147483647;
// Exit status when an option was given wrong.
constexpr int kExitBadOption = 2;

// Parses argv[1..]. Options of the Linux build ("--name" or "--name value")
// are taken out; what remains is joined with single blanks and read as the
// game's own command line.
CommandLine CommandLine_Parse(int argc, const char* const* argv);
// Reads the game's own command line (tokens split at single blanks).
void CommandLine_ParseGameLine(const std::string& line, CommandLine* out);
// The --help text.
const char* CommandLine_HelpText();
