/*
 * Drives one online room from creation or search to its battles without any menu, one step per
 * frame. The host makes a room and waits for a member whose endpoint is known; the joiner searches
 * or follows an invitation, joins and waits for the host's endpoint. Both then wait in StepLobby
 * until the lobby session holds the player, which sets the status to Met. From there Step watches
 * the session and serves character select and watching, while NextBattle hands out each battle.
 * The stage picks the step that runs, frames_ times the waits, and every failure goes through
 * Fail.
 */
#include "online/rooms/command_line_room.h"

#include <algorithm>
#include <charconv>
#include <cinttypes>
#include <cstdlib>
#include <cstring>

#include "battle/records/mode_info.h"
#include "battle/records/net_session_state.h"
#include "charaselect/select_online_setup.h"
#include "charaselect/select_records.h"
#include "net/lobby/lobby_client.h"
#include "net/matchmaking/session_functions.h"
#include "net/matchmaking/session_search.h"
#include "net/online_link.h"
#include "online/rooms/invite_join.h"
#include "online/rooms/lobby_session.h"
#include "online/rooms/lobby_steps.h"
#include "online/rooms/room_battle_roles.h"
#include "online/rooms/room_peer_link.h"
#include "online/rooms/room_search.h"
#include "online/rooms/room_words.h"
#include "online/rooms/session_managers.h"
#include "platform/os/log.h"
#include "services/lobby_data.h"
#include "services/store_sdk.h"
#include "shell/frame_step.h"
#include "shell/hook_call.h"
#include "shell/play_modes.h"
#include "shell/scene_state.h"

namespace {

// Frames between the host's looks at who entered its room once it plays.
constexpr int32_t kCommandRoomMembersEveryFrames = 30;

// The rule value the joiner's search takes so that a room of any rules
// passes: the rooms' search values of their rule words run from 1 to 5.
constexpr int32_t kAnyRoomRules = 5;

// The room's address serves as its owner number, which differs between rooms alive at the same
// time.
uintptr_t OwnerOf(const void* room) { return reinterpret_cast<uintptr_t>(room); }

std::unique_ptr<OnlineRoom> MakeRoom(OnlineRoomRole role, int32_t members) {
    return std::make_unique<CommandLineRoom>(role, members);
}

// The tail of a failure text. A lost connection is named before a refusal, and the text stays
// empty when the client has neither to report.
std::string ReachFailure() {
    LobbyClient* client = StoreSdk_Lobby();
    if (client && !client->Connected()) return ": the lobby service could not be reached (see TALVORIN_LOBBY_SERVICE)";
    if (client && client->LastRefusal() != LobbyStatus::Ok) return std::string(": ") + LobbyStatus_Text(client->LastRefusal());
    return "";
}

// The host's room rules from TALVORIN_ROOM_RULES ("set=1,time=1,rotation=0":
// the set rule 1-10, the time-limit rule 0-8, the rotation rule 0-4, and
// select=1 for battles through character select); a text that names
// anything else, or a value out of its range, is refused whole and the room
// keeps its defaults. The next match's kind the rules give.
int32_t ApplyRoomRules() {
    const char* text = std::getenv("TALVORIN_ROOM_RULES");
    if (!text || !*text) return kCommandRoomKeepFighters;
    // Not a word of the room setting: it decides the match kind returned at the end.
    int32_t select = 0;
    struct Rule {
        const char* name;
        int32_t low, high;
        int32_t* word;
        int32_t value;
    };
    // The last field, -1, marks a rule the text has not named. Each lowest allowed value is 0 or
    // more, so an accepted value cannot be taken for it.
    Rule rules[] = {{"set", 1, 10, &g_NetRoomSetting.rule8, -1},
                    {"time", 0, 8, &g_NetRoomSetting.rule10, -1},
                    {"rotation", 0, 4, &g_NetRoomSetting.rule11, -1},
                    {"watch", 0, 3, &g_NetRoomSetting.rule15, -1},
                    {"select", 0, 1, &select, -1}};
    const std::string all = text;
    size_t at = 0;
    // The end itself is still a valid start, so a trailing comma yields one more, empty item. In
    // "set=1," the first item ends at 5, at becomes 6, which is the length, and the empty item
    // names no rule, so the text is refused. After a last item without a comma, at lies one past
    // the length and the loop ends.
    while (at <= all.size()) {
        const size_t end = std::min(all.find(',', at), all.size());
        const std::string item = all.substr(at, end - at);
        const size_t equals = item.find('=');
        Rule* rule = nullptr;
        // Without an equals sign the position is npos, which equals no name's length, so such an
        // item finds no rule.
        for (Rule& r : rules)
            if (equals == std::strlen(r.name) && item.compare(0, equals, r.name) == 0) rule = &r;
        int32_t value = -1;
        const char* first = item.data() + (equals == std::string::npos ? 0 : equals + 1);
        // The number has to reach the item's end: "set=1x" stops at the x and is refused.
        // from_chars skips no blanks, so "set= 1" fails too, and a number too large for the type
        // comes back as an error.
        const auto [last, error] = std::from_chars(first, item.data() + item.size(), value);
        const bool whole = error == std::errc() && last == item.data() + item.size();
        if (!rule || !whole || value < rule->low || value > rule->high) {
            Log_Line("online: TALVORIN_ROOM_RULES \"%s\" is not set=1-10, time=0-8, rotation=0-4, watch=0-3, "
                     "select=0-1: the room keeps its rules",
                     text);
            return kCommandRoomKeepFighters;
        }
        rule->value = value;
        at = end + 1;
    }
    // The words are written after the whole text has passed, so a bad item late in the list leaves
    // the earlier ones unapplied. A rule named twice takes its last value.
    for (const Rule& rule : rules)
        if (rule.value >= 0) *rule.word = rule.value;
    Log_Line("online: the room's rules: set %d, time limit %d, rotation %d, watch %d%s", g_NetRoomSetting.rule8,
             g_NetRoomSetting.rule10, g_NetRoomSetting.rule11, g_NetRoomSetting.rule15,
             select ? ", through character select" : "");
    return select ? kCommandRoomSelectFighters : kCommandRoomKeepFighters;
}

// The frame of a room battle's character select, counted from the first
// that shows both fighters decided, that a test asks a screenshot of
// (talvorin.test.select.shot; 0: none).
int32_t SelectShotFrame() {
    const char* text = std::getenv("talvorin.test.select.shot");
    int32_t frame = 0;
    if (text) std::from_chars(text, text + std::strlen(text), frame);
    // Text that is no number leaves the frame at 0, which asks for no screenshot. The upper bound
    // keeps the frame below the number kCharaSelOnlineHoldFrames gives.
    return std::clamp(frame, 0, kCharaSelOnlineHoldFrames - 1);
}

// A test's member asks to watch the battle its room's players fight when
// it comes in (talvorin.test.watch.ask=1), as the room menu's watch row
// does for a person.
bool WatchAskWanted() {
    const char* text = std::getenv("talvorin.test.watch.ask");
    return text && std::strcmp(text, "1") == 0;
}

bool BothSidesDecided() {
    return g_CharaSelSides[0].state == kSideDecided && g_CharaSelSides[1].state == kSideDecided;
}

}  // namespace

// The lobby session's frame step is handed to the frame here because the room's own Step does not
// call it; Step just reads the phase the session has reached.
void CommandLineRoom_Install() {
    OnlineRoom_SetMaker(MakeRoom);
    NetFrame_SetRoomStep(NetLobby_FrameStep);
}

// The room is left at once (the process may be ending, so no request is
// left to do it), and the room's session and the session layer go back to
// rest.
CommandLineRoom::~CommandLineRoom() {
    // A room still in stage Start has not opened anything, so it leaves the session and the
    // session layer as they are.
    if (stage_ != Stage::Start && NetLink_Service())
        if (NetLobbyState* session = NetLobby_Default()) session->ResetLocked();
    LobbyClient* client = StoreSdk_Lobby();
    // EnterRoom sets lobby_ to 0 when it finds no lobby, and the check then skips the leaving.
    if (client && LobbyId_IsLobby(lobby_)) client->LeaveLobby(lobby_);
    if (stage_ != Stage::Start) SessionManager_Get().Reset();
}

// Ends the room for good: in stage Done, Step returns a failed status at once and runs nothing
// more. The status is returned as well, but the callers here mostly just return after it.
OnlineRoomStatus CommandLineRoom::Fail(const std::string& why) {
    why_ = why;
    stage_ = Stage::Done;
    return status_ = OnlineRoomStatus::Failed;
}

std::string CommandLineRoom::StepFailure(const std::string& what) const {
    const NetLobbySteps& steps = NetLobbySteps_Get();
    // The detail belongs to the step that failed: the join step's for kLobbyFailedJoin, the create
    // step's for any other value.
    const int32_t detail = steps.failedStep == kLobbyFailedJoin ? steps.joinStep.detail : steps.createStep.detail;
    return what + " (step " + std::to_string(steps.failedStep) + ", code " + std::to_string(steps.error) +
           ", detail " + std::to_string(detail) + ")" + ReachFailure();
}

// Run once, on the first Step. The user id is read first because the link opens under it and the
// local member's account record is built from it. On false, Fail has already set the status and
// its reason.
bool CommandLineRoom::Open() {
    LobbyClient* client = StoreSdk_Lobby();
    if (!client) {
        Fail("online play is off: the lobby service settings are not usable (see the log)");
        return false;
    }
    localId_ = client->UserId();
    std::string error;
    if (!NetLink_Open(localId_, &error)) {
        Fail("the network could not be opened: " + error);
        return false;
    }
    NetSessionManagers_SetOwner(OwnerOf(this));
    CSessionManager& session = SessionManager_Get();
    session.Signaling().Activate(&session);
    SessionLocalMember local;
    local.account = NpAccountIdRecord_FromId(localId_, kJoinedRoomPlatform);
    session.SetLocalMember(local, 0);
    g_NetSession.modeKind = kNetModeRoom;
    // Cleared before Step begins a create or a join, so that it does not start on what an earlier
    // room left in the steps.
    NetLobbySteps_ResetAll();
    return true;
}

bool CommandLineRoom::MemberEndpoint(uint64_t member, PeerEndpoint* out) const {
    return NetRoomPeer_Endpoint(lobby_, member, out);
}

// To be called once the create or join steps have finished, since it takes over the lobby that is
// current then. The callers turn false into a failure of the room.
bool CommandLineRoom::EnterRoom() {
    lobby_ = GameSession_CurrentLobby();
    if (!LobbyId_IsLobby(lobby_)) {
        lobby_ = 0;
        return false;
    }
    NetRoomPeer_PublishPort(lobby_);
    CGameSessionJoinedRoomManager& room = SessionManager_Get().JoinedRoom();
    Log_Line("online: in room %s (%s) with %d member(s)", room.SessionId().c_str(),
             room.OwnsRoom() ? "made here" : "entered", room.Members().Count());
    return true;
}

OnlineRoomStatus CommandLineRoom::Step() {
    // Counted before the stage runs, so a stage whose entry set frames_ to 0 sees 1 on its first
    // turn.
    ++frames_;
    if (stage_ == Stage::Done) {
        if (status_ != OnlineRoomStatus::Met) return status_;
        // Members who come after the opponent are made peers here as well. Null is passed because
        // the first member is of no more interest once the room is met.
        if (role_ == OnlineRoomRole::Host && frames_ % kCommandRoomMembersEveryFrames == 0) KnowRoomMembers(nullptr);
        if (role_ == OnlineRoomRole::Host) TellNextMatch();
        StepInRoom();
        StepSelect();
        StepWatchAsk();
        return status_;
    }
    if (stage_ == Stage::Start) {
        // Past this point the lobby client exists, since Open fails without one; the host's branch
        // below uses it unchecked for that reason.
        if (!Open()) return status_;
        frames_ = 0;
        if (role_ == OnlineRoomRole::Host) {
            NetRoomSearchCond_Current() = NetRoomSearchCond();
            g_NetRoomSetting.Reset();
            // Holds just the members beyond kOnlineRoomMembers, so a room of exactly that many
            // gives 0.
            g_NetRoomSetting.rule0 = members_ - kOnlineRoomMembers;
            g_NetRoomSetting.SetName("", StoreSdk_Lobby()->GetFriendPersonaName(localId_).c_str());
            // Its watchers may see everything, the fighters' input history too.
            g_NetRoomSetting.rule15 = kCommandRoomWatchRule;
            // Comes after the defaults, so that a watch value in the variable replaces the one set
            // just above.
            nextMatchKind_ = ApplyRoomRules();
            NetLobbySteps_BeginCreate();
            stage_ = Stage::Creating;
        } else if (LaunchLobby_IsRequested()) {
            // An invitation already names its room, so search and list are skipped. No owner has
            // been picked from a list on this path; the peer's id is filled in after the join.
            NetInviteJoin_Start(kInviteTakePending);
            BeginJoin("of the invitation");
        } else {
            StartSearch();
        }
        return status_;
    }
    if (role_ == OnlineRoomRole::Host)
        StepHost();
    else
        StepJoin();
    return status_;
}

void CommandLineRoom::StepHost() {
    if (stage_ == Stage::Creating) {
        // True while the steps still run. Once they stop, the room counts as made if they ended in
        // kLobbyFinished and a lobby is found; everything else is a failure.
        if (NetLobbySteps_Update()) return;
        if (NetLobbySteps_Get().state != kLobbyFinished || !EnterRoom()) {
            Fail(StepFailure("the lobby service did not make the room"));
            return;
        }
        Log_Line("online: room %" PRIu64 " made; waiting for a player", lobby_);
        KnowMember(localId_);
        // The session starts before another member has come. AwaitMember then looks for the
        // opponent's endpoint, and StepLobby waits for the session to link that member.
        NetLobby_Default()->Start(kLobbyStartHost | kLobbyStartWebSession, members_ - kOnlineRoomMembers);
        stage_ = Stage::AwaitMember;
        frames_ = 0;
        return;
    }
    if (stage_ == Stage::AwaitLobby) {
        StepLobby();
        return;
    }
    // AwaitMember: the first other member of the room whose endpoint is
    // known is the one the battle is played against.
    PeerEntry first;
    KnowRoomMembers(&first);
    // An id of 0 means that no new member with a known endpoint was found, and the look is
    // repeated the next frame.
    if (first.id != 0) {
        peer_ = first;
        stage_ = Stage::AwaitLobby;
        frames_ = 0;
        return;
    }
    // Reached after the look for members, so one found on the last frame still counts.
    if (frames_ >= kCommandRoomHostWaitFrames) Fail("nobody entered the room within a minute");
}

// A member enters known_ only when its endpoint is there: one without it is tried again at the
// next call, and one already listed is not announced twice. When first is given, it receives the
// earliest member in lobby order that became known in this call, and stays untouched when there is
// none.
void CommandLineRoom::KnowRoomMembers(PeerEntry* first) {
    LobbyClient* client = StoreSdk_Lobby();
    if (!client || !NetLink_Service()) return;
    for (const LobbyMember& member : client->GetLobbyMembers(lobby_)) {
        PeerEndpoint endpoint;
        if (member.id == localId_ || std::find(known_.begin(), known_.end(), member.id) != known_.end() ||
            !MemberEndpoint(member.id, &endpoint))
            continue;
        known_.push_back(member.id);
        NetLink_Process().SetPeer({member.id, endpoint});
        Log_Line("online: %s (%" PRIu64 ") entered the room from %s", client->GetFriendPersonaName(member.id).c_str(),
                 member.id, PeerEndpoint_Text(endpoint).c_str());
        KnowMember(member.id);
        if (first && first->id == 0) *first = {member.id, endpoint};
    }
}

// Each try is counted here, which is what StepList compares with the limit. The search and its
// conditions are reset before the restart, so that nothing from an earlier try narrows this one;
// the rule value therefore has to be set after the Reset.
void CommandLineRoom::StartSearch() {
    ++searches_;
    frames_ = 0;
    g_NetPlayerMatchSearch.Reset();
    g_NetPlayerMatchSearch.member = kAnyRoomRules;
    NetRoomSearchCond_Current() = NetRoomSearchCond();
    NetSessionSearch_Reset();
    NetSessionSearch_Restart(0);
    stage_ = Stage::Searching;
}

void CommandLineRoom::BeginJoin(const char* how) {
    // A room's player session is its lobby, which the join reads first.
    NetInviteJoin& invite = NetInviteJoin_Get();
    // A ready invitation keeps the session id it holds; otherwise the session managers' join
    // target is copied in. snprintf cuts an id too long for the field and still ends it with a
    // null.
    if (role_ == OnlineRoomRole::Join && invite.state != kInviteReady) {
        const std::string target = NetSessionManagers_Get().JoinTarget();
        std::snprintf(invite.sessionId, sizeof invite.sessionId, "%s", target.c_str());
    }
    Log_Line("online: joining room %s %s", invite.sessionId, how);
    NetLobbySteps_BeginJoin(kJoinThroughPlayerSession);
    stage_ = Stage::Joining;
}

// Joins the first row that is not dimmed. Without one it goes on waiting while entries are
// undecided, then either fails with the full or closed rooms it saw, or pauses before another
// search until the tries are used up.
void CommandLineRoom::StepList() {
    list_.Update();
    NetSessionManagers& managers = NetSessionManagers_Get();
    bool waiting = false;
    for (const NetRoomListRow& row : list_.DisplayRows()) {
        const int32_t state = list_.EntryAt(row.entry).state;
        if (state == kRoomEntryWaiting) waiting = true;
        if (row.dimmed) continue;
        // The row's entry number, not its position among the displayed rows, is the index shared
        // by the list and the search results.
        const GameSessionRecord* room = managers.SearchResult(size_t(row.entry));
        NetLobby_ChooseSearchResult(row.entry);
        list_.SetChosen(row.entry);
        // The room's owner is the player to link with. The 0 of a missing record is replaced by
        // the joined room's owner after the join.
        peer_.id = room ? room->owner : 0;
        BeginJoin(("of " + std::string(room ? room->ownerName : "?")).c_str());
        return;
    }
    // A waiting entry may still turn into a room that can be joined, so no verdict is given yet,
    // unless the list has already settled on kListNothing.
    if (waiting && list_.ListState() != kListNothing) return;
    std::string full;
    // Builds one text from the marked entries; a room with 2 members and a limit of 2 ends in "(2
    // of 2)". A single such room is enough to fail right away, without further tries.
    for (int32_t i = 0; i < list_.Count(); ++i) {
        const GameSessionRecord* room = managers.SearchResult(size_t(i));
        if (!room || !list_.EntryAt(i).marked) continue;
        full += (full.empty() ? "" : ", ") + std::string("room ") + room->sessionId + " of " +
                (room->ownerName.empty() ? "?" : room->ownerName) + " (" + std::to_string(room->members.size()) +
                " of " + std::to_string(room->maxMembers) + ")";
    }
    if (!full.empty()) {
        Fail("no room with a free place was found: every room found is full or closed: " + full);
        return;
    }
    // The count was raised when this search began, so the last allowed try fails here instead of
    // pausing.
    if (searches_ >= kCommandRoomSearchTries) {
        Fail("no room with a free place was found in 10 s (full rooms are not listed): start one with --online-host");
        return;
    }
    stage_ = Stage::Pause;
    frames_ = 0;
}

// Searching, Listing and Pause can go round several times; from Joining on, the stages run forward
// to Done.
void CommandLineRoom::StepJoin() {
    switch (stage_) {
        case Stage::Searching: {
            if (NetSessionSearch_Update()) return;
            const NetSessionSearch& search = NetSessionSearch_Get();
            if (search.result != 0) {
                Fail("the room search failed (code " + std::to_string(search.result) + ", detail " +
                     std::to_string(search.detail) + ")" + ReachFailure());
                return;
            }
            list_.Begin(kRoomListRooms);
            stage_ = Stage::Listing;
            return;
        }
        case Stage::Listing: StepList(); return;
        case Stage::Pause:
            // The pause is timed from the end of the listing, where frames_ was cleared, so the
            // time the search itself takes comes on top.
            if (frames_ >= kCommandRoomSearchEveryFrames) StartSearch();
            return;
        case Stage::Joining: {
            if (NetLobbySteps_Update()) return;
            if (NetLobbySteps_Get().state != kLobbyFinished || !EnterRoom()) {
                Fail(StepFailure("the room refused the join: it filled up, closed or went away meanwhile"));
                return;
            }
            // Still 0 after an invitation or a search result without a record; an owner chosen
            // from the list is kept.
            if (peer_.id == 0) peer_.id = SessionManager_Get().RoomOwnerId();
            stage_ = Stage::AwaitHost;
            frames_ = 0;
            return;
        }
        case Stage::AwaitHost:
            // Asked again every frame until the endpoint is there or the wait runs out. It is
            // written straight into peer_, which the link then takes whole.
            if (MemberEndpoint(peer_.id, &peer_.endpoint)) {
                // The room's limit says how many further members it takes.
                members_ = std::clamp(LobbyId_GetDataInt(lobby_, "RoomSearchKey_MaxMemberNum"), kOnlineRoomMembers,
                                      kNetRoomMembers);
                NetLink_Process().SetPeer(peer_);
                Log_Line("online: in room %" PRIu64 "; its host %" PRIu64 " plays from %s", lobby_, peer_.id,
                         PeerEndpoint_Text(peer_.endpoint).c_str());
                KnowMember(localId_);
                KnowMember(peer_.id);
                // Started after the host has been set as a peer of the link. The clamp above keeps
                // the number of further members at 0 or more, whatever the room's data says.
                NetLobby_Default()->Start(kLobbyStartGuest | kLobbyStartWebSession, members_ - kOnlineRoomMembers,
                                          peer_.id);
                stage_ = Stage::AwaitLobby;
                frames_ = 0;
            } else if (frames_ >= kCommandRoomEndpointWaitFrames) {
                Fail("the room's host gave no endpoint within 10 s");
            }
            return;
        case Stage::AwaitLobby: StepLobby(); return;
        default: return;
    }
}

void CommandLineRoom::KnowMember(uint64_t member) { NetRoomPeer_Know(member, localId_); }

// The last wait of both roles. A closed link and a failed session are looked at first, so they end
// the wait at once with their own reason instead of running into the time limit.
void CommandLineRoom::StepLobby() {
    NetLobbyState* session = NetLobby_Default();
    if (!session) {
        Fail("the network link closed while the room's session was linking up");
        return;
    }
    if (session->Phase() == kLobbyError) {
        Fail("the room's session failed (code " + std::to_string(session->ErrorCode()) + ")");
        return;
    }
    bool admitted = session->Phase() == kLobbyInRoom;
    // The phase alone satisfies a guest, but a host can be in its room alone. It therefore also
    // needs one linked slot from 1 up; slot 0 is left out of the look.
    if (admitted && session->IsHost()) {
        admitted = false;
        for (int32_t slot = 1; slot < session->MemberCount(); ++slot) admitted |= session->Slot(slot).linked != 0;
    }
    if (admitted) {
        // This choice affects the log text alone: a further member has met the room just as a
        // fighter has.
        if (!session->IsHost() && session->SelfIndex() >= kOnlineRoomMembers)
            Log_Line("online: the room's session holds this machine as further member %u of %u; it stays in the room",
                     unsigned(session->SelfIndex()), unsigned(session->MemberCount()));
        else
            Log_Line("online: the room's session holds the player");
        stage_ = Stage::Done;
        status_ = OnlineRoomStatus::Met;
    } else if (frames_ >= kCommandRoomHostWaitFrames) {
        Fail("the room's session did not link up within a minute (phase " + std::to_string(session->Phase()) + ")");
    }
}

// The session is tested for null before anything is read from it. When it shows both an error and
// a lost link, the error is the one reported.
void CommandLineRoom::StepInRoom() {
    NetLobbyState* session = NetLobby_Default();
    if (!session) {
        Fail("the network link closed while this machine was in the room");
    } else if (session->Phase() == kLobbyError) {
        Fail("the room's session failed (code " + std::to_string(session->ErrorCode()) + ")");
    } else if (session->LinkLossReason() != 0) {
        Fail("the room's host stopped answering (reason " + std::to_string(session->LinkLossReason()) +
             "); this machine left the room");
    }
}

// Meant to be asked again and again: false means no new battle yet, or a failure that the status
// then shows. Waiting for the select or for the profiles does not use the battle up.
bool CommandLineRoom::NextBattle(OnlineRoomBattle* out) {
    NetLobbyState* session = NetLobby_Default();
    if (status_ != OnlineRoomStatus::Met || !session || session->Phase() < kLobbyBattleFirst ||
        session->Phase() > kLobbyBattleLast)
        return false;
    const NetRoomLinkStart start = session->LinkStart();
    // The link start stays readable through all the battle's phases; the remembered id keeps it
    // from being handed out a second time.
    if (start.battleId == battleTold_) return false;
    // A watcher who came while the battle ran takes the fighters its link
    // start names (those decided in the select): the select is over.
    const bool selected = session->PlayOrder().nextMatchKind == kCommandRoomSelectFighters && !start.late;
    if (selected && !FightersChosen(start)) return false;
    if (!session->HoldsBattleProfiles()) return false;
    // Set once there is nothing left to wait for. StepSelect reads the same id as the sign that
    // this battle's select is over.
    battleTold_ = start.battleId;
    OnlineRoomBattle battle;
    std::string why;
    NetRoomBattleLookup lookup = NetRoomBattle_LobbyLookup(lobby_);
    if (!NetRoomBattle_FromLinkStart(start, lookup, &battle, &why)) {
        Fail(why);
        return false;
    }
    // The link start carries the fighters of the room's entries; the ones decided in the select
    // replace them.
    if (selected)
        for (int32_t side = 0; side < 2; ++side) {
            battle.chara[side] = g_BtlSelectSlots[side].chara;
            battle.colour[side] = g_BtlSelectSlots[side].color;
        }
    // Every machine of the battle is a peer of the link.
    NetLink_Process().SetPeer(battle.peer);
    for (const PeerEntry& watcher : battle.watchers) NetLink_Process().SetPeer(watcher);
    *out = battle;
    return true;
}

void CommandLineRoom::BattleStarted() { NetRoomBattle_Started(); }

void CommandLineRoom::BattleOver() { NetRoomBattle_Over(); }

// The host's rule for the room's battles reaches every member as the next
// match's kind (kind 0 is every member's own already), told again whenever
// one more member is linked, so that a member who came later holds it too.
void CommandLineRoom::TellNextMatch() {
    NetLobbyState* session = NetLobby_Default();
    // Outside the room phase nothing is sent and linkedTold_ stays as it was, so a member who
    // links during a battle is told when the phase comes back.
    if (nextMatchKind_ == kCommandRoomKeepFighters || !session || session->Phase() != kLobbyInRoom) return;
    int32_t linked = 0;
    for (int32_t slot = 0; slot < session->MemberCount(); ++slot) linked += session->Slot(slot).linked != 0;
    // Compares the number of linked members with the number at the last telling: told at 2, a
    // third member makes 3 and the kind goes out again. A falling number differs too, and sends it
    // once more.
    if (linked == linkedTold_) return;
    linkedTold_ = linked;
    // The play order's present rule values go along unchanged, so that telling the kind does not
    // alter them.
    session->SendNextMatch(nextMatchKind_, session->PlayOrder().ruleValues);
}

// The battle's select opens once, over the fighters the room's entries name
// (where the cursors start); the battle waits until both fighters are
// decided there, on every member alike: a player picks its own side, the
// other follows the room's record.
bool CommandLineRoom::FightersChosen(const NetRoomLinkStart& start) {
    CharaSelOnlineSetup& setup = g_CharaSelOnlineSetup;
    // A battle id not seen before opens the select and returns false. Later calls with the same id
    // skip this block and just ask whether the select has finished.
    if (selectFor_ != start.battleId) {
        selectFor_ = start.battleId;
        BtlModeInfo_Reset();
        g_BtlModeInfo.playKind = kPlayKindVersusPlayers;
        for (int32_t side = 0; side < 2; ++side) {
            BtlSelectSlot& slot = g_BtlSelectSlots[side];
            slot.control = 0;
            // A side without an entry starts on fighter 0 in the colour of its own number, so two
            // empty sides start in colours 0 and 1.
            slot.chara = start.entries[side].set ? start.entries[side].character : 0;
            slot.color = start.entries[side].set ? start.entries[side].colour : side;
        }
        setup.afterScene = kSceneRoomWait;
        // Left true from an earlier select, this would let the new battle through before anyone
        // has chosen.
        setup.finished = false;
        // The record to compare with starts empty for each battle, so the first choices of this
        // select are logged as changes.
        choicesLogged_ = NetCharaSync().Reset();
        decidedFrames_ = 0;
        Log_Line("online: the room's battle %u goes through character select", start.battleId);
        Scene_Change(kSceneCharaSelect);
        return false;
    }
    if (!setup.active || !setup.finished) return false;
    Log_Line("online: character select chose fighters %d and %d in colours %d and %d", g_BtlSelectSlots[0].chara,
             g_BtlSelectSlots[1].chara, g_BtlSelectSlots[0].color, g_BtlSelectSlots[1].color);
    return true;
}

// While the battle's select runs: each change of the room's record of the
// choices is logged (every member logs the same ones), and the screenshot a
// test asks for is taken once both fighters have shown decided its frames.
void CommandLineRoom::StepSelect() {
    NetLobbyState* session = NetLobby_Default();
    // Runs from the opening of the select until NextBattle hands that battle out: selectFor_ is 0
    // while no select was opened and equals battleTold_ afterwards.
    if (!session || selectFor_ == 0 || selectFor_ == battleTold_ || g_SceneState.scene != kSceneCharaSelect) return;
    // Held as a copy, so both sides are compared against the same state of the record.
    const NetCharaSync choices = session->CharaChoices();
    for (int32_t side = 0; side < 2; ++side) {
        const NetCharaChoice& now = choices.side[side];
        NetCharaChoice& logged = choicesLogged_.side[side];
        if (now.value1 == logged.value1 && now.value2 == logged.value2 && now.decided == logged.decided) continue;
        logged = now;
        if (now.value1 == kCharaSelOnlineNoPick)
            Log_Line("online: the room's select: side %d chooses", side);
        else
            Log_Line("online: the room's select: side %d %s fighter %u in colour %u", side,
                     now.decided ? "decided on" : "picks", unsigned(now.value1), unsigned(now.value2));
    }
    // Counts frames in a row: a single frame without both sides decided starts it over.
    decidedFrames_ = BothSidesDecided() ? decidedFrames_ + 1 : 0;
    const int32_t shot = SelectShotFrame();
    // Tested for equality because the count goes on rising; an unbroken run passes the wanted
    // frame once and gives one screenshot.
    if (shot > 0 && decidedFrames_ == shot) {
        Log_Line("online: screenshot of the room's character select");
        Hook_Call(g_FrameServices.requestScreenshot);
    }
}

// While the room's players fight and this member waits in the room, its
// ask goes to the host, again every few seconds while no answer came.
void CommandLineRoom::StepWatchAsk() {
    NetLobbyState* session = NetLobby_Default();
    if (!session || session->Phase() != kLobbyInRoom || !WatchAskWanted() ||
        session->PlayOrder().presence[0] != kPresenceFighting) {
        // Back to 0 whenever no ask is due, so the first frame of the next fight asks at once.
        watchAskFrames_ = 0;
        return;
    }
    // The count before the increase is tested: 0 asks, then each multiple of
    // kCommandRoomWatchAskEveryFrames, as long as this member is still waiting in the room.
    if (watchAskFrames_++ % kCommandRoomWatchAskEveryFrames != 0) return;
    Log_Line("online: this member asks to watch the battle that runs");
    session->AskToWatch();
}

// False before the room is met, after a failure and while the session is in a battle phase; a
// closed link gives a null session and false as well.
bool CommandLineRoom::Waiting() const {
    const NetLobbyState* session = status_ == OnlineRoomStatus::Met ? NetLobby_Default() : nullptr;
    return session && session->Phase() == kLobbyInRoom;
}
