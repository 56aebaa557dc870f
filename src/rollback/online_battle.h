// An online battle started from the command line (or, through
// OnlineBattle_StartFromMenus below, a match of the online menus): this
// machine plays one side against one peer over UDP with
// rollback, or watches the battle of a side-0 machine that lists it among
// its spectators. The peer may also be met in a room of the lobby
// service (--online-host makes it, --online-join finds and enters it; see
// net/matchmaking/online_room.h) once the game has woken up: from then on
// the game shows the room's blank waiting scene, which leaves the pad to the
// room's wait, until both players are ready and the room names who plays
// and who watches; after the battle's winner demo the room waits again and
// the run ends. Once the game has come to rest after its wake-up, the
// battle data of the set-up loads and the match handshake shows the machines
// each other's battle set-up (a different one ends the run with a message; a
// host waits for its watchers as for its peer, since a watcher must be in
// the session before the match runs); then the rollback session starts on
// all of them at once and the game goes through the VS screen into the
// battle. The battle runs under the
// session (rollback/net_rollback.h); every 60th confirmed frame, each session
// event with the ms clock it came at, and the state the battle ended in are
// logged ("online: confirmed frame F checksum C", "online: event E for
// player P at T ms", "online: the battle ended after frame F, state checksum
// C"), so runs can be compared. After the winner demo has shown for two
// seconds, the run ends.
//
// While the session waits on another machine the battle stands still under
// the waiting screen (rollback/online_wait_screen.h). When it has waited past
// the battle's limit (its network end code), the session is left: the match
// is reported as played, no longer in progress. Once the other side is lost
// (NetRollback_RemoteLost), the battle stops, the session is left if it was
// not yet, the online common dialog says so for three seconds ("online: the
// other player was lost"), then the battle is left ("online: left the
// battle"), the session cleared, the game goes back to the title, which
// hands over to the main menu, and a second later the run ends ("online:
// back at the main menu").
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "net/matchmaking/online_room.h"
#include "platform/store/peer_config.h"
#include "rollback/online_match_setup.h"

// The side of a machine that only watches.
constexpr int32_t kOnlineWatchingSide = -1;
constexpr uint64_t kOnlineWatcherDefaultId = 3;

struct OnlineBattleRequest {
    int32_t side = 0;  // 0 or 1, or kOnlineWatchingSide
    uint64_t localId = 0;
    PeerEndpoint bind;
    PeerEntry peer;  // the other player, or the host watched
    std::vector<PeerEntry> watchers;  // side 0: its spectators
    OnlineMatchSetup setup;
    // The set-up was given here (side 0 always gives one: the defaults when
    // --match is left out); side 1 without one plays the host's.
    bool setupGiven = true;
    int32_t frameDelay = 1;
    // Battle frames (counted from 1) to take a screenshot of.
    std::vector<int64_t> screenshotFrames;
    // A screenshot once the waiting screen has faded in and shows how long
    // the other side may still take.
    bool waitingScreenshot = false;
    // A screenshot once the dialog that says why no room was met has faded
    // in.
    bool noticeScreenshot = false;
    // A screenshot of the VS screen before the battle, once the loaded
    // fighters have shown for kOnlineVsShotFrames.
    bool vsScreenshot = false;
    // The peer and this machine's id come from a room of the lobby service
    // (net/matchmaking/online_room.h) rather than the command line.
    OnlineRoomRole room = OnlineRoomRole::None;
    // The host's room: its members, the two players included.
    int32_t roomMembers = kOnlineRoomMembers;
    // A match of the online menus (OnlineBattle_StartFromMenus).
    bool menus = false;
};

// Exit status of a run whose peer wanted another battle or could not be
// reached through the given port.
constexpr int kExitOnlineRefused = 3;
// Frames the winner demo shows before an online run ends: time for the peer
// to take the last inputs it waits for.
constexpr int32_t kOnlineEndFrames = 120;
// Frames the winner demo of an online menus' match shows before the game
// goes back to the menus (which wait for the match's report): fewer than the
// winner demo waits before its own menu would take a press.
constexpr int32_t kOnlineMenusEndFrames = 80;
// Frames the battle may wait in a row before the other side counts as lost
// even when the session has not said so: longer than the session's own
// eight-second time-out, which a running match reaches first, but a peer
// that fell silent during the session's handshake has none.
constexpr int32_t kOnlineGiveUpFrames = 600;
// Frames the notice of a lost peer shows before the game leaves the battle,
// and the rows of the online common dialog that say it for a player and for
// a watcher.
constexpr int32_t kOnlineLostNoticeFrames = 180;
constexpr int32_t kOnlinePeerLostRow = 150;
constexpr int32_t kOnlineWatchLostRow = 151;
// Frames the title and the main menu show after a lost battle before the
// run ends.
constexpr int32_t kOnlineTitleFrames = 60;
// Frames the VS screen shows its loaded fighters before its screenshot
// (--vs-screenshot): past the panels' first frame, well within the hold.
constexpr int32_t kOnlineVsShotFrames = 10;

struct CommandLine;
// The request the command line's online options make; false with a line
// for the player when they are incomplete or wrong. Nothing asked: false
// with an empty error.
bool OnlineBattle_FromCommandLine(const CommandLine& commandLine, OnlineBattleRequest* out, std::string* error);

// The scene a room's member shows while the room is met and waits.
void OnlineBattle_RegisterScene();
void OnlineBattle_Request(const OnlineBattleRequest& request);
bool OnlineBattle_Requested();
// A member of the room asked to watch the battle this machine plays as its
// first player: its machine becomes a party of the link and a watcher of the
// rollback session, who runs the match from its start. The battle may have
// been begun by the command-line room or by the online menus' room, so the
// room's member data gives the endpoint. False (nothing changed but the
// member's endpoint as a peer) outside such a battle, for an endpoint the
// link refuses, or when the session refuses.
bool OnlineBattle_AddLateWatcher(const PeerEntry& watcher);
// A match the online menus agreed on: a casual or rank match as this
// machine's side against the peer (its store id), or a player-match room's
// battle, which a member of the room that does not play watches (side -1,
// its peer the first player) and the first player plays with the room's
// watchers. It runs on the match session (a watcher: the greeting) the menus
// began on the process's link.
struct OnlineMenusMatch {
    int32_t side = 0;
    uint64_t peer = 0;
    OnlineMatchSetup setup;
    // Side 0 of a room's battle: the members who watch it.
    std::vector<PeerEntry> watchers;
    // The players' names as the lobby service has them, which a watcher's
    // plates show, and their room profiles.
    std::string names[2];
    NetRoomMemberInfo profiles[2];
    // A player-match room's battle: every machine builds both sides from
    // the profiles.
    bool sidesFromRoom = false;
    bool roomBattle = false;
    // The frames this machine's inputs are held back by: the online level
    // of the game settings (0-4).
    int32_t frameDelay = 2;
};
// The battle's records and the VS screen are the menus' hand-over's
// (online/flow/match_handover.h); the rollback session starts here, and the
// battle runs, waits, is lost, reports and keeps its replay as a battle of
// the command line does. At its end, once the winner demo has shown, or
// once a lost peer's notice has shown, the title hands the game over to the
// online menus, whose session state names the match they come back from
// (a room's battle: the room, once its fighters have answered its question
// about the next match, OnlineRoomPostMatch); the link stays open and
// signed in.
void OnlineBattle_StartFromMenus(const OnlineMenusMatch& match);
// This machine leaves its running battle on its own (a room's menu chose
// leave, or the room's link was lost): the battle stops where it stands,
// the session is left and reported as no longer in progress, and once
// `noticeRunning` answers false the battle is left as a lost one is. The
// other machines see this one lost. Nothing happens outside a battle.
void OnlineBattle_Leave(bool (*noticeRunning)());
// What a room battle's winner demo asks of the room each frame, and how it
// draws that: the room (online/rooms/postmatch/post_match_hook.h) holds the
// winner demo while it asks its fighters about the next match, lets the
// demo's way back into the room go on once it does not ask (a watcher), or
// has itself faded out for the room. Empty entries: the demo goes back as a
// casual or rank match's does, kOnlineMenusEndFrames after it began.
enum class OnlinePostMatch { Free, Wait, Leave };
struct OnlineRoomPostMatch {
    OnlinePostMatch (*step)() = nullptr;
    void (*draw)() = nullptr;
    // A new battle of the room begins.
    void (*reset)() = nullptr;
};
void OnlineBattle_SetRoomPostMatch(const OnlineRoomPostMatch& postMatch);
// Once a frame before the scene runs: the link, the handshake, the start,
// the session's poll outside the battle and the end.
void OnlineBattle_FrameUpdate();
// After the scene ran, on drawn frames: the waiting screen and the
// screenshots asked for.
void OnlineBattle_AfterScene();
// Closes the session and the link (shutdown; tests).
void OnlineBattle_Reset();
