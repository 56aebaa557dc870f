#include "net/matchmaking/player_session_requests.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <memory>

#include "net/lobby/lobby_client.h"
#include "services/game_session_requests.h"
#include "services/lobby_data.h"
#include "services/store_sdk.h"

namespace {

constexpr int32_t kLobbyDataLimitMs = 10000;
// The custom data read back leads with this big-endian 16-bit word.
constexpr uint8_t kDataLead[2] = {0x00, 0x06};
// The service's answer to the data request.
constexpr int32_t kAnswerWaiting = 0;
constexpr int32_t kAnswerGiven = 1;
constexpr int32_t kAnswerFailed = 2;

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
        // lobby it cannot say anything of has no owner. Every call to the
        // service is answered, with a failure when the service is down or
        // goes away, so the wait ends with it.
        auto outcome = std::make_shared<std::atomic<int32_t>>(kAnswerWaiting);
        if (client && client->RequestLobbyData(lobby, [outcome](bool success) {
                *outcome = success ? kAnswerGiven : kAnswerFailed;
            })) {
            const bool ended = run.WaitFor([&] { return outcome->load() != kAnswerWaiting; }, kLobbyDataLimitMs);
            if (!ended || *outcome != kAnswerGiven || client->GetLobbyOwner(lobby) == 0) {
                run.SetState(kWebApiDataMissing);
                return;
            }
        }
        // The room's two blocks follow the flags word, as its owner wrote
        // them; text that is not whole hexadecimal, or blocks that do not
        // fit the answer, are no answer.
        std::vector<uint8_t> setting, name;
        if (!Hex_DecodeExact(LobbyId_GetData(lobby, "RoomSearchKey_CustomData1"), kSessionCustomDataBytes, &setting) ||
            !Hex_DecodeExact(LobbyId_GetData(lobby, "RoomSearchKey_CustomData2"), kSessionCustomDataBytes, &name) ||
            sizeof kDataLead + setting.size() + name.size() > data->size()) {
            run.SetState(kWebApiDataMissing);
            return;
        }
        auto at = std::copy(std::begin(kDataLead), std::end(kDataLead), data->begin());
        at = std::copy(setting.begin(), setting.end(), at);
        std::copy(name.begin(), name.end(), at);
        run.SetState(kWebApiSuccess);
    };
}
