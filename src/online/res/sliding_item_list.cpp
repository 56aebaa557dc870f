/*
 * Runs a setting list whose rows slide and fade in one after another. Rows are added first, then
 * Open hands them the panel and shows them; Activate lets them take input. While running, Update
 * moves the cursor, handles decide and cancel, steps the rows and calls the callback. Deciding or
 * cancelling only finishes the list: StartClose fades the rows out, and Step marks it closed once
 * they are idle. Draw passes the rows to the panel one by one.
 */
#include "online/res/sliding_item_list.h"

#include "online/dialogs/menu_input.h"
#include "online/ui/net_header_anim.h"
#include "scene/menu_sound.h"

namespace {

constexpr float kSlidingFrom = -32.0f;
constexpr int32_t kSlidingSteps = 3, kSlidingFadeSteps = 2;

// One row with values on any page is enough for 0.5, so the share stays the same when the page
// changes.
float SlidingLabelRatio(const std::vector<std::vector<NetItemList2Entry>>& pages) {
    for (const auto& rows : pages)
        for (const NetItemList2Entry& entry : rows)
            if (!entry.values.empty()) return 0.5f;
    return 0.7f;
}

}  // namespace

NetItemList2Entry::NetItemList2Entry() {
    slide.solve = true;
    fade.solve = true;
}

// Needs the values in place, as it makes one mark for each. The delay equals the index: row 3 sits
// out three steps before it moves from -32 to 0. The row stays inactive until SetInactive(false).
void NetItemList2Entry::StartSlideIn(int32_t indexInPage) {
    index = indexInPage;
    userTextMarks.assign(values.size(), false);
    delay = indexInPage;
    slide.Start(kSlidingFrom, 0.0f, kSlidingSteps, 0.0f);
    fade.Start(0.0f, 255.0f, kSlidingFadeSteps, 1.0f);
    inactive = true;
}

void NetItemList2Entry::StepEntry(const PadState& view) {
    if (delay > 0) {
        --delay;
        return;
    }
    slide.Update();
    fade.Update();
    // A row still moving in or out, or not yet activated, ignores left and right.
    if (Idle() && !inactive) StepChoice(view);
}

// Only the fade runs back; the slide stays where it is. Dropping the delay lets a row that has not
// come in yet fade at once instead of waiting its turn.
void NetItemList2Entry::StartEntryClose() {
    if (!panel) return;
    inactive = true;
    delay = 0;
    fade.PlayBack();
}

void NetItemList2Entry::StopEntry() {
    for (CPosMover* mover : {&slide, &fade}) {
        mover->Finish();
        // Set after Finish so that the fade reads 0 whatever Finish left, which makes the row draw
        // with alpha 0.
        mover->pos = 0.0f;
        mover->step = 0;
    }
}

// The first match wins: a header row stays kind 1 even when disabled or changed, and a locked row
// never shows as changed.
int32_t NetItemList2Entry::ColourKind() const {
    if (header) return 1;
    if (disabled) return 5;
    if (overridden || locked) return 4;
    return current == initial ? 0 : 2;
}

// The label, the values, the current choice and the lock stay as they are.
void NetItemList2Entry::Reset() {
    index = 0;
    selected = false;
    row = -1;
    panel = nullptr;
    min = max = hold = 0;
    disabled = false;
    inactive = true;
    delay = 0;
    slide.Reset();
    fade.Reset();
    header = false;
}

void NetItemList2Entry::Draw() {
    if (!panel) return;
    NetListPanelRow r;
    // Moves the value and its arrows only, since the panel draws labels at a fixed x.
    r.xOffset = int32_t(slide.pos);
    r.alpha = int32_t(fade.pos);
    r.row = row;
    r.label = label.c_str();
    r.value = ValueText();
    r.colourKind = ColourKind();
    r.cursorOn = selected;
    r.arrowKind = ArrowKind();
    r.iconKind = IconKind();
    r.textKind = textKind;
    r.literalValue = current >= 0 && current < int32_t(userTextMarks.size()) && userTextMarks[size_t(current)];
    panel->DrawRow(r);
}

void NetItemList2::AddItem(const char* text, const char* const* texts, const int32_t* iconKinds, int32_t count,
                           int32_t choice, int32_t kindOfText, bool canDecide) {
    NetItemList2Entry& entry = AddRow(text, texts, iconKinds, count, choice, kindOfText, canDecide);
    // The index is taken after the row was added, so the first row of a page gets 0 and starts
    // without delay.
    entry.StartSlideIn(int32_t(pages.back().size()) - 1);
}

// Keeps the pages and their rows, so Open can call it after the rows were added. ResetPages is
// what drops them.
void NetItemList2::Clear() {
    state = kNetSlidingClosed;
    result = decidedKind = kind = 0;
    panel = nullptr;
    callback = nullptr;
    userData = nullptr;
    captionId = 0;
    title.clear();
    inputOff = false;
    pageHoldLeft = pageHoldRight = 0;
    panelLayer = 0;
    closeWhenIdle = false;
}

void NetItemList2::Open(NetListPanel* onPanel, int32_t openCaptionId, const char* openTitle) {
    Clear();
    panel = onPanel;
    kind = 0;
    panelLayer = kNetSlidingLayer;
    for (auto& rows : pages)
        for (NetItemList2Entry& entry : rows) entry.panel = panel;
    captionId = openCaptionId;
    if (openTitle) title = openTitle;
    if (std::vector<NetItemList2Entry>* rows = CurrentPage(); rows && Absolute() >= 0 && Absolute() < EntryCount())
        (*rows)[size_t(Absolute())].selected = true;
    cursor.Reset(kNetCursorVertical);
    cursor.playSound = true;
    cursor.locked = false;
    // Open clears the pinned rows, so a SetCursor call that pins some has to come after it.
    pinnedRows = 0;
    if (panel)
        panel->Open(0, int32_t(pages.size()), panelLayer, SlidingLabelRatio(pages), captionId, PageOverflows());
    state = kNetSlidingShown;
}

// The scroll top goes to 0, so the window row is also the index in the page. Marks are cleared on
// all pages first, so that no old selection is left on another one.
void NetItemList2::SetCursor(int32_t windowRow, int32_t pinned) {
    PlaceCursor(windowRow, 0);
    pinnedRows = pinned;
    for (auto& rows : pages)
        for (NetItemList2Entry& entry : rows) entry.selected = false;
    if (std::vector<NetItemList2Entry>* rows = CurrentPage(); rows && windowRow >= 0 && windowRow < EntryCount())
        (*rows)[size_t(windowRow)].selected = true;
}

void NetItemList2::SetInactive(bool flag) {
    for (auto& rows : pages)
        for (NetItemList2Entry& entry : rows) entry.inactive = flag;
}

void NetItemList2::Activate() {
    SetInactive(false);
    state = kNetSlidingRunning;
}

void NetItemList2::Decide() {
    decidedKind = 1;
    MenuSound_Play(kMenuSoundConfirm);
    result = 1;
    state = kNetSlidingFinished;
}

// Only the state and the result change: the rows' movers are not restarted, and after slideIn the
// list takes no input until Activate.
void NetItemList2::Reopen(bool slideIn) {
    result = decidedKind = 0;
    state = slideIn ? kNetSlidingShown : kNetSlidingRunning;
}

// Gives 0 when nothing was decided, 1 after Decide and 2 after a cancel or StartClose.
void NetItemList2::Finish() {
    state = kNetSlidingFinished;
    result = decidedKind;
}

bool NetItemList2::AllIdle() const {
    const std::vector<NetItemList2Entry>* rows = CurrentPage();
    // No current page counts as idle, so closing can still come to its end.
    if (!rows) return true;
    for (const NetItemList2Entry& entry : *rows)
        if (!entry.Idle()) return false;
    return true;
}

void NetItemList2::StartRowsClose() {
    if (std::vector<NetItemList2Entry>* rows = CurrentPage())
        for (NetItemList2Entry& entry : *rows) entry.StartEntryClose();
}

void NetItemList2::StartClose() {
    if (state == kNetSlidingClosed) return;
    decidedKind = 2;
    StartRowsClose();
    state = kNetSlidingClosing;
}

void NetItemList2::CloseAtOnce() {
    if (std::vector<NetItemList2Entry>* rows = CurrentPage())
        for (NetItemList2Entry& entry : *rows) entry.StopEntry();
    state = kNetSlidingClosedAfter;
}

// Only the current page is stepped. Rows of the other pages keep their delay and slide in when the
// player first turns to their page.
void NetItemList2::StepRows(const PadState& view) {
    if (std::vector<NetItemList2Entry>* rows = CurrentPage())
        for (NetItemList2Entry& entry : *rows) entry.StepEntry(view);
}

void NetItemList2::Step() {
    // An empty pad for the states in which rows move but must not react to input.
    PadState none;
    PadState_Init(none);
    switch (state) {
    case kNetSlidingShown:
        StepRows(none);
        // A close asked for while the rows come in waits until they have arrived; a running or
        // finished list starts closing on its next step.
        if (closeWhenIdle && AllIdle()) StartClose();
        break;
    case kNetSlidingRunning:
        if (closeWhenIdle) StartClose();
        else Update();
        break;
    case kNetSlidingClosing:
        StepRows(none);
        if (AllIdle()) state = kNetSlidingClosedAfter;
        break;
    case kNetSlidingFinished:
        if (closeWhenIdle) StartClose();
        break;
    default: break;
    }
}

void NetItemList2::Update() {
    if (pages.empty()) return;
    PadState view;
    PadState_Init(view);
    if (!inputOff) NetMenuInput_ReadLocked(view);
    StepCursorAndPages(view, kNetSlidingRows);
    // Decide and cancel wait for the header animation to settle; the cursor, the pages and the
    // values do not.
    if (NetHeaderAnim::Instance().IsSettled()) {
        if (PadState_CheckDecide(view, kPadTestPressed) && CursorOnEnabledEntry()) {
            Decide();
        } else if (PadState_CheckCancel(view, kPadTestPressed)) {
            decidedKind = 2;
            MenuSound_Play(kMenuSoundBack);
            result = 2;
            state = kNetSlidingFinished;
        }
    }
    // Used without a null test, so page has to be a valid index here; the modulo in
    // StepCursorAndPages keeps it in range when pages are switched.
    std::vector<NetItemList2Entry>& rows = *CurrentPage();
    for (int32_t i = 0; i < int32_t(rows.size()); ++i) {
        // Set before StepEntry, which changes the value of a selected row only. On the page row no
        // index matches, so left and right there change no value.
        rows[size_t(i)].selected = i == Absolute();
        rows[size_t(i)].StepEntry(view);
    }
    // Comes last and also on the frame that finishes the list, so the callback finds the new state
    // and result.
    CallCallback();
}

bool NetItemList2::CallCallback() {
    if (!callback) return false;
    callback(0, this, userData);
    return true;
}

// Also writes the window row into each visible entry. With scroll top 3 and entry 5 selected it
// returns 2. A result of 0 means the first row or no visible selection.
int32_t NetItemList2::WindowRowOfSelection() {
    std::vector<NetItemList2Entry>* rows = CurrentPage();
    if (!rows) return 0;
    int32_t found = -1;
    for (int32_t w = 0; w < kNetSlidingRows && cursor.top + w < int32_t(rows->size()); ++w) {
        NetItemList2Entry& entry = (*rows)[size_t(cursor.top + w)];
        entry.row = w;
        if (found < 0 && entry.selected) found = w;
    }
    return found < 0 ? 0 : found;
}

// Reads the first page only, whichever page is shown; an index out of range gives 0.
int32_t NetItemList2::ChoiceOf(int32_t rowIndex) const {
    if (pages.empty() || rowIndex < 0 || rowIndex >= int32_t(pages[0].size())) return 0;
    return pages[0][size_t(rowIndex)].current;
}

void NetItemList2::DrawEntry(NetItemList2Entry& entry, int32_t windowRow, bool asHeader) {
    entry.row = windowRow;
    // Set before drawing, because ColourKind reads it.
    entry.header = asHeader;
    entry.Draw();
}

void NetItemList2::Draw(int32_t opacity) {
    if (state == kNetSlidingClosed || !panel) return;
    std::vector<NetItemList2Entry>* rows = CurrentPage();
    if (!rows) return;
    const int32_t count = int32_t(rows->size());
    for (int32_t i = 0; i < pinnedRows && i < count; ++i) DrawEntry((*rows)[size_t(i)], i, true);
    // Fills the window below the pinned rows. With 1 pinned row and scroll top 2, e starts at 2
    // and entry 3 lands in window row 1, while entries 1 and 2 are scrolled away.
    for (int32_t e = cursor.top; pinnedRows + e < count && e < cursor.top - pinnedRows + kNetSlidingRows; ++e) {
        const int32_t at = pinnedRows + e;
        DrawEntry((*rows)[size_t(at)], at - cursor.top, at == 0);
    }
    if (count > kNetSlidingRows)
        panel->DrawScrollBar(opacity, cursor.top, kNetSlidingRows - pinnedRows, count - 1);
    panel->DrawCaption();
    if (pages.size() < 2) return;
    NetListPanelRow r;
    r.alpha = opacity;
    // The page row follows the last entry. It has no value and no icon but a page count of at
    // least 2, so the panel draws it in its page form.
    r.row = count;
    r.pageIndex = page;
    r.pageCount = int32_t(pages.size());
    r.label = pageLabel.c_str();
    r.colourKind = 3;
    r.cursorOn = Absolute() == count;
    // With three pages the kinds are 2, 3 and 4. The arrows mark the ends, although switching
    // pages wraps around.
    r.arrowKind = page == 0 ? 2 : page == int32_t(pages.size()) - 1 ? 4 : 3;
    panel->DrawRow(r);
}
