// The notice a room or match shows when it ends, for a link-loss reason or
// the player's own choice: one common network dialog chosen by the reason
// and, when asked for, a second one that confirms the return. The caller
// lends it the caption and the fighter panel it steps and draws meanwhile
// (either may be absent), and reads how the player answered.
//
// Rows of "grpdat/Network/csv/dialog.csv" the first dialog opens:
//
// | reason                 | row                                            |
// |------------------------|------------------------------------------------|
// | 0                      | 60 with a session notice, else none            |
// | 1, 2, 3                | 69, 67, 68; the notice ends after it           |
// | 5, 6, 7, 10, 11, 17    | 190 in a rank match of mode value 2, else 58   |
// | 12                     | the row of the session's last failure          |
// | 18                     | 178                                            |
// | 20                     | none: finished at once (result 3)              |
// | any other              | 191 in a rank match of mode value 2, else 59   |
//
// The second dialog: row 57 when the room was closed, else 55 for variant
// 1, else 56. Game thread only.
#pragma once
#include <cstdint>
#include <functional>

struct NetCaption;
class NetCharaPairPanel;

enum NetLeaveNoticeState : int32_t {
    kLeaveNoticeIdle = 0,
    kLeaveNoticeSecond = 1,
    kLeaveNoticeFirst = 2,
    kLeaveNoticeDone = 3,
};
enum NetLeaveNoticeResult : int32_t {
    kLeaveNoticeNoResult = -1,
    kLeaveNoticeFinished = 0,       // without the second dialog
    kLeaveNoticeAnswered = 1,       // the second dialog was answered
    kLeaveNoticeFirstOnly = 2,      // the first dialog ends the notice
    kLeaveNoticeAtOnce = 3,         // no dialog at all
};

// What the session knew when the notice started.
struct NetLeaveSession {
    bool notice = false;      // the session's notice value is set
    bool roomClosed = false;  // the host closed the room
    int32_t failureRow = 0;   // the row of its last failure (reason 12)
    bool rankModeTwo = false; // a rank match whose match-mode value is 2
};

struct NetLeaveNotice {
    int32_t state = kLeaveNoticeIdle;
    int32_t frames = 0;
    NetCaption* caption = nullptr;
    NetCharaPairPanel* panel = nullptr;
    int32_t variant = 0;
    int32_t result = kLeaveNoticeNoResult;
    uint8_t confirm = 0;
    NetLeaveSession session;
    // The message dialog's answer, kept while it shows.
    int32_t answer = 0;
    int32_t layer = 0;

    void Reset() { *this = NetLeaveNotice(); }
};

// The first dialog's row for a reason (0: none).
int32_t NetLeaveNotice_FirstRow(int32_t reason, const NetLeaveSession& session);
int32_t NetLeaveNotice_SecondRow(int32_t variant, const NetLeaveSession& session);

// The dialogs open on the room screens' layer, or on the one given (over a
// battle).
constexpr int32_t kLeaveNoticeLayer = 200;
void NetLeaveNotice_Start(NetLeaveNotice& notice, int32_t variant, int32_t reason, bool confirm, NetCaption* caption,
                          NetCharaPairPanel* panel, const NetLeaveSession& session,
                          int32_t layer = kLeaveNoticeLayer);
// One frame; true while the notice still runs.
bool NetLeaveNotice_Update(NetLeaveNotice& notice);
// The caption and, while a dialog shows, the common dialog.
void NetLeaveNotice_Draw(const NetLeaveNotice& notice);

// The leave of a room battle: once the room's session has a link-loss
// reason while this machine plays or watches a battle of the room (the
// room's menu left it, 8 for the host and 9 for a guest, or the room's link
// was lost), the battle is asked to stop and the notice of that reason runs
// over the standing battle, first in the battle frame's tail. The battle is
// left once the notice is over (NetBattleLeave_NoticeRunning). One notice a
// battle, known by the room's battle id.

struct NetBattleLeaveServices {
    // A battle of the room runs on this machine, and the room's id of it.
    std::function<bool()> roomBattle;
    std::function<uint32_t()> battleId;
    std::function<int32_t()> linkLoss;
    std::function<NetLeaveSession()> session;
    // The battle stops; it is left once the notice no longer runs.
    std::function<void()> leaveBattle;
};

void NetBattleLeave_SetServices(const NetBattleLeaveServices& services);
// Once a drawn battle frame: starts the notice when the reason comes, then
// steps and draws it.
void NetBattleLeave_TailStep();
bool NetBattleLeave_NoticeRunning();
const NetLeaveNotice& NetBattleLeave_Notice();
// Forgets the battle's notice (shutdown, tests).
void NetBattleLeave_Reset();
