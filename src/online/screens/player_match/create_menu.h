// The room creation menu of player matches: a title row that confirms the
// menu, the room name and the comment (edited through the text entry; the
// name is checked against the word filter, a refused name shows common
// dialog row 97 and the entry opens again with the previous name) and
// thirteen value rows from the create-setting table. The answers stay in the
// list, where the room creation reads them by row, and in the system save,
// so the next visit starts from them; the two texts are published to the
// create menu's draw data.
//
// States: 0 idle, 1 opening, 2 open (waiting for Start), 3 cursor opening,
// 4 item input, 5 room-name entry, 6 comment entry, 7 message shown,
// 8 closing, 10 decided (result 1 at once; the holder then asks it to
// close), 11 finished. Result: 0 none, 1 decided, 2 cancelled or closed
// before deciding, 3 closed by the holder after deciding.
#pragma once
#include <cstdint>
#include <string>

#include "online/screens/player_match/config_menu.h"

constexpr int32_t kPmCreateRows = 16;
constexpr int32_t kPmCreateNameRow = 1;
constexpr int32_t kPmCreateCommentRow = 2;
// The create-setting table rows the menu shows, its list kind, and the
// player-match text of its title.
constexpr int32_t kPmCreateListKind = 9;
constexpr int32_t kPmCreateTitleText = 8;
// The room name's default from the store name: at most 16 characters.
constexpr size_t kPmCreateDefaultNameUnits = 16;

enum PmCreateState : int32_t {
    kPmCreateIdle = 0,
    kPmCreateOpening = 1,
    kPmCreateOpen = 2,
    kPmCreateCursorOpening = 3,
    kPmCreateInput = 4,
    kPmCreateNameEntry = 5,
    kPmCreateCommentEntry = 6,
    kPmCreateMessage = 7,
    kPmCreateClosing = 8,
    kPmCreateDecided = 10,
    kPmCreateFinished = 11,
};

// The room name's default when the player has not entered one: the store
// name, " " when it fails the banned-word or the phone-number test.
std::string PmCreateMenu_DefaultRoomName(const std::string& storeName);

class CPlayerMatchRootCreateMenuProcess : public PlayerMatchConfigMenu<NetCreateMenuHelpBox<>> {
public:
    explicit CPlayerMatchRootCreateMenuProcess(CImeServices services = {});
    ~CPlayerMatchRootCreateMenuProcess() override;

    // kind 0 shows the menu, 1 finishes it at once with result 1 after
    // storing the answers; any other kind builds the rows and returns
    // kind - 1 with the state unchanged.
    int32_t BuildItems(int32_t kind, int32_t value, bool skipFade);
    void Draw();
    void ResetVisuals();
    void ResetState();
    void Abort();

    void Reopen(bool animate) override;
    bool Update() override;
    void Start() override;
    bool IsIdle() const override { return state == kPmCreateIdle || state == kPmCreateFinished; }
    bool IsFinished() const override { return state == kPmCreateFinished; }

    int32_t mode = 0;
    int32_t lastMessage = 0;
    bool titleDecided = false;
    bool infoShown = false;
    bool nameEntryOpen = false, nameEntryDone = false;
    bool commentEntryOpen = false, commentEntryDone = false;
    std::string roomName;
    std::string comment;

private:
    void BuildRows();
    void InitRoomName();
    void HandleItemInput();
    void Decide(bool withCue);
    void BeginClose();
    void OpenNameEntry();
    void OpenCommentEntry();
    void StepEntryState(int32_t which);
    bool PollTextEntry(int32_t which);
    void FinishTextEntry(int32_t which);
    void StoreSettings();
    void ApplyRow11Bound();
};
