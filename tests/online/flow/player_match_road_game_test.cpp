// The player-match road as two people walk it by keys, each in a game
// process of their own against one lobby service, in one run. The service
// keeps its data on SQLite: the road's requests are each sent to both
// back-ends by the lobby service's own tests, and the player-match rooms'
// runs of player_match_game_test, player_match_room_rules_game_test and
// subscreen_host_game_test walk the menus' road on PostgreSQL.
//
// A from the main menu goes to "Online", Player Match, create; on the name
// row it rubs out the offered name (its store name) and types "Dusk Court",
// sets eight of the rules away from their defaults with right, and confirms
// the menu: A's room screen shows with that name.
//
// B from the main menu goes to "Online", Player Match, search and confirms:
// its list shows "Dusk Court" with A's id and one member of nine; the room
// info window beside it has two pages of rules and right turns to the
// second. B decides and is in A's room; both room screens list both
// members.
//
// B presses the chat button, goes to the next message category and back,
// picks the third message of the first and sends it: A's chat log gets the
// line with B's id, the message's bytes came over the wire to A as B's
// picker built them, and the message's chat sound is in A's mixed output
// (recorded by SDL's disk audio driver, matched against the sound's own
// samples) after the line came. Then both send a
// message in the same moment, each by keys: on both machines both lines
// come and both members' sounds play. Last B's machine sends a message of a
// category nobody has (40), as a tampered client could: A shows it with the
// fallback text and asks for no sound; a good message sent the same way
// after it plays its sound.
//
// B's machine then sends A a removal notice, as a tampered client could:
// the notice reaches A, but only the owner's notice removes a member, so A
// stays in its room and its log has no lost room.
//
// B opens the room menu and leaves by its last row: B is back at its search
// menu, and A's room screen no longer lists B. A backs out through the
// room's leave question, the create menu, the player-match menu and the top
// menu's leave question to the main menu.
//
// A runs in a child process forked before the services start; B runs in the
// test's process. They meet through marker files in the run's folder.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "lobby_service/lobby_server.h"
#include "menu/main_menu.h"
#include "menu/main_menu_targets.h"
#include "net/dialog/net_common_dialog.h"
#include "net/lobby/lobby_client.h"
#include "net/matchmaking/joined_room_notices.h"
#include "net/matchmaking/session_functions.h"
#include "net/matchmaking/session_manager.h"
#include "net/matchmaking/session_update_requests.h"
#include "net/net_channel.h"
#include "net/net_datagram.h"
#include "net/net_online_data.h"
#include "net/net_receiver.h"
#include "net/net_room_state.h"
#include "net/net_service.h"
#include "net/online_link.h"
#include "net/rooms/room_setting.h"
#include "online/flow/top_machine.h"
#include "online/res/resource_record.h"
#include "online/res/subscreen/room_view_feed.h"
#include "online/res/subscreen/subscreen_host.h"
#include "online/rooms/chat_log.h"
#include "online/rooms/lobby_session.h"
#include "online/rooms/lobby_steps.h"
#include "online/rooms/player_match_root_process.h"
#include "online/rooms/room_menu/room_extra_menu.h"
#include "online/rooms/root_menu_process.h"
#include "online/screens/search/room_row_table.h"
#include "platform/os/folders.h"
#include "services/game_session_requests.h"
#include "services/store_sdk.h"
#include "shell/frame_step.h"
#include "shell/scene_state.h"
#include "sound/bgm_player.h"
#include "sound/sound_device.h"
#include "sound/sound_effect_element.h"
#include "support/game_run.h"
#include "support/kept_screenshots.h"
#include "online_game_steps.h"

namespace fs = std::filesystem;

namespace {

constexpr int32_t kSearchChoice = 0, kCreateChoice = 1;
constexpr const char* kRoomName = "Dusk Court";
// A's store name, which the create menu offers as the room's name and the
// name entry starts from; A rubs it out and types the room's name, which
// the room is made with.
constexpr const char* kOwnerName = "Dusk Owner";
// The create menu's value rows A moves off their defaults (rounds, play
// order, round time, matches in a row, stage, music, training while waiting
// and input delay), top to bottom; the member count and the rank and
// connection rules stay, so that B's search finds the room and the room
// holds nine.
constexpr int32_t kChangedRows[] = {5, 8, 9, 11, 12, 13, 14, 15};
// The chat message B sends: the first category's third message, which has
// a chat sound.
constexpr int32_t kChatCategory = 0, kChatMessage = 2;
// Frames within which a member who left is gone from the others' room
// screens: the room's member time-out and a second to spare.
constexpr int32_t kMemberDropFrames = kNetRoomMemberTimeout + 60;

NetPlayerMatchController& Visit() { return NetPlayerMatchRootProcess_Get().Controller(); }
NetRoomScreenProcess& RoomScreen() { return g_NetSubScreenHost.playerMatch.room; }

uint64_t ReadNumber(const fs::path& file) {
    uint64_t value = 0;
    std::ifstream(file) >> value;
    return value;
}

bool WaitFor(GameRun& game, const fs::path& file, int32_t frames = 30000) {
    return StepUntilPaced(game, [&] { return fs::exists(file); }, frames);
}

int32_t MembersShown() {
    const NetLobbyState* lobby = NetLobby_Default();
    if (!lobby) return 0;
    const NetRoomView view = NetRoomViewFeed_FromLobby(*lobby);
    int32_t members = 0;
    for (const NetRoomLine& line : view.lines) members += line.kind == kRoomLineMember ? 1 : 0;
    return members;
}

// This machine's account as its room has it, or the other member's (0
// while there is none).
// Whether this machine's lobby got a removal notice naming it from a
// member that is not the lobby's owner. The service numbers chat entries
// from 1 across the run's lobbies.
bool RemovalNoticeFromAMember() {
    LobbyClient* client = StoreSdk_Lobby();
    if (!client) return false;
    const uint64_t lobby = GameSession_CurrentLobby();
    for (uint32_t id = 1; id < 4096; ++id) {
        uint8_t bytes[kSessionNoticeBytes] = {};
        uint64_t sender = 0;
        if (client->GetLobbyChatEntry(lobby, id, &sender, bytes, sizeof bytes, nullptr) < int32_t(sizeof bytes))
            continue;
        uint64_t named = 0;
        for (int32_t i = 7; i >= 0; --i) named = named << 8 | bytes[16 + i];
        if (named == client->UserId() && sender != client->GetLobbyOwner(lobby)) return true;
    }
    return false;
}

uint64_t MemberAccount(bool own) {
    const NetLobbyState* lobby = NetLobby_Default();
    if (!lobby) return 0;
    for (int32_t slot = 0; slot < kNetRoomMembers; ++slot)
        if (lobby->IsOwnSlot(slot) == own && lobby->Profile(slot).accountId != 0) return lobby->Profile(slot).accountId;
    return 0;
}

bool RoomScreenShown() {
    return g_NetMenuTop.state == kNetTopPlayerMatch && Visit().State() == kPmInRoom &&
           NetSubScreen_IsInState(kNetSubQueryRoom) && RoomScreen().state == kRoomProcInRoom;
}

bool InMainMenu() { return g_SceneState.scene == kSceneMainMenu && MainMenu_State() == kMainMenuInput; }

bool AtVisitMenu(int32_t menu) {
    return g_NetMenuTop.state == kNetTopPlayerMatch && Visit().State() == menu && !NetLobby_IsBusyCore();
}

// A player's own user folder below the run folder, where its screenshots
// are kept from.
fs::path PlayerFolder(const fs::path& run, const char* name) {
    const fs::path user = run / name;
    fs::create_directories(user);
    g_KeptScreenshotsRun = user;
    Os_SetUserFolder(user.string());
    return user;
}

// Keys pressed one after the other as a person types them: each down for
// two frames and up for two; capitals with the left shift held, '\b' the
// backspace.
void Type(GameRun& game, const std::string& keys) {
    std::string script;
    int32_t frame = 1;
    for (const char c : keys) {
        std::string key = c == ' '    ? "Space"
                          : c == '\b' ? "Backspace"
                                      : std::string(1, char(std::toupper(static_cast<unsigned char>(c))));
        if (std::isupper(static_cast<unsigned char>(c))) key = "Left_Shift " + key;
        script += std::to_string(frame) + " key " + key + "\n" + std::to_string(frame + 2) + " key -\n";
        frame += 4;
    }
    game.Input(script);
    for (size_t i = 0; i < keys.size() * 4 + 2; ++i) game.Step();
}

// From the main menu through "Online" and the sign-in to the top menu, then
// Player Match and its sub-list's create or search; true once the visit's
// menu takes input.
bool WalkToPlayerMatch(GameRun& game, int32_t choice, int32_t fighter) {
    return WalkToOnlineTopMenu(game, fighter) && OnlineSteps_OpenPlayerMatchMenu(game, choice == kCreateChoice);
}

// The chat messages sent in the run: B's by keys (the first category's
// third message, with a sound), A's at the same moment (the first message,
// with another sound), and the category nobody has that B's machine sends
// unasked.
constexpr int32_t kOwnerMessage = 0;
constexpr int32_t kMadeUpCategory = 40;

// Message 101 as it travels: its kind, then the category and the message,
// big-endian.
std::vector<uint8_t> ChatWireBytes(uint32_t category, uint32_t message) {
    return {0x00, 0x65, uint8_t(category >> 24), uint8_t(category >> 16), uint8_t(category >> 8), uint8_t(category),
            uint8_t(message >> 24),  uint8_t(message >> 16),  uint8_t(message >> 8),  uint8_t(message)};
}

// What reached this machine on the room members' reliable channels: the
// message of every type-255 datagram of the room's scope, taken on the
// receive thread just before the channels handle the datagram as before.
class RoomWireTap {
public:
    bool Install() {
        NetService* service = NetLink_Service();
        if (!service) return false;
        NetChannelSet& channels = service->Channels();
        service->Receiver().SetHandler(kNetChannelMessage, [this, &channels](NetRecvDatagram& datagram) {
            Record(datagram);
            channels.OnDatagram(datagram);
        });
        return true;
    }
    bool Holds(const std::vector<uint8_t>& message) const {
        std::lock_guard<std::mutex> hold(lock_);
        return std::find(messages_.begin(), messages_.end(), message) != messages_.end();
    }

private:
    void Record(const NetRecvDatagram& datagram) {
        ByteReader reader = datagram.Reader();
        reader.U8();
        NetChannelHeader header;
        if (!NetDatagram_ReadChannelHeader(reader, &header) || header.scope != kNetScopeRoom) return;
        const size_t length = size_t(std::max(datagram.length, 0));
        if (length < kNetChannelHeaderBytes) return;
        std::lock_guard<std::mutex> hold(lock_);
        messages_.emplace_back(datagram.data + kNetChannelHeaderBytes, datagram.data + length);
    }

    mutable std::mutex lock_;
    std::vector<std::vector<uint8_t>> messages_;
};

// A chat sound of the sample game's set (sound n is "se/network/chat_0n"
// of the staged game), its first channel resampled to `rate` and cut to the
// loudest `frames` frames; empty when the file cannot be read.
std::vector<float> ChatSoundSamples(int32_t sound, uint32_t rate, size_t frames) {
    char name[64];
    std::snprintf(name, sizeof name, "se/network/chat_%02d.wav", sound);
    std::ifstream in(fs::path(TALVORIN_STAGED_GAME) / name, std::ios::binary);
    const std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto u16 = [&](size_t at) { return uint32_t(file[at] | file[at + 1] << 8); };
    const auto u32 = [&](size_t at) { return u16(at) | u16(at + 2) << 16; };
    uint32_t channels = 0, sourceRate = 0;
    std::vector<float> source;
    for (size_t at = 12; at + 8 <= file.size();) {
        const std::string id(file.begin() + long(at), file.begin() + long(at + 4));
        const size_t size = u32(at + 4), body = at + 8;
        if (body + size > file.size()) break;
        if (id == "fmt " && size >= 16 && u16(body) == 1 && u16(body + 14) == 16) {
            channels = u16(body + 2);
            sourceRate = u32(body + 4);
        } else if (id == "data" && channels > 0) {
            for (size_t i = body; i + 2 * channels <= body + size; i += 2 * channels)
                source.push_back(float(int16_t(u16(i))));
        }
        at = body + size + (size & 1);
    }
    if (source.empty() || sourceRate == 0 || rate == 0) return {};
    std::vector<float> resampled;
    for (size_t i = 0;; ++i) {
        const double x = double(i) * sourceRate / rate;
        const size_t j = size_t(x);
        if (j + 1 >= source.size()) break;
        resampled.push_back(float(source[j] + (source[j + 1] - source[j]) * (x - double(j))));
    }
    if (resampled.size() <= frames) return resampled;
    // The loudest stretch: the one with the most energy.
    size_t best = 0;
    double energy = 0, bestEnergy = -1;
    for (size_t i = 0; i < resampled.size(); ++i) {
        energy += double(resampled[i]) * resampled[i];
        if (i >= frames) energy -= double(resampled[i - frames]) * resampled[i - frames];
        if (i + 1 >= frames && energy > bestEnergy) {
            bestEnergy = energy;
            best = i + 1 - frames;
        }
    }
    return std::vector<float>(resampled.begin() + long(best), resampled.begin() + long(best + frames));
}

// This machine's sound output as SDL's disk audio driver records it: 16-bit
// stereo frames written as the device plays them.
class MixedOutput {
public:
    static fs::path File(const fs::path& user) { return user / "mixed-output.raw"; }
    // Set before the game opens its sound device.
    static void RecordTo(const fs::path& user) {
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", File(user).c_str(), 1);
    }
    explicit MixedOutput(const fs::path& user) : file_(File(user)) {}
    // Bytes recorded so far.
    uintmax_t Size() const {
        std::error_code error;
        const uintmax_t size = fs::file_size(file_, error);
        return error ? 0 : size;
    }
    // How well `sound` matches the recording's left channel at its best
    // start among the bytes from..to: the normalised correlation, 1 for the
    // very samples at any volume, near 0 for anything else.
    double Match(const std::vector<float>& sound, uintmax_t from, uintmax_t to) const {
        std::ifstream in(file_, std::ios::binary);
        const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const size_t first = size_t(from / 4), last = std::min(size_t(to / 4), bytes.size() / 4);
        if (sound.empty() || last < first + sound.size()) return 0;
        std::vector<float> left(last - first);
        for (size_t i = 0; i < left.size(); ++i) {
            const size_t at = (first + i) * 4;
            left[i] = float(int16_t(uint8_t(bytes[at]) | uint8_t(bytes[at + 1]) << 8));
        }
        double soundEnergy = 0;
        for (const float v : sound) soundEnergy += double(v) * v;
        double windowEnergy = 0;
        for (size_t i = 0; i < sound.size(); ++i) windowEnergy += double(left[i]) * left[i];
        double best = 0;
        for (size_t lag = 0; lag + sound.size() <= left.size(); ++lag) {
            if (lag > 0) {
                windowEnergy += double(left[lag + sound.size() - 1]) * left[lag + sound.size() - 1];
                windowEnergy -= double(left[lag - 1]) * left[lag - 1];
            }
            if (windowEnergy < 1e6) continue;
            double dot = 0;
            for (size_t i = 0; i < sound.size(); ++i) dot += double(left[lag + i]) * sound[i];
            best = std::max(best, dot / std::sqrt(windowEnergy * soundEnergy));
        }
        return best;
    }

private:
    fs::path file_;
};

// A chat sound's loudest tenth of a second is what is looked for; it counts
// as heard above this match (the menus' other sounds go on beneath it).
constexpr double kHeardMatch = 0.7;
// Where the owner's recording holds what: its output rate, and B's first
// chat line's arrival and the end of the time its sound had (bytes of the
// recording).
struct OutputMarks {
    uintmax_t rate = 0, line = 0, heardUntil = 0;
};
OutputMarks ReadOutputMarks(const fs::path& file) {
    OutputMarks marks;
    std::ifstream(file) >> marks.rate >> marks.line >> marks.heardUntil;
    return marks;
}

// Each member place's chat sounds as this machine plays them: the sound a
// slot loaded, once it starts playing. Polled every frame, since a slot
// shows that it played for one frame only.
struct ChatSoundsHeard {
    void Poll() {
        const NetRoomMemberTable& sounds = RoomScreen().visual.chatWindow.memberSounds;
        for (int32_t place = 0; place < kNetChatSoundPlaces; ++place) {
            const NetChatSoundSlot& slot = sounds.Slot(place);
            if (slot.active) loading[size_t(place)] = slot.activeSound;
            if (slot.state == kChatSoundPlayed && slot.holder.Element())
                played[size_t(place)].push_back(loading[size_t(place)]);
            if (slot.pending || slot.active) asked |= 1u << place;
        }
    }
    void Clear() { *this = ChatSoundsHeard(); }
    bool Played(int32_t place, int32_t sound) const {
        if (place < 0 || place >= kNetChatSoundPlaces) return false;
        const std::vector<int32_t>& list = played[size_t(place)];
        return std::find(list.begin(), list.end(), sound) != list.end();
    }
    int32_t loading[kNetChatSoundPlaces] = {-1, -1, -1, -1, -1, -1, -1, -1, -1};
    std::vector<int32_t> played[kNetChatSoundPlaces];
    // The places that asked for a sound.
    uint32_t asked = 0;
};

// Frames as StepUntilPaced runs them, the chat sounds polled on each.
bool StepHearing(GameRun& game, ChatSoundsHeard& heard, const std::function<bool()>& done, int32_t limit) {
    return StepUntilPaced(game, [&] {
        heard.Poll();
        return done();
    }, limit);
}

// Frames for about `ms` of wall time, the chat sounds polled on each.
void StepFor(GameRun& game, ChatSoundsHeard& heard, int32_t ms) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    StepHearing(game, heard, [&] { return std::chrono::steady_clock::now() >= until; }, 100000);
}

// The room slot of the member with `account` on this machine; -1 none.
int32_t SlotOf(uint64_t account) {
    const NetLobbyState* lobby = NetLobby_Default();
    if (!lobby || account == 0) return -1;
    for (int32_t slot = 0; slot < kNetRoomMembers; ++slot)
        if (lobby->Profile(slot).accountId == account) return slot;
    return -1;
}

// The lines in this machine's chat log from `account` with the message.
int32_t ChatLinesFrom(uint64_t account, int32_t category, int32_t message) {
    const NetChatLog& log = NetChatLog_Get();
    int32_t lines = 0;
    for (int32_t i = 0; i < log.count && i < kNetChatLogEntries; ++i) {
        const NetChatLogEntry& entry = log.entries[size_t(i)];
        lines += entry.used && entry.sender.set && account != 0 && entry.sender.accountId == account &&
                 entry.category == category && entry.message == message;
    }
    return lines;
}

bool ChatLineFrom(uint64_t account) { return ChatLinesFrom(account, kChatCategory, kChatMessage) > 0; }

void PrintChatLog(const char* who) {
    const NetChatLog& log = NetChatLog_Get();
    for (int32_t i = 0; i < log.count && i < kNetChatLogEntries; ++i)
        std::fprintf(stderr, "player %s: chat line %d from %llu: %d, %d\n", who, i,
                     static_cast<unsigned long long>(log.entries[size_t(i)].sender.accountId),
                     log.entries[size_t(i)].category, log.entries[size_t(i)].message);
}

// The picker opened with the chat button, on its first category's first
// message; false when it does not open.
bool OpenChatPicker(GameRun& game) {
    NetRoomScreenProcess& room = RoomScreen();
    game.Press("key U");
    return StepUntilPaced(game, [&] { return room.stampMenu.state == kStampRunning; }, 120);
}

// Both players send a chat message in the same moment: each opens its
// picker, says so, and decides as soon as it sees the other's picker open
// too. True once this machine's log holds both new lines, each from its
// sender's account, and both members' sounds played here. Every frame from
// the decide on is watched, since a sound's whole load can pass in a few.
bool ChatTogether(GameRun& game, const fs::path& run, const char* self, const char* other, int32_t ownMessage,
                  int32_t otherMessage, uint64_t otherAccount, ChatSoundsHeard& heard) {
    if (!OpenChatPicker(game)) return false;
    const NetChatMessagePicker& picker = RoomScreen().picker;
    if (picker.category != kChatCategory) return false;
    for (int32_t i = 0; i < 8 && picker.cursor.top + picker.cursor.row != ownMessage; ++i)
        game.Press(picker.cursor.top + picker.cursor.row < ownMessage ? "key S" : "key W");
    for (int32_t i = 0; i < 10; ++i) game.Step();
    const uint64_t own = MemberAccount(true);
    const int32_t ownBefore = ChatLinesFrom(own, kChatCategory, ownMessage);
    const int32_t otherBefore = ChatLinesFrom(otherAccount, kChatCategory, otherMessage);
    // Cleared before the other may send: its line can come before this
    // machine's decide.
    heard.Clear();
    OnlineSteps_Mark(run / (std::string(self) + "-picker"));
    if (!StepHearing(game, heard, [&] { return fs::exists(run / (std::string(other) + "-picker")); }, 20000))
        return false;
    game.Input("1 key J\n3 key\n");
    const int32_t ownSound = NetChatLog_MessageSound(kChatCategory, ownMessage);
    const int32_t otherSound = NetChatLog_MessageSound(kChatCategory, otherMessage);
    const bool both = StepHearing(game, heard, [&] {
        return ChatLinesFrom(own, kChatCategory, ownMessage) > ownBefore &&
               ChatLinesFrom(otherAccount, kChatCategory, otherMessage) > otherBefore &&
               heard.Played(SlotOf(own), ownSound) && heard.Played(SlotOf(otherAccount), otherSound);
    }, 20000);
    if (!both)
        for (int32_t place = 0; place < kNetChatSoundPlaces; ++place)
            for (const int32_t sound : heard.played[size_t(place)])
                std::fprintf(stderr, "player %s: place %d played sound %d (own place %d, the other's %d)\n", self,
                             place, sound, SlotOf(own), SlotOf(otherAccount));
    return both;
}

struct Failure {
    int code = 0;
    void Set(int withCode, const char* what) {
        std::fprintf(stderr, "player A: %s (top %d, visit %d, leave reason %d, failed step %d, error %d)\n", what,
                     g_NetMenuTop.state, Visit().State(), Visit().LeaveReason(), NetLobbySteps_GetFailedStep(),
                     NetLobbySteps_GetError());
        code = withCode;
    }
};

// A's part: the named room with its rules, B's chat line and sound, and the
// way back to the main menu.
void OwnerRoad(GameRun& game, const fs::path& run, const fs::path& shots, Failure& failure) {
    const auto fail = [&](int code, const char* what) { failure.Set(code, what); };
    if (!WalkToPlayerMatch(game, kCreateChoice, 0)) return fail(10, "the create menu did not open");
    // The name row opens the text entry on the offered name; the name is
    // rubbed out and typed anew.
    game.Press("key S");
    game.Press("key J");
    for (int32_t i = 0; i < 10; ++i) game.Step();
    Type(game, std::string(std::char_traits<char>::length(kOwnerName), '\b'));
    Type(game, kRoomName);
    ShootKept(game, shots, "pm_create_name_entry.png");
    game.Press("key Return");
    for (int32_t i = 0; i < 10; ++i) game.Step();
    int32_t row = 1;
    for (const int32_t changed : kChangedRows) {
        for (; row < changed; ++row) game.Press("key S");
        game.Press("key D");
    }
    for (int32_t i = 0; i < 20; ++i) game.Step();
    ShootKept(game, shots, "pm_create_menu_named.png");
    // The menu's confirm button (START) creates the room from any row.
    game.Press("key Return");
    if (!StepUntilPaced(game, RoomScreenShown, 1500)) return fail(11, "the room screen did not show");
    // The room was made with the name, and its screen shows it as the title.
    const NetLobbyState* lobby = NetLobby_Default();
    if (std::string(g_NetRoomSetting.name) != kRoomName || !lobby ||
        std::string(NetRoomViewFeed_FromLobby(*lobby).title.name) != kRoomName)
        return fail(12, "the room is not named as typed");
    if (!StepUntilPaced(game, [] { return MemberAccount(true) != 0; }, 600)) return fail(22, "A has no account in its room");
    // Lives as long as the process: the receive thread may still call it.
    static RoomWireTap tap;
    if (!tap.Install()) return fail(34, "A has no network service in its room");
    OnlineSteps_Mark(run / "a-in-room", std::to_string(MemberAccount(true)));
    if (!StepUntilPaced(game, [] { return MembersShown() == 2; }, 30000)) return fail(13, "B never showed in the room");
    OnlineSteps_Mark(run / "a-saw-b");

    // B's chat line comes with B's id and the bytes B's picker built, and
    // its sound plays here (the recording of it is looked at after the run).
    ChatSoundsHeard heard;
    const MixedOutput output(run / "a");
    // The line is marked where the recording stood before the frame it came
    // in: its sound starts in that frame, and the sound thread goes on
    // recording while this one is held up.
    uintmax_t beforeFrame = output.Size(), lineAt = 0;
    if (!StepHearing(game, heard, [&] {
            if (ChatLineFrom(MemberAccount(false))) return lineAt = beforeFrame, true;
            beforeFrame = output.Size();
            return false;
        }, 20000)) {
        PrintChatLog("A");
        return fail(14, "B's chat line never came");
    }
    const int32_t guestSlot = SlotOf(MemberAccount(false));
    if (!StepHearing(game, heard, [&] {
            return heard.Played(guestSlot, NetChatLog_MessageSound(kChatCategory, kChatMessage));
        }, 600))
        return fail(24, "B's chat sound was never played");
    for (int32_t i = 0; i < 4; ++i) game.Step();
    // Shot while the newest line still flashes.
    ShootKept(game, shots, "room_chat_log.png");
    StepFor(game, heard, 1500);
    // The recording is looked at once both games have ended: a game that
    // stops its frames meanwhile would miss its room's keep-alives.
    OnlineSteps_Mark(run / "a-output-marks", std::to_string(Sound_GetDevice()->rate) + " " + std::to_string(lineAt) + " " +
                                                 std::to_string(output.Size()));
    if (!tap.Holds(ChatWireBytes(kChatCategory, kChatMessage)))
        return fail(27, "B's message did not come over the wire as 00 65 00 00 00 00 00 00 00 02");
    OnlineSteps_Mark(run / "a-heard");

    // Both send in the same moment: both lines, both sounds.
    if (!ChatTogether(game, run, "a", "b", kOwnerMessage, kChatMessage, MemberAccount(false), heard)) {
        PrintChatLog("A");
        return fail(28, "A did not get both lines with both sounds when both chatted at once");
    }
    // Their sounds die away before the next message.
    StepFor(game, heard, 1500);

    // B's machine sends a category nobody has: the line shows the fallback
    // text, and nothing asks for a sound.
    heard.Clear();
    OnlineSteps_Mark(run / "a-listening");
    const uint64_t guest = MemberAccount(false);
    if (!StepHearing(game, heard, [&] { return ChatLinesFrom(guest, kMadeUpCategory, 0) > 0; }, 20000)) {
        PrintChatLog("A");
        return fail(29, "B's made-up category never came");
    }
    StepFor(game, heard, 1000);
    const NetChatLog& log = NetChatLog_Get();
    const char* fallback = g_NetMenuRes.Text(kNetPlayerMatchText, kNetChatFallbackRow);
    for (int32_t i = 0; i < log.count && i < kNetChatLogEntries; ++i) {
        const NetChatLogEntry& entry = log.entries[size_t(i)];
        if (entry.category == kMadeUpCategory &&
            (!fallback || *fallback == '\0' || std::string(NetChatLog_EntryText(entry)) != fallback))
            return fail(30, "the made-up category does not show the fallback text");
    }
    if (heard.asked != 0) return fail(31, "the made-up category asked for a sound");
    if (!tap.Holds(ChatWireBytes(kMadeUpCategory, 0)))
        return fail(33, "the made-up category did not come over the wire as 00 65 00 00 00 28 00 00 00 00");
    OnlineSteps_Mark(run / "a-made-up");
    // A good message sent the same way afterwards plays its sound: the
    // silence was the made-up category's.
    heard.Clear();
    if (!StepHearing(game, heard, [&] {
            return heard.Played(guestSlot, NetChatLog_MessageSound(kChatCategory, kChatMessage));
        }, 20000))
        return fail(36, "B's message sent after the made-up category played no sound");
    OnlineSteps_Mark(run / "a-heard-again");

    // B's machine sends this machine a removal notice: it comes, and the
    // room stays.
    if (!WaitFor(game, run / "b-removal-sent", 20000)) return fail(37, "B never sent its removal notice");
    if (!StepUntilPaced(game, RemovalNoticeFromAMember, 1200)) return fail(38, "B's removal notice never reached A");
    for (int32_t i = 0; i < 120; ++i) game.Step();
    if (!RoomScreenShown() || MembersShown() != 2) return fail(39, "A left its room on a removal notice from B");
    OnlineSteps_Mark(run / "a-kept-room");

    // B leaves by the room menu, and its line goes from A's room screen
    // once A's room misses B (its keep-alives stop: 480 frames), not when
    // B's game ends.
    if (!WaitFor(game, run / "b-left")) return fail(15, "B never left");
    if (!StepUntilPaced(game, [] { return MembersShown() == 1; }, kMemberDropFrames))
        return fail(23, "A's room screen kept B's line after B left");
    for (int32_t i = 0; i < 30; ++i) game.Step();
    // A backs out: the room's leave question, the create menu, the
    // player-match menu, the top menu and its leave question.
    game.Press("key K");
    if (!StepUntilPaced(game, [] { return NetCommonDlg_IsShown() && NetCommonDlg_CurrentRow() == kPmRowLeaveAskHost; },
                        300))
        return fail(16, "the owner's leave question did not show");
    for (int32_t i = 0; i < 12; ++i) game.Step();
    game.Press("key J");
    if (!StepUntilPaced(game, [] { return AtVisitMenu(kPmCreateMenu); }, 3000))
        return fail(17, "A did not get back to the create menu");
    for (int32_t i = 0; i < 30; ++i) game.Step();
    game.Press("key K");
    if (!StepUntilPaced(game, [] {
            return g_NetMenuTop.state == kNetTopPlayerMatchMenu &&
                   g_NetSubScreenHost.playerMatch.rootMenu.state == kPmRootChoosing;
        }, 900))
        return fail(18, "A did not get back to the player-match menu");
    game.Press("key K");
    if (!StepUntilPaced(game, OnlineSteps_InTopMenu, 900)) return fail(19, "A did not get back to the top menu");
    for (int32_t i = 0; i < 20; ++i) game.Step();
    game.Press("key K");
    if (!StepUntilPaced(game, [] { return NetCommonDlg_IsShown() && NetCommonDlg_CurrentRow() == kNetRowConfirmLeave; },
                        300))
        return fail(20, "the top menu's leave question did not show");
    game.Press("key J");
    if (!StepUntilPaced(game, InMainMenu, 1500)) return fail(21, "A did not get back to the main menu");
    OnlineSteps_Mark(run / "a-main-menu");
}

int RunOwner(const fs::path& run, const fs::path& shots, uint16_t port) {
    const fs::path user = PlayerFolder(run, "a");
    setenv("TALVORIN_LOBBY_SERVICE", ("127.0.0.1:" + std::to_string(port)).c_str(), 1);
    setenv("TALVORIN_USER_NUMBER", "1", 1);
    setenv("TALVORIN_PERSONA_NAME", kOwnerName, 1);
    MixedOutput::RecordTo(user);
    Failure failure;
    const int status = GameRun::Play({{}, user, "", 7}, [&](GameRun& game) {
        g_FrameLoop.skipAlways = kSkipDrawAndPace;
        OwnerRoad(game, run, shots, failure);
        WaitFor(game, run / "b-done", 20000);
    });
    return failure.code ? failure.code : status;
}

// B's part: the search, the room info pages, the join, the chat and the
// leave by the room menu.
void SearcherRoad(GameRun& game, const fs::path& run, const fs::path& shots) {
    g_FrameLoop.skipAlways = kSkipDrawAndPace;
    ASSERT_TRUE(WalkToPlayerMatch(game, kSearchChoice, 1)) << "top " << g_NetMenuTop.state << " visit "
                                                         << Visit().State();
    ASSERT_TRUE(WaitFor(game, run / "a-in-room")) << "A never reached its room";
    const uint64_t a = ReadNumber(run / "a-in-room");
    for (int32_t i = 0; i < 20; ++i) game.Step();
    // The title row confirms the search.
    game.Press("key J");
    const CPlayerMatchSearchResultProcess& list = g_NetSubScreenHost.playerMatch.results;
    ASSERT_TRUE(StepUntilPaced(game, [&] {
        return NetSubScreen_IsInState(kNetSubQuerySearchResults) && list.state == kPmResultInput;
    }, 1500)) << "visit " << Visit().State() << " list " << Visit().RoomList().State();
    ASSERT_GE(g_NetRoomRowTable.count, 1);
    const NetRoomSearchRow& found = g_NetRoomRowTable.rows[0];
    EXPECT_STREQ(found.name, kRoomName);
    EXPECT_EQ(found.owner.idRef.accountId, a) << "the row names A";
    EXPECT_EQ(found.members, 1);
    EXPECT_EQ(found.capacity, 9);
    for (int32_t i = 0; i < 40; ++i) game.Step();
    ShootKept(game, shots, "pm_search_results.png");

    // The room's changed rules fill two pages; right turns to the second.
    NetRoomInfoRecord info;
    NetRoomSearchRow_FillInfo(found, info);
    EXPECT_GE(NetRoomInfoWindow::PageCount(info), 2) << NetRoomInfo_ListedLines(info) << " lines listed";
    EXPECT_EQ(list.visual.info.Page(), 0);
    game.Press("key D");
    for (int32_t i = 0; i < 10; ++i) game.Step();
    EXPECT_EQ(list.visual.info.Page(), 1);
    ShootKept(game, shots, "pm_room_info_page2.png");

    game.Press("key J");
    ASSERT_TRUE(StepUntilPaced(game, RoomScreenShown, 1500))
        << "visit " << Visit().State() << " list " << Visit().RoomList().State();
    EXPECT_FALSE(NetLobby_Default()->IsHost()) << "B is a guest";
    ASSERT_TRUE(StepUntilPaced(game, [] { return MembersShown() == 2; }, 3000)) << MembersShown();
    ASSERT_TRUE(WaitFor(game, run / "a-saw-b", 20000)) << "A's room screen never listed B";
    for (int32_t i = 0; i < 240; ++i) game.Step();
    ShootKept(game, shots, "pm_room_joined.png");

    // The chat button opens the picker; the shoulder buttons go to the next
    // category and back; the third message is sent.
    NetRoomScreenProcess& room = RoomScreen();
    game.Press("key U");
    ASSERT_TRUE(StepUntilPaced(game, [&] { return room.stampMenu.state == kStampRunning; }, 120))
        << "the picker did not open (state " << room.stampMenu.state << ")";
    game.Press("key L");
    EXPECT_EQ(room.picker.category, 1) << "the next category";
    game.Press("key O");
    EXPECT_EQ(room.picker.category, kChatCategory) << "back to the first";
    for (int32_t i = 0; i < kChatMessage; ++i) game.Press("key S");
    EXPECT_EQ(room.picker.cursor.top + room.picker.cursor.row, kChatMessage);
    for (int32_t i = 0; i < 10; ++i) game.Step();
    ShootKept(game, shots, "room_chat_picker.png");
    game.Press("key J");
    EXPECT_TRUE(StepUntilPaced(game, [&] { return !room.stampMenu.open; }, 120)) << "the picker stayed";
    // The decide was the picker's: B, the second fighter, is not ready.
    EXPECT_EQ(Visit().InRoom().ReadyMarks()[1], 0) << "the picker's decide readied B";
    ASSERT_TRUE(WaitFor(game, run / "a-heard", 20000)) << "A's log never got B's line with its sound";

    // Both send in the same moment: both lines and both sounds here too.
    ChatSoundsHeard heard;
    ASSERT_TRUE(ChatTogether(game, run, "b", "a", kChatMessage, kOwnerMessage, a, heard))
        << (PrintChatLog("B"), "B did not get both lines with both sounds when both chatted at once");

    // A message of a category nobody has, as a tampered client would send
    // it: here too it shows the fallback text and asks for no sound.
    ASSERT_TRUE(WaitFor(game, run / "a-listening", 20000));
    heard.Clear();
    NetLobby_Default()->SendStamp(kMadeUpCategory, 0);
    ASSERT_TRUE(StepHearing(game, heard, [] { return ChatLinesFrom(MemberAccount(true), kMadeUpCategory, 0) > 0; },
                            600));
    StepFor(game, heard, 500);
    EXPECT_EQ(heard.asked, 0u) << "the made-up category asked for a sound";
    ASSERT_TRUE(WaitFor(game, run / "a-made-up", 20000)) << "A did not show the made-up category as it should";
    NetLobby_Default()->SendStamp(kChatCategory, kChatMessage);
    EXPECT_TRUE(WaitFor(game, run / "a-heard-again", 20000)) << "A did not hear a good message after the made-up one";

    // A removal notice at A from this machine, which is not the room's
    // owner: A stays in its room.
    {
        const JoinedRoomMemberList members = SessionManager_Get().JoinedRoom().Members();
        const int32_t at = members.Find(a);
        ASSERT_GE(at, 0) << "A is not in B's joined room";
        const JoinedRoomEntry& owner = members.Entry(at);
        ASSERT_NE(GameSessionRoom_SendNoticeLocked(owner.account, owner.join_time, 0), kNoticeFailed);
    }
    OnlineSteps_Mark(run / "b-removal-sent");
    ASSERT_TRUE(WaitFor(game, run / "a-kept-room", 20000)) << "A did not keep its room after B's removal notice";
    EXPECT_TRUE(RoomScreenShown()) << "B's own room went with its notice";

    // The room menu's last row leaves the room for the search menu.
    PlayerMatchExtraMenu& menu = PlayerMatchExtraMenu_Get();
    game.Press("key Return");
    ASSERT_TRUE(StepUntilPaced(game, [&] { return menu.frame.IsOpen(); }, 120)) << "the room menu did not open";
    for (int32_t i = 0; i < 10; ++i) game.Step();
    ShootKept(game, shots, "pm_room_menu.png");
    for (int32_t i = 0; i < kRoomMenuRows && menu.cursor.top + menu.cursor.row != kRowLeave; ++i) game.Press("key S");
    ASSERT_EQ(menu.cursor.top + menu.cursor.row, kRowLeave);
    game.Press("key J");
    ASSERT_TRUE(StepUntilPaced(game, NetCommonDlg_IsShown, 60)) << "the leave question did not show";
    for (int32_t i = 0; i < 12; ++i) game.Step();
    game.Press("key J");
    ASSERT_TRUE(StepUntilPaced(game, [] { return AtVisitMenu(kPmSearchMenu); }, 3000))
        << "top " << g_NetMenuTop.state << " visit " << Visit().State();
    OnlineSteps_Mark(run / "b-left");
    EXPECT_TRUE(WaitFor(game, run / "a-main-menu", 20000)) << "A never got back to the main menu";
}

TEST(PlayerMatchRoadGame, ARoomNamedByKeysIsFoundReadPageByPageJoinedChattedInAndLeftByTheRoomMenu) {
    const fs::path shots = fs::path(TALVORIN_SCREENSHOT_DIR);
    fs::create_directories(shots);
    const fs::path run = KeptScreenshots_Start(shots).parent_path();
    std::string error;
    LobbyServer service;
    const pid_t owner = ForkPlayerBesideServices([&](uint16_t port) { return port ? RunOwner(run, shots, port) : 2; },
                                                 [&]() -> uint16_t {
        const bool started = service.Start(LobbyServerConfig{"127.0.0.1", 0, (run / "lobby.db").string()}, &error);
        return started ? uint16_t(service.Port()) : 0;
    });
    ASSERT_GE(owner, 0);
    if (service.Port() == 0) {
        waitpid(owner, nullptr, 0);
        FAIL() << error;
    }

    const fs::path user = PlayerFolder(run, "b");
    setenv("TALVORIN_LOBBY_SERVICE", ("127.0.0.1:" + std::to_string(service.Port())).c_str(), 1);
    setenv("TALVORIN_USER_NUMBER", "2", 1);
    setenv("TALVORIN_PERSONA_NAME", "Searcher", 1);
    int32_t guestSoundId = -1;
    const int status = GameRun::Play({{}, user, "", 7}, [&](GameRun& game) {
        SearcherRoad(game, run, shots);
        guestSoundId = NetChatLog_MessageSound(kChatCategory, kChatMessage);
    });
    EXPECT_EQ(status, 0);
    OnlineSteps_Mark(run / "b-done");
    int ownerStatus = 0;
    ASSERT_EQ(waitpid(owner, &ownerStatus, 0), owner);
    ASSERT_TRUE(WIFEXITED(ownerStatus));
    EXPECT_EQ(WEXITSTATUS(ownerStatus), 0) << "player A's run (its reason is in the log above)";
    // A's room ended only by A's own leave, never as a lost room.
    std::ifstream ownerLog(run / "a" / "talvorin.log");
    const std::string ownerLines((std::istreambuf_iterator<char>(ownerLog)), std::istreambuf_iterator<char>());
    EXPECT_FALSE(ownerLines.empty()) << "A's log";
    EXPECT_EQ(ownerLines.find("the room is lost"), std::string::npos) << "A's log has a lost room";

    // A's recorded output: B's chat sound is there after its line came.
    const OutputMarks marks = ReadOutputMarks(run / "a-output-marks");
    ASSERT_GT(marks.rate, 0u) << "A never heard B's chat line";
    const uint32_t rate = uint32_t(marks.rate);
    const uintmax_t second = marks.rate * 4;
    const MixedOutput output(run / "a");
    const std::vector<float> guestSound = ChatSoundSamples(guestSoundId, rate, rate / 10);
    ASSERT_FALSE(guestSound.empty()) << "the sample chat sound " << guestSoundId << " could not be read";
    ASSERT_GE(marks.line, second) << "a second of output before B's line";
    const double before = output.Match(guestSound, marks.line - second, marks.line);
    const double after = output.Match(guestSound, marks.line, marks.heardUntil);
    std::fprintf(stderr, "A's output matches B's chat sound %.2f in the second before its line, %.2f after\n", before,
                 after);
    // The second before the line is printed, not judged: the menus' own
    // sounds, which go on every half second or so, can match the sample
    // chat sound as closely as the sound itself.
    EXPECT_GE(after, kHeardMatch) << "B's chat sound is not in A's mixed output";
    // The recording is tens of megabytes: kept only to look into a failure.
    if (!HasFailure()) fs::remove(MixedOutput::File(run / "a"));

}

}  // namespace
