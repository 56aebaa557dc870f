/*
 * Reads and writes a lobby's data as text through the lobby client, and turns hexadecimal text
 * back into bytes. Every lobby call first asks LobbyFor for the client, so a bad id and an absent
 * client take the same early way out. Integers and owner ids are stored as decimal text by way of
 * the plain string calls. The hex decoders touch no lobby and work only on the text they are
 * given.
 */
#include "services/lobby_data.h"

#include <cstdlib>

#include "net/lobby/lobby_client.h"
#include "services/store_sdk.h"

namespace {
constexpr const char* kOwnerKey = "RoomPropertyKey_OwnerId";

// The lobby client when id names a lobby.
LobbyClient* LobbyFor(uint64_t id) { return LobbyId_IsLobby(id) ? StoreSdk_Lobby() : nullptr; }

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

std::string LobbyId_GetData(uint64_t lobby, const std::string& key) {
    LobbyClient* client = LobbyFor(lobby);
    return client ? client->GetLobbyData(lobby, key) : std::string();
}

bool LobbyId_SetData(uint64_t lobby, const std::string& key, const std::string& value) {
    LobbyClient* client = LobbyFor(lobby);
    return client && client->SetLobbyData(lobby, key, value);
}

int32_t LobbyId_GetDataInt(uint64_t lobby, const std::string& key) {
    // Tested apart from the read, because the empty string GetData answers without a lobby would
    // parse as 0 and hide the -1.
    if (!LobbyFor(lobby)) return -1;
    return int32_t(std::strtol(LobbyId_GetData(lobby, key).c_str(), nullptr, 10));
}

bool LobbyId_SetDataInt(uint64_t lobby, const std::string& key, int32_t value) {
    return LobbyId_SetData(lobby, key, std::to_string(value));
}

uint64_t LobbyId_GetOwnerId(uint64_t lobby) {
    // Base 0 lets the text choose: "0x10" reads as 16 and "16" as 16. SetOwnerId writes plain
    // decimal, which reads back unchanged.
    return std::strtoull(LobbyId_GetData(lobby, kOwnerKey).c_str(), nullptr, 0);
}

bool LobbyId_SetOwnerId(uint64_t lobby, uint64_t owner) {
    return LobbyId_SetData(lobby, kOwnerKey, std::to_string(owner));
}

int32_t LobbyId_GetMemberCount(uint64_t lobby) {
    LobbyClient* client = LobbyFor(lobby);
    return client ? client->GetNumLobbyMembers(lobby) : 0;
}

int32_t LobbyId_GetMemberLimit(uint64_t lobby) {
    LobbyClient* client = LobbyFor(lobby);
    return client ? client->GetLobbyMemberLimit(lobby) : 0;
}

uint64_t LobbyId_GetMemberByIndex(uint64_t lobby, int32_t index) {
    LobbyClient* client = LobbyFor(lobby);
    // The bound is the member limit, not the member count, so the index of an unfilled seat still
    // reaches the client; an answer of 0 becomes kLobbyEmptyId below.
    if (!client || index < 0 || index >= client->GetLobbyMemberLimit(lobby)) return kLobbyEmptyId;
    const uint64_t member = client->GetLobbyMemberByIndex(lobby, index);
    return member ? member : kLobbyEmptyId;
}

size_t Hex_Decode(uint8_t* out, size_t capacity, const std::string& text) {
    size_t written = 0;
    // The i + 1 test drops an odd last digit: "4a7" gives the one byte 0x4a.
    for (size_t i = 0; i + 1 < text.size() && written < capacity; i += 2) {
        const int high = HexDigit(text[i]);
        const int low = HexDigit(text[i + 1]);
        if (high < 0 || low < 0) break;
        out[written++] = uint8_t(high << 4 | low);
    }
    return written;
}

bool Hex_DecodeExact(const std::string& text, size_t capacity, std::vector<uint8_t>* out) {
    out->clear();
    if (text.size() % 2 != 0 || text.size() / 2 > capacity) return false;
    out->resize(text.size() / 2);
    // The buffer has exactly one byte per pair, so a lower count means a pair was not hexadecimal.
    // "4azz" sizes it to 2 but decodes 1, and is refused.
    if (Hex_Decode(out->data(), out->size(), text) == out->size()) return true;
    out->clear();
    return false;
}
