// One visit to a casual or rank match room (the rooms the rank setting
// panel hosts or lists, not the player-match rooms): the room panel first,
// then the session work its start leads to, the wait in the room while the
// connection to an opponent is set up, and the endings with their message.
//
// The visit's match kind says whether its battle is a rank match: rank
// rooms are made and searched apart from casual ones, and a rank room
// refuses with its own rows.
//
// The panel's start leads by its item row (NetRoomPanel_Item): host a
// room (its lobby is made and the room waits for an opponent; the host's
// side, 0), look for one in the room list (online/rooms/room_list_process.h;
// side 1), or train while waiting as the list's training button does. The
// side the visit begins with only picks the panel's record and the item it
// opens on. The list's alternative button (or its menu) hosts a room
// instead: the room is made and waits under the list's closing notice,
// whose cancel leaves it, and once an opponent is connected the list makes
// way for the pairing; a room picked there is joined and the room waits for
// its owner. In the list the training button ends the visit with the training
// wait (end kind 2): the online menus leave for training while the rooms
// are sought (online/rooms/training_road.h), and once the player was
// connected and went on, the visit comes back from training straight into
// the room's pairing (ResumeFromTraining). A host whose room waits for an
// opponent may train too (the same button): the room and its connect step
// are kept while the host trains (end kind 2, sub-kind 1), and the host
// comes back into the pairing as the host. The panel's second
// exit, an abort and a lobby join asked through the store end the visit
// quietly (end kind 0); a panel that reports its abort by itself ends it
// with reason 1 and its message. The side picks the messages' rows.
//
// A fresh visit first loads the online menus' music for the player's
// setting (online/flow/menu_bgm_loader.h) under the loader's now-loading
// cover; a random piece is drawn with the visit's own generator, seeded from
// the clock at every reset (never the battle's generator, which the
// rollback snapshot holds). The loader's thread is joined whenever the
// visit is reset and when the process goes.
//
// States:
//   1  the music loads, then the now-loading step (or, taken up from
//      training, the pairing)
//   2  loading: the now-loading screen, then the panel opens
//   3  the panel (online/rooms/room_panel_process.h)
//   4  the room list
//   10 hosting: the room's lobby is made (a cancel leaves)
//   11 joining the room picked in the list
//   12 after an attempt: the session settles, then the room waits again
//   13 the wait in the room: the connect step's phases (a cancel leaves);
//      once connected, the pairing (online/rooms/room_pairing.cpp): both
//      players see the matching dialog and accept or decline, and their
//      answers cross; both accepted, the battle goes ahead
//   15 leaving the room: once the session is idle, the panel again
//   16 ended by the notice (the network gone): once the session is idle,
//      finished after a message
//   17 the visit goes on after the notice: a room of the player's own is
//      made again under the list's notice, or the list searches again
//   19 the notice of a visit that goes on (online/rooms/leave_notice.h)
//   20 the ending's message: once answered and the session idle, finished;
//      a visit from the room list goes on instead (Start) after a failed
//      connection, and after a failed join or an opponent gone back to
//      the list
//   22 finished: the end kind (0 the panel was left, 1 the battle goes
//      ahead, 2 the training wait, 3 after a message) and its reason
//
// The numbers left out are waits this game never reaches, so they are not
// built: 14 would leave once the list, stopped under a notice answered by
// its second dialog, rests (the visit's notices ask no second dialog, and a
// training wait's visit never goes on after its notice); 18 would wait for
// the session before a training wait asked for from outside the visit
// (nothing outside it ends a visit so); 21 would fade the screen before a
// host's training wait after an attempt (a host trains from the room's wait
// by its button, the online menus fade out by themselves, and while the
// host trains the visit has ended and the training wait runs the room,
// online/rooms/training_road.h).
//
// While the room waits for its opponent (states 12 and 13) the connection
// caption (online/res/status_caption.h) says at the foot of the screen how
// the connection stands: it shows with the wait, hides while the two
// players are paired, shows again when the room waits once more, hides the
// old line and shows the new one when the connection's message changes, and
// ends with the wait.
//
// What it runs of the session (the room's lobby, the connect step, the
// cancel pad) comes through NetRoomProcessServices, so tests drive it with
// fakes; NetRoomProcess_GameServices are the game's.
//
// Game thread only.
#pragma once
#include <array>
#include <cstdint>
#include <functional>

#include "files/rand_gen.h"
#include "online/flow/menu_bgm_loader.h"
#include "online/matching/matching_dialog.h"
#include "online/res/status_caption.h"
#include "online/rooms/leave_notice.h"
#include "online/rooms/room_list_process.h"
#include "online/rooms/room_panel_process.h"
#include "online/rooms/room_visit_outcome.h"

class NetCharaPairPanel;
struct NetCaption;

enum NetRoomProcessState : int32_t {
    kNetRoomProcIdle = 0,
    kNetRoomProcMusic = 1,
    kNetRoomProcLoading = 2,
    kNetRoomProcPanel = 3,
    kNetRoomProcListing = 4,
    kNetRoomProcHosting = 10,
    kNetRoomProcJoining = 11,
    kNetRoomProcAfterAttempt = 12,
    kNetRoomProcConnecting = 13,
    kNetRoomProcLeaving = 15,
    kNetRoomProcNoticeEnding = 16,
    kNetRoomProcGoingOn = 17,
    kNetRoomProcNotice = 19,
    kNetRoomProcEndMessage = 20,
    kNetRoomProcFinished = 22,
};

enum NetRoomMode : int32_t { kNetRoomModeHost = 0, kNetRoomModeList = 1, kNetRoomModeTraining = 2 };

enum NetRoomMatchKind : int32_t { kNetRoomMatchCasual = 0, kNetRoomMatchRank = 1 };

// Whether the room visit that runs (or ran last) is a rank match.
bool NetRoomVisit_IsRanked();
// The side of the visit that last left for training: 0 the host, whose room
// waits on while it trains, 1 a guest, who seeks rooms meanwhile.
int32_t NetRoomVisit_TrainingSide();

// The room panel's outcome (online/res/rank_settings/rank_setting_panel.h).
using NetRoomPanelAnswers = std::array<int32_t, kNetRoomPanelOutcome>;

enum NetRoomEndKind : int32_t {
    kNetRoomEndPanelLeft = 0,
    kNetRoomEndBattle = 1,
    kNetRoomEndTraining = 2,
    kNetRoomEndAfterMessage = 3,
};

// The online pad's button that asks to train while waiting, and its cue.
constexpr int32_t kNetRoomTrainingButton = 6;
constexpr int32_t kNetRoomCueTraining = 156;

// The common dialog's rows and layer of a visit.
constexpr int32_t kNetRoomRowLooking = 14;
constexpr int32_t kNetRoomRowLeaving = 17;
constexpr int32_t kNetRoomDialogLayer = 200;
// The message that is closed with the cancel cue.
constexpr int32_t kNetRoomRowSetupTimeout = 20;
constexpr int32_t kNetRoomCueBack = 143;
// The matching dialog's layer while the room pairs its two players, and
// the cues its opening plays.
constexpr int32_t kNetRoomMatchingLayer = 600;
constexpr int32_t kNetRoomCuePaired[2] = {153, 275};
// The answers that cross in the pairing.
constexpr int32_t kNetRoomAnswerNone = 0;
constexpr int32_t kNetRoomAnswerAccepted = 1;
constexpr int32_t kNetRoomAnswerDeclined = 2;

// A session operation's answer: still running, done, failed.
enum NetRoomOpStatus : int32_t { kNetRoomOpRunning = 1, kNetRoomOpDone = 0, kNetRoomOpFailed = -1 };

// The connect step as the room's wait reads it: its phase (9 connected, 10
// ended with a sub-result, 11 failed), its sub-result and its error code.
struct NetRoomConnectPoll {
    int32_t phase = 0;
    int32_t subResult = 0;
    int32_t errorCode = 0;
};

struct NetRoomProcessServices {
    // Publishes the panel's answers as the room's rules before the room is
    // made: the line the room asks of its players (a connection limit).
    std::function<void(int32_t connectionLimit)> publishSettings;
    // Makes the room's lobby (the host's session operation).
    std::function<void()> beginHosting;
    // Joins found room `index` (the guest's session operation).
    std::function<void(int32_t index)> beginJoin;
    // The running session operation (empty: done).
    std::function<int32_t()> stepOperation;
    // Starts the connect step for the side (0 the host waits, 1 the guest
    // joins).
    std::function<void(int32_t side)> beginConnect;
    std::function<NetRoomConnectPoll()> pollConnect;
    // Lets go of the whole session: the room left, the connect step reset.
    std::function<void()> resetSession;
    // The session has nothing more to do (empty: idle).
    std::function<bool()> sessionIdle;
    // The playing pad's cancel this frame (empty: never).
    std::function<bool()> cancelPressed;
    std::function<void(int32_t cue)> cue;
    // A lobby join asked through the store that the running session cannot
    // drop (null: none).
    bool (*joinWaiting)() = nullptr;
    // The online setting word that gives the panel its kind (empty: 8).
    std::function<int32_t()> settingWord;
    // The player waits for a match while training (empty: no); its match
    // ends the visit without a message.
    std::function<bool()> trainingWait;
    // The training button this frame (empty: never): the host's room wait
    // leaves for training and the room waits on.
    std::function<bool()> trainingPressed;
    // The pairing once connected: the two players' cards in the matching
    // dialog (side 0 the host's), the line to the opponent it shows, and
    // the answers crossing: this player's told to the opponent (1 accepted,
    // 2 declined), the opponent's as it came (0 none yet). Empty: blank
    // cards, an unmeasured line, an opponent who never answers.
    std::function<NetMatchingPlayer(int32_t side)> player;
    std::function<NetMatchingLine()> line;
    std::function<void(int32_t answer)> sendAnswer;
    std::function<int32_t()> peerAnswer;
    // The connection caption's message: how the connection stands (empty:
    // the caption's fixed text).
    std::function<int32_t()> connectionMessage;
    // What the room list runs.
    NetRoomListServices list;
};
NetRoomProcessServices NetRoomProcess_GameServices();

class NetRoomProcess {
public:
    // measure: how the room list measures the line to a room's owner.
    explicit NetRoomProcess(NetLineMeasure& measure = NetLineMeasure_Link())
        : list(measure), status_([this] { return ConnectionMessage(); }) {
        Reset();
    }
    ~NetRoomProcess() { music.Release(); }
    NetRoomProcess(const NetRoomProcess&) = delete;
    NetRoomProcess& operator=(const NetRoomProcess&) = delete;

    void SetServices(NetRoomProcessServices with) { services_ = std::move(with); }
    void Reset();
    // A fresh visit for the side (0 the host, 1 a guest) and the match kind,
    // with the caption and pair panel it holds until it ends.
    void Begin(int32_t withSide, NetCaption* withCaption, NetCharaPairPanel* withPairPanel,
               int32_t withMatchKind = kNetRoomMatchCasual);
    // One frame; false once finished.
    bool Update();
    void Draw();
    // A visit begun afresh (its music still loading) that comes back from
    // training with the player connected to an opponent: the room's pairing
    // opens once the music has loaded, on the side that left for training
    // (NetRoomVisit_TrainingSide). Any other state: nothing.
    void ResumeFromTraining();
    bool ResumedFromTraining() const { return resumed_; }
    // The visit goes on after an ending: the notice of noticeKind (0 shows
    // the session's notice when it has one), then, from the room list, a
    // room of the player's own hosted again under the list's notice
    // (listFlag) or the list's search again.
    void Start(int32_t noticeKind, bool listFlag);
    // Both close requests (a lost network): the panel is aborted.
    void RequestClose() { closeRequests[0] = closeRequests[1] = 1; }

    // The caption and pair panel the visit holds, taken: null once taken.
    NetCaption* TakeCaption();
    NetCharaPairPanel* TakePairPanel();

    // The message row of the ending's reason.
    int32_t EndDialogRow() const { return NetRoomVisit_EndRow(endReason, side, connection.reason); }
    bool PanelIdle() const { return panel.IsIdle(); }
    // Whether this frame's update steps the room list: while it is shown,
    // and while the room waits under its closing notice.
    bool StepsList() const {
        return state == kNetRoomProcListing ||
               (HostsUnderNotice() && (state == kNetRoomProcHosting || state == kNetRoomProcAfterAttempt ||
                                       state == kNetRoomProcConnecting));
    }
    // Whether the two players are being paired (the matching dialog opened
    // for them and not yet ended).
    bool PairingOpen() const { return pairingOpen_; }
    // The connection caption of the room's wait.
    const NetStatusCaption& StatusCaption() const { return status_; }

    int32_t state = kNetRoomProcIdle;
    int32_t side = -1;
    int32_t matchKind = kNetRoomMatchCasual;
    int32_t frameCounter = 0;
    uint8_t closeRequests[2] = {};
    int32_t mode = kNetRoomModeHost;
    int32_t endReason = kNetRoomEndNone;
    int32_t endKind = kNetRoomEndPanelLeft;
    int32_t endSubKind = 0;
    NetRoomConnection connection;
    NetRoomPanelProcess panel;
    NetRoomListProcess list;
    // The visit's own generator, which its music loader draws a random
    // piece with, and that loader.
    SyncRand random;
    NetMenuBgmLoader music;

private:
    bool StepState();
    void StepMusic();
    void OpenResumedPairing();
    void StepStatusCaption();
    int32_t ConnectionMessage() const {
        return services_.connectionMessage ? services_.connectionMessage() : status_.FixedMessage();
    }
    void StepPanel();
    void OnPanelResult();
    void StartByItem(int32_t item);
    void StartHosting();
    void BeginHosting();
    void OpenList();
    bool ListBackedOut();
    bool HostsUnderNotice() const;
    bool WaitLeft();
    void StepList();
    void StepJoining();
    void StepHosting();
    void StepAfterAttempt();
    void AfterAttempt();
    void BeginConnection();
    void StepConnection();
    void OpenPairing();
    void StepPairing();
    NetRoomConnectPoll PollConnect() { return services_.pollConnect ? services_.pollConnect() : NetRoomConnectPoll(); }
    void StepLeaving();
    void StepEndMessage();
    bool GoesOnAfter(int32_t reason) const;
    void StepNotice();
    void OnNoticeResult(int32_t result);
    void StepGoingOn();
    void EndWithReason(int32_t reason);
    void Leave();
    void Finish(int32_t kind);
    void StartTrainingWait(int32_t trainingSide);
    bool HostTrainingPressed();
    bool CancelPressed();
    bool SessionIdle() const { return !services_.sessionIdle || services_.sessionIdle(); }
    bool TrainingWait() const { return services_.trainingWait && services_.trainingWait(); }
    int32_t StepOperation() { return services_.stepOperation ? services_.stepOperation() : kNetRoomOpDone; }
    void Cue(int32_t cue) {
        if (services_.cue) services_.cue(cue);
    }

    NetRoomProcessServices services_;
    NetCaption* caption_ = nullptr;
    NetCharaPairPanel* pairPanel_ = nullptr;
    // The pairing's matching dialog is open, and this player's answer was
    // told.
    bool pairingOpen_ = false;
    bool answerTold_ = false;
    // The visit was taken up from training into its pairing: its endings
    // end it (the online menus train again).
    bool resumed_ = false;
    NetLeaveNotice notice_;
    NetStatusCaption status_;
};
