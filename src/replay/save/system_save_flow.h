// The system save flow: loads "SYS-DATA" at start-up and writes it when the
// player saves from a menu or auto-save finds unsaved changes. One modal
// message dialog, whose texts are the rows of
// "System/str_jp/SaveLoadText.csv", tells the player what happens and asks
// what to do when something fails; the file operations are those of
// save_io.h. A scene starts the flow and steps it once a frame until it is
// no longer busy.
//
// States (the dialog's first button answers "first", its second "second"):
//   0 wait (row 0), existence check      -> 2 exists, 1 missing
//   1 ask row 1                          first: defaults, 2; second: 8
//   2 wait (row 2), write                -> 3 done; 7 failed (the live image
//                                           back from the image of the start)
//   3 the wait dialog again              -> 18
//   7 ask row 6                          first: override, 2; second: 18
//   8 ask row 7                          first: auto-save off, 18; second: 0
//   9 wait (row 0), existence check      -> 11 exists, 10 missing
//  10 ask row 1                          first: defaults, 2; second: 14
//  11 wait (row 8), read and apply       -> 12; 16 on a failed read or header
//  12 the wait dialog again              -> 18
//  14 ask row 7                          first: auto-save off, 18; second: 9
//  16 ask row 10                         first: 9; second: defaults, 14
//  18 not busy
//
// A file that failed its read or check is kept as "SYS-DATA.bak" (one
// generation) as soon as it is found so, and the log says why; when the copy
// cannot be made the file is not written over. A run nobody sits at (no
// display, or the demo) answers each question once it has been shown for a
// moment with the answer that goes on: the first button, except at row 10
// (the file could not be read), where it takes the second (defaults, then
// play on without auto-save) instead of trying the same file for ever.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

enum SaveFlowState : int32_t {
    kSaveFlowCheckForSave = 0,
    kSaveFlowAskCreate = 1,
    kSaveFlowWrite = 2,
    kSaveFlowWritten = 3,
    kSaveFlowAskRetryWrite = 7,
    kSaveFlowAskPlayOn = 8,
    kSaveFlowCheckForLoad = 9,
    kSaveFlowAskCreateOnLoad = 10,
    kSaveFlowRead = 11,
    kSaveFlowReadDone = 12,
    kSaveFlowAskPlayOnAfterLoad = 14,
    kSaveFlowAskRetryRead = 16,
    kSaveFlowIdle = 18,
};

// Frames a headless run shows a question before it answers it.
constexpr int32_t kSaveFlowHeadlessAnswerFrames = 12;

// Builds the record (dialog, texts, state 18) and resets the system save.
void SaveDataFlow_Init();
void SaveDataFlow_Release();
bool SaveDataFlow_LoadTexts();
void SaveDataFlow_FreeTexts();
// Row n of the texts ("" when missing).
const char* SaveDataFlow_Text(int32_t row);

void SaveDataFlow_StartSave();
void SaveDataFlow_StartLoad();
// Auto-save: when the settings have auto-save on, the save data changed and
// the flow is idle, starts a save. True when it started one.
bool SaveData_AutoSaveIfChanged();
// One frame: the dialog, then the current state. Nothing before Init.
void SaveDataFlow_Step();
// Queues the dialog's drawing while it is shown.
void SaveDataFlow_Draw();
bool SaveDataFlow_IsBusy();
int32_t SaveDataFlow_State();
void SaveDataFlow_HideDialog();
// The states entered since the last start, in order (logs and tests).
const std::vector<int32_t>& SaveDataFlow_Trail();
// True when the run answers questions by itself (no display); tests set it.
void SaveDataFlow_SetAutoAnswer(bool on);
// "Save\{id}\SYS-DATA".
std::string SaveDataFlow_FilePath();
class CSceneMessageDlg;
// The flow's dialog (null before Init).
CSceneMessageDlg* SaveDataFlow_Dialog();
