/*
 * Runs a paged list of settings on a panel that it borrows and does not own. The pages must be
 * filled before Open, which hands the panel to each entry and sizes the window from the rows. Each
 * Update moves the cursor, then settles a decision or a cancel, then lets the entries of the
 * current page step their choices. Draw places the visible entries, the frame and, with two or
 * more pages, a page row below them.
 */
#include "online/res/setting_item_list.h"

#include <algorithm>

#include "online/dialogs/menu_input.h"
#include "scene/menu_sound.h"
#include "scene/sys_window_desc.h"

namespace {

constexpr int32_t kItemListRowPitch = 40;
constexpr int32_t kItemListTitleDrop = 48;

// The label's share of the row: more when no row has a value.
float ItemLabelRatio(const std::vector<std::vector<NetItemListEntry>>& pages) {
    // One entry with values on any page narrows the labels on all of them, so the columns do not
    // shift when the page turns.
    for (const auto& rows : pages)
        for (const NetItemListEntry& entry : rows)
            if (!entry.values.empty()) return 0.5f;
    return 0.7f;
}

}  // namespace

int32_t NetItemListEntry::ColourKind() const {
    // The first match wins: a disabled entry shows 4 even if it is also locked or changed, and a
    // locked one hides that its choice differs from the initial one.
    if (disabled) return 4;
    if (overridden || locked) return 3;
    return current != initial ? 1 : 0;
}

void NetItemListEntry::Reset() {
    row = -1;
    selected = false;
    panel = nullptr;
    min = max = hold = 0;
    disabled = false;
}

void NetItemListEntry::Draw() {
    if (!panel) return;
    NetItemPanelRow r;
    r.row = row;
    r.label = label.c_str();
    r.value = ValueText();
    r.colourKind = ColourKind();
    r.drawCursor = selected;
    r.arrowKind = ArrowKind();
    r.iconKind = IconKind();
    r.textKind = textKind;
    panel->DrawRow(r);
}

void NetItemList::Clear() {
    state = kNetItemListClosed;
    confirmAtOnce = false;
    result = decidedKind = kind = 0;
    panel = nullptr;
    captionId = layer = 0;
    title.clear();
    pageHoldLeft = pageHoldRight = 0;
}

int32_t NetItemList::ShownRows() const {
    // Measured on the longest page so that the window keeps its height on every page. If a window
    // holds 10 rows, pages of 12 and 5 give min(13, 11) = 11, the page row included.
    int32_t longest = 0;
    for (const auto& rows : pages) longest = std::max(longest, int32_t(rows.size()));
    const int32_t pageRow = pages.size() > 1 ? 1 : 0;
    return std::min(longest + pageRow, RowsPerWindow() + pageRow);
}

void NetItemList::Open(int32_t openKind, NetItemListPanel* onPanel, int32_t openCaptionId, const char* openTitle,
                       int32_t openLayer) {
    // Must come before the assignments below, which it would wipe; the pages themselves survive
    // it.
    Clear();
    kind = openKind;
    panel = onPanel;
    layer = openLayer;
    for (auto& rows : pages)
        for (NetItemListEntry& entry : rows) entry.panel = panel;
    captionId = openCaptionId;
    if (openTitle) title = openTitle;
    cursor.Reset(kNetCursorVertical);
    cursor.playSound = true;
    cursor.locked = false;
    int32_t x = 640, y = 360;
    switch (kind) {
    case 1:
        x = 818;
        // Keeps the panel centred on y 424 as rows are added: 5 rows give 424 - (200 + 156) / 2 =
        // 246.
        y = 424 - (ShownRows() * kItemListRowPitch + 156) / 2;
        break;
    case 0: y = 76; break;
    case 2: y = 4; break;
    default: break;
    }
    if (panel) {
        panel->SetCursorRows(cursor.row);
        panel->Open(kind, x, y, int32_t(pages.size()), layer, ItemLabelRatio(pages), captionId, PageOverflows());
    }
    state = kNetItemListRunning;
}

void NetItemList::Finish() {
    // The result is published only here, so decidedKind has to be set before the call.
    state = kNetItemListFinished;
    result = decidedKind;
}

// The cursor, the page and the entries' choices are kept, so the list resumes where it was.
void NetItemList::Reopen() {
    result = decidedKind = 0;
    state = kNetItemListRunning;
}

int32_t NetItemList::Update() {
    if (pages.empty()) return 0;
    PadState view;
    PadState_Init(view);
    // With confirmAtOnce the pad is not read and the row under the cursor is decided without a
    // press or a sound, provided it is enabled.
    if (!confirmAtOnce) NetMenuInput_ReadLocked(view);
    StepCursorAndPages(view, RowsPerWindow());
    const bool decide = confirmAtOnce || PadState_CheckDecide(view, kPadTestPressed) != 0;
    if (decide && CursorOnEnabledEntry()) {
        decidedKind = kNetItemListDecided;
        if (!confirmAtOnce) MenuSound_Play(kMenuSoundConfirm);
        Finish();
    } else if (PadState_CheckCancel(view, kPadTestPressed)) {
        decidedKind = kNetItemListCancelled;
        MenuSound_Play(kMenuSoundBack);
        Finish();
    }
    // Fetched after the cursor step, which can turn the page. On the page row Absolute() equals
    // the row count, so no entry is selected.
    std::vector<NetItemListEntry>& rows = *CurrentPage();
    for (int32_t i = 0; i < int32_t(rows.size()); ++i) {
        rows[size_t(i)].selected = i == Absolute();
        rows[size_t(i)].StepChoice(view);
    }
    return int32_t(rows.size());
}

void NetItemList::Draw() {
    if (!panel) return;
    std::vector<NetItemListEntry>* rows = CurrentPage();
    if (!rows) return;
    const int32_t count = int32_t(rows->size());
    const int32_t perWindow = RowsPerWindow();
    for (int32_t i = cursor.top; i < count && i < cursor.top + perWindow; ++i) {
        NetItemListEntry& entry = (*rows)[size_t(i)];
        // The row within the window, not within the page: with top 3, entry 5 is drawn on row 2.
        entry.row = i - cursor.top;
        entry.Draw();
    }
    if (count > perWindow) panel->DrawScrollBar(cursor.top, perWindow, count);
    panel->DrawCaption();
    const int32_t width = panel->Width();
    SysWindowDesc window;
    window.x = panel->x + panel->offsetB;
    window.y = panel->y + kItemListTitleDrop;
    window.width = panel->kind == 1 ? width + panel->offsetA + 48 : width;
    window.height = ShownRows() * kItemListRowPitch - 4;
    window.title = title;
    window.colour = uint32_t(panel->Alpha255()) << 24 | 0xFFFFFFu;
    window.layer = panel->layer;
    window.DrawFrame();
    if (pages.size() < 2) return;
    // The offsets are shared by every row drawn, so they are set for the page row alone and put
    // back to 0 after it.
    NetItemListPanel_SetArrowOffsets(120, 220);
    NetItemPanelRow r;
    r.row = count;
    r.pageIndex = page;
    r.pageCount = int32_t(pages.size());
    r.label = pageLabel.c_str();
    r.colourKind = 2;
    r.drawCursor = Absolute() == count;
    // With three pages this gives 2, 3 and 4 in turn: first, middle, last.
    r.arrowKind = page == 0 ? 2 : page == int32_t(pages.size()) - 1 ? 4 : 3;
    panel->DrawRow(r);
    NetItemListPanel_SetArrowOffsets(0, 0);
}
