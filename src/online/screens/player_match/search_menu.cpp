/*
 * Runs the list of search settings through a state machine, from building its rows to handing over
 * the player's answers. BuildItems fills the list, lays the saved answers over the initial choices
 * and opens it; Start lets the cursor in, and Update then advances the menu frame by frame. An
 * outcome is first noted in pendingResult and reaches result when StoreSettings runs, which also
 * writes the shared result record and the save. Deciding the keyword row hands input to the text
 * entry until that ends.
 */
#include "online/screens/player_match/search_menu.h"

#include <iterator>
#include <vector>

#include "files/code_page.h"
#include "online/dialogs/menu_input.h"
#include "online/dialogs/menu_results.h"
#include "online/res/resource_record.h"
#include "replay/save/net_save_texts.h"
#include "scene/menu_sound.h"

namespace {

constexpr int32_t kSearchCaptionMessage = 8;
constexpr int32_t kSearchCaptionLayer = 104;
constexpr int32_t kSearchTitleTableRow = 0, kSearchKeywordTableRow = 7;

// One value row: its place in the list, the row of the text table that names it, how many values
// it has and which is chosen at first. Null ids mean that the row is added without value ids.
struct SearchRow {
    int32_t row;
    int32_t tableRow;
    int32_t values;
    int32_t initial;
    int32_t textKind;
    const int32_t* ids;
};
constexpr int32_t kSearchRangeIds[] = {2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
constexpr int32_t kSearchWatchIds[] = {0, 12, 13, 14};
// Keep the entries in rising row order: BuildRows appends them one after another, and a row's
// number is simply its place in the list. Row 2 is left out for the keyword. The range rows 6 and
// 7 start at choices 0 and 9, the two ends of their ten values.
constexpr SearchRow kSearchValueRows[] = {
    {1, 13, 2, 0, 0, nullptr}, {3, 1, 4, 0, 0, nullptr},    {4, 2, 5, 0, 6, nullptr},
    {5, 3, 5, 0, 0, nullptr},  {6, 4, 10, 0, 7, kSearchRangeIds}, {7, 5, 10, 9, 8, kSearchRangeIds},
    {8, 6, 4, 0, 14, nullptr}, {9, 10, 4, 0, 17, kSearchWatchIds},
};
// Pairs a list row with its place among the saved answers. Restoring and storing share this table,
// so a changed pair would read existing saves into the wrong rows. The places differ from the
// result record's: row 6 has 11 here but goes to condition[3] there.
constexpr int32_t kSearchSlots[][2] = {{1, 10}, {3, 0}, {4, 1}, {5, 2}, {6, 11}, {7, 12}, {8, 4}, {9, 7}};
constexpr int32_t kSearchSlotCount = int32_t(std::size(kSearchSlots));

// The keyword row's caret (one for the whole menu, not per object).
int32_t g_searchCaretCounter = 0;
bool g_searchCaretBlink = false;

const char* SearchText(int32_t row, int32_t column) {
    // A missing text becomes an empty one, so BuildRows does not hand the list a null label.
    const char* text = g_NetMenuRes.Text(kNetPlayerMatchSearchSetting, row, column);
    return text ? text : "";
}

// The text's first `count` characters in the current language's code page.
std::string FirstChars(const std::string& text, int32_t count) {
    const int32_t language = NetSaveText_CurrentLanguage();
    size_t at = 0;
    // Steps by whole characters so that a multi-byte one is not split: 32 two-byte characters keep
    // 64 bytes. A reported length of 0 still advances one byte, and the min below covers a last
    // character whose bytes are cut short.
    for (int32_t n = 0; n < count && at < text.size(); ++n) at += std::max<uint32_t>(1, Text_CharLength(language, text.c_str() + at));
    return text.substr(0, std::min(at, text.size()));
}

}  // namespace

CPlayerMatchRootSearchMenuProcess::CPlayerMatchRootSearchMenuProcess(CImeServices services)
    : PlayerMatchConfigMenu<NetSearchMenuHelpBox<>>(std::move(services)) {
    fade.fade.mover.solve = true;
    ResetState();
}

CPlayerMatchRootSearchMenuProcess::~CPlayerMatchRootSearchMenuProcess() { ResetVisuals(); }

void CPlayerMatchRootSearchMenuProcess::ResetVisuals() {
    fade.Reset();
    panel.Close();
    help.Clear();
    list.Clear();
}

void CPlayerMatchRootSearchMenuProcess::ResetState() {
    // The shared record is cleared as well, so a holder must read the last answers before this
    // runs.
    CPlayerMatchSearchMenuResult_Get().Clear();
    state = 0;
    result = pendingResult = 0;
    decided = closeRequest = false;
    inputSubState = 0;
    caption = nullptr;
    selectCursor = nullptr;
    holderValue = 0;
    entry.Reset();
    ResetVisuals();
}

void CPlayerMatchRootSearchMenuProcess::BuildRows(const std::string& savedKeyword) {
    list.ResetPages();
    list.AddItem(SearchText(kSearchTitleTableRow, 0), nullptr, nullptr, 0, 0, 0, true);
    for (const SearchRow& def : kSearchValueRows) {
        // The keyword row stands between rows 1 and 3.
        if (def.row == kPmSearchKeywordRow + 1) AddTextRow(SearchText(kSearchKeywordTableRow, 0), savedKeyword);
        std::vector<const char*> texts;
        // Column 0 holds the row's label, so value v comes from column v + 1.
        for (int32_t v = 0; v < def.values; ++v) texts.push_back(SearchText(def.tableRow, v + 1));
        list.AddItem(SearchText(def.tableRow, 0), texts.data(), def.ids, def.values, def.initial, def.textKind, false);
    }
}

int32_t CPlayerMatchRootSearchMenuProcess::BuildItems(int32_t kind, int32_t value, bool skipFade) {
    // Kept because ResetState sets the state to 0; the path for other kinds puts it back.
    const int32_t previous = state;
    ResetVisuals();
    ResetState();
    holderValue = value;
    const std::string saved = NetSaveText_Read(kNetSaveKeyword);
    BuildRows(saved);
    list.Open(&panel, kPmSearchListKind, [] {
        const char* title = g_NetMenuRes.Text(kNetPlayerMatchText, kPmSearchTitleText);
        return title ? title : "";
    }());
    list.SetCursor(0, 0);
    // Has to follow ResetState, which clears the record that this marks as open.
    CPlayerMatchSearchMenuResult_Get().Start();
    inputSubState = 1;
    // Needs the rows in place, since the saved choices replace the initial ones from BuildRows.
    RestoreAnswers(kNetSaveSearchAnswers, kSearchSlots, kSearchSlotCount);
    // The text entry starts from this copy, and it returns to the row when an entry is given up.
    keyword = FirstChars(saved, kPmSearchKeywordChars);
    if (kind == 0 || kind == 1) {
        help.Open(HighlightedRow(), HighlightedValue());
        OpenFade(skipFade);
        state = kPmSearchOpening;
        return kind;
    }
    // StoreSettings copies pendingResult into result, so this returns 1 and leaves 2 in the
    // record's kind, without passing through the opening or closing states.
    if (kind == 2) {
        pendingResult = 1;
        decided = true;
        StoreSettings();
        state = kPmSearchFinished;
        return result;
    }
    state = previous;
    return kind;
}

// Clears the last outcome without building the rows or reading the save again. The state goes
// straight to open, so Start has to be called once more before input is taken.
void CPlayerMatchRootSearchMenuProcess::Reopen(bool animate) {
    result = pendingResult = 0;
    decided = closeRequest = false;
    inputSubState = 1;
    ReopenParts(animate);
    help.Open(HighlightedRow(), HighlightedValue());
    CPlayerMatchSearchMenuResult_Get().Start();
    state = kPmSearchOpen;
}

void CPlayerMatchRootSearchMenuProcess::Start() {
    StartMenu(kSearchCaptionMessage, kSearchCaptionLayer, 0);
    state = kPmSearchCursorOpening;
}

// Returns true in the idle and finished states too; false means a state value that has no case,
// such as 7.
bool CPlayerMatchRootSearchMenuProcess::Update() {
    switch (state) {
    case kPmSearchIdle:
    case kPmSearchFinished: break;
    case kPmSearchOpening:
        if (StepOpening()) state = kPmSearchOpen;
        break;
    case kPmSearchOpen:
        // The opening states do not look at the request. One raised there stays set and is acted
        // on when this state or the input state is reached.
        if (closeRequest) {
            pendingResult = 3;
            BeginClose();
        }
        break;
    case kPmSearchCursorOpening:
        if (StepCursorOpening()) state = kPmSearchInput;
        break;
    case kPmSearchInput: HandleItemInput(); break;
    case kPmSearchKeywordEntry:
        if (closeRequest) {
            pendingResult = 3;
            BeginClose();
            break;
        }
        // HandleItemInput does not run during keyword entry, so the help box and the select cursor
        // are stepped here.
        help.Update(HighlightedRow(), HighlightedValue());
        if (selectCursor) selectCursor->Update();
        if (inputSubState == 2) PollKeywordEntry();
        break;
    case kPmSearchClosing:
        if (StepClosing()) {
            // The answers are stored when the closing has ended, so result stays 0 until the frame
            // in which the state becomes finished.
            StoreSettings();
            state = kPmSearchFinished;
        }
        break;
    default: return false;
    }
    return true;
}

void CPlayerMatchRootSearchMenuProcess::HandleItemInput() {
    if (closeRequest) {
        pendingResult = 3;
        BeginClose();
        return;
    }
    PadState view;
    NetMenuInput_ReadLocked(view);
    StepListInput();
    // Runs after the list step that may have changed a choice and before a confirm is handled, so
    // the rule has been applied to the two range rows before they are stored.
    ApplyRangeRule(kPmRangeLowerRow, kPmRangeUpperRow);
    // Confirms from whichever row is highlighted, with the same outcome as deciding the title row.
    if (NetSettingPad_Pressed(view, kPmConfirmAllButton)) {
        pendingResult = 1;
        decided = true;
        BeginClose();
        MenuSound_Play(kMenuSoundConfirm);
    } else if (list.decidedKind == 1) {
        if (HighlightedRow() == 0) {
            pendingResult = 1;
            decided = true;
            BeginClose();
        } else if (HighlightedRow() == kPmSearchKeywordRow) {
            OpenKeywordEntry();
        } else {
            // Deciding a value row has no effect of its own; the list just goes back to taking
            // input.
            ResumeListInput();
        }
    } else if (list.decidedKind == 2) {
        pendingResult = 2;
        decided = false;
        BeginClose();
    }
    StepParts();
}

// Changes the shown row and leaves the keyword member alone. Without a keyword row, or with no
// value in it, nothing happens.
void CPlayerMatchRootSearchMenuProcess::SetKeywordText(const std::string& text) {
    if (NetItemList2Entry* row = Row(kPmSearchKeywordRow); row && !row->values.empty()) row->values[0] = text;
}

void CPlayerMatchRootSearchMenuProcess::OpenKeywordEntry() {
    entry.Open(keyword, false);
    inputSubState = 2;
    state = kPmSearchKeywordEntry;
}

void CPlayerMatchRootSearchMenuProcess::PollKeywordEntry() {
    entry.Poll();
    switch (entry.result) {
    case kNetImeNone: return;
    // While typing goes on, the row shows the entry's text with the caret and keyword keeps its
    // old value, which the default case can then put back.
    case kNetImeEntering: SetKeywordText(CaretText(entry, g_searchCaretCounter, g_searchCaretBlink)); return;
    case kNetImeAccepted:
        keyword = FirstChars(entry.acceptedText, kPmSearchKeywordChars);
        SetKeywordText(keyword);
        break;
    default: SetKeywordText(keyword); break;
    }
    // Accepted and abandoned entries both end here; the two cases that return above stay in the
    // entry state.
    inputSubState = 1;
    ResumeListInput();
    SetRowsLocked(false);
    state = kPmSearchInput;
}

void CPlayerMatchRootSearchMenuProcess::BeginClose() {
    BeginCloseParts();
    state = kPmSearchClosing;
}

// Finishes at once with result 3, skipping the closing state. The idle and finished states are
// left alone so that a late call does not overwrite an outcome already stored.
void CPlayerMatchRootSearchMenuProcess::Abort() {
    if (state == kPmSearchIdle || state == kPmSearchFinished) return;
    ForceClosed();
    pendingResult = 3;
    StoreSettings();
    state = kPmSearchFinished;
}

void CPlayerMatchRootSearchMenuProcess::StoreSettings() {
    CPlayerMatchSearchMenuResult& record = CPlayerMatchSearchMenuResult_Get();
    // The record uses 1 for an open menu, so outcomes are shifted by one: 1, 2 and 3 become 2, 3
    // and 4. A pending result outside that range is stored as 0.
    record.kind = pendingResult >= 1 && pendingResult <= 3 ? pendingResult + 1 : 0;
    // Rows 3 to 9 fill condition[0] to condition[6]; row 1 goes last, at index 10, after three
    // fixed entries.
    for (int32_t row = 3; row <= 9; ++row) record.condition[size_t(row - 3)] = list.ChoiceOf(row);
    record.condition[7] = 0;
    record.condition[8] = 1;
    record.condition[9] = 0;
    record.condition[10] = list.ChoiceOf(1);
    StoreAnswers(kNetSaveSearchAnswers, kSearchSlots, kSearchSlotCount);
    const NetItemList2Entry* row = Row(kPmSearchKeywordRow);
    NetSaveText_Store(kNetSaveKeyword, row && !row->values.empty() ? row->values[0] : keyword);
    result = pendingResult;
}

void CPlayerMatchRootSearchMenuProcess::Draw() {
    list.Draw(fade.Alpha());
    // The help box is left out while the menu opens, closes or edits the keyword.
    if (state == kPmSearchInput) help.Draw();
}
