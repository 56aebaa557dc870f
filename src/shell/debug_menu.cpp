/*
 * Runs a table-driven menu one frame at a time. DebugMenu_Proc either carries on a pending command
 * or reads input, lets Act turn the chosen id into a result, and draws the page. A pending command
 * therefore blocks both input and the list from the following frame on. Page, cursor, pending id
 * and mode share g_menu, which is reset on scene entry. SceneProc_DebugMenu passes each frame's
 * result on to the scene switcher.
 */
#include "shell/debug_menu.h"

#include <cstdio>

#include "shell/hook_call.h"
#include "shell/scene_state.h"
#include "shell/scene_switcher.h"

DebugMenuItem g_DebugMenuItems[kDebugMenuPages][kDebugMenuPageItems] = {};

namespace {

constexpr uint32_t kWhite = 0xffffffffu;
constexpr uint32_t kMenuGreen = 0xff008c40u;
constexpr int32_t kHeaderX = 64;
constexpr int32_t kHeaderY = 32;
constexpr int32_t kTextLayer = 100;
constexpr int32_t kBarLayer = 10;
constexpr int32_t kListTop = 64;
constexpr int32_t kCursorIndent = 24;

struct DebugMenuState {
    int32_t page = 0;
    int32_t cursor = 0;
    int32_t pending = 0;
    int32_t mode = 0;
};

DebugMenuServices g_services;
DebugMenuState g_menu;
// Kept outside g_menu so that the reset on scene entry does not clear it.
bool g_startRequested = false;

// Counts up to the first null label, so an item placed after a gap is never reached. The bound
// stops a page with all 48 entries filled from being read past its row.
int32_t ItemCount(int32_t page) {
    int32_t count = 0;
    while (count < kDebugMenuPageItems && g_DebugMenuItems[page][count].label) ++count;
    return count;
}

// Polls once and returns, so it has to be called every frame until it gives true; finishRequest
// runs only on that last call.
bool WaitForRequest(const char* what) {
    char text[96];
    std::snprintf(text, sizeof text, "WAIT... %s Deleting...", what);
    Hook_Call(g_services.drawText, kHeaderX, kHeaderY, text, kWhite, kTextLayer);
    if (!Hook_Ask(g_services.requestFinished, true)) return false;
    Hook_Call(g_services.finishRequest);
    return true;
}

// The first item with the id, pages and items in order.
void RunHandlerOf(int32_t id) {
    for (int32_t page = 0; page < kDebugMenuPages; ++page) {
        const int32_t count = ItemCount(page);
        for (int32_t i = 0; i < count; ++i) {
            const DebugMenuItem& item = g_DebugMenuItems[page][i];
            if (item.id != id) continue;
            // The handler gets the item's index within its page, not its id. The id stays pending
            // afterwards, so the handler runs again each frame until DebugMenu_ClearPending is
            // called.
            if (item.handler) item.handler(i);
            return;
        }
    }
    // No item has this id: drop it, or the menu would never take input again.
    g_menu.pending = 0;
}

int32_t Act(int32_t id, int32_t pad) {
    if (id == kDebugCmdTitle) return -1;
    if (id == kDebugCmdAssignPad) {
        DebugMenu_AssignPad(pad);
        return -2;
    }
    if (id >= kDebugCmdGallery && id < kDebugCmdTutorial) {
        DebugMenu_AssignPad(pad);
        // Id 49 gives -6 - (49 - 47) = -8.
        return -6 - (id - kDebugCmdGallery);
    }
    if (id >= kDebugCmdTutorial && id <= kDebugCmdLastMode) {
        DebugMenu_AssignPad(pad);
        // Id 55 gives mode 3. The mode is stored because the returned id alone does not carry it.
        g_menu.mode = id - kDebugCmdTutorial + 1;
        return id;
    }
    if (id == kDebugCmdWaitTusDelete || id == kDebugCmdWaitMultiSlotDelete) {
        g_menu.pending = id;
        return 0;
    }
    // Id 0 means nothing was decided and must not touch the pending word. Other ids are both
    // queued for their handler and returned.
    if (id != 0) g_menu.pending = id;
    return id;
}

}  // namespace

void DebugMenu_SetServices(const DebugMenuServices& services) { g_services = services; }

int32_t DebugMenu_Proc() {
    if (g_SceneEntered != 0) {
        // Also clears the mode, so a choice from an earlier visit is not started again.
        g_menu = DebugMenuState{};
        Hook_Call(g_services.stopBgm);
        g_SceneEntered = 0;
    }
    if (g_menu.pending != 0) {
        DebugMenu_RunPending();
        return 0;
    }
    int32_t pad = 0;
    const int32_t id = DebugMenu_Input(&pad);
    const int32_t result = Act(id, pad);
    DebugMenu_Draw();
    return result;
}

int32_t DebugMenu_Input(int32_t* pad) {
    DebugMenuInput input;
    Hook_Call(g_services.readInput, &input);
    const int32_t count = ItemCount(g_menu.page);
    switch (input.dir) {
    case 2: g_menu.cursor = g_menu.cursor + 1 >= count ? 0 : g_menu.cursor + 1; break;
    // With five items, up from 0 goes to 4 and down from 4 goes to 0. An empty page keeps the
    // cursor at 0 instead of -1.
    case 8: g_menu.cursor = g_menu.cursor <= 0 ? (count > 0 ? count - 1 : 0) : g_menu.cursor - 1; break;
    case 4:
    case 6:
        // Going left adds pages - 1 rather than subtracting 1, which keeps the remainder from
        // turning negative: from page 0, (0 + 1) % 2 = 1.
        g_menu.page = (g_menu.page + (input.dir == 4 ? kDebugMenuPages - 1 : 1)) % kDebugMenuPages;
        g_menu.cursor = 0;
        break;
    default: break;
    }
    if (!input.decide) return 0;
    if (pad) *pad = input.pad;
    // Counted again because the page may have changed in this same frame; an empty page decides
    // nothing.
    const int32_t items = ItemCount(g_menu.page);
    return g_menu.cursor < items ? g_DebugMenuItems[g_menu.page][g_menu.cursor].id : 0;
}

int32_t DebugMenu_Draw() {
    char header[64];
    std::snprintf(header, sizeof header, "DEBUG MENU < PAGE %d/%d >", g_menu.page + 1, kDebugMenuPages);
    Hook_Call(g_services.drawText, kHeaderX, kHeaderY, header, kWhite, kTextLayer);
    Hook_Call(g_services.setFontScale, 100, 60);
    int32_t x = 0;
    int32_t y = kListTop;
    const int32_t count = ItemCount(g_menu.page);
    for (int32_t i = 0; i < count; ++i) {
        const DebugMenuItem& item = g_DebugMenuItems[g_menu.page][i];
        x += item.xStep;
        y += item.yStep;
        // The indent goes into a copy, since x runs on and would otherwise shift all later items.
        int32_t drawX = x;
        if (i == g_menu.cursor) {
            drawX -= kCursorIndent;
            // The bar starts at the left edge, so its right end is also its width.
            const int32_t end = drawX + Hook_Ask(g_services.textWidth, 0, item.label) + 4;
            Hook_Call(g_services.drawRect, 0, y + 12, end, 2, kWhite, kBarLayer);
        }
        Hook_Call(g_services.drawText, drawX, y, item.label, kWhite, kTextLayer);
    }
    // Layer 0 puts the backdrop beneath the bar (10) and the text (100), although it is submitted
    // last.
    Hook_Call(g_services.drawRect, 0, 0, 1280, 720, kMenuGreen, 0);
    Hook_Call(g_services.setFontScale, 100, 100);
    return 1;
}

void DebugMenu_RunPending() {
    switch (g_menu.pending) {
    case kDebugCmdWaitTusDelete:
        if (DebugMenu_WaitTusDelete()) g_menu.pending = 0;
        break;
    case kDebugCmdWaitMultiSlotDelete:
        if (DebugMenu_WaitMultiSlotDelete()) g_menu.pending = 0;
        break;
    default: RunHandlerOf(g_menu.pending); break;
    }
}

void DebugMenu_ClearPending() { g_menu.pending = 0; }

int32_t DebugMenu_GetMode() { return g_menu.mode; }
int32_t DebugMenu_GetPage() { return g_menu.page; }
int32_t DebugMenu_GetCursor() { return g_menu.cursor; }

void DebugMenu_AssignPad(int32_t n) {
    int32_t pads[2] = {-1, -1};
    int32_t seconds[2] = {0, 0};
    // Pad 3 goes to side 1 and gives pads {-1, 3}. Comparing with 0 rather than 1 also handles
    // negative odd numbers.
    const int32_t side = n % 2 != 0 ? 1 : 0;
    pads[side] = n;
    Hook_Call(g_services.assignPads, pads, seconds, side);
}

bool DebugMenu_WaitTusDelete() { return WaitForRequest("TusData"); }
bool DebugMenu_WaitMultiSlotDelete() { return WaitForRequest("MultiSlotVariableData"); }

int32_t SceneProc_DebugMenu() {
    SceneProc_DebugMenuResult(DebugMenu_Proc());
    return 1;
}

void DebugMenu_RequestAtStart(bool request) { g_startRequested = request; }
bool DebugMenu_StartRequested() { return g_startRequested; }

void Debug_Stub() {}
