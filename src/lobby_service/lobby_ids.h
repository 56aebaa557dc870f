// Lobby ids the service hands out: the lobby's creation number enciphered
// under the service's id key, so ids look random to everyone who does not
// hold the key. Knowing the ids of one's own lobbies says nothing of anyone
// else's, and a guessed id is a lobby only by a chance of one in about
// 2^49 / (the lobbies there are). Distinct numbers give distinct ids, so as
// long as numbers are never reused (the storage's counter only counts up),
// no id ever comes back, and nothing needs to remember the ids of lobbies
// that are gone.
//
// The cipher is a balanced Feistel network on 50 bits with HMAC-SHA-256 as
// its round function, walked until its output lies in the lobby ids' free
// bits (kLobbyIdFreeBits) with a non-zero account number.
#pragma once
#include <cstdint>
#include <string>

class LobbyIds {
public:
    static constexpr size_t kKeyBytes = 32;

    // key: kKeyBytes random bytes (LobbyIds_NewKey), kept by the storage.
    explicit LobbyIds(std::string key);

    // Whether number can become an id: numbers whose low 32 bits are 0
    // cannot (the storage's counter skips them), nor numbers past the free
    // bits.
    static bool Usable(uint64_t number);
    // The lobby id of a usable number.
    uint64_t IdOf(uint64_t number) const;

private:
    uint64_t Encipher(uint64_t block) const;
    std::string key_;
};

// kKeyBytes from the system's cryptographic source; empty when it fails.
std::string LobbyIds_NewKey();
