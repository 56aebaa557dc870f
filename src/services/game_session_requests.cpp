/*
 * Creates, joins and leaves online sessions, each of which is a lobby of the lobby service. Each
 * Prepare checks the request on the caller's side and returns a job, or null when the request
 * cannot be run. The create and join jobs start a lobby call, wait for its completion through a
 * shared outcome, then write session data and report a state on the run. The jobs also keep
 * g_currentLobby up to date, which the rest of the program reads through GameSession_CurrentLobby.
 */
#include "services/game_session_requests.h"

#include <atomic>
#include <charconv>
#include <cstdio>
#include <cstring>

#include "net/lobby/lobby_client.h"
#include "platform/store/ping_estimates.h"
#include "services/store_sdk.h"

namespace {
// How long a session request waits for the lobby service's answer.
constexpr int32_t kSessionCallLimitMs = 10000;
constexpr int32_t kSessionLobbyType = 2;  // public
// Added to an attribute's array index to form its key: index 0 of the ints is written as
// RoomSearchKey_SearchAttributes_Int_7, of the bools as Bool_17 and of the strings as String_27.
// Changing a base renames the keys that searches have to match.
constexpr int kIntKeyBase = 7;
constexpr int kBoolKeyBase = 17;
constexpr int kStringKeyBase = 27;

// The lobby the last create or join ended in, 0 for none. Atomic because jobs write it on their
// worker while other threads may read it.
std::atomic<uint64_t> g_currentLobby{0};

// A lobby call's answer, shared between the worker that waits for it and the
// completion that runs on the game thread.
struct LobbyCallOutcome {
    // Completions store this last: the waiting worker reads the other fields as soon as it sees
    // true.
    std::atomic<bool> done{false};
    std::atomic<uint64_t> lobby{0};
    // The service turned the join away because every seat is taken.
    std::atomic<bool> full{false};
};

// The whole text must be a decimal number that fits 64 bits. "123" gives 123; an empty text,
// "123x" or a number too large gives 0.
uint64_t ParseSessionId(const std::string& text) {
    uint64_t id = 0;
    const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), id);
    return failure == std::errc() && end == text.data() + text.size() ? id : 0;
}

// Waits for a call's outcome; a call that does not answer in time is
// cancelled so its late answer changes nothing.
bool AwaitCall(WebApiRun& run, LobbyClient* client, uint64_t handle, const LobbyCallOutcome& outcome) {
    // The completion holds its own reference to the outcome, so an answer arriving around the time
    // limit still writes to live memory.
    if (run.WaitFor([&] { return outcome.done.load(); }, kSessionCallLimitMs)) return true;
    client->CancelCall(handle);
    return false;
}

// Writes the creator's ping location into the session; false when there is
// none to write.
bool WritePingLocation(LobbyClient* client, uint64_t lobby, bool lobbyToo) {
    const std::string location = StorePing_LocalLocation();
    if (location.empty()) return false;
    // Only the creator writes the lobby's own copy; a joining member writes just its member data.
    if (lobbyToo) client->SetLobbyData(lobby, "RoomPropertyKey_PingLocation", location);
    client->SetLobbyMemberData(lobby, "MemberPropertyKey_PingLocation", location);
    return true;
}

// A copy of the request's settings, taken in Prepare, so the job on the worker does not read the
// request object itself.
struct CreateParams {
    int32_t maxMembers = 0;
    int32_t maxSpectators = 0;
    std::string customData1;
    std::string customData2;
    std::string roomType;
    std::array<SessionIntAttribute, kSessionAttributes> ints{};
    std::array<SessionBoolAttribute, kSessionAttributes> bools{};
    std::array<SessionStringAttribute, kSessionAttributes> strings{};
};

// The session's lobby data in the order it is written.
std::vector<std::pair<std::string, std::string>> SessionData(const CreateParams& p) {
    std::vector<std::pair<std::string, std::string>> data;
    data.emplace_back("RoomSearchKey_MaxMemberNum", std::to_string(p.maxMembers));
    data.emplace_back("RoomSearchKey_MaxSpectatorNum", std::to_string(p.maxSpectators));
    // Custom data may hold arbitrary bytes, so it is written as hex text; when empty, its key is
    // left out altogether.
    if (!p.customData1.empty())
        data.emplace_back("RoomSearchKey_CustomData1", Session_HexText(p.customData1.data(), p.customData1.size()));
    if (!p.customData2.empty())
        data.emplace_back("RoomSearchKey_CustomData2", Session_HexText(p.customData2.data(), p.customData2.size()));
    data.emplace_back("RoomSearchKey_RoomType", p.roomType);
    for (int i = 0; i < kSessionAttributes; ++i)
        if (p.ints[i].set)
            data.emplace_back("RoomSearchKey_SearchAttributes_Int_" + std::to_string(i + kIntKeyBase),
                              std::to_string(p.ints[i].value));
    for (int i = 0; i < kSessionAttributes; ++i)
        if (p.bools[i].set)
            data.emplace_back("RoomSearchKey_SearchAttributes_Bool_" + std::to_string(i + kBoolKeyBase),
                              std::to_string(p.bools[i].value));
    // The full fixed width of the value is written, not just the text up to a zero byte, so equal
    // strings match only if the bytes after their end are equal too.
    for (int i = 0; i < kSessionAttributes; ++i)
        if (p.strings[i].set)
            data.emplace_back("RoomSearchKey_SearchAttributes_String_" + std::to_string(i + kStringKeyBase),
                              Session_HexText(p.strings[i].value, kSessionStringAttributeBytes));
    return data;
}

// Replaces the set on every call: values filled in earlier are dropped, and references returned
// earlier become invalid. Callers should take the reference once and fill the set through it.
template <typename Entry>
std::array<Entry, kSessionAttributes>& FreshSet(std::unique_ptr<std::array<Entry, kSessionAttributes>>& set) {
    set = std::make_unique<std::array<Entry, kSessionAttributes>>();
    return *set;
}
}  // namespace

uint64_t GameSession_CurrentLobby() { return g_currentLobby; }

void GameSession_ForgetLobby() { g_currentLobby = 0; }

// Two lowercase digits per byte, high half first: the bytes 0x4F 0x0A become "4f0a".
std::string Session_HexText(const void* data, size_t size) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(size * 2);
    for (size_t i = 0; i < size; ++i) {
        const uint8_t byte = static_cast<const uint8_t*>(data)[i];
        text += kDigits[byte >> 4];
        text += kDigits[byte & 15];
    }
    return text;
}

// Longer data is cut to kSessionCustomDataBytes without an error. Zero bytes are kept, since the
// size and not a terminator sets the length.
void CreateGameSessionRequest::SetCustomData1(const void* data, size_t size) {
    customData1_.assign(static_cast<const char*>(data), std::min(size, kSessionCustomDataBytes));
}

void CreateGameSessionRequest::SetCustomData2(const void* data, size_t size) {
    customData2_.assign(static_cast<const char*>(data), std::min(size, kSessionCustomDataBytes));
}

std::array<SessionIntAttribute, kSessionAttributes>& CreateGameSessionRequest::IntAttributes() {
    return FreshSet(attributes_.ints);
}
std::array<SessionBoolAttribute, kSessionAttributes>& CreateGameSessionRequest::BoolAttributes() {
    return FreshSet(attributes_.bools);
}
std::array<SessionStringAttribute, kSessionAttributes>& CreateGameSessionRequest::StringAttributes() {
    return FreshSet(attributes_.strings);
}

// Empty before Prepare and until the job has stored the lobby's id.
std::string CreateGameSessionRequest::SessionId() const { return sessionId_ ? *sessionId_ : std::string(); }

WebApiJob CreateGameSessionRequest::Prepare() {
    LobbyClient* client = StoreSdk_Lobby();
    // Spectators count towards the same limit as members, so the sum is checked and not each
    // number alone.
    if (!client || !settings_ || kind_ == 0 || maxMembers_ == 0 || maxMembers_ + maxSpectators_ > kSessionMaxPeople ||
        roomType_.empty())
        return nullptr;
    auto params = std::make_shared<CreateParams>();
    params->maxMembers = maxMembers_;
    params->maxSpectators = maxSpectators_;
    params->customData1 = customData1_;
    params->customData2 = customData2_;
    params->roomType = roomType_;
    // An attribute set that was never asked for stays at its defaults in the copy; SessionData
    // writes only entries marked as set.
    if (attributes_.ints) params->ints = *attributes_.ints;
    if (attributes_.bools) params->bools = *attributes_.bools;
    if (attributes_.strings) params->strings = *attributes_.strings;
    // A new string for each Prepare, owned jointly with the job: the job can still store its
    // result after the request is gone, and an earlier job cannot overwrite a later one's id.
    sessionId_ = std::make_shared<std::string>();
    return [client, params, sessionId = sessionId_](WebApiRun& run) {
        auto outcome = std::make_shared<LobbyCallOutcome>();
        const uint64_t handle =
            client->CreateLobby(kSessionLobbyType, params->maxMembers, [outcome](const LobbyCreatedResult& result) {
                // An answer counts only with result 1 and no I/O failure; otherwise the lobby is
                // 0.
                outcome->lobby = result.result == 1 && !result.io_failure ? result.lobby : 0;
                outcome->done = true;
            });
        if (handle == 0 || !AwaitCall(run, client, handle, *outcome)) {
            run.SetErrorState(-1, kWebApiStoreRefused);
            return;
        }
        const uint64_t lobby = outcome->lobby;
        // Set before any data is written, so if a write below fails the lobby already created is
        // still known as the current one.
        g_currentLobby = lobby;
        *sessionId = std::to_string(lobby);
        // Checks the id before each write, so an id that LobbyId_IsLobby rejects ends the job at
        // the first key.
        const auto write = [&](const std::string& key, const std::string& value) {
            return LobbyId_IsLobby(lobby) && client->SetLobbyData(lobby, key, value);
        };
        for (const auto& [key, value] : SessionData(*params)) {
            if (!write(key, value)) {
                run.SetErrorState(0, kWebApiStoreRefused);
                return;
            }
        }
        if (!write("RoomPropertyKey_OwnerId", std::to_string(client->GetLobbyOwner(lobby)))) {
            run.SetErrorState(0, kWebApiStoreRefused);
            return;
        }
        // Without a ping location the job ends as kWebApiDataMissing, although the lobby exists
        // and its other data is written.
        run.SetState(WritePingLocation(client, lobby, true) ? kWebApiSuccess : kWebApiDataMissing);
    };
}

WebApiJob JoinGameSessionRequest::Prepare() {
    LobbyClient* client = StoreSdk_Lobby();
    if (!client || !caller_) return nullptr;
    return [client, lobby = ParseSessionId(sessionId_)](WebApiRun& run) {
        auto outcome = std::make_shared<LobbyCallOutcome>();
        const uint64_t handle = client->JoinLobby(lobby, [outcome](const LobbyEnterResult& result) {
            const bool entered = !result.io_failure && result.response == kLobbyEnterSuccess;
            outcome->lobby = entered ? result.lobby : 0;
            // Kept apart from the lobby id, which is 0 for a full room just as for any other
            // refusal.
            outcome->full = !result.io_failure && result.response == kLobbyEnterFull;
            outcome->done = true;
        });
        if (handle == 0 || !AwaitCall(run, client, handle, *outcome)) {
            run.SetErrorState(1, kWebApiStoreRefused);
            return;
        }
        // Any answer replaces the current lobby, so a refused join stores 0. A call that timed out
        // has returned above and leaves the previous value.
        g_currentLobby = outcome->lobby.load();
        // A full room is told apart, so that the player hears why.
        if (outcome->full) {
            run.SetState(kWebApiSessionFull);
            return;
        }
        // Entering no lobby, or another one, is no join.
        if (outcome->lobby != lobby) {
            run.SetErrorState(1, kWebApiStoreRefused);
            return;
        }
        run.SetState(WritePingLocation(client, lobby, false) ? kWebApiSuccess : kWebApiDataMissing);
    };
}

// The id is parsed when the job is prepared but judged only when it runs, so a malformed id still
// yields a job, which then reports the error. Leaving has no answer to wait for: the current lobby
// is cleared right after the call.
WebApiJob LeaveGameSessionRequest::Prepare() {
    LobbyClient* client = StoreSdk_Lobby();
    if (!client || sessionId_.empty()) return nullptr;
    return [client, lobby = ParseSessionId(sessionId_)](WebApiRun& run) {
        if (!LobbyId_IsLobby(lobby)) {
            run.SetErrorState(0, kWebApiStoreRefused);
            return;
        }
        client->LeaveLobby(lobby);
        g_currentLobby = 0;
        run.SetState(kWebApiSuccess);
    };
}
