// After a player-match room's battle, in the running game, as two people
// play it, each in a game process of their own against the lobby service
// (PostgreSQL behind two service processes, one player on each; one
// service on SQLite where PostgreSQL is not installed). The game does the
// same over either storage, whose own tests are the lobby service's: the
// road runs once, across the two services where it can.
// A creates the room, B joins it and readies; A, the first player, decides
// while holding right, which swaps the sides instead (both machines' order
// of play puts B first, both ready marks gone), then both ready and the
// room's battles run with B on side 0: B fights each to a knock-out and
// skips the winner's calls, A does not strike back, and every frame both
// confirm has the same checksum on both. In the winner demo each fighter
// is first offered the upload of the battle's replay to the replay board,
// its countdown at 16 as the window opens: after battle 1 B uploads it
// (replay_prompt.png) and A cancels; after battle 2 B takes the second
// answer and A lets the time run out. Then both are asked whether they
// enter the next match (B keeps postmatch_question.png); both answer by
// keys (up held with
// START), the matching dialog shows both fighters (postmatch_versus.png) and
// both accept: both fade out back into the room, which readies them, and the
// next battle starts by itself. After that one both decline (down, decide):
// the flow ends at once (no owner's reply is awaited, so no closing notice)
// and both come back into the room through the title, neither ready (B
// keeps postmatch_declined_room.png). Neither battle shows the
// room's banner, though both players still belong to the room.
//
// Then A, the room's owner, offers B its role: B's offer window shows
// (owner_offer.png), closes by its keys, and the answer dialog follows
// (owner_answer.png), answered yes with decide; no key of it reaches the
// room beneath. B's own offer to A, from a
// member who does not own the room, opens nothing on A and is logged there.
// Last, A leaves the room for the top menu and opens the replay board by
// keys: B's replay of battle 1 is listed, with its file attached. A
// downloads it from B's entry and saves it among its own replays; the saved
// replay, played by the game binary (--replay, headless, not drawn),
// repeats the battle with every state hash as recorded.
//
// A second form (SQLite, one battle) kills B's process while A's question
// shows: A tells the partner gone (cell 48, postmatch_partner_gone.png) and
// is back in its room, alone. A third kills A, the owner, while B's question
// shows: once B's session has lost its host, B tells the partner gone
// (postmatch_host_gone.png) and loses the room on its way back.
//
// A runs in a child process forked before the services start, without
// drawing; B in the test's process, drawn for its screenshots only (in the
// second form B is a child too, and A draws its one screenshot). They meet
// through marker files in the run's folder.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "battle/records/net_session_state.h"
#include "lobby_service/lobby_server.h"
#include "run_lobby_services.h"
#include "net/dialog/net_common_dialog.h"
#include "online/flow/top_machine.h"
#include "online/matching/matching_dialog.h"
#include "online/rooms/lobby_session.h"
#include "online/rooms/overlay_menu.h"
#include "online/rooms/owner_offer.h"
#include "online/rooms/player_match_root_process.h"
#include "online/rooms/postmatch/owner_grant_room.h"
#include "online/rooms/postmatch/post_match_hook.h"
#include "online/rooms/postmatch/replay_upload.h"
#include "online/rooms/player_match_controller.h"
#include "online/rooms/ranking_board.h"
#include "online/screens/network_banner.h"
#include "online/screens/root_menu_window.h"
#include "services/game_session_requests.h"
#include "shell/frame_step.h"
#include "shell/scene_state.h"
#include "support/game_run.h"
#include "support/kept_screenshots.h"
#include "online/res/board_view/board_view.h"
#include "online/res/board_view/player_data_view.h"
#include "replay/list/replay_info_dialog.h"
#include "replay/replay_run.h"
#include "replay/replay_save_flow.h"
#include "replay/replay_slots.h"
#include "online_game_steps.h"
#include "replay_binary_run.h"
#include "online_battle_person.h"

namespace fs = std::filesystem;

namespace {

const char* const kHandOver = "online: the match hands over to the battle";
const char* const kAsked = "post-match: the fighter is asked whether it enters the next match";
const char* const kEnters = "post-match: the answer is to enter the next match";
const char* const kGivesUp = "post-match: the answer is to give up the place";
const char* const kReadied = "post-match: ready for the next match in the room";
const char* const kBackInRoom = "online menus: back from the room's battle; into the room again";
const char* const kReplayOnBoard = "replay upload: the replay is on board";
const char* const kReplayNotSent = "replay upload: the replay is not sent";
// The top menu's replay board row.
constexpr int32_t kReplayBoardRow = 6;

NetPlayerMatchController& Visit() { return NetPlayerMatchRootProcess_Get().Controller(); }

bool Await(GameRun& game, const fs::path& file) {
    return StepUntilPaced(game, [&] { return fs::exists(file); }, 30000);
}

// The other member of a room of two, as this machine's order of play has it.
uint16_t OtherMember() {
    const NetLobbyState* lobby = NetLobby_Default();
    const NetRoomBattleRecord order = lobby->PlayOrder();
    for (int32_t p = 0; p < order.queueLength; ++p)
        if (order.queue[size_t(p)] >= 0 && uint16_t(order.queue[size_t(p)]) != lobby->SelfIndex())
            return uint16_t(order.queue[size_t(p)]);
    return kLobbyNoSlot;
}

// Whether the room's order of play, as this machine has it, puts `member`
// first and the other member of the room of two second.
bool PlaysFirst(int16_t member) {
    const NetRoomBattleRecord order = NetLobby_Default()->PlayOrder();
    return order.queueLength >= 2 && order.queue[0] == member && order.queue[1] == 1 - member;
}

// How the fighter answers the replay prompt: decide on the first answer
// (the upload, row 118 while it goes), cancel, down and decide (the second
// answer), or no key until the time runs out.
enum class ReplayAnswer { Upload, Cancel, Second, TimeOut };

// The winner demo's replay prompt, answered. With `shots` it is kept.
std::string AnswerReplayPrompt(GameRun& game, ReplayAnswer answer, const fs::path* shots) {
    const NetReplayUpload& upload = NetPostMatchHook_ReplayUpload();
    const NetTimedChoicePrompt& prompt = upload.prompt;
    if (!StepUntilPaced(game, [&] { return prompt.state == kTimedChoiceChoosing; }, 600))
        return "the replay prompt did not open";
    if (prompt.SecondsShown() != 16) return "the countdown did not start at 16";
    if (NetPostMatchHook_Flow().state == kPostMatchAsking) return "the room's question showed over the prompt";
    if (answer == ReplayAnswer::TimeOut) {
        // The countdown's frames take a frame's real time each, as a
        // player's game gives them: the room counts a member silent for 480
        // of this machine's frames as lost, and 900 frames run flat out
        // pass while the partner, waiting in the room with frames of its
        // own that sleep, sends only a few keep-alives.
        constexpr std::chrono::microseconds kFrameTime(16667);
        auto next = std::chrono::steady_clock::now();
        int32_t frames = 0;
        int32_t lowest = 16;
        while (prompt.state == kTimedChoiceChoosing && frames < 1000) {
            lowest = std::min(lowest, prompt.SecondsShown());
            game.Step();
            ++frames;
            next += kFrameTime;
            std::this_thread::sleep_until(next);
        }
        if (frames != kTimedChoiceFrames || lowest != 1) return "the countdown did not run 15 s down to 1";
        if (prompt.state != kTimedChoiceTimedOut || prompt.choice != 1) return "the time-out did not pick the second answer";
    } else {
        for (int32_t i = 0; i < 30; ++i) game.Step();
        if (prompt.SecondsShown() != 15) return "the countdown does not count seconds";
        if (shots) ShootKept(game, *shots, "replay_prompt.png");
        if (answer == ReplayAnswer::Second) game.Press("key S");
        game.Press(answer == ReplayAnswer::Cancel ? "key K" : "key J");
    }
    if (answer == ReplayAnswer::Upload) {
        const auto sending = [&] {
            return upload.state == kReplayUploadSending && NetCommonDlg_CurrentRow() == kReplayUploadDialogRow;
        };
        if (!StepUntilPaced(game, sending, 120)) return "row 118 did not show for the upload";
    }
    if (!StepUntilPaced(game, [&] { return upload.state == kReplayUploadFinished; }, 1200))
        return "the replay prompt did not end";
    if (upload.sent != (answer == ReplayAnswer::Upload ? 2 : 0)) return "the upload reached the wrong boards";
    return "";
}

// The room battle from its VS screen (fought to the end by this machine's
// keys when it `fights`) to the winner demo's replay prompt and
// question, which the fighter answers by keys: up held with START opens the
// matching dialog, where decide accepts and down, decide declines. With
// `shots`, the prompt, the question and the dialog are kept. Then back into
// the same room. Empty when it went so, else what went wrong.
std::string FightAndAnswer(GameRun& game, uint64_t lobby, ReplayAnswer replay, bool enter, const fs::path* shots,
                           bool fights) {
    if (!StepUntilPaced(game, [] { return g_SceneState.scene == kSceneVsScreen; }, 3000))
        return "the room battle's VS screen did not show";
    if (!StepUntilPaced(game, [] { return g_SceneState.scene == kSceneBattle && g_NetSession.onlineBattle != 0; }, 3000))
        return "the room battle did not begin";
    // The player still belongs to the room, but the online battle itself
    // shows no banner.
    if (NetModeBanner_KindDue(NetModeBanner_InputSource()()) >= 0) return "the online battle shows a banner";
    if (fights) OnlineBattlePerson_FightToTheEnd(game);
    if (!StepUntilPaced(game, [] { return g_SceneState.scene == kSceneWinDemo; }, 12000))
        return "the room battle did not end";
    if (std::string problem = AnswerReplayPrompt(game, replay, shots); !problem.empty()) return problem;
    const NetPostMatchEntry& flow = NetPostMatchHook_Flow();
    if (!StepUntilPaced(game, [&] { return flow.state == kPostMatchAsking; }, 300))
        return "the winner demo did not ask about the next match";
    for (int32_t i = 0; i < 30; ++i) game.Step();
    if (shots) ShootKept(game, *shots, "postmatch_question.png");
    // START alone leaves the question up.
    game.Press("key Return");
    if (flow.state != kPostMatchAsking) return "START without a direction answered the question";
    game.Input("1 key W\n3 key W Return\n5 key -\n");
    const auto choosing = [&] {
        return flow.state == kPostMatchVersus && g_NetMatchingDialog.state == kNetMatchingChoosing;
    };
    if (!StepUntilPaced(game, choosing, 600)) return "the matching dialog did not offer its choice";
    for (int32_t i = 0; i < 20; ++i) game.Step();
    if (shots) ShootKept(game, *shots, "postmatch_versus.png");
    if (!enter) game.Press("key S");
    game.Press("key J");
    // Either way the winner demo hands the game to the title, which passes
    // it on to the online menus and their room screen.
    bool title = false;
    const auto backInRoom = [&] {
        title |= g_SceneState.scene == kSceneTitle;
        return OnlineSteps_PmRoomScreenShown();
    };
    if (!StepUntilPaced(game, backInRoom, 3000)) return "the room screen did not come back after the answer";
    if (!title) return "the way back into the room did not pass the title";
    if (GameSession_CurrentLobby() != lobby) return "back in another room";
    return "";
}

// Both ready after the first battle's answer: the second battle begins
// without a key in the room. After the second, neither is ready.
// B (the one with `shots`) fights both battles; A does not strike back.
// The replay prompt: B uploads battle 1's replay and takes the second
// answer after battle 2; A cancels, then lets the time run out.
std::string PlayBothBattles(GameRun& game, uint64_t lobby, const fs::path* shots) {
    const ReplayAnswer first = shots ? ReplayAnswer::Upload : ReplayAnswer::Cancel;
    const ReplayAnswer second = shots ? ReplayAnswer::Second : ReplayAnswer::TimeOut;
    const bool fights = shots != nullptr;
    if (std::string problem = FightAndAnswer(game, lobby, first, true, shots, fights); !problem.empty())
        return "1: " + problem;
    if (std::string problem = FightAndAnswer(game, lobby, second, false, nullptr, fights); !problem.empty())
        return "2: " + problem;
    // The room's wait comes once both are back, B's answer long before A's
    // countdown (15 s of real frames) ends: B's frames, a little over a
    // millisecond each, wait for it generously.
    const NetLobbyState* session = NetLobby_Default();
    if (!StepUntilPaced(game, [&] { return session->Phase() == kLobbyInRoom; }, 30000))
        return "the room does not wait after the second battle";
    for (int32_t i = 0; i < 120; ++i) game.Step();
    const NetRoomBattleRecord order = session->PlayOrder();
    if (order.ready[0] || order.ready[1]) return "a fighter is ready after declining";
    if (OnlineSteps_PmMembersShown() != 2) return "the room does not hold both members";
    if (shots) ShootKept(game, *shots, "postmatch_declined_room.png");
    return "";
}

// A, back in the top menu from its room, opens the replay board by keys:
// the first rows hold B's replay, uploaded after battle 1, with its file.
// A opens B's entry, asks for its replay, and the information window's
// save row keeps it among A's own replays; the saved slot's replay is
// written out as a replay file (`saved`) for the game binary to play.
std::string KeepTheUploadFromTheReplayBoard(GameRun& game, uint64_t uploader, const fs::path& user,
                                            const fs::path& saved) {
    if (std::string problem = OnlineSteps_PmLeaveTheRoomForTheTopMenu(game, true); !problem.empty()) return problem;
    const NetSearchWindow& window = NetMenuTop_RootMenu().controller.window;
    while (window.mainCursor.row < kReplayBoardRow) game.Press("key S");
    game.Press("key J");
    const NetRankingBoard& board = g_NetRankingBoard;
    const auto listed = [&] {
        return g_NetMenuTop.state == kNetTopReplayBoard && board.state == kNetBoardList &&
               board.display.rowFill == kNetFillReady &&
               std::none_of(board.slotState.begin(), board.slotState.end(), [](int32_t s) { return s == 1; });
    };
    if (!StepUntilPaced(game, listed, 1800)) return "the replay board did not list";
    bool uploadListed = false;
    for (const NetRankingQuery& window : board.windows)
        for (const LeaderboardRankingEntry& entry : window.entries)
            uploadListed |= entry.account.account_id == uploader && !entry.attachedFileId.empty();
    if (!uploadListed) return "the replay board does not list B's replay";
    if (board.tables.count != 1) return "the replay board lists more than B's one upload";
    for (int32_t i = 0; i < 20; ++i) game.Step();

    // B's entry decided: its data; the replay key asks, decide fetches it
    // into the information window, whose save row keeps it.
    const NetPlayerDataView& data = board.playerData;
    game.Press("key J");
    if (!StepUntilPaced(game, [&] { return board.state == kNetBoardPlayerData && data.ViewState() == kNetBoardViewTabs; },
                        900))
        return "B's data did not open from the replay board";
    if (board.replayRef.account.account_id != uploader) return "the opened entry is not B's";
    game.Press("key I");
    if (data.ReplayStep() != kNetDataReplayAsk) return "the replay key did not ask for the replay";
    if (!game.StepUntil([] { return NetCommonDlg_IsShown(); }, 120)) return "the replay question did not show";
    game.Press("key J");
    if (!StepUntilPaced(game, [&] { return data.InfoState() == kReplayInfoInput; }, 900))
        return "the downloaded replay's window did not show (replay step " + std::to_string(data.ReplayStep()) + ")";
    for (int32_t i = 0; i < 20; ++i) game.Step();
    game.Press("key J");
    if (!StepUntilPaced(game, [&] { return data.ReplayStep() == kNetDataReplaySaving; }, 60))
        return "the save row did not save";
    if (!StepUntilPaced(game, [&] { return data.InfoState() == kReplayInfoInput && !ReplaySaveFlow_IsBusy(); }, 900))
        return "the save did not end (flow " + std::to_string(ReplaySaveFlow_State()) + ")";
    const int32_t slot = ReplaySaveFlow_TakenSlot();
    if (slot < 0) return "no slot took the replay";

    // The slot as the file on disk holds it.
    fs::path slotFile;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(user))
        if (entry.path().filename() == "REP-DATA") slotFile = entry.path();
    std::ifstream in(slotFile, std::ios::binary);
    const std::vector<uint8_t> slots((std::istreambuf_iterator<char>(in)), {});
    if (slots.size() != kReplaySlotFileBytes) return "the replay file on disk is not whole";
    const uint8_t* kept = slots.data() + size_t(slot) * kReplaySlotBytes;
    if (ReplaySlot_Kind(kept) != kReplayKindRoom) return "the saved slot is not a room battle's";
    if (ReplaySlot_Account(kept, 0) != uploader && ReplaySlot_Account(kept, 1) != uploader)
        return "the saved slot does not name B";
    const uint32_t length = ReplaySlot_DataLength(kept);
    if (length == 0) return "the saved slot holds no replay";
    std::ofstream(saved, std::ios::binary).write(reinterpret_cast<const char*>(ReplaySlot_Data(kept)), length);
    return "";
}

// The owner, while its question shows after the first battle, has B's
// process killed (the test's process does it once A marks the question):
// the room drops B within the keep-alive's 480 frames of B's end, the
// partner-gone notice (cell 48) shows, kept in postmatch_partner_gone.png
// (A draws only that frame), then A is back in its room, alone.
std::string SeeThePartnerGo(GameRun& game, uint64_t lobby, const fs::path& run, const fs::path& shots) {
    if (!StepUntilPaced(game, [] { return g_SceneState.scene == kSceneWinDemo; }, 15000))
        return "the room battle did not end";
    if (std::string problem = AnswerReplayPrompt(game, ReplayAnswer::Cancel, nullptr); !problem.empty()) return problem;
    const NetPostMatchEntry& flow = NetPostMatchHook_Flow();
    if (!StepUntilPaced(game, [&] { return flow.state == kPostMatchAsking; }, 300))
        return "the winner demo did not ask about the next match";
    OnlineSteps_Mark(run / "a-asked");
    // B's process (its id in b-pid) ends; A's frames from then until its
    // room no longer holds member 1.
    pid_t partner = 0;
    std::ifstream(run / "b-pid") >> partner;
    if (partner <= 0) return "B's process id is not known";
    if (!StepUntilPaced(game, [&] { return kill(partner, 0) != 0; }, 30000)) return "B's process was not ended";
    const auto dropped = [] {
        const NetRoomBattleRecord order = NetLobby_Default()->PlayOrder();
        return std::none_of(order.queue, order.queue + order.queueLength, [](int16_t slot) { return slot == 1; });
    };
    int32_t frames = 0;
    while (!dropped() && frames <= 2 * kNetRoomMemberTimeout) {
        game.Step();
        ++frames;
    }
    // A frame more for the message pass that drops the member it found lost.
    if (frames > kNetRoomMemberTimeout + 1)
        return "the room dropped B " + std::to_string(frames) + " frames after B's end";
    if (!StepUntilPaced(game, [&] { return flow.state == kPostMatchPartnerGone; }, 9000))
        return "the partner's end was not told (post-match " + std::to_string(flow.state) + ")";
    if (flow.noticeCell != kPostMatchPartnerGoneCell) return "the notice is not the partner-gone line";
    for (int32_t i = 0; i < 30; ++i) game.Step();
    ShootKept(game, shots, "postmatch_partner_gone.png");
    if (!StepUntilPaced(game, OnlineSteps_PmRoomScreenShown, 3000)) return "the room screen did not come back";
    if (GameSession_CurrentLobby() != lobby) return "back in another room";
    if (!StepUntilPaced(game, [] { return OnlineSteps_PmMembersShown() == 1; }, 3000))
        return "the killed partner is still listed";
    return "";
}

// The guest, while its question shows after the first battle, has the
// owner's process killed (the test's process does it once B marks the
// question): once the session has lost the host, the partner-gone notice
// shows, kept in postmatch_host_gone.png, and the room is lost on the way
// back.
std::string SeeTheHostGo(GameRun& game, const fs::path& run, const fs::path& user, const fs::path& shots) {
    const NetPostMatchEntry& flow = NetPostMatchHook_Flow();
    if (!StepUntilPaced(game, [&] { return flow.state == kPostMatchAsking; }, 300))
        return "the winner demo did not ask about the next match";
    OnlineSteps_Mark(run / "b-asked");
    if (!StepUntilPaced(game, [&] { return flow.state == kPostMatchPartnerGone; }, 900))
        return "the lost host was not told (post-match " + std::to_string(flow.state) + ")";
    if (flow.noticeCell != kPostMatchPartnerGoneCell) return "the notice is not the partner-gone line";
    for (int32_t i = 0; i < 30; ++i) game.Step();
    ShootKept(game, shots, "postmatch_host_gone.png");
    const auto lost = [&] { return !OnlineSteps_LogLines(user, "player match: the room is lost").empty(); };
    if (!StepUntilPaced(game, lost, 3000)) return "the room was not lost";
    return "";
}

// Player B of the second and third forms, in a child process of its own:
// joins A's room, readies, takes the replay prompt's second answer, then
// waits to be killed, or, when the owner is the one killed, sees it go.
int RunGuestUntilKilled(const fs::path& run, uint16_t port, bool ownerKilled) {
    OnlineSteps_Mark(run / "b-pid", std::to_string(getpid()));
    const fs::path user = OnlineSteps_Player(run, "b", port, 2, "Room Guest");
    int failure = 0;
    const auto fail = [&](int code, const std::string& what) {
        std::fprintf(stderr, "player B: %s (top %d, visit %d, scene %d)\n", what.c_str(), g_NetMenuTop.state,
                     Visit().State(), g_SceneState.scene);
        failure = code;
    };
    const int status = GameRun::Play({{}, user, "", 7}, [&](GameRun& game) {
        g_FrameLoop.skipAlways = kSkipDrawAndPace;
        if (!WalkToOnlineTopMenu(game, 1) || !OnlineSteps_OpenPlayerMatchMenu(game, false))
            return fail(30, "the search menu did not open");
        if (!Await(game, run / "a-in-room")) return fail(31, "A never reached its room");
        for (int32_t i = 0; i < 20; ++i) game.Step();
        if (!OnlineSteps_PmSearchAndJoin(game)) return fail(32, "the room was not joined");
        if (!StepUntilPaced(game, [] { return OnlineSteps_PmMembersShown() == 2; }, 3000))
            return fail(33, "the room does not list both");
        for (int32_t i = 0; i < 60; ++i) game.Step();
        g_OnlineMatchSetting.rounds = 1;
        game.Press("key J");
        // B fights the battle; A does not strike back.
        if (!StepUntilPaced(game, [] { return g_SceneState.scene == kSceneBattle && g_NetSession.onlineBattle != 0; },
                            6000))
            return fail(38, "the room battle did not begin");
        OnlineBattlePerson_FightToTheEnd(game);
        if (!StepUntilPaced(game, [] { return g_SceneState.scene == kSceneWinDemo; }, 15000))
            return fail(34, "the room battle did not end");
        if (const std::string problem = AnswerReplayPrompt(game, ReplayAnswer::Second, nullptr); !problem.empty())
            return fail(35, problem);
        if (ownerKilled) {
            const fs::path shots = fs::path(TALVORIN_SCREENSHOT_DIR) / "sqlite_owner_killed";
            if (const std::string problem = SeeTheHostGo(game, run, user, shots); !problem.empty())
                return fail(37, problem);
            return;
        }
        StepUntilPaced(game, [] { return false; }, 60000);
        fail(36, "the test never ended this process");
    });
    return failure ? failure : status;
}

// Player A: creates the room, readies once B is ready, answers both
// battles, then offers B the owner's role and takes B's offer, and finds
// B's replay on the replay board. In the second form it sees B go instead;
// in the third it answers the replay prompt and waits to be killed.
int RunOwner(const fs::path& run, uint16_t port, bool killed, bool ownerKilled) {
    const fs::path user = OnlineSteps_Player(run, "a", port, 1, "Room Owner");
    const fs::path shots = fs::path(TALVORIN_SCREENSHOT_DIR) / "sqlite_partner_killed";
    int failure = 0;
    const auto fail = [&](int code, const std::string& what) {
        std::fprintf(stderr, "player A: %s (top %d, visit %d, scene %d, post-match %d)\n", what.c_str(),
                     g_NetMenuTop.state, Visit().State(), g_SceneState.scene, NetPostMatchHook_Flow().state);
        failure = code;
    };
    const int status = GameRun::Play({{}, user, "", 7}, [&](GameRun& game) {
        g_FrameLoop.skipAlways = kSkipDrawAndPace;
        if (!WalkToOnlineTopMenu(game, 0) || !OnlineSteps_OpenPlayerMatchMenu(game, true))
            return fail(10, "the create menu did not open");
        game.Press("key J");
        if (!StepUntilPaced(game, OnlineSteps_PmRoomScreenShown, 1500)) return fail(11, "the room did not show");
        const uint64_t lobby = GameSession_CurrentLobby();
        OnlineSteps_Mark(run / "a-in-room");
        if (!StepUntilPaced(game, [] { return Visit().InRoom().ReadyMarks()[1] == 1; }, 30000))
            return fail(12, "B's ready mark never showed");
        for (int32_t i = 0; i < 20; ++i) game.Step();
        // The first form's battles are played with the sides swapped: A,
        // the first player, decides while holding right, which asks to
        // swap instead of readying; B readies again on the left.
        if (!killed) {
            game.Input("1 key D\n3 key D J\n5 key -\n");
            if (!StepUntilPaced(game, [] { return PlaysFirst(1) && Visit().InRoom().ReadyMarks()[0] == 1; }, 30000))
                return fail(19, "the swap did not put B first, ready");
            for (int32_t i = 0; i < 20; ++i) game.Step();
        }
        g_OnlineMatchSetting.rounds = 1;
        game.Press("key J");
        if (killed && ownerKilled) {
            if (!StepUntilPaced(game, [] { return g_SceneState.scene == kSceneWinDemo; }, 15000))
                return fail(22, "the room battle did not end");
            if (std::string problem = AnswerReplayPrompt(game, ReplayAnswer::Cancel, nullptr); !problem.empty())
                return fail(23, problem);
            StepUntilPaced(game, [] { return false; }, 60000);
            return fail(24, "the test never ended this process");
        }
        if (killed) {
            if (const std::string problem = SeeThePartnerGo(game, lobby, run, shots); !problem.empty())
                return fail(21, problem);
            return;
        }
        if (const std::string problem = PlayBothBattles(game, lobby, nullptr); !problem.empty())
            return fail(13, problem);
        OnlineSteps_Mark(run / "a-back");
        if (!Await(game, run / "b-back")) return fail(14, "B never came back into the room");
        NetLobbyState* session = NetLobby_Default();
        if (!session->SendToMember(OtherMember(), RoomMessage(kMsgOwnerOffer))) return fail(15, "no offer went out");
        OnlineSteps_Mark(run / "a-offered");
        if (!Await(game, run / "b-offered")) return fail(16, "B never answered the offer");
        for (int32_t i = 0; i < 120; ++i) game.Step();
        if (NetOwnerGrant_Window().state != kOwnerGrantIdle) return fail(17, "a guest's offer opened a window");
        const uint64_t guest = session->Profile(OtherMember()).accountId;
        OnlineSteps_Mark(run / "a-done");
        if (const std::string problem = KeepTheUploadFromTheReplayBoard(game, guest, user, run / "downloaded.rep");
            !problem.empty())
            return fail(18, problem);
    });
    return failure ? failure : status;
}

struct AfterBattleRun {
    bool postgres = false;
    const char* name = "";
    // The test kills B's process while A's question shows.
    bool partnerKilled = false;
    // With partnerKilled: A's instead, while B's question shows.
    bool ownerKilled = false;
};
class RoomAfterBattleGame : public testing::TestWithParam<AfterBattleRun> {};

TEST_P(RoomAfterBattleGame, BothFightersAnswerByKeysTheNextMatchStartsThenBothGoBackAndTheOwnerOffersItsRole) {
    const bool postgres = GetParam().postgres;
    const fs::path shots = fs::path(TALVORIN_SCREENSHOT_DIR) / GetParam().name;
    fs::create_directories(shots);
    const fs::path run = KeptScreenshots_Start(shots).parent_path();
    for (const char* player : {"a", "b"}) fs::remove_all(run / player);
    for (const char* mark :
         {"a-in-room", "a-asked", "b-asked", "a-back", "b-back", "a-offered", "b-offered", "a-done", "b-pid"})
        fs::remove(run / mark);
    std::string error;
    bool missing = false;
    std::unique_ptr<PgCluster> cluster;
    std::vector<std::unique_ptr<LobbyServer>> services;
    const bool killed = GetParam().partnerKilled;
    const bool ownerKilled = GetParam().ownerKilled;
    const auto startServices = [&]() -> uint16_t {
        services = RunLobbyServices_Start(postgres, run, &cluster, &error, &missing);
        if (services.empty() && missing) services = RunLobbyServices_Start(false, run, &cluster, &error, &missing);
        return services.empty() ? 0 : uint16_t(services.front()->Port());
    };
    // The second form runs B in a child of its own too, forked as A is
    // before the services start, so that the test can kill it.
    pid_t guest = -1;
    const pid_t owner = ForkPlayerBesideServices([&](uint16_t port) { return port ? RunOwner(run, port, killed, ownerKilled) : 2; },
                                                 [&]() -> uint16_t {
        if (!killed) return startServices();
        guest = ForkPlayerBesideServices(
            [&](uint16_t port) { return port ? RunGuestUntilKilled(run, port, ownerKilled) : 2; }, startServices);
        return services.empty() ? 0 : uint16_t(services.front()->Port());
    });
    ASSERT_GE(owner, 0);
    if (services.empty() || services.back()->Port() == 0) {
        waitpid(owner, nullptr, 0);
        if (guest > 0) waitpid(guest, nullptr, 0);
        if (missing) GTEST_SKIP() << "skipped: " << error;
        FAIL() << error;
    }
    if (killed) {
        ASSERT_GT(guest, 0);
        // The player asked sees the other go: A sees B killed, or B sees
        // A, the owner.
        const pid_t asker = ownerKilled ? guest : owner, victim = ownerKilled ? owner : guest;
        const std::string who = ownerKilled ? "b" : "a";
        int askerStatus = 0;
        bool asked = false;
        for (int32_t i = 0; i < 1200 && !asked && waitpid(asker, &askerStatus, WNOHANG) == 0; ++i) {
            asked = fs::exists(run / (who + "-asked"));
            if (!asked) usleep(100000);
        }
        kill(victim, SIGKILL);
        waitpid(victim, nullptr, 0);
        ASSERT_TRUE(asked) << who << "'s question never showed";
        ASSERT_EQ(waitpid(asker, &askerStatus, 0), asker);
        ASSERT_TRUE(WIFEXITED(askerStatus));
        EXPECT_EQ(WEXITSTATUS(askerStatus), 0) << "player " << who << "'s run (its reason is in the log above)";
        EXPECT_EQ(OnlineSteps_LogLines(run / who, "post-match: the partner has gone").size(), 1u);
        if (ownerKilled)
            EXPECT_EQ(OnlineSteps_LogLines(run / who, "player match: the room is lost (reason 13)").size(), 1u);
        else
            EXPECT_EQ(OnlineSteps_LogLines(run / who, kBackInRoom).size(), 1u);
        return;
    }

    const fs::path user = OnlineSteps_Player(run, "b", services.back()->Port(), 2, "Room Guest");
    const int status = GameRun::Play({{}, user, "", 7}, [&](GameRun& game) {
        g_FrameLoop.skipAlways = kSkipDrawAndPace;
        ASSERT_TRUE(WalkToOnlineTopMenu(game, 1) && OnlineSteps_OpenPlayerMatchMenu(game, false))
            << "top " << g_NetMenuTop.state;
        ASSERT_TRUE(Await(game, run / "a-in-room")) << "A never reached its room";
        for (int32_t i = 0; i < 20; ++i) game.Step();
        ASSERT_TRUE(OnlineSteps_PmSearchAndJoin(game)) << "visit " << Visit().State();
        ASSERT_TRUE(StepUntilPaced(game, [] { return OnlineSteps_PmMembersShown() == 2; }, 3000));
        const uint64_t lobby = GameSession_CurrentLobby();
        for (int32_t i = 0; i < 60; ++i) game.Step();
        g_OnlineMatchSetting.rounds = 1;
        game.Press("key J");
        ASSERT_TRUE(StepUntilPaced(game, [] { return Visit().InRoom().ReadyMarks()[1] == 1; }, 600));
        // A's swap takes both ready marks: B, now first, readies again.
        ASSERT_TRUE(StepUntilPaced(game, [] { return PlaysFirst(1) && !NetLobby_Default()->PlayOrder().swapWait; }, 30000))
            << "A's swap did not put B first";
        EXPECT_EQ(NetLobby_Default()->PlayOrder().ready[0] + NetLobby_Default()->PlayOrder().ready[1], 0)
            << "a ready survived the swap";
        for (int32_t i = 0; i < 20; ++i) game.Step();
        game.Press("key J");
        ASSERT_TRUE(StepUntilPaced(game, [] { return Visit().InRoom().ReadyMarks()[0] == 1; }, 600));
        const std::string problem = PlayBothBattles(game, lobby, &shots);
        ASSERT_EQ(problem, "") << "top " << g_NetMenuTop.state << " visit " << Visit().State() << " scene "
                               << g_SceneState.scene << " post-match " << NetPostMatchHook_Flow().state;
        OnlineSteps_Mark(run / "b-back");

        // The owner's offer: the window, closed by its keys, then the
        // answer dialog, answered.
        ASSERT_TRUE(Await(game, run / "a-offered"));
        const NetOwnerGrantRequest& grant = NetOwnerGrant_Window();
        ASSERT_TRUE(StepUntilPaced(game, [&] { return grant.state == kOwnerGrantOffer; }, 600));
        for (int32_t i = 0; i < 30; ++i) game.Step();
        ShootKept(game, shots, "owner_offer.png");
        game.Press("key J");
        EXPECT_EQ(grant.state, kOwnerGrantOffer) << "decide alone closed the offer";
        game.Input("1 key W\n3 key W Return\n5 key -\n");
        ASSERT_TRUE(StepUntilPaced(game, [&] { return grant.state == kOwnerGrantAnswer; }, 300))
            << "window " << grant.window.state << " close " << int(grant.window.closeRequest) << " room menu "
            << NetOverlayMenu_Shown();
        EXPECT_EQ(NetCommonDlg_CurrentRow(), kOwnerGrantDialogRow);
        for (int32_t i = 0; i < 30; ++i) game.Step();
        ShootKept(game, shots, "owner_answer.png");
        game.Press("key J");
        EXPECT_TRUE(StepUntilPaced(game, [&] { return grant.state == kOwnerGrantIdle; }, 300));
        for (int32_t i = 0; i < 60; ++i) game.Step();
        const NetRoomBattleRecord order = NetLobby_Default()->PlayOrder();
        EXPECT_FALSE(order.ready[0] || order.ready[1] || order.readyWait) << "a key of the offer readied B";
        // B owns nothing: its offer to A must open nothing there.
        EXPECT_TRUE(NetLobby_Default()->SendToMember(OtherMember(), RoomMessage(kMsgOwnerOffer)));
        OnlineSteps_Mark(run / "b-offered");
        EXPECT_TRUE(Await(game, run / "a-done"));
    });
    EXPECT_EQ(status, 0);
    for (const char* mark : {"b-back", "b-offered"}) OnlineSteps_Mark(run / mark);
    int ownerStatus = 0;
    ASSERT_EQ(waitpid(owner, &ownerStatus, 0), owner);
    ASSERT_TRUE(WIFEXITED(ownerStatus));
    EXPECT_EQ(WEXITSTATUS(ownerStatus), 0) << "player A's run (its reason is in the log above)";

    // The same two battles on both, and the same answers: asked twice,
    // entered once and readied by it, given up once; both back in the room
    // after each battle.
    const std::vector<std::string> handOvers[2] = {OnlineSteps_LogLines(run / "a", kHandOver),
                                                   OnlineSteps_LogLines(run / "b", kHandOver)};
    EXPECT_EQ(handOvers[0].size(), 2u);
    EXPECT_EQ(handOvers[0], handOvers[1]);
    EXPECT_EQ(OnlineSteps_SameConfirmedFrames(run / "a", run / "b", 2), "") << "the two machines' battles";
    EXPECT_EQ(OnlineSteps_LogLines(run / "a", "post-match: the answer is"),
              (std::vector<std::string>{kEnters, kGivesUp}));
    EXPECT_EQ(OnlineSteps_LogLines(run / "b", "post-match: the answer is"),
              OnlineSteps_LogLines(run / "a", "post-match: the answer is"));
    // Giving up the place ends the flow at once: the owner's reply is not
    // awaited, so the closing notice does not show.
    for (const char* player : {"a", "b"}) {
        EXPECT_EQ(OnlineSteps_LogLines(run / player, "post-match: the flow ends").size(), 1u) << player;
        EXPECT_EQ(OnlineSteps_LogLines(run / player, "post-match: the closing notice").size(), 0u) << player;
    }
    // A's swap flipped the order on both machines before battle 1, and both
    // battles were played with B first: B links as role 0, A as role 1.
    for (const char* player : {"a", "b"}) {
        const std::vector<std::string> orders = OnlineSteps_LogLines(run / player, "lobby: the order of play:");
        const auto swapped = std::find(orders.begin(), orders.end(), "lobby: the order of play: 1 0");
        EXPECT_NE(swapped, orders.end()) << player;
        EXPECT_NE(std::find(orders.begin(), swapped, "lobby: the order of play: 0 1"), swapped) << player;
    }
    EXPECT_EQ(OnlineSteps_LogLines(run / "a", "lobby: the battle's link starts: role 1 against member 1").size(), 2u);
    EXPECT_EQ(OnlineSteps_LogLines(run / "b", "lobby: the battle's link starts: role 0 against member 0").size(), 2u);
    for (const char* player : {"a", "b"}) {
        EXPECT_EQ(OnlineSteps_LogLines(run / player, kAsked).size(), 2u) << player;
        EXPECT_EQ(OnlineSteps_LogLines(run / player, kEnters).size(), 1u) << player;
        EXPECT_EQ(OnlineSteps_LogLines(run / player, kGivesUp).size(), 1u) << player;
        EXPECT_EQ(OnlineSteps_LogLines(run / player, kReadied).size(), 1u) << player;
        EXPECT_EQ(OnlineSteps_LogLines(run / player, kBackInRoom).size(), 2u) << player;
    }
    // B took the owner's offer and answered it; A opened nothing for B's.
    EXPECT_EQ(OnlineSteps_LogLines(run / "b", "owner grant: the room's owner (member 0) offers").size(), 1u);
    EXPECT_EQ(OnlineSteps_LogLines(run / "b", "owner grant: the offer of member 0 is answered yes").size(), 1u);
    EXPECT_EQ(OnlineSteps_LogLines(run / "a", "owner grant:").size(), 0u);
    EXPECT_EQ(OnlineSteps_LogLines(run / "a", "lobby: member 1 sent a room message of kind 123").size(), 1u);
    // The replay prompt's answers: B uploaded once, to both boards; A sent
    // nothing.
    EXPECT_EQ(OnlineSteps_LogLines(run / "b", kReplayOnBoard).size(), 2u);
    EXPECT_EQ(OnlineSteps_LogLines(run / "b", kReplayNotSent).size(), 1u);
    EXPECT_EQ(OnlineSteps_LogLines(run / "a", kReplayOnBoard).size(), 0u);
    EXPECT_EQ(OnlineSteps_LogLines(run / "a", kReplayNotSent).size(), 2u);
    // The replay A downloaded and saved is the one B kept of battle 1 (the
    // first of B's replay files), but for the header's date, and it plays
    // with the game binary, every state hash as the battle recorded it.
    std::vector<fs::path> kept;
    for (const fs::directory_entry& entry : fs::directory_iterator(run / "b" / "Replay")) kept.push_back(entry.path());
    std::sort(kept.begin(), kept.end());
    ASSERT_EQ(kept.size(), 2u) << "B keeps both battles";
    const auto bytesOf = [](const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), {});
    };
    std::vector<uint8_t> downloaded = bytesOf(run / "downloaded.rep");
    std::vector<uint8_t> recorded = bytesOf(kept.front());
    ASSERT_EQ(downloaded.size(), recorded.size());
    constexpr size_t kDateAt = 24, kDateBytes = 12;
    std::fill_n(downloaded.begin() + kDateAt, kDateBytes, uint8_t(0));
    std::fill_n(recorded.begin() + kDateAt, kDateBytes, uint8_t(0));
    EXPECT_TRUE(downloaded == recorded) << "the downloaded replay is not B's recording";
    const ReplayProcess playback = PlayWithBinary(run / "downloaded.rep", run / "playback");
    EXPECT_EQ(playback.status, 0) << playback.output;
    // The other machine's own recordings of both battles play back too: the
    // two machines fought the same battles.
    for (const fs::directory_entry& entry : fs::directory_iterator(run / "a" / "Replay")) {
        const ReplayProcess own = PlayWithBinary(entry.path(), run / "playback_a");
        EXPECT_EQ(own.status, 0) << entry.path() << "\n" << own.output;
    }
}

INSTANTIATE_TEST_SUITE_P(Storage, RoomAfterBattleGame,
                         testing::Values(AfterBattleRun{true, "postgres"},
                                         AfterBattleRun{false, "sqlite_partner_killed", true},
                                         AfterBattleRun{false, "sqlite_owner_killed", true, true}),
                         [](const testing::TestParamInfo<AfterBattleRun>& info) {
                             if (info.param.ownerKilled) return "SqliteOwnerKilled";
                             if (info.param.partnerKilled) return "SqlitePartnerKilled";
                             return "Postgres";
                         });

}  // namespace
