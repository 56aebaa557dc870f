// The next match's pairing, run by the room-entry steps over a fake room:
// when the opponent declines, the visit's message is drawn by the entry's
// overlay over the winner demo, on the layer of the wait's caption.
#include <gtest/gtest.h>

#include "net/dialog/net_common_dialog.h"
#include "net/net_manager.h"
#include "online/flow/room_entry_steps.h"
#include "online/flow/top_machine.h"
#include "online/matching/matching_dialog.h"
#include "online/rooms/room_entry_process.h"
#include "online/screens/boards/board_windows.h"
#include "shell/scene_state.h"
#include "support/menu_pads.h"

namespace {

// The fake room's services read these two on each call, so the test moves the entry along by
// changing them between frames.
NetRoomConnectPoll g_connect;
int32_t g_peerAnswer = kNetRoomAnswerNone;

// Frames of the entry while `more` holds (at most 300).
template <typename More>
void StepWhile(MenuPads& pads, More more) {
    // The limit turns a state that is never reached into a failed assertion after the loop instead
    // of a hang. The condition is asked before each frame, so the loop stops on the very state it
    // waited for.
    for (int32_t frame = 0; frame < 300 && more(); ++frame) {
        pads.Set({});
        NetMenuTop_StepRoomEntry();
    }
}

TEST(NextMatchEndMessage, TheOpponentsDeclineIsToldOverTheMatch) {
    g_SceneState.scene = kSceneWinDemo;
    NetQuickFadeWindow_ClaimManager();
    NetCommonDlg_CloseAndReset();
    NetRoomProcessServices room;
    room.pollConnect = [] { return g_connect; };
    room.sessionIdle = [] { return true; };
    room.peerAnswer = [] { return g_peerAnswer; };
    NetRoomEntryProcess& entry = NetMenuTop_RoomEntry();
    entry.room.SetServices(room);
    NetRoomEntrySteps& steps = NetRoomEntrySteps_Get();
    // The steps are one shared object held by reference, so a full copy is needed to put back the
    // services and words changed below.
    const NetRoomEntrySteps kept = steps;
    int32_t drawn = 0;
    steps.services.drawCommonDialog = [&] { ++drawn; };
    steps.services.musicStarted = [] { return false; };
    steps.words = NetRoomEntryWords();
    steps.words.active = 1;
    entry.StartForNextMatch(0, kNetRoomMatchCasual, kNetEntryMatchingLayer);

    MenuPads pads;
    StepWhile(pads, [&] { return entry.room.state != kNetRoomProcConnecting; });
    g_connect.phase = kNetInMatch;
    const NetMatchingDialog& dialog = g_NetMatchingDialog;
    // The decline must meet a question that is already open, so the answer is held back until the
    // dialog is choosing and its confirm part has reached state 2.
    StepWhile(pads, [&] { return dialog.state != kNetMatchingChoosing || dialog.confirm.state != 2; });
    ASSERT_EQ(dialog.state, kNetMatchingChoosing);
    g_peerAnswer = kNetRoomAnswerDeclined;
    StepWhile(pads, [&] { return entry.room.state != kNetRoomProcEndMessage; });
    ASSERT_EQ(entry.room.state, kNetRoomProcEndMessage);
    // Runs exactly one frame: the counter is 0 at the first check and 1 at the second.
    StepWhile(pads, [&, frames = 0]() mutable { return frames++ < 1; });
    NetMenuTop_DrawEntryOverlay();
    EXPECT_EQ(drawn, 1) << "the message of row " << NetCommonDlg_CurrentRow() << " is not drawn";
    // Asserted, because the layer is read through this pointer next. It must be the layer handed
    // to StartForNextMatch.
    ASSERT_NE(NetCommonDlg_Scene(), nullptr);
    EXPECT_EQ(NetCommonDlg_Scene()->layer, kNetEntryMatchingLayer);

    // The replaced draw service refers to the local counter, so it must be gone from the shared
    // steps before this function returns.
    steps = kept;
    entry.Reset();
    NetMatchingDialog_Reset();
    NetCommonDlg_CloseAndReset();
    NetQuickFadeWindow_ReleaseManager();
    g_SceneState.scene = 0;
}

}  // namespace
