/*
 * Checks what each request holds and turns it into a job for the web request machinery. Prepare
 * gives no job when something required is missing; otherwise the job reports its outcome through
 * the run's state. Only the attribute patch and the message reach the lobby client, and both look
 * up the current lobby when the job runs, not when it is prepared.
 */
#include "net/matchmaking/session_update_requests.h"

#include "net/lobby/lobby_client.h"
#include "services/store_sdk.h"

namespace {
// Slot i is stored under key number i + 17, so slot 0 goes to 17 and slot 3 to 20.
constexpr int kBoolKeyBase = 17;

// Replaces the whole set with default entries. References handed out by an earlier call dangle
// afterwards, so take one reference and fill all entries through it.
template <typename Entry>
std::array<Entry, kSessionAttributes>& FreshSet(std::unique_ptr<std::array<Entry, kSessionAttributes>>& set) {
    set = std::make_unique<std::array<Entry, kSessionAttributes>>();
    return *set;
}

void PutU64LE(uint8_t* out, uint64_t value) {
    for (int i = 0; i < 8; ++i) out[i] = uint8_t(value >> (8 * i));
}
}  // namespace

// Bytes 0 to 7 stay zero, the lobby follows at 8 and the recipient at 16, each low byte first:
// lobby 0x0102 puts 2 in byte 8 and 1 in byte 9.
std::array<uint8_t, kSessionNoticeBytes> SessionNotice_Encode(uint64_t lobby, uint64_t recipient) {
    std::array<uint8_t, kSessionNoticeBytes> bytes{};
    PutU64LE(bytes.data() + 8, lobby);
    PutU64LE(bytes.data() + 16, recipient);
    return bytes;
}

std::array<SessionIntAttribute, kSessionAttributes>& SessionAttributesRequest::IntAttributes() {
    return FreshSet(attributes_.ints);
}
std::array<SessionBoolAttribute, kSessionAttributes>& SessionAttributesRequest::BoolAttributes() {
    return FreshSet(attributes_.bools);
}
std::array<SessionStringAttribute, kSessionAttributes>& SessionAttributesRequest::StringAttributes() {
    return FreshSet(attributes_.strings);
}
// Keeps entries set earlier, where BoolAttributes would discard them.
std::array<SessionBoolAttribute, kSessionAttributes>& SessionAttributesRequest::BoolAttributesKept() {
    return attributes_.bools ? *attributes_.bools : BoolAttributes();
}

WebApiJob PutGameSessionAttributesRequest::Prepare() {
    if (!HasAnySet()) return nullptr;
    return [](WebApiRun& run) { run.SetState(kWebApiSuccess); };
}

WebApiJob PatchGameSessionAttributesRequest::Prepare() {
    LobbyClient* client = StoreSdk_Lobby();
    if (!client || !HasAnySet()) return nullptr;
    // The job gets its own copy, so changes to the request after Prepare do not reach it.
    auto bools = attributes_.bools ? std::make_shared<std::array<SessionBoolAttribute, kSessionAttributes>>(
                                         *attributes_.bools)
                                   : nullptr;
    return [client, bools](WebApiRun& run) {
        const uint64_t lobby = GameSession_CurrentLobby();
        if (!LobbyId_IsLobby(lobby) || !bools) return;
        for (int i = 0; i < kSessionAttributes; ++i) {
            if (!(*bools)[i].set) continue;
            // The first refused key ends the job; keys written before it stay in the lobby data.
            if (!client->SetLobbyData(lobby, "RoomSearchKey_SearchAttributes_Bool_" + std::to_string(i + kBoolKeyBase),
                                      std::to_string((*bools)[i].value))) {
                run.SetState(kWebApiStoreRefused);
                return;
            }
        }
        run.SetState(kWebApiSuccess);
    };
}

WebApiJob SetGameSessionPropertiesRequest::Prepare() {
    if (kind_ == -1) return nullptr;
    return [](WebApiRun& run) { run.SetState(kWebApiSuccess); };
}

WebApiJob TouchGameSessionRequest::Prepare() {
    if (sessionId_.empty()) return nullptr;
    return [](WebApiRun&) {};
}

// The size has to leave room for a terminator. A text that is too long is dropped whole, not cut,
// and the earlier text is gone too, so Prepare then gives no job.
void SendGameSessionMessageRequest::SetText(const std::string& text) {
    text_.clear();
    if (text.empty() || text.size() + 1 > kSessionMessageTextBytes) return;
    text_ = text;
}

WebApiJob SendGameSessionMessageRequest::Prepare() {
    LobbyClient* client = StoreSdk_Lobby();
    if (!client || !recipient_.valid || text_.empty()) return nullptr;
    // The notice carries just the two ids; the text decides only whether there is a job.
    return [client, recipient = recipient_.account_id](WebApiRun& run) {
        if (run.Cancelled()) return;
        const uint64_t lobby = GameSession_CurrentLobby();
        const auto bytes = SessionNotice_Encode(lobby, recipient);
        if (client->SendLobbyChatMsg(lobby, bytes.data(), bytes.size())) run.SetState(kWebApiSuccess);
    };
}
