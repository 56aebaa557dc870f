/*
 * Runs a column of choices beside previews of the search and create menus, as a state machine
 * stepped by Update. Open builds the choices and the first preview, and input waits until the
 * moving parts have settled. A choice then either closes the menu with an outcome or passes
 * control to a settings menu, whose result 1 closes the root menu and whose result 2 returns to
 * the choices. The outcome waits in choiceOutcome during closing and is published, with the shared
 * result record, once the parts have closed.
 */
#include "online/screens/player_match/root_menu.h"

#include "online/dialogs/menu_results.h"
#include "online/matching/chara_pair_panel.h"
#include "online/res/resource_record.h"

namespace {

constexpr int32_t kRootHelpKind = 3;
constexpr int32_t kRootListKind = 7;
constexpr int32_t kRootListLayer = 100;
constexpr int32_t kRootCaptionMessage = 0;
constexpr int32_t kRootCaptionLayer = 110;
// Root-menu texts: the two-choice title, the alternative title, the first
// choice; the player-match text of the three-choice title.
constexpr int32_t kRootTwoChoiceTitle = 1, kRootAltTitle = 2, kRootFirstChoice = 3;
constexpr int32_t kRootThreeChoiceTitle = 6;

const char* RootText(int32_t cell) {
    const char* text = g_NetMenuRes.Text(kNetPlayerMatchRootMenuText, cell);
    return text ? text : "";
}

}  // namespace

NetPlayerMatchRootMenu::NetPlayerMatchRootMenu() { ResetState(); }

NetPlayerMatchRootMenu::~NetPlayerMatchRootMenu() { ResetVisuals(); }

void NetPlayerMatchRootMenu::ResetVisuals() {
    panel.Reset();
    help.Clear();
    search.ResetVisuals();
    search.ResetState();
    create.ResetVisuals();
    create.ResetState();
    choices.Clear();
    column.Reset();
}

void NetPlayerMatchRootMenu::ResetState() {
    // The record's choice is 0 until choosing starts, 1 from then on, and outcome + 1 when closing
    // ends.
    CPlayerMatchRootMenuResult_Get().choice = 0;
    state = kPmRootIdle;
    outcome = choiceOutcome = 0;
    closeRequest = false;
    caption = nullptr;
    pairPanel = nullptr;
    activeMenu = nullptr;
    cursor.Reset();
    cursor.SetRow(0);
}

void NetPlayerMatchRootMenu::BuildChoices() {
    CPlayerMatchRootMenuConfig& config = CPlayerMatchRootMenuConfig_Get();
    twoChoices = config.flags[kPmRootTwoChoiceMode] != 0;
    int32_t selected = 0;
    const char* title = twoChoices ? RootText(kRootTwoChoiceTitle) : g_NetMenuRes.Text(kNetPlayerMatchText, kRootThreeChoiceTitle);
    if (!twoChoices) {
        // The first request set wins and is used up.
        constexpr std::array<std::pair<int32_t, int32_t>, 4> kRequests = {{{kPmRootPreselectThird, 2},
                                                                          {kPmRootPreselectCreateAltTitle, 1},
                                                                          {kPmRootPreselectCreate, 1},
                                                                          {kPmRootPreselectSearch, 0}}};
        // Requests further down the table stay set for a later Open. With the third-choice and
        // search requests both set, this Open starts on row 2 and the next one on row 0.
        // Two-choice mode skips the loop, so it starts on row 0 and uses up no request.
        for (const auto& [request, row] : kRequests) {
            if (config.flags[request] == 0) continue;
            config.flags[request] = 0;
            selected = row;
            if (request == kPmRootPreselectCreateAltTitle) title = RootText(kRootAltTitle);
            break;
        }
    }
    choices.ResetPages();
    for (int32_t i = 0; i < ChoiceCount(); ++i) choices.AddItem(RootText(kRootFirstChoice + i), nullptr, nullptr, 0, 0, 0, true);
    choices.Open(0, &panel, kRootListKind, title ? title : "", kRootListLayer);
    // Two cursors hold the row: the list's own decides which choice is taken, while `cursor`
    // drives the column, the help and the previews. Both have to start on the same row.
    choices.PlaceCursor(selected, 0);
    cursor.SetRow(selected);
}

void NetPlayerMatchRootMenu::Open(NetCaption* withCaption, NetCharaPairPanel* withPairPanel) {
    // ResetState nulls the caption and the pair panel, so both are stored after the resets.
    ResetVisuals();
    ResetState();
    caption = withCaption;
    if (caption && caption->state == kNetCaptionIdle) caption->ShowWithSlide(kRootCaptionMessage, kRootCaptionLayer);
    else if (caption && (caption->state == kNetCaptionClosing || caption->state == kNetCaptionClosed))
        caption->SetHidden(false);
    pairPanel = withPairPanel;
    BuildChoices();
    const char* texts[3];
    for (int32_t i = 0; i < ChoiceCount(); ++i) texts[i] = RootText(kRootFirstChoice + i);
    column.Open(kRootHelpKind, caption, cursor.row, ChoiceCount(), texts);
    // Row 2 has no settings menu, so opening on it builds no preview.
    if (cursor.row == 0) search.BuildItems(0, 0, false);
    else if (cursor.row == 1) create.BuildItems(0, 0, false);
    HidePreviewGuides();
    help.Open(cursor.row);
    state = kPmRootOpening;
}

// Steps the moving parts without reading the cursor's input or updating `choices`, so no choice
// can be taken while the menu opens, returns or closes.
void NetPlayerMatchRootMenu::StepAll() {
    column.Update(cursor.row);
    help.Update(cursor.row);
    panel.Update();
    search.Update();
    create.Update();
}

// Only the three moving states of each menu hold up the wait. A menu that was not built is idle
// and counts as settled, so a start on row 2 is not blocked.
bool NetPlayerMatchRootMenu::MenusSettled() const {
    const bool createMoving = create.state == kPmCreateOpening || create.state == kPmCreateCursorOpening ||
                              create.state == kPmCreateClosing;
    const bool searchMoving = search.state == kPmSearchOpening || search.state == kPmSearchCursorOpening ||
                              search.state == kPmSearchClosing;
    return !createMoving && !searchMoving;
}

void NetPlayerMatchRootMenu::StartChoosing(bool reopen) {
    if (reopen) {
        choices.Reopen();
        // activeMenu still points at the settings menu the player cancelled, which comes back here
        // as the preview.
        if (activeMenu) activeMenu->Reopen(true);
    }
    CPlayerMatchRootMenuResult_Get().choice = 1;
    cursor.Reset(kNetCursorVertical);
    choices.state = kNetItemListRunning;
    state = kPmRootChoosing;
}

// The screen's caption is the one guide: the settings menus' list panels
// keep their own guide lines out of sight, or each would stand on the
// guide bar beside the caption with keys the root menu does not answer.
// When a menu is chosen the caption takes that menu's guide.
void NetPlayerMatchRootMenu::HidePreviewGuides() {
    search.panel.caption.SetHidden(true);
    create.panel.caption.SetHidden(true);
}

// Between rows 0 and 1 one preview replaces the other: the new one is built with the third
// argument true and the old one is aborted. Row 2 has no preview to swap with, so a menu is then
// built with false or asked to close. For example, 0 to 1 builds create with true and aborts
// search, while 0 to 2 only asks search to close.
void NetPlayerMatchRootMenu::SwitchPreview(int32_t oldRow, int32_t newRow) {
    if (newRow == 0) search.BuildItems(0, 0, oldRow == 1);
    else if (newRow == 1) create.BuildItems(0, 0, oldRow == 0);
    HidePreviewGuides();
    if (oldRow == 1) {
        if (newRow == 0) create.Abort();
        else create.RequestClose();
    } else if (oldRow == 0) {
        if (newRow == 1) search.Abort();
        else search.RequestClose();
    }
}

// Reached only with row 0 or 1 in three-choice mode, since StepChoosing closes the menu for the
// other choices. The caption and the column's cursor are lent to the chosen menu before Start; the
// cursor is detached again when that menu is cancelled.
void NetPlayerMatchRootMenu::Activate(int32_t row) {
    search.TakeCaption();
    create.TakeCaption();
    activeMenu = row == 0 ? static_cast<CPlayerMatchRootConfigMenuProcessBase*>(&search) : &create;
    column.SelectOnly(row);
    activeMenu->SetCaption(caption);
    activeMenu->SetCursor(&column.cursor);
    activeMenu->Start();
    state = kPmRootMenuActive;
}

void NetPlayerMatchRootMenu::StepChoosing() {
    // A request made while the menu opens or returns stays set and is answered here, before any
    // input is read.
    if (closeRequest) {
        choiceOutcome = kPmRootClosedByOwner;
        Close(true);
        return;
    }
    // The old row is kept so that the preview switches once per move and not in every frame.
    const int32_t oldRow = cursor.row, oldTop = cursor.top;
    cursor.ReadInput(ChoiceCount(), ChoiceCount());
    cursor.Clamp(ChoiceCount(), ChoiceCount(), oldRow, oldTop, false);
    column.Update(cursor.row);
    search.Update();
    create.Update();
    // This comes after the menus' updates, so a preview built here gets its first update in the
    // next frame.
    if (cursor.row != oldRow) SwitchPreview(oldRow, cursor.row);
    if (choices.state == kNetItemListRunning) choices.Update();
    panel.Update();
    help.Update(cursor.row);
    if (choices.decidedKind == kNetItemListDecided) {
        const int32_t row = choices.Absolute();
        // In two-choice mode the row is itself the answer: row 0 gives outcome 1 and row 1 gives
        // outcome 2, with no settings menu started.
        if (twoChoices) {
            choiceOutcome = row == 0 ? kPmRootSearchDone : kPmRootCreateDone;
            Close(true);
        } else if (row == 2) {
            choiceOutcome = kPmRootThirdChoice;
            Close(true);
        } else {
            Activate(row);
        }
    } else if (choices.decidedKind == kNetItemListCancelled) {
        choiceOutcome = kPmRootCancelled;
        // A cancel leaves the pair panel open; the other endings ask it to close too.
        Close(false);
    }
}

void NetPlayerMatchRootMenu::StepActiveMenu() {
    if (closeRequest) {
        choiceOutcome = kPmRootClosedByOwner;
        Close(true);
        return;
    }
    // The column, the help, the list panel and the other settings menu are not stepped here while
    // this menu has control.
    activeMenu->Update();
    switch (activeMenu->GetResult()) {
    case 1:
        choiceOutcome = activeMenu == &search ? kPmRootSearchDone : kPmRootCreateDone;
        Close(true);
        break;
    case 2:
        activeMenu->DetachCursor();
        column.Refresh(kRootHelpKind, caption);
        column.UndimAll();
        state = kPmRootReturning;
        break;
    default: break;
    }
}

// Only asks the parts to close. The caller sets choiceOutcome first, because Update publishes it
// once they have closed. The pair panel is not among the parts waited for.
void NetPlayerMatchRootMenu::Close(bool withPairPanel) {
    panel.StartClose();
    help.StartClose();
    column.RequestClose();
    search.RequestClose();
    create.RequestClose();
    if (withPairPanel && pairPanel) pairPanel->RequestClose();
    state = kPmRootClosing;
}

void NetPlayerMatchRootMenu::Update() {
    if (pairPanel) pairPanel->Update();
    switch (state) {
    case kPmRootOpening:
    case kPmRootReturning:
        StepAll();
        if (panel.state == 2 && column.state == kNetRootVisualShown && help.state == kNetMenuHelpShown && MenusSettled())
            StartChoosing(state == kPmRootReturning);
        break;
    case kPmRootChoosing: StepChoosing(); break;
    case kPmRootMenuActive: StepActiveMenu(); break;
    case kPmRootClosing:
        StepAll();
        if (panel.state == 4 && (column.state == kNetRootVisualClosed || column.state == kNetRootVisualFaded) &&
            help.state == kNetMenuHelpClosed && search.IsIdle() && create.IsIdle()) {
            // A cancel, for example, has choiceOutcome 4: the record's choice becomes 5 and
            // outcome becomes 4. Until this point outcome stays 0, so a holder polling it does not
            // move on while parts are still closing.
            CPlayerMatchRootMenuResult_Get().choice = choiceOutcome + 1;
            outcome = choiceOutcome;
            state = kPmRootFinished;
        }
        break;
    default: break;
    }
}

void NetPlayerMatchRootMenu::Draw() {
    if (state == kPmRootIdle || state == kPmRootFinished) return;
    search.Draw();
    create.Draw();
    column.Draw();
    // The help box is stepped in other states too, but drawn only during choosing.
    if (state == kPmRootChoosing) help.Draw(kNetRootHelpLayer);
}
