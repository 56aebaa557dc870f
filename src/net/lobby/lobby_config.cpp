#include "net/lobby/lobby_config.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "platform/store/store_user.h"

namespace {

// An account number from 1 to 4294967295 filling [text, end) whole.
bool ReadAccountNumber(const char* text, const char* end, uint32_t* number) {
    auto [stop, failure] = std::from_chars(text, end, *number);
    return failure == std::errc() && stop == end && *number != 0;
}

}  // namespace

bool LobbyClientConfig_Read(const PeerSettingLookup& lookup, const std::string& userFolder, LobbyClientConfig* config,
                            std::string* error) {
    PeerEndpoint service{0x7F000001, 47800};
    if (const char* text = lookup("TALVORIN_LOBBY_SERVICE"); text && *text) {
        if (!PeerEndpoint_Parse(text, &service) || service.port == 0) {
            *error = std::string("TALVORIN_LOBBY_SERVICE is not an address and port: ") + text;
            return false;
        }
    }
    uint32_t number = 0;
    if (const char* text = lookup("TALVORIN_USER_NUMBER"); text && *text) {
        if (!ReadAccountNumber(text, text + std::strlen(text), &number)) {
            *error = std::string("TALVORIN_USER_NUMBER is not a number from 1 to 4294967295: ") + text;
            return false;
        }
    }
    // The store's own id is read (and made) only when no number is given.
    if (number == 0) number = std::max<uint32_t>(uint32_t(StoreUser_Id()), 1);
    std::string name = "Player";
    if (const char* text = lookup("TALVORIN_PERSONA_NAME"); text && *text) name = text;
    if (name.size() > kLobbyMaxNameBytes) {
        *error = "TALVORIN_PERSONA_NAME is longer than 64 bytes";
        return false;
    }
    std::vector<uint64_t> blocked;
    if (const char* text = lookup("TALVORIN_BLOCKED_USERS"); text && *text) {
        for (const char* at = text;;) {
            const char* comma = std::strchr(at, ',');
            const char* end = comma ? comma : at + std::strlen(at);
            uint32_t other = 0;
            if (!ReadAccountNumber(at, end, &other)) {
                *error = std::string("TALVORIN_BLOCKED_USERS is not a list of account numbers separated by commas: ") + text;
                return false;
            }
            blocked.push_back(kLobbyUserIdBase | other);
            if (!comma) break;
            at = comma + 1;
        }
    }
    const std::string secret = LobbyClient_UserSecret(userFolder);
    if (secret.empty()) {
        *error = "the lobby secret in " + userFolder + " can be neither read nor made";
        return false;
    }
    config->service_ipv4 = service.ipv4;
    config->service_port = service.port;
    config->user = kLobbyUserIdBase | number;
    config->name = name;
    config->secret = secret;
    config->blocked = blocked;
    return true;
}
