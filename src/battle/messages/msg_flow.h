// The message sequence flow: a fixed sequence of modal messages shown through
// one shared message dialog (a question with two buttons, wait messages
// without buttons, closing messages with one button). The VS screen and the
// options screen poll it: while it is active they call MsgFlow_Update once a
// frame and draw it.
//
// A starter sets `active` to 1 and the current kind (and, for a wait
// message, the next kind), then calls MsgFlow_Enter with that kind. The flow
// moves on by the dialog's result:
//   kind 0  question, buttons 2 and 1 (cursor on 1), every player: 2 goes to
//           kind 1, 1 ends the sequence
//   kind 8  question without buttons, every player: 2 goes to 9, 1 ends
//   kinds 1, 2, 4, 9  wait messages, no buttons, no input: any result goes
//           to the next kind (kind 2 shows the cancel key guide)
//   kinds 3, 5, 6, 7, 10  closing messages, one button: any result ends
//   kind 11  the dialog opens as it is; kind 12 is none
// Kind k shows entry k + 1 of the message list for kinds 1 to 5, entry 1 for
// kind 6 and entry k otherwise. A wait message moves only to the stored next
// kind; reaching 12 shows nothing and leaves the flow active until the
// starter clears it.
//
// The message list: "System/str_jp/MsgFlowText.csv", a sectioned table whose
// section of the player's language (the Japanese one when that is missing)
// holds one text per row in its second cell. An entry the list lacks shows
// an empty message and is logged.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class CSceneMessageDlg;

constexpr const char* kMsgFlowTextPath = "System/str_jp/MsgFlowText.csv";

enum MsgFlowKind : int32_t {
    kMsgFlowQuestion = 0,
    kMsgFlowQuestionNoButtons = 8,
    kMsgFlowOpenAsIs = 11,
    kMsgFlowNone = 12,
};
// The list entries the kinds read (0 to 10).
constexpr int32_t kMsgFlowEntries = 11;

struct MsgFlowState {
    int32_t active = 0;
    int32_t currentKind = kMsgFlowNone;
    int32_t nextKind = kMsgFlowNone;
    CSceneMessageDlg* dialog = nullptr;
    std::vector<std::string> messages;
};
extern MsgFlowState g_MsgFlow;

// The record as the program starts: nothing active, no kind, the list empty
// and a new dialog.
MsgFlowState& MsgFlow_Init();
// Deletes the dialog and empties the list.
void MsgFlow_Release();
// Reads the message list of `language` (0 Japanese, 1 English, ...): false,
// with the list empty, when the file or both sections are missing.
bool MsgFlow_LoadMessages(int32_t language);
int32_t MsgFlow_IsActive();
// Shows the message of a kind; does not change the current kind.
void MsgFlow_Enter(int32_t kind);
// Owner 0; every player's input with a non-zero flag, none otherwise.
void MsgFlow_SetInput(int32_t flag);
// One frame: the dialog's step, then the current kind's move by its result.
void MsgFlow_Update();
void MsgFlow_Draw();
