// The round and match flow: when a round is over (a KO seen on six frames in
// a row, a time over, a double KO or a player's end request), who won it,
// whether the match is over, and the sequence after a round end: the KO
// call, the winners' result motions, the win marks, the winner call and the
// score bonuses, the fade, and the exit code that hands the battle back to
// the battle process (255 next round, 1 or 2 the match is over).
//
// Finish states: 0 fighting -> 199 KO call -> 2 result motions -> 201 win
// marks, winner call, bonuses -> 203 score tally -> 208 end of round -> 209
// fade (or straight on when the match is decided in versus play) -> 253
// closing -> 255 battle over stored -> 200 leave. The lessons leave the
// KO call for 204 (their end talk), 207 (a message) and 205, which opens the
// pause menu and idles in 206; online ranked matches show their result
// display in 210 before closing.
//
// Snapshot block: 176 bytes, big-endian except the display alpha (a float
// copied in host order).
#pragma once
#include <cstddef>
#include <cstdint>

class CHARA_DATA;

enum BtlRoundEndKind : int32_t {
    kRoundRunning = 0,
    kRoundKo = 1,
    kRoundTimeOver = 2,
    kRoundDoubleKo = 3,
    kRoundEndRequest = 4,
};

enum BtlFinishState : int32_t {
    kFinishFighting = 0,
    kFinishResultMotions = 2,
    kFinishKoCall = 199,
    kFinishLeave = 200,
    kFinishWinMarks = 201,
    kFinishScoreTally = 203,
    kFinishTutorialEnd = 204,
    kFinishPauseMenu = 205,
    kFinishIdle = 206,
    kFinishTutorialMessage = 207,
    kFinishRoundEnd = 208,
    kFinishFadeOut = 209,
    kFinishOnlineResult = 210,
    kFinishClosing = 253,
    kFinishBattleOver = 255,
};

// Match-end kinds.
enum BtlMatchEndKind : int32_t {
    kMatchEndNone = 0,
    kMatchEndDecided = 1,
    kMatchEndWinLimit = 2,
    kMatchEndLost = 3,
    kMatchEndCleared = 100,
};

// The battle process's exit codes of the round flow.
constexpr int32_t kExitRestartRound = 200;
constexpr int32_t kExitCharaSelect = 254;
constexpr int32_t kExitNextRound = 255;

struct BtlRoundState {
    int32_t endKind = kRoundRunning;
    int32_t finishKind = 0;  // KO: the highest KO kind, at least 1
    int32_t winner = -1;
    int32_t winnerChara = -1;
    int32_t loserChara = -1;
    int32_t wins[2] = {};
    int32_t reserved[2] = {};
    int32_t playerLost = 0;
    int32_t perfect = 0;
    int32_t sideChara[2] = {};
    int32_t winnerLifePercent = 0;
    int32_t matchDecided = 0;
    int32_t matchEndKind = kMatchEndNone;
    int32_t finishState = kFinishFighting;
    int32_t framesSinceEnd = 0;  // stops at 65535
    int32_t entry = 0;
    int32_t pending = 0;
    int32_t waitTimer = 0;
    int32_t framesWaited = 0;
    int32_t framesInFinish = 0;
    int32_t specialTransition = 0;
    int32_t skipRequested = 0;
    int32_t specialRunning = 0;
    int32_t fadeDone = 0;
    int32_t fadeIdle = -1;  // 0 while a fade runs
    int32_t fadeFrame = 0;
    int32_t fadeLength = 0;
    int32_t fadeColor = 0;
    int32_t fadeAlpha = 0;
    // Side 0 or 1 wins the round whatever ended it (-1: the fight decides).
    // Nothing in the game sets it; the leave step clears it after each round.
    int32_t winnerOverride = -1;
    int32_t overrideCount = 0;
    int32_t noDamage = 0;         // 255 once a round has ended
    int32_t confirmations = 0;    // frames in a row an end was seen; 6 once confirmed
    int32_t battleOver = 0;
    int32_t sideCpu[2] = {};
    int32_t displayStage = 0;
    int32_t displayStageFrame = 0;
    int32_t displayFrames = 0;
    float displayAlpha = 0.0f;
    int32_t displayCount = 0;
};
extern BtlRoundState g_BtlRoundState;

// The battle process's exit request (0 none).
extern int32_t g_BtlExitRequest;

// What the round flow asks of the lessons, the pause menu, the ranked result
// display and the arcade credit. An empty entry does nothing; an empty query answers what is written
// beside it.
struct BtlRoundServices {
    // The lessons' end: their closing talk (none: done at once), a message
    // the lesson leaves (opened: true when a dialog shows it; none: no
    // dialog), and the pause menu that follows for the player side.
    void (*startLessonEndTalk)() = nullptr;
    bool (*lessonEndTalkDone)() = nullptr;       // none: true
    bool (*lessonMessagePending)() = nullptr;    // none: false
    bool (*openLessonMessage)() = nullptr;       // none: false
    bool (*lessonMessageClosed)() = nullptr;     // none: true
    void (*requestPauseMenu)(int32_t side) = nullptr;
    // The online ranked result display starts from a clean cockpit display.
    void (*resetCockpitDisplay)() = nullptr;
    // The arcade credit: the end of its play (1 after a draw), the run moved
    // on by a match, a side's continue record after a loss (kind, timer; its
    // counters 0 and texts empty), a record carried into the next match, and
    // single play's result (side; 0 score, 1 time, 2 survival).
    void (*creditEndPlay)(int32_t draw) = nullptr;
    void (*creditAdvance)() = nullptr;
    void (*creditSetContinueRecord)(int32_t side, int32_t kind, int32_t timer) = nullptr;
    void (*creditCarryContinueRecord)(int32_t side) = nullptr;
    void (*creditReportSingleResult)(int32_t side, int32_t kind) = nullptr;
};
void BtlRound_SetServices(const BtlRoundServices& services);
const BtlRoundServices& BtlRound_Services();

// Every field 0 except no fade and no winner override; the fade colour and
// alpha stay.
void BtlRound_ResetFinish();
// BtlRound_ResetFinish with the fade colour and alpha cleared too: a new
// battle starts from no fade, whatever the last one ended on.
void BtlRound_ResetForBattle();
// Once per battle frame: the round timer, and on update frames the finish
// machine.
void BtlRound_Update(bool update);
// The confirmation frame's records of a decided match: the versus streaks
// and session counts (nothing in the demo).
void BtlRound_RecordMatchResult();
// One step of the finish machine: 1 on the frame a round end is confirmed.
// The character engine's view of the round (g_BtlRoundFlow's finish words,
// the pressure meter's round phase) follows each step.
int32_t BtlRound_StepFinish();
int32_t BtlRound_DecideWinner();
int32_t BtlRound_WinnerByLife();
// 0 another round, 1 the match is over, 2 a versus draw ends it.
int32_t BtlRound_GetBattleOver();
// The finish machine is closing the round (leaving, fading out, the match
// over): true for finish states 200, 209, 253, 254 and 255, given as the
// state less 200.
bool BtlRound_IsClosing(int32_t stateFrom200);
// Marks the knocked-out players of a finished round (markKo); check
// leaves them unmarked.
void BtlRound_MarkKoAtEnd(bool check, bool markKo);

void BtlRoundFade_Start(int32_t length, int32_t color);
bool BtlRoundFade_IsDone();
// While a fade runs: the whole screen in the fade's colour at its alpha;
// then, while the online ranked result shows, the plates of both online
// players with their scores counting up to what the match made them.
void BtlRound_DrawOnlineResult();

// Whether the match closes with the online ranked result: an online ranked
// match, or the playback of one's replay.
bool BtlRound_OnlineRanked();

// Serves the exit request: 1 when the battle is left, else 0.
int32_t BtlExit_Step(int32_t request);
// Whether serving the request leaves the battle: any request but none, the
// next round and the round again. An online battle serves such a request
// only from a confirmed frame (rollback/net_rollback.h), not in the frame
// that made it.
bool BtlExit_LeavesBattle(int32_t request);

// The exit request as one big-endian word: 4, or 0 when the buffer is short.
size_t BtlExitRequest_Save(uint8_t* out, size_t room);
size_t BtlExitRequest_Load(const uint8_t* in, size_t size);

constexpr size_t kRoundStateSnapshotBytes = 176;
size_t BtlRoundState_Save(uint8_t* out, size_t room);
size_t BtlRoundState_Load(const uint8_t* in, size_t size);

// The views the round's finish step leaves for the rest of the battle
// (g_BtlRoundPhase, the finish words of g_BtlRoundFlow): four big-endian
// words. The frame reads them before the step runs again, so a battle
// resumed from a snapshot needs the ones of its own frame; 0 when the
// buffer is short.
constexpr size_t kRoundFinishViewSnapshotBytes = 16;
size_t BtlRoundFinishView_Save(uint8_t* out, size_t room);
size_t BtlRoundFinishView_Load(const uint8_t* in, size_t size);
