// After a battle of a player-match room, the winner demo asks the two
// fighters whether they enter the next match: the question waits until the
// room is ready for it, the matching dialog shows both fighters while the
// answer travels to the room owner (entry message: 1 enter, 2 give up the
// place, 0 withdraw), and the flow reacts when the partner leaves or the
// fighters' places change (a notice for 180 frames, then it ends). Once
// both fighters' ready effects have played the screen fades out (12 frames
// on layer 1034) and the flow hands the game back to the online menus,
// telling the room this member is back. Any other window of the room sends
// the question back to its wait until that window has closed.
//
// The winner demo calls Begin on its first frame after a room battle, then
// Update and Draw every frame, and Reset once Update answers false.
// `returned` says that the flow left the scene itself.
//
// What it reads and sends of the room, of the matching dialog and of the
// scene comes through NetPostMatchRoom; an empty entry does nothing and an
// empty query answers false (or 0, or no member).
//
// States: 0 idle; 1 waiting to ask; 2 asking; 3 another window is up;
// 4 the matching dialog; 5 waiting for the owner after entering; 6 entered,
// waiting for the match; 7 partner gone; 8 places changed; 9 withdrawing;
// 10 ending (the owner's reply, notice 50 when it is slow); 11 fading out;
// 12 handing over to the online menus; 13 finished (also a question left
// unanswered for kPostMatchQuestionFrames). Game thread only.
#pragma once
#include <array>
#include <cstdint>
#include <functional>

#include "online/screens/matching_window.h"

enum NetPostMatchState : int32_t {
    kPostMatchIdle = 0,
    kPostMatchWaitToAsk = 1,
    kPostMatchAsking = 2,
    kPostMatchOverlayUp = 3,
    kPostMatchVersus = 4,
    kPostMatchEntered = 5,
    kPostMatchWaitMatch = 6,
    kPostMatchPartnerGone = 7,
    kPostMatchPlaceChanged = 8,
    kPostMatchWithdrawing = 9,
    kPostMatchEnding = 10,
    kPostMatchFading = 11,
    kPostMatchHandOver = 12,
    kPostMatchFinished = 13,
};

// The entry message's values to the room owner.
enum NetPostMatchEntryAction : uint8_t {
    kPostMatchWithdraw = 0,
    kPostMatchEnter = 1,
    kPostMatchGiveUpPlace = 2,
};

// The matching dialog's choice word.
enum NetPostMatchChoice : int32_t {
    kPostMatchChoiceNone = 0,
    kPostMatchChoiceEnter = 1,
    kPostMatchChoiceGiveUp = 2,
    kPostMatchChoiceClosed = 3,
};

constexpr uint16_t kPostMatchNoMember = 0xFFFF;
constexpr int32_t kPostMatchLayer = 900;
constexpr int32_t kPostMatchFadeLayer = 1034;
constexpr int32_t kPostMatchFadeFrames = 12;
// The room's text cells: the question, the partner gone, a place changed
// (49 away from the fight, 62 the other fighter's place), the closing
// notice; the key text of the question's body.
constexpr int32_t kPostMatchQuestionCell = 47;
constexpr int32_t kPostMatchPartnerGoneCell = 48;
constexpr int32_t kPostMatchPlaceLostCell = 49;
constexpr int32_t kPostMatchClosingCell = 50;
constexpr int32_t kPostMatchPlaceMovedCell = 62;
constexpr int32_t kPostMatchQuestionKeyText = 82;
constexpr int32_t kPostMatchAnswerButton = 8;
// Frames before the closing notice, and its least time up.
constexpr int32_t kPostMatchSlowReplyFrames = 30;
// Frames the question waits for its answer: then the flow ends without one,
// as a question two absent players never answer would hold them and the
// room's other members for good.
constexpr int32_t kPostMatchQuestionFrames = 600;

// The room's order of play: positions 0 and 1 fight.
struct NetPostMatchOrder {
    int32_t count = 0;
    std::array<uint16_t, 9> members{};
};

struct NetPostMatchRoom {
    std::function<NetPostMatchOrder()> order;
    std::function<uint16_t()> localMember;
    std::function<bool(uint16_t member)> profileComplete;
    // The fighter at position 0 or 1 has left.
    std::function<bool(int32_t position)> leftMark;
    std::function<int32_t()> entryMode;
    std::function<bool()> roomBattle;
    std::function<bool()> answered;
    std::function<void()> setAnswered;
    // An entry message waits for the owner's acknowledgement.
    std::function<bool()> ownerReplyPending;
    std::function<bool(int32_t position)> fighterReady;
    // Another window of the room takes the pad (the room menu among them).
    std::function<bool()> overlayUp;
    std::function<void(uint8_t action)> sendEntryAction;
    std::function<void()> sendReturnNotice;
    // The matching dialog over both fighters; its choice word; closed and
    // reset; a pending choice taken back.
    std::function<void(uint16_t first, uint16_t second, int32_t localPosition)> startVersus;
    std::function<void(int32_t localPosition)> refreshFighters;
    std::function<void()> updateVersus;
    std::function<int32_t()> versusChoice;
    std::function<void()> clearVersus;
    std::function<void()> cancelVersusChoice;
    std::function<void(int32_t layer)> drawVersus;
    // Both fighters' ready effects have been shown, and both have finished
    // this frame.
    std::function<bool()> effectsShown;
    std::function<bool()> effectsFinished;
    // The local pad: up or down held with the answer button pressed; cancel
    // pressed.
    std::function<bool()> answerKeys;
    std::function<bool()> cancelPressed;
    // The loading screen started, stepped and drawn; the online items'
    // reset polled (true once it is done); the scene left for the online
    // menus with their return flags.
    std::function<void()> startLoading;
    std::function<void()> stepLoading;
    std::function<void()> drawLoading;
    std::function<bool()> itemResetDone;
    std::function<void()> leaveToMenus;
};

class NetPostMatchEntry {
public:
    explicit NetPostMatchEntry(NetPostMatchRoom withRoom) : room_(std::move(withRoom)) {}

    void Reset();
    void Begin();
    // One frame; true while running (states 1-12).
    bool Update();
    void Draw();
    // The partner is known to be gone before the question opened (a room
    // of two whose other fighter answered first): the partner-gone notice
    // shows in the question's place, since the question would wait for
    // the partner for good. Only while waiting to ask.
    void ShowPartnerGone();

    int32_t state = kPostMatchIdle;
    int32_t layer = 0;
    uint8_t started = 0;
    uint8_t returned = 0;
    NetMatchingWindow window;
    uint16_t partner = kPostMatchNoMember;
    int16_t ownPlace = -1;
    int32_t frameCounter = 0;
    int32_t closeCounter = 0;
    int32_t effectFrames = 0;
    int32_t effectEndedFrames = 0;
    // The notice cell shown last (0 none), and whether state 10's closing
    // notice is up.
    int32_t noticeCell = 0;
    bool closingNotice = false;

private:
    uint16_t LocalMember() const;
    int32_t PositionOf(uint16_t member, const NetPostMatchOrder& order) const;
    bool LocalIsFighter(const NetPostMatchOrder& order) const;
    void TellOwner(uint8_t action);
    void OpenNotice(int32_t cell, int32_t nextState);
    bool CheckPartnerGone();
    bool CheckPlaceChanged();
    bool CheckEffectsEnded();
    bool ReadyToAsk(const NetPostMatchOrder& order) const;
    void StepVersus();
    void StepWaitMatch();
    void StepEnding();
    void End();

    NetPostMatchRoom room_;
};
