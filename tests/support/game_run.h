// The whole game in the test's process, started, stepped and shut down as
// the game binary does it (the game's order, App_Run's start-up and
// shutdown, the frame step with its keyboard poll before each frame), with
// three differences a test needs: the frames run on the test's thread, one at
// a time, so a test can look at the game between them; time is virtual, so
// the game never waits for the clock; and frames are drawn to the screen only
// where a test asks (a screenshot, or drawing turned on), since software
// rendering every frame of a whole match would take minutes. What a frame
// does to the game's state is the same drawn or not. A person's input comes through the
// scripted input (platform/input/scripted_input.h), as the --input option
// feeds it.
//
// One run per process: the game lives in its globals.
#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

struct GameRunOptions {
    // The game folder; empty: the staged sample game of the build.
    std::filesystem::path gameFolder;
    // The user folder (settings, saves, screenshots, the log).
    std::filesystem::path userFolder;
    // The input script the game starts with (such as "1 pad1\n1 pad2\n" for
    // two pads plugged in before the start).
    std::string inputScript;
    // The random generators' seed: a pinned one makes the CPU's choices, and
    // so a test's run, the same every time.
    int32_t seed = 1;
    // The game's own command line (such as "+connect_lobby 123"), read as
    // the game binary reads the rest of its arguments.
    std::string gameLine = {};
};

class GameRun {
public:
    using Body = std::function<void(GameRun&)>;

    // Starts the game, runs `body` where the main loop would run, and shuts
    // the game down; answers the game's exit status.
    static int Play(const GameRunOptions& options, const Body& body);

    // One frame of the game; false once the game asked to end.
    bool Step();
    // Frames until `done` answers true (checked before each frame) or
    // `limit` frames ran; answers whether `done` came true.
    bool StepUntil(const std::function<bool()>& done, int64_t limit);
    // Starts an input script whose frame 1 is the next frame; pads it does
    // not name are unplugged.
    void Input(const std::string& script);
    // Asks for a screenshot of the next frame (ScreenShot under the user
    // folder); that frame is drawn.
    void Screenshot();
    // Draws every frame from now on (or stops).
    void DrawEveryFrame(bool draw) { drawEveryFrame_ = draw; }
    // Runs `step` inside every frame from now on (empty: no more), once the
    // scene has read its input and queued its drawing and before the frame
    // goes to the screen: a test's stand-in for a screen the game does not
    // have yet, which reads the frame's input and draws over the scene.
    void EachFrame(std::function<void()> step);
    // Frames run so far.
    int64_t Frames() const;
    // One press of a scripted input ("key J", "pad1 a"): held for two
    // frames, then let go, then a few frames for a menu to come to rest.
    void Press(const std::string& input);
    // Decide through the boot logos and the title (from wherever the game
    // is on its way to the main menu) until the main menu takes input;
    // false when it does not come.
    bool WalkToMainMenu(const std::string& decide);
    // Walks the front end as a person does, with the scripted presses
    // `decide` and `down` (such as "key J" and "key S", or "pad1 a" and
    // "pad1 down"): decide through the boot logos and the title, then in the
    // main menu down to top item `top`, decide, and inside its sub-menu down
    // to `sub` and decide (sub -1: the top item itself), and on a versus
    // mode's rule page decide on its first item (go ahead). In the controller
    // select that follows, `decide` takes player 1's side and confirms it;
    // for two players `partner` (by default the same press on pad 2) takes
    // player 2's. True once the game is in character select.
    bool WalkToMode(const std::string& decide, const std::string& down, int32_t top, int32_t sub,
                    const std::string& partner = "");
    // The second half of that walk, from the main menu taking input: `top`
    // presses of `down` from where its cursor stands, and on as WalkToMode
    // goes.
    bool ChooseMode(const std::string& decide, const std::string& down, int32_t top, int32_t sub,
                    const std::string& partner = "");

private:
    bool drawEveryFrame_ = false;
    bool drawNext_ = false;
};
