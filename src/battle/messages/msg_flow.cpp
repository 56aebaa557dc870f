#include "battle/messages/msg_flow.h"

#include "files/code_page.h"
#include "files/csv_cell_table.h"
#include "platform/os/log.h"
#include "scene/scene_message_dlg.h"
#include "scene/sys_string.h"

MsgFlowState g_MsgFlow;

namespace {

// What entering a kind shows: the dialog's buttons, the list entry, and
// whether every player may answer.
struct MsgFlowKindShow {
    int32_t buttons;
    int32_t entry;
    bool everyPlayer;
};
constexpr MsgFlowKindShow kKindShows[kMsgFlowEntries] = {
    {kDlgButtonsYesNo, 0, true},     {kDlgButtonsNoInput, 2, false}, {kDlgButtonsNoInput, 3, false},
    {kDlgButtonsOk, 4, true},        {kDlgButtonsNoInput, 5, false}, {kDlgButtonsOk, 6, true},
    {kDlgButtonsOk, 1, true},        {kDlgButtonsOk, 7, true},       {kDlgButtonsNoInput, 8, true},
    {kDlgButtonsNoInput, 9, false},  {kDlgButtonsOk, 10, true},
};
constexpr int32_t kCancelGuideKind = 2;
constexpr int32_t kQuestionCursorId = 1;
constexpr int32_t kMsgFlowColumn = 1;
constexpr int32_t kMsgFlowDialogLayer = 1150;

// Whether the messages were read from the list's Japanese section.
bool g_msgFlowJapanese = true;

// The cancel key guide of the second wait message, in the messages'
// language: the cancel button and "キャンセル" (in the game's code page),
// or the system word for cancelling in another language. The dialog
// copies it.
const char* CancelKeyGuide() {
    static const std::string japanese = [] {
        std::string text;
        CodePage_FromUtf8(CodePage_Japanese, "%CANCEL%キャンセル", text);
        return text;
    }();
    if (g_msgFlowJapanese) return japanese.c_str();
    static std::string guide;
    const char* word = SysString_Get(kSysStrCancel);
    guide = std::string("%CANCEL%") + (word ? word : "");
    return guide.c_str();
}

bool IsWaitKind(int32_t kind) { return kind == 1 || kind == 2 || kind == 4 || kind == 9; }
bool IsClosingKind(int32_t kind) { return kind == 3 || kind == 5 || kind == 6 || kind == 7 || kind == 10; }

void EndSequence() { g_MsgFlow.active = 0; }

void MoveTo(int32_t kind) {
    g_MsgFlow.currentKind = kind;
    MsgFlow_Enter(kind);
}

const char* MessageText(int32_t entry) {
    const std::vector<std::string>& list = g_MsgFlow.messages;
    if (entry >= 0 && size_t(entry) < list.size()) return list[size_t(entry)].c_str();
    Log_Line("message flow: the message list has no entry %d (%zu entries); the message stays empty", entry,
             list.size());
    return "";
}

// The rows of the table's section for `kind`, from the section row to the
// row before the next section code.
bool ReadSection(CsvFileTable& file, int32_t kind, std::vector<std::string>& out) {
    file.SetCurrentRow(0);
    if (!file.SeekSection(kind)) return false;
    const CsvCellTable& table = file.Table();
    for (uint32_t row = file.CurrentRow(); row < table.RowCount(); ++row) {
        if (row > file.CurrentRow() && table.HasFirstCell(row)) break;
        const char* text = table.GetCell(kMsgFlowColumn, row);
        out.emplace_back(text ? text : "");
    }
    return true;
}

}  // namespace

MsgFlowState& MsgFlow_Init() {
    MsgFlow_Release();
    g_MsgFlow.dialog = new CSceneMessageDlg();
    // Over the screen that polls the sequence, as the system dialogs stand.
    g_MsgFlow.dialog->layer = g_MsgFlow.dialog->textLayer = kMsgFlowDialogLayer;
    return g_MsgFlow;
}

void MsgFlow_Release() {
    delete g_MsgFlow.dialog;
    g_MsgFlow = MsgFlowState{};
}

bool MsgFlow_LoadMessages(int32_t language) {
    g_MsgFlow.messages.clear();
    CsvFileTable file;
    const int32_t section = CsvSection_KindForLanguage(language);
    g_msgFlowJapanese = section == CsvSection_Jp;
    bool read = false;
    if (file.Load(kMsgFlowTextPath)) {
        read = ReadSection(file, section, g_MsgFlow.messages);
        // A language the list lacks reads the Japanese section.
        if (!read) {
            read = ReadSection(file, CsvSection_Jp, g_MsgFlow.messages);
            g_msgFlowJapanese = true;
        }
    }
    file.Release();
    if (!read) Log_Line("message flow: no messages in %s", kMsgFlowTextPath);
    return read;
}

int32_t MsgFlow_IsActive() { return g_MsgFlow.active; }

void MsgFlow_SetInput(int32_t flag) {
    CSceneMessageDlg* dialog = g_MsgFlow.dialog;
    if (!dialog) return;
    dialog->owner = 0;
    dialog->acceptedPlayers = flag ? kDlgAllPlayers : 0;
}

void MsgFlow_Enter(int32_t kind) {
    CSceneMessageDlg* dialog = g_MsgFlow.dialog;
    if (kind == kMsgFlowNone || !dialog) return;
    if (kind >= 0 && kind < kMsgFlowEntries) {
        const MsgFlowKindShow& show = kKindShows[kind];
        dialog->SetButtons(show.buttons);
        if (kind == kMsgFlowQuestion) dialog->SelectButtonById(kQuestionCursorId);
        dialog->lines.clear();
        dialog->SetMessage(MessageText(show.entry), 0);
        dialog->SetKeyGuide(kind == kCancelGuideKind ? CancelKeyGuide() : nullptr);
        MsgFlow_SetInput(show.everyPlayer ? 1 : 0);
    }
    dialog->Open();
}

void MsgFlow_Update() {
    CSceneMessageDlg* dialog = g_MsgFlow.dialog;
    if (!dialog) return;
    dialog->Update();
    const int32_t kind = g_MsgFlow.currentKind;
    const int32_t result = dialog->result;
    if (kind > kMsgFlowOpenAsIs || result == kDlgResultNone) return;
    if (kind == kMsgFlowQuestion || kind == kMsgFlowQuestionNoButtons) {
        if (result == kDlgResultDeclined) EndSequence();
        else if (result == kDlgResultAccepted) MoveTo(kind + 1);
    } else if (IsWaitKind(kind)) {
        const int32_t next = g_MsgFlow.nextKind;
        g_MsgFlow.nextKind = kMsgFlowNone;
        MoveTo(next);
    } else if (IsClosingKind(kind)) {
        EndSequence();
        MoveTo(kMsgFlowNone);
    }
}

void MsgFlow_Draw() {
    CSceneMessageDlg* dialog = g_MsgFlow.dialog;
    if (!dialog) return;
    dialog->x = dialog->y = kDlgDefaultPosition;
    dialog->Draw();
}
