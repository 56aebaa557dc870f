/*
 * Keeps a process-wide match tally, and turns the local selection's stage into a background
 * request for the online menus. Each record call updates the totals, the wins and the streaks
 * together. The update call reads and rewrites both the request and the selection.
 */
#include "net/rooms/versus_tally.h"

VersusTally g_VersusTally;
NetMenuBgRequest g_NetMenuBgRequest;

void VersusTally_Reset() { g_VersusTally = VersusTally(); }

int32_t VersusTally_Record(int32_t winner) {
    VersusTally& t = g_VersusTally;
    t.total += 1;
    if (winner != 0 && winner != 1) {
        t.lastWinner = -1;
        t.streak = 0;
        return winner;
    }
    // After a match without a winner lastWinner is -1, so the next win starts again at 1; winners
    // 0, 0, 1 give streaks 1, 2, 1.
    t.streak = winner == t.lastWinner ? t.streak + 1 : 1;
    if (uint32_t(t.streak) >= t.bestStreak[winner]) t.bestStreak[winner] = uint32_t(t.streak);
    t.lastWinner = winner;
    t.wins[winner] += 1;
    t.losses[1 - winner] += 1;
    return winner;
}

namespace {

int32_t (*g_stagePicker)() = nullptr;

int32_t RandomStage() { return g_stagePicker ? g_stagePicker() : 1; }

}  // namespace

void NetLocalSelection_SetStagePicker(int32_t (*pick)()) { g_stagePicker = pick; }

void NetLocalSelection_Update(NetMatchEntry& selection, bool follow) {
    if (selection.flagB) return;
    const bool random = selection.flagA || selection.stage == 0;
    const int32_t resolved = random ? RandomStage() : selection.stage;
    NetMenuBgRequest& request = g_NetMenuBgRequest;
    if (!follow) {
        request.shownStage = request.requestedStage = resolved;
        request.changed = 0;
    } else if (resolved != request.shownStage) {
        request.changed = 1;
        request.requestedStage = resolved;
    }
    // A random stage is drawn a second time here, so the selection may hold another stage than the
    // request.
    selection.SetStage(random ? RandomStage() : selection.stage);
}
