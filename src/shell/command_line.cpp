/*
 * Turns the program's arguments into a CommandLine record and supplies the help text.
 * CommandLine_Parse walks the arguments once: an exact option name fills its field, an
 * unrecognised one beginning with two dashes is kept in unknown, and whatever remains is joined
 * with blanks into the game line, which CommandLine_ParseGameLine reads after the walk. Small
 * readers turn text into numbers or lists, and two builders word the complaints. Nothing here
 * prints or exits; bad values become strings in errors, and parsing goes on to the last argument.
 */
#include "shell/command_line.h"

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <climits>
#include <utility>

namespace {
// Moves the caller's index onto the value, so the parse loop's own increment then passes to the
// next option. With nothing left it returns false and leaves index and value as they were. The
// text is not examined, so "--seed -5" gives "-5", while "--frames --headless" consumes
// "--headless" as the frame count, which is then refused as a number.
bool TakeValue(int argc, const char* const* argv, int* i, std::string* value) {
    if (*i + 1 >= argc) return false;
    *value = argv[++*i];
    return true;
}

// "%llu" reads digits after optional blanks and a sign; anything else reads nothing.
uint64_t ReadLobbyId(const std::string& token) {
    unsigned long long id = 0;
    // Text after the digits is ignored, so "123abc" gives 123. Text with no number gives 0, the
    // same result as a written 0.
    if (std::sscanf(token.c_str(), "%llu", &id) != 1) return 0;
    return id;
}
// A whole number from 1 to kCommandLineFrameMax, or 0.
int64_t ReadFrameNumber(const std::string& text) {
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it on success, so an old error would
    // otherwise spoil a good number.
    errno = 0;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    // The end pointer must have reached the terminator, which rejects "12x", and errno rejects a
    // number too big for long long. Leading blanks and a plus sign pass, as strtoll accepts them.
    const bool whole = !text.empty() && end && *end == '\0' && errno == 0;
    return whole && value >= 1 && value <= kCommandLineFrameMax ? value : 0;
}

// "N[,M...]": every entry a positive frame number; false for anything else.
bool ReadFrameList(const std::string& text, std::vector<int64_t>* out) {
    // Entries gather in a local list so that a bad one, even the last, leaves the caller's list
    // untouched.
    std::vector<int64_t> frames;
    size_t start = 0;
    for (;;) {
        const size_t comma = text.find(',', start);
        // With "10,25" the first pass finds the comma at 2 and reads two characters; start becomes
        // 3, and the second pass finds no comma and reads to the end. A trailing comma leaves
        // start at the text's length, where substr still gives an empty string; that reads as 0
        // and refuses the whole list.
        const int64_t frame = ReadFrameNumber(text.substr(start, comma == std::string::npos ? comma : comma - start));
        if (frame == 0) return false;
        frames.push_back(frame);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    *out = std::move(frames);
    return true;
}

// Tells which options own the argument after them. CommandLine_Parse asks this before its chain of
// comparisons, so an option that reads value there must be listed here too; otherwise value would
// be empty and the next argument would be parsed on its own. --demo is absent because its name is
// optional and its branch fetches it itself.
bool TakesValue(const std::string& arg) {
    for (const char* option : {"--launcher-set", "--frames", "--screenshot-frames", "--game-dir", "--user-dir",
                               "--input", "--seed", "--online-side", "--local-port", "--peer", "--match", "--frame-delay",
                               "--online-id", "--battle-screenshots", "--spectate", "--spectators", "--replay",
                               "--mode", "--player", "--room-members"})
        if (arg == option) return true;
    return false;
}

// A whole number from low to high, or false.
bool ReadWhole(const std::string& text, int32_t low, int32_t high, int32_t* out) {
    char* end = nullptr;
    errno = 0;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    // The range is tested on the long long, before narrowing to 32 bits, so 4294967297 is refused
    // and does not wrap to 1. The empty test is needed because strtoll turns "" into 0 with its
    // end on the terminator, which would pass wherever 0 is in range. On failure out is not
    // written, so the caller's field keeps what it had.
    if (text.empty() || !end || *end != '\0' || errno != 0 || value < low || value > high) return false;
    *out = int32_t(value);
    return true;
}

// Callers pass the same bounds they gave ReadWhole, so the message states the range that was
// really tested.
std::string WholeRangeError(const std::string& option, int32_t low, int32_t high, const std::string& value) {
    return "talvorin: " + option + " takes a whole number from " + std::to_string(low) + " to " +
           std::to_string(high) + " (got \"" + value + "\")";
}

// The what text stands right before the range, so the list options end it with "each" to read
// "separated by commas, each from 1 to" the limit.
std::string FrameRangeError(const std::string& option, const char* what, const std::string& value) {
    return "talvorin: " + option + " takes " + what + " from 1 to " + std::to_string(kCommandLineFrameMax) +
           " (got \"" + value + "\")";
}
}  // namespace

// Writes only the fields whose tokens it finds and passes over other tokens without an error.
void CommandLine_ParseGameLine(const std::string& line, CommandLine* out) {
    std::vector<std::string> tokens;
    size_t start = 0;
    for (;;) {
        const size_t blank = line.find(' ', start);
        // Each single blank splits, so two blanks in a row leave an empty token between them;
        // after "+connect_lobby" that empty token would be read as id 0.
        tokens.push_back(line.substr(start, blank == std::string::npos ? std::string::npos : blank - start));
        if (blank == std::string::npos) break;
        start = blank + 1;
    }
    // Stops one short of the end because the id is the token after the name; a "+connect_lobby"
    // standing last is ignored. If several have a follower, the last of them decides.
    for (size_t i = 0; i + 1 < tokens.size(); ++i)
        if (tokens[i] == "+connect_lobby") out->lobbyId = ReadLobbyId(tokens[i + 1]);
    // Only the first two characters of the joined line are compared. "--headless /T" still counts,
    // since options never enter the line, and so does a longer first token that begins with "/T".
    if (line.compare(0, 2, "/T") == 0) out->toolMode = 1;
}

CommandLine CommandLine_Parse(int argc, const char* const* argv) {
    CommandLine result;
    std::string gameLine;
    for (int i = 1; i < argc; ++i) {
        // Fetched before TakeValue moves i, so the error messages below name the option and not
        // its value.
        const std::string arg = argv[i];
        std::string value;
        // Only the last argument can lack its value. It then ends in this branch, so the option's
        // own branch does not run and its field stays as it was.
        if (TakesValue(arg) && !TakeValue(argc, argv, &i, &value)) {
            result.errors.push_back("talvorin: " + arg + " needs a value (see --help)");
        } else if (arg == "--headless") {
            result.headless = true;
        } else if (arg == "--no-draw") {
            result.headless = true;
            result.noDraw = true;
        } else if (arg == "--help" || arg == "-h") {
            result.help = true;
        } else if (arg == "--print-order") {
            result.printOrder = true;
        } else if (arg == "--demo") {
            // --demo and --no-demo write the same field, so the later one wins. "--demo arcade"
            // stores "arcade" as the name, while "--demo --headless" leaves the second argument
            // for the loop's next turn.
            result.demo = true;
            // A name may follow; options and the game line's tokens may not.
            if (i + 1 < argc && argv[i + 1][0] != '-' && argv[i + 1][0] != '+' && argv[i + 1][0] != '/')
                result.demoName = argv[++i];
        } else if (arg == "--no-demo") {
            result.demo = false;
        } else if (arg == "--mode") {
            result.mode = value;
        } else if (arg == "--debug-menu") {
            result.debugMenu = true;
        } else if (arg == "--debug-scene-list") {
            result.debugSceneList = true;
        } else if (arg == "--launcher") {
            result.launcher = true;
        } else if (arg == "--launcher-set") {
            // Each use adds an entry, in the order given, unlike the options that overwrite a
            // field. The NAME=VALUE text is not checked here.
            result.launcherSettings.push_back(value);
        } else if (arg == "--frames") {
            // The result is stored before it is checked, so a refused value leaves frames at 0
            // even if an earlier --frames was good.
            result.frames = ReadFrameNumber(value);
            if (result.frames == 0) result.errors.push_back(FrameRangeError(arg, "a whole number", value));
        } else if (arg == "--screenshot-frames") {
            // A second use replaces the first list and does not add to it; a refused list leaves
            // the earlier one in place.
            if (!ReadFrameList(value, &result.screenshotFrames))
                result.errors.push_back(FrameRangeError(arg, "frame numbers separated by commas, each", value));
        } else if (arg == "--game-dir") {
            result.gameDir = value;
        } else if (arg == "--user-dir") {
            result.userDir = value;
        } else if (arg == "--input") {
            result.inputScript = value;
        } else if (arg == "--replay") {
            result.replayFile = value;
        } else if (arg == "--player") {
            result.playerUser = value;
        } else if (arg == "--seed") {
            // Read into a local first, so that result.seed is assigned only from an accepted
            // number. The range is the whole of int32_t, so 0 and negative seeds are valid.
            int32_t seed = 0;
            if (ReadWhole(value, INT32_MIN, INT32_MAX, &seed))
                result.seed = seed;
            else
                result.errors.push_back(WholeRangeError(arg, INT32_MIN, INT32_MAX, value));
        } else if (arg == "--online-side") {
            // ReadWhole writes straight into the field. A value of 2 leaves it unchanged and adds
            // "--online-side takes a whole number from 0 to 1 (got "2")" to the errors.
            if (!ReadWhole(value, 0, 1, &result.onlineSide)) result.errors.push_back(WholeRangeError(arg, 0, 1, value));
        } else if (arg == "--local-port") {
            if (!ReadWhole(value, 1, 65535, &result.localPort))
                result.errors.push_back(WholeRangeError(arg, 1, 65535, value));
        } else if (arg == "--frame-delay") {
            if (!ReadWhole(value, 0, 10, &result.frameDelay)) result.errors.push_back(WholeRangeError(arg, 0, 10, value));
        } else if (arg == "--peer") {
            // Stored as typed, as are --spectate and --spectators: the ID@HOST:PORT form is not
            // checked during parsing.
            result.onlinePeer = value;
        } else if (arg == "--match") {
            result.onlineMatch = value;
        } else if (arg == "--online-id") {
            result.onlineId = value;
        } else if (arg == "--spectate") {
            result.onlineSpectate = value;
        } else if (arg == "--spectators") {
            result.onlineSpectators = value;
        } else if (arg == "--online-host") {
            result.onlineHost = true;
        } else if (arg == "--online-join") {
            result.onlineJoin = true;
        } else if (arg == "--room-members") {
            if (!ReadWhole(value, 2, 9, &result.roomMembers))
                result.errors.push_back(WholeRangeError(arg, 2, 9, value));
        } else if (arg == "--waiting-screenshot") {
            result.waitingScreenshot = true;
        } else if (arg == "--notice-screenshot") {
            result.noticeScreenshot = true;
        } else if (arg == "--vs-screenshot") {
            result.vsScreenshot = true;
        } else if (arg == "--battle-screenshots") {
            // Kept apart from screenshotFrames because these numbers count frames of the battle,
            // not of the run.
            if (!ReadFrameList(value, &result.battleScreenshotFrames))
                result.errors.push_back(FrameRangeError(arg, "battle frame numbers separated by commas, each", value));
        } else if (arg.compare(0, 2, "--") == 0) {
            // Reached only when no known name matched in full, so "--frames=10" lands here: a
            // value must be a separate argument. Single-dash arguments other than -h go on to the
            // game line.
            result.unknown.push_back(arg);
        } else {
            // The blank goes only between arguments; a leading one would keep a "/T" from standing
            // at the start of the line.
            if (!gameLine.empty()) gameLine += ' ';
            gameLine += arg;
        }
    }
    // Done after the loop so that options between game tokens do not part them: "+connect_lobby
    // --headless 123" becomes "+connect_lobby 123" and gives lobby 123.
    if (!gameLine.empty()) CommandLine_ParseGameLine(gameLine, &result);
    return result;
}

// Returns one string literal, so the pointer stays valid for the whole run and must not be freed.
// The ranges are typed out in the text and not taken from the parser: changing the limits of
// --frame-delay or --room-members, or kCommandLineFrameMax, needs the same change here, and so
// does adding an option.
const char* CommandLine_HelpText() {
    return "Usage: talvorin [options] [+connect_lobby <id>] [/T]\n"
           "\n"
           "  --headless         run without a visible window or sound device\n"
           "  --no-draw          run headless without drawing: the same frames and\n"
           "                     scenes, nothing drawn or presented and no waiting\n"
           "                     for the frame's time (unless SDL_AUDIODRIVER plays\n"
           "                     or records the sound); only the frames of\n"
           "                     --screenshot-frames, --battle-screenshots and\n"
           "                     --vs-screenshot are drawn\n"
           "  --frames N         close the game after N frames (1 to 2147483647)\n"
           "  --screenshot-frames N[,M...]\n"
           "                     take a screenshot at each of these frames (counted\n"
           "                     from 1, up to 2147483647), as Print Screen does: PNG\n"
           "                     files numbered in ScreenShot under the user folder\n"
           "  --game-dir DIR     game folder holding the pack folder \"d\" (default: .)\n"
           "  --user-dir DIR     folder for settings, saves, replays and screenshots\n"
           "                     (default: $XDG_DATA_HOME/talvorin)\n"
           "  --input FILE       play the key and pad input written in FILE, one line\n"
           "                     per change: frame, device (key, pad1-pad4) and what\n"
           "                     it holds from then on, such as \"120 key D J\" or\n"
           "                     \"300 pad1 right a\"; scripted pads replace real ones\n"
           "  --replay FILE      play the replay file FILE (a .rep) and end; the exit\n"
           "                     status is 0 when it played as it was recorded, 4\n"
           "                     when the file was refused, 5 when it went otherwise\n"
           "  --player NAME      the first player plays with the profile of user NAME:\n"
           "                     winsave/userdata/NAME.dat and NAME.ini under the\n"
           "                     user folder (the ini's \"playername\" and \"title\"\n"
           "                     are shown on the player's plate)\n"
           "  --seed N           draw random numbers from seed N instead of the clock\n"
           "                     and wait for each loading screen's loader, so two\n"
           "                     runs with the same seed and input show the same\n"
           "                     frames\n"
           "  --online-side 0|1  play this side of an online battle against the one\n"
           "                     peer given with --peer; both machines give the same\n"
           "                     --match and each its own side\n"
           "  --local-port N     the UDP port this machine plays on (1 to 65535)\n"
           "  --peer ID@HOST:PORT  the other machine: its id and numeric IPv4 endpoint\n"
           "  --match SET-UP     the battle, such as \"chara=0/1,color=0/1,control=\n"
           "                     human/human,stage=0,rounds=2,seed=1\" (side 0/side 1;\n"
           "                     control human or cpu)\n"
           "                     side 1 may leave it out and play side 0's\n"
           "                     wins=A/B: the lobby session's wins so far; from two\n"
           "                     a banner shows, which holding decide 45 frames hides\n"
           "                     ranked=yes: a ranked match (the standard rule, its\n"
           "                     rounds unused; the ranked result shows at its end)\n"
           "  --frame-delay N    frames the local input waits (0 to 10, default 1)\n"
           "  --online-id ID     this machine's id (default: the side plus 1, 3 when\n"
           "                     watching)\n"
           "  --spectators ID@HOST:PORT[,...]\n"
           "                     side 0: machines that watch this one; the battle\n"
           "                     starts once they have answered\n"
           "  --spectate ID@HOST:PORT\n"
           "                     watch the online battle of that side-0 machine\n"
           "                     (with --local-port and its --match)\n"
           "  --online-host      make a room on the lobby service and play side 0\n"
           "                     against the first player who enters it (with\n"
           "                     --local-port and --match; the service and the user\n"
           "                     come from TALVORIN_LOBBY_SERVICE and\n"
           "                     TALVORIN_USER_NUMBER)\n"
           "  --online-join      find a room on the lobby service with a free place,\n"
           "                     enter it and play side 1 against its host (with\n"
           "                     --local-port); rooms that are full are not entered;\n"
           "                     with +connect_lobby ID it enters that room at once\n"
           "                     Both sign in to the lobby service first; when it\n"
           "                     cannot be reached a dialog says so and the run ends\n"
           "                     with exit status 3; a finished match is reported to\n"
           "                     the boards\n"
           "  --room-members N   --online-host: a room of N members (2 to 9, default\n"
           "                     2): the two players, then members who stay in the\n"
           "                     room and play no battle\n"
           "  --waiting-screenshot\n"
           "                     online: a screenshot once the wait for a silent peer\n"
           "                     shows, with the time it has left\n"
           "  --notice-screenshot\n"
           "                     online: a screenshot once the dialog that says why\n"
           "                     no room battle begins (no room, no sign-in) shows\n"
           "  --battle-screenshots N[,M...]\n"
           "                     online: screenshots of these battle frames, each\n"
           "                     once both sides' inputs for it are in\n"
           "  --vs-screenshot    online: a screenshot of the VS screen before the\n"
           "                     battle, once it has shown the loaded fighters for\n"
           "                     half a second\n"
           "  --launcher         print the launcher settings (MainSetting and PadConfig\n"
           "                     pages) and write the system information report\n"
           "                     _Sysinfo.txt\n"
           "  --launcher-set NAME=VALUE\n"
           "                     change a launcher setting before the game starts:\n"
           "                       display=WxH    display mode, 640x480 to 16384x16384\n"
           "                                      (default 1280x720)\n"
           "                       screen=N       0 Fullscreen Mode, 1 Window Mode,\n"
           "                                      2 full-screen window (default 1)\n"
           "                       option<ID>=0|1 check boxes 1060, 1061, 1062, 1063,\n"
           "                                      1064, 1084, 1085, 1086, 1089\n"
           "                       radio=0|1      radio pair 1007 / 1008\n"
           "                       value=N        1-300, anything else becomes 300\n"
           "                       key<P>.<R>=C   player P (1-4) binds row R (0-23) to\n"
           "                                      input code C (0-34) or its name, in\n"
           "                                      winsave/_KeyConfig.ini\n"
           "                       key<P>.device=N  controller list entry N (0 none)\n"
           "                       key<P>=defaults  the default bindings\n"
           "  --print-order      print the order in which the game's parts start, run\n"
           "                     each frame and shut down, and exit\n"
           "  --demo             the game plays itself: it passes the logos and the\n"
           "                     title and starts CPU against CPU from the main menu\n"
           "                     (the default of a headless run)\n"
           "  --demo arcade      the demo plays arcade mode: both sides CPU, a whole\n"
           "                     course, continuing after each lost fight, to game\n"
           "                     clear and the title, over and over\n"
           "  --no-demo          no demo, also in a headless run\n"
           "  --mode NAME        start a game mode in place of the demo, as the main menu\n"
           "                     would: arcade, versus, versus-players (two people),\n"
           "                     cvc (CPU against CPU), training,\n"
           "                     tutorial, arcade-training, replays (the replay list),\n"
           "                     replay-files (the replay files in folders), ending\n"
           "                     (the first fighter's arcade ending) or episode (the\n"
           "                     first character's first episode) or unlock-notice\n"
           "                     (a game clear that opened the first secret\n"
           "                     character, with its notice);\n"
           "                     the game presses through the logos, the title and\n"
           "                     character select by itself\n"
           "  --debug-menu       open the developer menu once the game has loaded\n"
           "  --debug-scene-list the title's first choice opens the developer's scene\n"
           "                     list (every mode, the ranking, the settings test)\n"
           "  --help             show this text\n"
           "  +connect_lobby ID  join an online lobby at start: the title goes on into\n"
           "                     the online mode, which asks which controller plays\n"
           "  /T                 tool mode: present the screen without running scenes\n"
           "\n"
           "Without a display the game runs headless. The log goes to stderr and to\n"
           "talvorin.log in the user folder.\n";
}
