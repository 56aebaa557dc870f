// The arcade credit object: who has entered on each side, the continue
// countdown, what a play leaves for the flow after it (continue records,
// single-play results, points gained), and the coin-and-credit display over
// the game.
//
// The game runs as free play: no coins are counted, and on the title and in
// the attract demo a side's decide or start enters that side. A mode start
// clears the sides' entries and puts both in play; the end of a match takes
// them out again. Scenes that end a run (game over, game clear, the unlock
// notices) wait while either side's entry is active, so the credit settles
// every countdown before the run goes back to the title.
//
// Per side, the entry state:
// - idle (0): nobody is on the side;
// - entered (1): the side entered, or plays;
// - counting (2): the continue countdown runs. Decide or start during it
//   continues (the continue handler is told at once); the scene answers with
//   the countdown's done flag, and the side is in play again. When the count
//   runs out the side goes idle;
// - restarted (5): after a single-play win demo the side holds for a short
//   while (180 frames) before it goes idle, so game over and game clear show
//   at least that long.
//
// Callers name the operations by what they do; one caller's "slot 18" is
// SetEntryMode, another's is SetHidden.
#pragma once
#include <cstdint>
#include <string>

#include "boot/boot_services.h"

class DxDrawList;

enum CreditEntryState : int32_t {
    kCreditIdle = 0,
    kCreditEntered = 1,
    kCreditCounting = 2,
    kCreditRestarted = 5,
};

// What the display shows: 1 in the boot and the arcade set-up, 2 on the
// title, 3 in the attract demo, 0 in the game.
enum CreditDisplayMode : int32_t {
    kCreditDisplayGame = 0,
    kCreditDisplayBoot = 1,
    kCreditDisplayTitle = 2,
    kCreditDisplayAttract = 3,
};

constexpr int32_t kCreditCountFrames = 600;
constexpr int32_t kCreditRestartFrames = 180;

// What a lost match leaves of a side for its continue: a kind (5 after a
// loss; 1 and 3 carry on into the next match), a timer, two counters and
// two texts.
struct CreditContinueRecord {
    int32_t kind = 0;
    int32_t timer = 0;
    int32_t counters[2] = {};
    std::string texts[2];
};

struct CreditEntry {
    int32_t state = kCreditIdle;
    CreditCountdown countdown;
    // Decide or start was taken during the countdown; the continue scene has
    // not answered yet.
    int32_t continueChosen = 0;
    // An entry press arrived in this frame's step.
    int32_t pendingInput = 0;
    // Continues taken since the side's entry was last cleared.
    int32_t continues = 0;
    std::string name;
    CreditContinueRecord continueRecord;
    // The last single-play result kind the side reported; -1 none.
    int32_t singleResult = -1;
};

class CAppCredit {
public:
    // Each frame, before the scene: the sides' decide and start are read
    // and the countdowns step. Nothing happens on a frame that is not
    // stepped.
    void InputStep(bool stepped);
    // The two queries that end the attract demo: side 0's entry press this
    // frame, and either side's.
    bool SideInputPending() const { return entries[0].pendingInput != 0; }
    bool AnyInputPending() const { return entries[0].pendingInput != 0 || entries[1].pendingInput != 0; }

    // Both sides' entry states: entered for a nonzero mode (a mode starts),
    // else idle. Their countdowns stop.
    void SetEntryMode(int32_t mode);
    // The side back to idle: its countdown, name and continues cleared, and
    // its play timer stopped (one play counted).
    void ClearPlayerEntry(int32_t side);
    // The side entered, with its countdown and name cleared (a lesson starts
    // with both sides in play).
    void MarkEntered(int32_t side);
    // The continue countdown: counting, both counters 600, flags cleared.
    void ContinueStart(int32_t side);
    // A counting side continues, as its decide or start would: the handler
    // is told at once. Nothing for a side that is not counting or already
    // chose.
    void ChooseContinue(int32_t side);
    // After a single-play win demo: restarted, held 180 frames.
    void RestartContinue(int32_t side);
    // The side's hold cut to at most one frame.
    void ClampContinues(int32_t side);

    // The end of a match: every side in play goes idle and the points
    // display stops. A draw ends it the same way; the flag is kept.
    void EndPlay(int32_t draw);
    // The run moves on by one match (the route's position).
    void Advance();
    // The battle's points display starts (its first round): the IP gained
    // from now on show over the game until the play ends.
    void StartPoints();
    // The IP gained since the display started; 0 while it is off.
    int64_t PointsGain() const;
    void SetContinueRecord(int32_t side, const CreditContinueRecord& record);
    // A record of kind 1 or 3 carries on into the next match (its first
    // counter counts the matches it was carried).
    void CarryContinueRecord(int32_t side);
    // Single play's result: the side's battle record goes into the record
    // table of the kind (0 score, 1 time, 2 survival).
    void ReportSingleResult(int32_t side, int32_t kind);

    void SetHidden(int32_t flag) { hidden = flag != 0 ? 1 : 0; }
    void SetDisplayMode(int32_t mode) { displayMode = mode; }

    // The overlay: the frame's display state, then what the display shows
    // queued on the list (nothing while hidden or with no list): on the title
    // and in the attract demo the credit line, in play the points gained.
    void Update();
    void Draw() const;

    int32_t EntryState(int32_t side) const;
    CreditCountdown* Countdown(int32_t side);

    CreditEntry entries[2];
    int32_t displayMode = kCreditDisplayBoot;
    int32_t hidden = 0;
    int32_t lastEndWasDraw = 0;
    int32_t pointsShown = 0;
    int64_t pointsBase = 0;
    // Frames stepped since start-up, and the frames the credit line blinks by.
    int32_t frameCounter = 0;
    int32_t blink = 0;
    DxDrawList* drawList = nullptr;
    // Told when a counting side chooses to continue.
    void (*continueHandler)() = nullptr;

private:
    void StepCountdown(int32_t side, bool pressed);
    bool EntriesOpen() const;
};

CAppCredit& AppCredit();

// The arcade state the battle reads besides the credit's entries: the route
// word (the position along the run, 0 when the stage table is prepared) and
// the entry-lock byte, which stops the sides' entry timers and the continue
// countdown.
struct ArcadePlayState {
    int32_t route = 0;
    uint8_t entryLock = 0;
};
extern ArcadePlayState g_ArcadePlayState;

// The play state back to its start: the credit's entries and records, the
// route and the entry lock.
void AppCredit_ResetPlayState();

// 1 while the boot shows its caution step on the entry frame, else 0.
extern int32_t CreditDisplayFlag;

// Start values (process start; tests): the play state reset, display mode
// 1, shown, no handler.
void AppCredit_Reset();
