// The room creation and room search tasks of player matches: the room list
// runs one of them while the player is in the create or the search menu.
// Each task runs an entry that drives the menu (through the menu ports
// below) and, for creation, the room-name and comment entry with its
// blinking caret and its two messages (common dialog row 96 for an empty
// name, 97 for a refused one); the task adds the owner's cancel request and
// the connection-lost check and ends with a result code:
//
//   create: 2 the menu's first outcome, 3 its second, 4 any other end,
//           5 connection lost, 6 cancelled by request;
//   search: 2 decided, 3 cancelled in the menu, 6 any other end,
//           4 connection lost, 5 cancelled by request.
//
// The result is 1 while the task runs. A cancel request and a connection
// loss in the same frame end as cancelled. The menus and the text entry a
// task drives are its owner's and must outlive the task.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "online/dialogs/menu_results.h"
#include "online/res/player_match_tasks/entry_texts.h"

// What the tasks read of the online flow: set by the room list that runs
// them.
struct NetRoomTaskFlow {
    // Set when the connection to the room is lost; a task clears it without
    // ending while the lobby object exists with a member count of 0 or
    // more, or while the lobby state is 1.
    bool connectionLost = false;
    bool lobbyPresent = false;
    int32_t lobbyMemberCount = -1;
    int32_t lobbyState = 0;
    // Off: the room creation neither offers a name nor starts its menu.
    bool nameEntrySwitch = true;
    // The local player's store name as game text (the offered room name
    // when no saved one exists).
    std::string personaName;
    // The online menu's current setting value, handed to the menus.
    int32_t settingValue = 0;
    NetEntryCaretBlink caret;
};

// The room creation menu as its entry drives it.
class NetRoomCreateMenuPort {
public:
    virtual ~NetRoomCreateMenuPort() = default;
    // Builds and opens the menu with the argument and the setting value,
    // then starts it.
    virtual void Begin(int32_t argument, int32_t settingValue) = 0;
    // One frame; false once the menu has finished.
    virtual bool Update() = 0;
    // 0 none yet, 1 and 2 the menu's two outcomes.
    virtual int32_t Result() const = 0;
    // The two finish bytes: the menu closes.
    virtual void Finish() = 0;
    // The visual and the state resets.
    virtual void Reset() = 0;
    virtual void Draw() = 0;
    // The entered room name or comment handed to the menu: its changed flag
    // raised when its entry was pending, its own copy of the text set.
    virtual void TakeText(bool comment, const std::string& text) = 0;
    // The name or the comment as the menu holds it once decided: the player
    // may have typed it in the menu's own row. False for a menu that keeps
    // no texts of its own (the entry's stay).
    virtual bool HeldText(bool comment, std::string* text) const {
        (void)comment;
        (void)text;
        return false;
    }
};

// The room search menu as its entry drives it.
class NetRoomSearchMenuPort {
public:
    virtual ~NetRoomSearchMenuPort() = default;
    virtual void Begin(int32_t argument, int32_t settingValue) = 0;
    virtual void Update() = 0;
    // The search menu's outcome: 2 decided, 3 cancelled, other values while
    // it runs.
    virtual int32_t Outcome() const = 0;
    // The eleven search values of the decided search.
    virtual NetSearchCondition Condition() const = 0;
    // The room name the player chose to search for.
    virtual std::string ChosenName() const = 0;
    virtual bool IsFinished() const = 0;
    virtual void RequestClose() = 0;
    virtual void Reset() = 0;
    virtual void Draw() = 0;
};

// The online text entry as the room creation uses it.
class NetRoomTextEntryPort {
public:
    virtual ~NetRoomTextEntryPort() = default;
    // Starts an entry from the text (checked against the word filter when
    // check is set).
    virtual void Open(const std::string& text, bool check) = 0;
    // One frame (the store overlay's input included).
    virtual void Step() = 0;
    // The text entry's result (online/dialogs/ime_dialog.h).
    virtual int32_t Result() const = 0;
    // The text as typed so far, and the caret's character position in it.
    virtual std::string Typed() = 0;
    virtual int32_t Caret() const = 0;
    // The accepted text (result 4).
    virtual std::string Accepted() const = 0;
    // State and result back to 0, the texts emptied.
    virtual void Reset() = 0;
};

enum NetRoomCreateEntryState : int32_t {
    kNetCreateInMenu = 0,
    kNetCreateNameEntry = 1,
    kNetCreateCommentEntry = 2,
    kNetCreateMessage = 3,
    kNetCreateFinishing = 4,
    kNetCreateDone = 5,
};

// Common dialog rows of the room-name entry.
constexpr int32_t kNetRoomNameEmptyRow = 96;
constexpr int32_t kNetRoomNameRefusedRow = 97;

constexpr size_t kNetRoomNameBytes = 257;
constexpr size_t kNetRoomCommentBytes = 256;

class NetRoomCreateEntry {
public:
    // The task's codes for a cancel request and a lost connection.
    static constexpr int32_t kCancelledCode = 6;
    static constexpr int32_t kLostCode = 5;

    NetRoomCreateEntry(NetRoomTaskFlow& flow, NetRoomCreateMenuPort& menu, NetRoomTextEntryPort& dialog);
    ~NetRoomCreateEntry();
    NetRoomCreateEntry(const NetRoomCreateEntry&) = delete;
    NetRoomCreateEntry& operator=(const NetRoomCreateEntry&) = delete;

    void Reset();
    void Start(int32_t argument);
    // True while busy.
    bool Update();
    void Draw();
    // The finished entry's code for its task: 2 and 3 the menu's two
    // outcomes, 4 none.
    int32_t TaskOutcome() const { return choice == 0 ? 2 : choice == 1 ? 3 : 4; }

    // The owner's small operations.
    void OpenNameEntry();
    void OpenCommentEntry();
    void ShowMessage(int32_t row);
    void BeginFinishing();

    // One frame of the text entry into the name or the comment.
    void EnterText(bool comment);
    // The name or the comment handed to the menu and its display string.
    void PublishTexts(bool comment);

    int32_t state = kNetCreateInMenu;
    int32_t choice = -1;
    bool abort = false;
    char roomName[kNetRoomNameBytes] = {};
    char comment[kNetRoomCommentBytes] = {};
    int32_t lastMessage = 0;

private:
    void OfferName();
    void StoreText(bool comment, const char* text);
    void TakeHeldTexts();

    NetRoomTaskFlow& flow_;
    NetRoomCreateMenuPort& menu_;
    NetRoomTextEntryPort& dialog_;
};

enum NetRoomSearchEntryState : int32_t {
    kNetSearchIdle = 0,
    kNetSearchInMenu = 1,
    kNetSearchClosing = 2,
    kNetSearchDone = 3,
};

class NetRoomSearchEntry {
public:
    static constexpr int32_t kCancelledCode = 5;
    static constexpr int32_t kLostCode = 4;

    NetRoomSearchEntry(NetRoomTaskFlow& flow, NetRoomSearchMenuPort& menu);
    ~NetRoomSearchEntry();
    NetRoomSearchEntry(const NetRoomSearchEntry&) = delete;
    NetRoomSearchEntry& operator=(const NetRoomSearchEntry&) = delete;

    void Reset();
    void Start(int32_t argument);
    bool Update();
    void Draw();
    // The finished entry's code for its task: 2 decided, 3 cancelled, 6
    // any other end.
    int32_t TaskOutcome() const { return result == 0 ? 2 : result == 1 ? 3 : 6; }

    // Values 1 and 2 read 0, 4, 3, 2, 1 for stored 0, 1, 2, 3, 4 (0 for
    // anything else); the others as stored; 0 outside 0-10.
    int32_t SearchValue(int32_t index) const;
    const char* SearchName() const { return searchName; }

    int32_t state = kNetSearchIdle;
    int32_t result = -1;
    int32_t pending = -1;
    bool abort = false;
    NetSearchCondition values{};
    char searchName[kNetSearchNameBytes] = {};

private:
    NetRoomTaskFlow& flow_;
    NetRoomSearchMenuPort& menu_;
};

enum NetRoomTaskState : int32_t {
    kNetTaskIdle = 0,
    kNetTaskRunning = 1,
    kNetTaskEndingLost = 2,
    kNetTaskEndingCancel = 3,
    kNetTaskDone = 4,
};

// A task over its entry (NetRoomCreateEntry or NetRoomSearchEntry).
template <typename Entry>
class NetRoomTask {
public:
    // The flow, then the parts the entry drives.
    template <typename... Ports>
    explicit NetRoomTask(NetRoomTaskFlow& flow, Ports&... ports) : entry(flow, ports...), flow_(flow) {
        Reset();
    }

    void Reset();
    void Start(int32_t argument);
    // True while the task runs (states 1-3).
    bool Update();
    void Draw() { entry.Draw(); }
    void Cancel() { cancelRequest = true; }

    int32_t state = kNetTaskIdle;
    int32_t result = 0;
    int32_t pending = 0;
    bool cancelRequest = false;
    Entry entry;

private:
    NetRoomTaskFlow& flow_;
};

extern template class NetRoomTask<NetRoomCreateEntry>;
extern template class NetRoomTask<NetRoomSearchEntry>;
using NetRoomCreateTask = NetRoomTask<NetRoomCreateEntry>;
using NetRoomSearchTask = NetRoomTask<NetRoomSearchEntry>;
