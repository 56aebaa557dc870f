/*
 * Runs the room creation menu as a state machine: rows are built from a resource table, filled
 * with the saved answers, edited, then written back to the save. BuildItems sets the menu up,
 * Start gives it the cursor, and Update moves it from state to state until result tells the holder
 * how it ended: 1 decided, 2 left, 3 closed after a decision. The room name and comment live in
 * members, while a separate draw-data object holds what their rows show, caret included. Settings
 * are stored whatever the result, so backing out keeps the changes too.
 */
#include "online/screens/player_match/create_menu.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "files/word_filter.h"
#include "net/dialog/net_common_dialog.h"
#include "net/lobby/lobby_client.h"
#include "online/dialogs/menu_input.h"
#include "online/dialogs/menu_results.h"
#include "online/res/resource_record.h"
#include "platform/store/store_user.h"
#include "replay/save/net_save_texts.h"
#include "scene/menu_sound.h"
#include "services/peer_requests.h"
#include "services/store_sdk.h"

namespace {

constexpr int32_t kCreateCaptionMessage = 9;
constexpr int32_t kCreateCaptionLayer = 110;
constexpr int32_t kCreatePinnedRows = 1;
constexpr int32_t kCreateDialogPriority = 500;
constexpr int32_t kCreateBoundRow = 3, kCreateBoundedRow = 11;

// One value row: column 0 of tableRow is the label and columns 1 to values are the value texts.
// {18, 3, 1, 17, 12} reads columns 1 to 3 of table row 18, starts on value 1 and gives the values
// ids 12, 13 and 14.
struct CreateRow {
    int32_t tableRow;
    int32_t values;
    int32_t initial;
    int32_t textKind;
    int32_t firstId;  // the id of value 0 (0: none), ids counting up
};
// Rows 3-15; rows 0-2 are the title and the two texts.
constexpr CreateRow kCreateValueRows[] = {
    {3, 8, 7, 0, 0},   {4, 2, 0, 5, 0},   {6, 5, 0, 6, 0},    {7, 10, 0, 7, 2},   {8, 10, 9, 8, 2},
    {13, 5, 0, 13, 0}, {9, 11, 0, 9, 0},  {18, 3, 1, 17, 12}, {10, 11, 0, 0, 0},  {14, 3, 1, 14, 0},
    {15, 4, 2, 15, 0}, {11, 2, 0, 11, 0}, {12, 9, 4, 12, 0},
};
constexpr int32_t kCreateTitleTableRow = 0, kCreateNameTableRow = 2, kCreateCommentTableRow = 16;
// Pairs of menu row and save slot. The two do not run in step (row 4 uses slot 17), so a changed
// pair would load an existing save's answer into the wrong row.
constexpr int32_t kCreateSlots[][2] = {{3, 0},  {4, 17}, {5, 2},  {6, 15}, {7, 16}, {8, 4},  {9, 5},
                                 {10, 6}, {11, 7}, {12, 8}, {13, 9}, {14, 11}, {15, 12}};
constexpr int32_t kCreateSlotCount = int32_t(std::size(kCreateSlots));

// The caret of the two text rows (one for the whole menu, not per object).
int32_t g_createCaretCounter = 0;
bool g_createCaretBlink = false;

const char* CreateText(int32_t row, int32_t column) {
    const char* text = g_NetMenuRes.Text(kNetPlayerMatchCreateSetting, row, column);
    return text ? text : "";
}

// The name the other players know the player by: the lobby service's once
// the game has a lobby client, else the local store's.
std::string StoreName() {
    if (const LobbyClient* lobby = StoreSdk_Lobby()) return lobby->PersonaName();
    return StoreUser_PersonaName();
}

}  // namespace

// The cut comes first, so the checks see exactly the text that is returned. A name that fails
// either check becomes a single space, not an empty string.
std::string PmCreateMenu_DefaultRoomName(const std::string& storeName) {
    std::string name = storeName.substr(0, kWordFilterTextMax);
    if (!WordFilter_IsClean(name.c_str(), true) || !WordFilter_CheckPhoneNumber(name.c_str(), uint32_t(name.size())))
        return " ";
    return name;
}

CPlayerMatchRootCreateMenuProcess::CPlayerMatchRootCreateMenuProcess(CImeServices services)
    : PlayerMatchConfigMenu<NetCreateMenuHelpBox<>>(std::move(services)) {
    fade.fade.mover.solve = true;
    ResetState();
}

CPlayerMatchRootCreateMenuProcess::~CPlayerMatchRootCreateMenuProcess() { ResetVisuals(); }

void CPlayerMatchRootCreateMenuProcess::ResetVisuals() {
    fade.Reset();
    help.Clear();
    panel.Close();
    list.Clear();
}

// The lent caption and cursor pointers are only dropped, as they belong to the holder; they must
// be set after this has run to have an effect.
void CPlayerMatchRootCreateMenuProcess::ResetState() {
    state = 0;
    result = pendingResult = 0;
    closeRequest = titleDecided = false;
    caption = nullptr;
    selectCursor = nullptr;
    entry.Reset();
    ResetVisuals();
    holderValue = 0;
    infoShown = false;
    nameEntryOpen = nameEntryDone = commentEntryOpen = commentEntryDone = false;
    lastMessage = 0;
}

void CPlayerMatchRootCreateMenuProcess::BuildRows() {
    list.ResetPages();
    list.AddItem(CreateText(kCreateTitleTableRow, 0), nullptr, nullptr, 0, 0, 0, true);
    AddTextRow(CreateText(kCreateNameTableRow, 0), roomName);
    AddTextRow(CreateText(kCreateCommentTableRow, 0), comment);
    // Row numbers follow from the order of the AddItem calls: title 0, the two texts, then this
    // table from 3. The save slots, the bound rows and the range rows all use those numbers, so an
    // inserted row shifts them.
    for (const CreateRow& def : kCreateValueRows) {
        std::vector<const char*> texts;
        std::vector<int32_t> ids;
        for (int32_t v = 0; v < def.values; ++v) {
            texts.push_back(CreateText(def.tableRow, v + 1));
            ids.push_back(def.firstId ? def.firstId + v : 0);
        }
        list.AddItem(CreateText(def.tableRow, 0), texts.data(), def.firstId ? ids.data() : nullptr, def.values,
                     def.initial, def.textKind, false);
    }
}

// A remembered name is taken from the save as it is; only the name derived from the store goes
// through the filter. Both are cut to kImeTextBytes - 1 bytes.
void CPlayerMatchRootCreateMenuProcess::InitRoomName() {
    if (NetSaveText_NameRemembered()) {
        roomName = NetSaveText_Read(kNetSaveRoomName);
    } else {
        const std::string store = PersonaName_ToGameText(StoreName(), kPmCreateDefaultNameUnits, true);
        roomName = PmCreateMenu_DefaultRoomName(store);
    }
    roomName = roomName.substr(0, kImeTextBytes - 1);
}

// Kind 0 opens the menu and returns 0. Kind 1 shows nothing: it stores the restored or initial
// answers and finishes at once with result 1. With any other kind the rows are still rebuilt, but
// the earlier state is put back and kind - 1 returned.
int32_t CPlayerMatchRootCreateMenuProcess::BuildItems(int32_t kind, int32_t value, bool skipFade) {
    const int32_t previous = state;
    ResetVisuals();
    ResetState();
    mode = 0;
    // Set after ResetState, which clears it.
    holderValue = value;
    InitRoomName();
    comment = NetSaveText_Read(kNetSaveComment);
    BuildRows();
    list.Open(&panel, kPmCreateListKind, [] {
        const char* title = g_NetMenuRes.Text(kNetPlayerMatchText, kPmCreateTitleText);
        return title ? title : "";
    }());
    list.SetCursor(0, kCreatePinnedRows);
    if (NetItemList2Entry* bound = Row(kCreateBoundRow)) bound->SetMin(0);
    infoShown = true;
    // Needs the rows in place, since a missing row is skipped and each answer is clamped to its
    // row's own range.
    RestoreAnswers(kNetSaveCreateAnswers, kCreateSlots, kCreateSlotCount);
    CPlayerMatchCreateMenuDrawData& texts = CPlayerMatchCreateMenuDrawData_Get();
    texts.text1 = roomName;
    texts.text2 = comment;
    if (kind == 1) {
        pendingResult = 1;
        StoreSettings();
        result = 1;
        state = kPmCreateFinished;
        return 1;
    }
    if (kind != 0) {
        state = previous;
        return kind - 1;
    }
    help.Open(false, infoShown, HighlightedRow(), HighlightedValue());
    OpenFade(skipFade);
    state = kPmCreateOpening;
    return 0;
}

// Neither rebuilds the rows nor reads the save again. The old result is cleared so the holder does
// not react to it twice, and the state goes straight to open, where the menu waits for Start.
void CPlayerMatchRootCreateMenuProcess::Reopen(bool animate) {
    result = pendingResult = 0;
    titleDecided = closeRequest = false;
    nameEntryOpen = nameEntryDone = commentEntryOpen = commentEntryDone = false;
    ReopenParts(animate);
    help.Open(false, infoShown, HighlightedRow(), HighlightedValue());
    state = kPmCreateOpen;
}

void CPlayerMatchRootCreateMenuProcess::Start() {
    StartMenu(kCreateCaptionMessage, kCreateCaptionLayer, kCreatePinnedRows);
    state = kPmCreateCursorOpening;
}

// Row 11 has values 0 to 10, and the last one can be chosen only while row 3 is on value 0. With
// row 3 at its initial 7 the maximum is 9.
void CPlayerMatchRootCreateMenuProcess::ApplyRow11Bound() {
    const NetItemList2Entry* bound = Row(kCreateBoundRow);
    NetItemList2Entry* bounded = Row(kCreateBoundedRow);
    if (bound && bounded) bounded->SetMax(bound->current != 0 ? 9 : 10);
}

bool CPlayerMatchRootCreateMenuProcess::Update() {
    // Runs before the state's own step, so a change to row 3 reaches row 11's limit on the next
    // frame.
    if (state != kPmCreateIdle) ApplyRow11Bound();
    switch (state) {
    case kPmCreateIdle:
    case kPmCreateFinished: break;
    // A close request is not looked at while the menu or its cursor opens; the flag stays set and
    // takes effect in the state that follows.
    case kPmCreateOpening:
        if (StepOpening()) state = kPmCreateOpen;
        break;
    case kPmCreateOpen:
        if (closeRequest) {
            pendingResult = 2;
            BeginClose();
        }
        break;
    case kPmCreateCursorOpening:
        if (StepCursorOpening()) state = kPmCreateInput;
        break;
    case kPmCreateInput: HandleItemInput(); break;
    case kPmCreateNameEntry: StepEntryState(0); break;
    case kPmCreateCommentEntry: StepEntryState(1); break;
    case kPmCreateMessage:
        if (closeRequest) {
            pendingResult = 2;
            BeginClose();
            break;
        }
        NetCommonDlg_Update();
        if (!NetCommonDlg_IsOpen()) {
            NetCommonDlg_Close();
            // The refused text was never copied to roomName, so the entry opens again with the
            // last accepted name.
            if (lastMessage == kNetImeRefusedDialogRow) OpenNameEntry();
        }
        break;
    case kPmCreateClosing:
        if (StepClosing()) {
            // Settings are written before result is published, so a holder that sees the result
            // finds the save up to date.
            StoreSettings();
            result = pendingResult;
            state = kPmCreateFinished;
        }
        break;
    case kPmCreateDecided:
        // A decided menu stays open until its holder asks it to close; result then changes from 1
        // to 3 once closing ends.
        if (closeRequest) {
            pendingResult = 3;
            BeginClose();
        }
        break;
    default: return false;
    }
    return true;
}

// Publishes result at once instead of waiting for the parts to close, unlike the paths through
// BeginClose. The settings are stored here because the holder may act on the result while the menu
// is still open.
void CPlayerMatchRootCreateMenuProcess::Decide(bool withCue) {
    titleDecided = true;
    pendingResult = result = 1;
    StoreSettings();
    state = kPmCreateDecided;
    if (withCue) MenuSound_Play(kMenuSoundConfirm);
}

void CPlayerMatchRootCreateMenuProcess::HandleItemInput() {
    // Checked before any input is read, so a button pressed in the same frame has no effect.
    if (closeRequest) {
        pendingResult = 2;
        BeginClose();
        return;
    }
    PadState view;
    NetMenuInput_ReadLocked(view);
    StepListInput();
    StepParts();
    // Follows the list step so that both limits use this frame's values: with row 6 at 4 and row 7
    // at 6, row 6 may rise to 6 and row 7 may fall to 4.
    ApplyRangeRule(kPmRangeLowerRow, kPmRangeUpperRow);
    // Tested ahead of the list's own decision, so it wins when both come in one frame.
    if (NetSettingPad_Pressed(view, kPmConfirmAllButton)) {
        Decide(true);
        return;
    }
    if (list.decidedKind == 1 && list.page == 0) {
        switch (HighlightedRow()) {
        case 0: Decide(false); break;
        case kPmCreateNameRow: OpenNameEntry(); break;
        case kPmCreateCommentRow: OpenCommentEntry(); break;
        // A decide on a value row means nothing here, but the list has to be put back to running
        // before it takes input again.
        default: ResumeListInput(); break;
        }
    } else if (list.decidedKind == 2) {
        pendingResult = 2;
        titleDecided = false;
        BeginClose();
    }
}

void CPlayerMatchRootCreateMenuProcess::OpenNameEntry() {
    nameEntryOpen = true;
    nameEntryDone = false;
    entry.Open(roomName, true);
    state = kPmCreateNameEntry;
}

void CPlayerMatchRootCreateMenuProcess::OpenCommentEntry() {
    commentEntryOpen = true;
    commentEntryDone = false;
    entry.Open(comment, false);
    state = kPmCreateCommentEntry;
}

// The list is not stepped while a text is edited, so the rows do not react to input; only the
// entry, the help box and the cursor move.
void CPlayerMatchRootCreateMenuProcess::StepEntryState(int32_t which) {
    if (closeRequest) {
        pendingResult = 2;
        BeginClose();
        return;
    }
    const bool running = PollTextEntry(which);
    help.Update(HighlightedRow(), HighlightedValue());
    if (selectCursor) selectCursor->Update();
    // PollTextEntry also returns false for a refused text, with the state on the message. The
    // flags and locks are released only when the menu is really back at list input.
    if (running || state != kPmCreateInput) return;
    bool& open = which == 0 ? nameEntryOpen : commentEntryOpen;
    bool& done = which == 0 ? nameEntryDone : commentEntryDone;
    open = done = false;
    SetRowsLocked(false);
}

// Returns true while the entry is still running. The text being typed goes only to the draw data;
// roomName or comment changes on acceptance alone, so cancelling needs no undo. With "abc" and the
// caret at 1 the row shows "a_bc" and "a bc" in turn.
bool CPlayerMatchRootCreateMenuProcess::PollTextEntry(int32_t which) {
    entry.Poll();
    CPlayerMatchCreateMenuDrawData& texts = CPlayerMatchCreateMenuDrawData_Get();
    std::string& text = which == 0 ? roomName : comment;
    switch (entry.result) {
    case kNetImeNone: return true;
    case kNetImeEntering:
        (which == 0 ? texts.text1 : texts.text2) = CaretText(entry, g_createCaretCounter, g_createCaretBlink);
        return true;
    case kNetImeRefused:
        NetCommonDlg_Open(kNetImeRefusedDialogRow, kCreateDialogPriority, 0);
        lastMessage = kNetImeRefusedDialogRow;
        state = kPmCreateMessage;
        return false;
    case kNetImeAccepted:
        MenuSound_Play(kMenuSoundConfirm);
        text = entry.acceptedText;
        // An accepted empty text clears the mark InitRoomName tests, so unless it is set again the
        // next build derives the name from the store.
        NetSaveText_SetNameRemembered(!text.empty());
        break;
    default: MenuSound_Play(kMenuSoundBack); break;
    }
    ResumeListInput();
    state = kPmCreateInput;
    FinishTextEntry(which);
    return false;
}

// Puts the member's text back into the draw data, which removes the caret and, after a cancel, the
// unaccepted typing.
void CPlayerMatchRootCreateMenuProcess::FinishTextEntry(int32_t which) {
    CPlayerMatchCreateMenuDrawData& texts = CPlayerMatchCreateMenuDrawData_Get();
    if (which == 1) {
        if (commentEntryOpen) commentEntryDone = true;
        texts.text2 = comment;
    } else {
        if (nameEntryOpen) nameEntryDone = true;
        texts.text1 = roomName;
    }
}

// Callers set pendingResult first; it becomes result only when every part has closed.
void CPlayerMatchRootCreateMenuProcess::BeginClose() {
    BeginCloseParts();
    state = kPmCreateClosing;
}

// Ends the menu without the closing frames. An idle or finished menu is left alone, so a result
// already given stands, but a decided menu that is still open changes from 1 to 2.
void CPlayerMatchRootCreateMenuProcess::Abort() {
    if (state == kPmCreateIdle || state == kPmCreateFinished) return;
    ForceClosed();
    pendingResult = 2;
    StoreSettings();
    result = 2;
    state = kPmCreateFinished;
}

void CPlayerMatchRootCreateMenuProcess::StoreSettings() {
    StoreAnswers(kNetSaveCreateAnswers, kCreateSlots, kCreateSlotCount);
    NetSaveText_Store(kNetSaveRoomName, roomName);
    NetSaveText_Store(kNetSaveComment, comment);
}

void CPlayerMatchRootCreateMenuProcess::Draw() {
    if (state >= kPmCreateOpening && state <= kPmCreateDecided) {
        // The texts are copied into the rows on every draw, which is how the caret and typing show
        // without touching the stored name and comment. The range test depends on the order of the
        // state values.
        const CPlayerMatchCreateMenuDrawData& texts = CPlayerMatchCreateMenuDrawData_Get();
        if (NetItemList2Entry* name = Row(kPmCreateNameRow); name && !name->values.empty()) name->values[0] = texts.text1;
        if (NetItemList2Entry* note = Row(kPmCreateCommentRow); note && !note->values.empty())
            note->values[0] = texts.text2;
    }
    list.Draw(fade.Alpha());
    if (state == kPmCreateMessage) NetCommonDlg_Draw();
    // Drawn during list input only, so the box is hidden behind neither a text entry nor a
    // message, though StepEntryState keeps updating it.
    if (state == kPmCreateInput && infoShown && help.state >= kNetMenuHelpOpening && help.state <= kNetMenuHelpClosing)
        help.Draw();
}
