#include "net/matchmaking/player_session_requests.h"

#include <algorithm>
#include <cstdlib>

#include "net/lobby/lobby_client.h"
#include "services/game_session_requests.h"
#include "services/lobby_data.h"
#include "services/store_sdk.h"

namespace {

constexpr int32_t kLobbyDataLimitMs = 10000;
// The custom data read back leads with this big-endian 16-bit word.
constexpr uint8_t kDataLead[2] = {0x00, 0x06};

// A job that only checks its parameters, which Prepare did.
WebApiJob Succeeds() {
    return [](WebApiRun& run) { run.SetState(kWebApiSuccess); };
}

}  // namespace

void JoinPlayerSessionRequest::SetSessionId(const std::string& id) { sessionId_ = id.substr(0, kSessionIdChars); }

WebApiJob JoinPlayerSessionRequest::Prepare() {
    if (sessionId_.empty() || type_ == 0) return nullptr;
    return Succeeds();
}

void LeavePlayerSessionRequest::SetSessionId(const std::string& id) { sessionId_ = id.substr(0, kSessionIdChars); }

WebApiJob LeavePlayerSessionRequest::Prepare() {
    if (sessionId_.empty()) return nullptr;
    return Succeeds();
}

void GetPlayerSessionRequest::SetSessionId(const std::string& id) { sessionId_ = id.substr(0, kSessionIdChars); }

void GetPlayerSessionRequest::AllocateData() {
    data_ = std::make_shared<std::vector<uint8_t>>(kPlayerSessionDataBytes, 0);
}

WebApiJob GetPlayerSessionRequest::Prepare() {
    // Without a buffer there is nowhere to read into.
    if (data_->empty()) return nullptr;
    auto data = std::make_shared<std::vector<uint8_t>>(data_->size(), 0);
    data_ = data;
    return [client = StoreSdk_Lobby(), lobby = uint64_t(std::strtoull(sessionId_.c_str(), nullptr, 10)), data](WebApiRun& run) {
        // The lobby's data is mirrored once the service has answered; a
        // lobby it cannot say anything of has no owner.
        if (client && client->RequestLobbyData(lobby) &&
            !run.WaitFor([&] { return client->GetLobbyOwner(lobby) != 0; }, kLobbyDataLimitMs)) {
            run.SetState(kWebApiDataMissing);
            return;
        }
        uint8_t block[kSessionCustomDataBytes] = {};
        Hex_Decode(block, sizeof block, LobbyId_GetData(lobby, "RoomSearchKey_CustomData1"));
        std::copy(std::begin(kDataLead), std::end(kDataLead), data->begin());
        std::copy_n(block, std::min(sizeof block, data->size() - sizeof kDataLead), data->begin() + sizeof kDataLead);
        run.SetState(kWebApiSuccess);
    };
}
