#include "replay/save/system_save_flow.h"

#include <memory>

#include "files/csv_cell_table.h"
#include "files/disk_file.h"
#include "files/disk_path.h"
#include "files/file_text.h"
#include "platform/gpu/window.h"
#include "platform/os/log.h"
#include "replay/save/save_io.h"
#include "replay/save/system_save.h"
#include "scene/scene_message_dlg.h"
#include "shell/app_options.h"
#include "shell/settings_file.h"

namespace {
constexpr const char* kTextsFile = "System/str_jp/SaveLoadText.csv";
constexpr const char* kFileName = "SYS-DATA";
constexpr int32_t kDialogLayer = 1150;
constexpr int32_t kAnswerFirst = kDlgResultAccepted;
constexpr int32_t kAnswerSecond = kDlgResultDeclined;

enum TextRow : int32_t {
    kRowChecking = 0,
    kRowMissing = 1,
    kRowSaving = 2,
    kRowWriteFailed = 6,
    kRowPlayOn = 7,
    kRowLoading = 8,
    kRowReadFailed = 10,
};

struct SaveFlow {
    std::unique_ptr<CSceneMessageDlg> dialog;
    FileText textData;
    CsvCellTable table;
    std::vector<const char*> texts;
    std::vector<uint8_t> fileBuffer;
    std::vector<uint8_t> saveImage;
    int32_t state = kSaveFlowIdle;
    int32_t next = kSaveFlowIdle;
    bool busy = false;
    bool closing = false;
    bool readOk = false;
    // The file on disk failed its read or check: kept as a .bak before the
    // next write.
    bool keepDamaged = false;
    bool autoAnswer = false;
    int32_t shownFrames = 0;
    std::vector<int32_t> trail;
};
SaveFlow g_flow;

bool IsQuestion(int32_t state) {
    switch (state) {
    case kSaveFlowAskCreate:
    case kSaveFlowAskRetryWrite:
    case kSaveFlowAskPlayOn:
    case kSaveFlowAskCreateOnLoad:
    case kSaveFlowAskPlayOnAfterLoad:
    case kSaveFlowAskRetryRead: return true;
    default: return false;
    }
}

void SetUp(int32_t row, bool question) {
    CSceneMessageDlg& dialog = *g_flow.dialog;
    dialog.Reset();
    if (question) {
        dialog.SetButtons(kDlgButtonsYesNo, kDlgResultDeclined);
        dialog.SetInputPlayer(1, 0);
    } else {
        dialog.SetButtons(kDlgButtonsNoInput);
    }
    dialog.layer = dialog.textLayer = kDialogLayer;
    dialog.SetMessage(SaveDataFlow_Text(row));
    dialog.Open();
}

void BuildSaveImage() {
    g_flow.saveImage.resize(kSystemSaveBytes);
    SystemSave_Build(g_flow.saveImage.data());
}

void ResetToDefaults() { SystemSave_Reset(); }

void TurnAutoSaveOff() { SystemSave_Settings()[kSysSettingAutoSave] = 0; }

void Write() {
    SystemSave_RefreshHeader(SystemTime_Now());
    g_flow.fileBuffer.resize(kSystemSaveBytes);
    SystemSave_Build(g_flow.fileBuffer.data());
    const std::string path = SaveDataFlow_FilePath();
    SaveFolder_Ensure();
    // What the player had is not written over unseen: a damaged file whose
    // copy could not be made when it was read is kept now, or not replaced.
    if (g_flow.keepDamaged && !SaveIo_KeepBackup(path)) {
        g_SaveFileStatus.io = kSaveIoFailed;
        return;
    }
    SaveIo_WriteFile(kSystemSaveBytes, path, g_flow.fileBuffer.data());
    if (g_SaveFileStatus.io != kSaveIoDone) return;
    g_flow.keepDamaged = false;
    // What is on disk is what the game holds: nothing left for auto-save.
    g_SystemSave.dirty = false;
}

// The file on disk could not be read or failed its checks: it is kept as
// SYS-DATA.bak at once, whatever is answered next (a run that goes on
// without auto-save never writes over it, but a later save would).
void KeepDamaged(const char* why) {
    Log_Line("talvorin: %s could not be read: %s", SaveDataFlow_FilePath().c_str(), why);
    g_flow.keepDamaged = !SaveIo_KeepBackup(SaveDataFlow_FilePath());
}

void Enter(int32_t state);

void GoTo(int32_t state) {
    g_flow.next = kSaveFlowIdle;
    Enter(state);
}

void Enter(int32_t state) {
    g_flow.state = state;
    g_flow.closing = false;
    g_flow.shownFrames = 0;
    g_flow.trail.push_back(state);
    Log_Trace("system save flow: state %d", state);
    switch (state) {
    case kSaveFlowCheckForSave:
    case kSaveFlowCheckForLoad: {
        SetUp(kRowChecking, false);
        const bool exists = SaveIo_CheckExists(SaveDataFlow_FilePath());
        if (state == kSaveFlowCheckForSave) g_flow.next = exists ? kSaveFlowWrite : kSaveFlowAskCreate;
        else g_flow.next = exists ? kSaveFlowRead : kSaveFlowAskCreateOnLoad;
        break;
    }
    case kSaveFlowAskCreate:
    case kSaveFlowAskCreateOnLoad: SetUp(kRowMissing, true); break;
    case kSaveFlowWrite:
        SetUp(kRowSaving, false);
        Write();
        if (g_SaveFileStatus.io == kSaveIoDone) {
            g_flow.next = kSaveFlowWritten;
        } else {
            g_flow.next = kSaveFlowAskRetryWrite;
            // What the game holds goes back to what it held when the save began.
            SystemSave_Apply(g_flow.saveImage.data(), g_flow.saveImage.size());
        }
        break;
    case kSaveFlowWritten:
    case kSaveFlowReadDone: g_flow.dialog->Open(); break;
    case kSaveFlowAskRetryWrite: SetUp(kRowWriteFailed, true); break;
    case kSaveFlowAskPlayOn:
    case kSaveFlowAskPlayOnAfterLoad: SetUp(kRowPlayOn, true); break;
    case kSaveFlowRead:
        SetUp(kRowLoading, false);
        SaveIo_ReadFile(SaveDataFlow_FilePath(), g_flow.fileBuffer, kSystemSaveBytes);
        // An open that fails after the file was seen is a failed read too.
        g_flow.readOk = g_SaveFileStatus.io == kSaveIoDone;
        if (g_flow.readOk) {
            g_flow.next = kSaveFlowReadDone;
        } else {
            KeepDamaged("it is not a whole save file");
            ResetToDefaults();
            g_flow.next = kSaveFlowAskRetryRead;
        }
        break;
    case kSaveFlowAskRetryRead: SetUp(kRowReadFailed, true); break;
    case kSaveFlowIdle:
        g_flow.busy = false;
        break;
    default: break;
    }
}

void ApplyRead() {
    const bool applied = SystemSave_Apply(g_flow.fileBuffer.data(), g_flow.fileBuffer.size());
    g_flow.fileBuffer.clear();
    const std::string problem = applied ? SystemSave_HeaderProblem() : "it is not a whole save file";
    if (problem.empty()) {
        // Parts that failed their own checks took their defaults; the file
        // as it was stays beside the next one.
        if (g_SystemSave.lastApplyDamaged) g_flow.keepDamaged = true;
        g_SystemSave.dirty = false;
        GoTo(kSaveFlowReadDone);
        return;
    }
    KeepDamaged((problem + "; defaults are used").c_str());
    ResetToDefaults();
    GoTo(kSaveFlowAskRetryRead);
}

// The answer a run with nobody at the game gives: the one that goes on. A
// file that could not be read is not tried again for ever; the game plays on
// with defaults and without auto-save (the damaged file stays, and its copy
// is the .bak). Every other question's first answer leads on.
int32_t UnattendedAnswer(int32_t state) {
    return state == kSaveFlowAskRetryRead ? kAnswerSecond : kAnswerFirst;
}

// The answer of the question on screen: 0 while none, else first or second.
int32_t Answer() {
    CSceneMessageDlg& dialog = *g_flow.dialog;
    if (dialog.result != kDlgResultNone) return dialog.result;
    if (!g_flow.autoAnswer || dialog.phase != kDlgPhaseInput) return kDlgResultNone;
    if (++g_flow.shownFrames < kSaveFlowHeadlessAnswerFrames) return kDlgResultNone;
    const int32_t answer = UnattendedAnswer(g_flow.state);
    Log_Trace("talvorin: nobody at the game to ask \"%s\"; answered with the %s button",
             dialog.lines.empty() ? "" : dialog.lines[0].c_str(), answer == kAnswerFirst ? "first" : "second");
    dialog.Close();
    return answer;
}

void StepQuestion() {
    const int32_t answer = Answer();
    if (answer == kDlgResultNone) return;
    const bool first = answer == kAnswerFirst;
    switch (g_flow.state) {
    case kSaveFlowAskCreate:
    case kSaveFlowAskCreateOnLoad:
        if (first) {
            ResetToDefaults();
            GoTo(kSaveFlowWrite);
        } else {
            GoTo(g_flow.state == kSaveFlowAskCreate ? kSaveFlowAskPlayOn : kSaveFlowAskPlayOnAfterLoad);
        }
        break;
    case kSaveFlowAskRetryWrite:
        if (first) g_SaveFileStatus.writeFailureOverride = 1;
        GoTo(first ? kSaveFlowWrite : kSaveFlowIdle);
        break;
    case kSaveFlowAskPlayOn:
    case kSaveFlowAskPlayOnAfterLoad:
        if (first) TurnAutoSaveOff();
        GoTo(first ? kSaveFlowIdle : g_flow.state == kSaveFlowAskPlayOn ? kSaveFlowCheckForSave : kSaveFlowCheckForLoad);
        break;
    case kSaveFlowAskRetryRead:
        if (!first) ResetToDefaults();
        GoTo(first ? kSaveFlowCheckForLoad : kSaveFlowAskPlayOnAfterLoad);
        break;
    default: break;
    }
}

// The wait dialogs: the flow closes them itself and moves on once closed.
void StepWait() {
    CSceneMessageDlg& dialog = *g_flow.dialog;
    if (!g_flow.closing) {
        dialog.Close();
        g_flow.closing = true;
    }
    if (dialog.result == kDlgResultNone) return;
    switch (g_flow.state) {
    case kSaveFlowWrite:
        g_flow.fileBuffer.clear();
        GoTo(g_flow.next);
        break;
    case kSaveFlowRead:
        if (g_flow.readOk) {
            ApplyRead();
        } else {
            g_flow.fileBuffer.clear();
            GoTo(kSaveFlowAskRetryRead);
        }
        break;
    case kSaveFlowWritten:
    case kSaveFlowReadDone: GoTo(kSaveFlowIdle); break;
    default: GoTo(g_flow.next); break;
    }
}
}  // namespace

void SaveDataFlow_Init() {
    g_flow.dialog = std::make_unique<CSceneMessageDlg>();
    g_flow.state = g_flow.next = kSaveFlowIdle;
    g_flow.busy = false;
    g_flow.keepDamaged = false;
    g_flow.autoAnswer = GpuVideo_IsHeadless() || AppOptions_Unattended();
    g_flow.trail.clear();
    SystemSave_Reset();
}

void SaveDataFlow_Release() {
    g_flow.dialog.reset();
    g_flow.fileBuffer.clear();
    g_flow.saveImage.clear();
    g_flow.busy = false;
    g_flow.state = kSaveFlowIdle;
    SaveDataFlow_FreeTexts();
}

bool SaveDataFlow_LoadTexts() {
    SaveDataFlow_FreeTexts();
    if (!g_flow.textData.Load(kTextsFile)) return false;
    g_flow.table.Parse(g_flow.textData.Data(), g_flow.textData.Size());
    // The cells in reading order up to the first empty one or one that
    // begins with a line break.
    for (uint32_t row = 0; row < g_flow.table.RowCount(); ++row) {
        for (uint32_t column = 0;; ++column) {
            const char* cell = g_flow.table.GetCell(column, row);
            if (!cell || *cell == '\r' || *cell == '\n') {
                if (column == 0) return true;
                break;
            }
            g_flow.texts.push_back(cell);
        }
    }
    return true;
}

void SaveDataFlow_FreeTexts() {
    g_flow.texts.clear();
    g_flow.table.Release();
    g_flow.textData.Free();
}

const char* SaveDataFlow_Text(int32_t row) {
    return row >= 0 && size_t(row) < g_flow.texts.size() ? g_flow.texts[size_t(row)] : "";
}

void SaveDataFlow_StartSave() {
    if (!g_flow.dialog) return;
    BuildSaveImage();
    g_flow.busy = true;
    g_flow.trail.clear();
    GoTo(kSaveFlowCheckForSave);
    g_SystemSave.dirty = false;
}

void SaveDataFlow_StartLoad() {
    if (!g_flow.dialog) return;
    BuildSaveImage();
    g_flow.busy = true;
    g_flow.trail.clear();
    GoTo(kSaveFlowCheckForLoad);
}

bool SaveData_AutoSaveIfChanged() {
    if (!g_flow.dialog || g_flow.busy) return false;
    if (SystemSave_GatherProgress()) g_SystemSave.dirty = true;
    if (SystemSave_Settings()[kSysSettingAutoSave] == 0 || !g_SystemSave.dirty) return false;
    SaveDataFlow_StartSave();
    return true;
}

void SaveDataFlow_Step() {
    if (!g_flow.dialog || !g_flow.busy) return;
    g_flow.dialog->Update();
    if (IsQuestion(g_flow.state)) StepQuestion();
    else if (g_flow.state != kSaveFlowIdle) StepWait();
}

void SaveDataFlow_Draw() {
    if (g_flow.dialog && g_flow.dialog->visible) g_flow.dialog->Draw();
}

bool SaveDataFlow_IsBusy() { return g_flow.busy; }

int32_t SaveDataFlow_State() { return g_flow.state; }

void SaveDataFlow_HideDialog() {
    if (!g_flow.dialog) return;
    g_flow.dialog->x = kDlgDefaultPosition;
    g_flow.dialog->y = kDlgDefaultPosition;
}

const std::vector<int32_t>& SaveDataFlow_Trail() { return g_flow.trail; }

void SaveDataFlow_SetAutoAnswer(bool on) { g_flow.autoAnswer = on; }

std::string SaveDataFlow_FilePath() { return SaveFolder_FilePath(true, kFileName); }

CSceneMessageDlg* SaveDataFlow_Dialog() { return g_flow.dialog.get(); }
