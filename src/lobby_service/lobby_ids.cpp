#include "lobby_service/lobby_ids.h"

#include <openssl/hmac.h>
#include <openssl/rand.h>

#include "net/lobby/lobby_wire.h"

namespace {

constexpr int kHalfBits = 25;  // two halves: 50 bits, one more than the ids' free bits
constexpr uint64_t kHalfMask = (uint64_t(1) << kHalfBits) - 1;
constexpr uint64_t kFreeMask = (uint64_t(1) << kLobbyIdFreeBits) - 1;
constexpr int kRounds = 10;

bool InDomain(uint64_t value) { return value <= kFreeMask && uint32_t(value) != 0; }

}  // namespace

LobbyIds::LobbyIds(std::string key) : key_(std::move(key)) {}

bool LobbyIds::Usable(uint64_t number) { return InDomain(number); }

uint64_t LobbyIds::Encipher(uint64_t block) const {
    uint64_t left = block >> kHalfBits, right = block & kHalfMask;
    for (int round = 0; round < kRounds; ++round) {
        const unsigned char input[5] = {uint8_t(round), uint8_t(right), uint8_t(right >> 8), uint8_t(right >> 16),
                                        uint8_t(right >> 24)};
        unsigned char digest[EVP_MAX_MD_SIZE];
        unsigned int size = 0;
        HMAC(EVP_sha256(), key_.data(), int(key_.size()), input, sizeof input, digest, &size);
        const uint64_t mixed = uint64_t(digest[0]) | uint64_t(digest[1]) << 8 | uint64_t(digest[2]) << 16 |
                               uint64_t(digest[3]) << 24;
        const uint64_t next = left ^ (mixed & kHalfMask);
        left = right;
        right = next;
    }
    return left << kHalfBits | right;
}

uint64_t LobbyIds::IdOf(uint64_t number) const {
    // Walking the cycle from a number inside the domain ends inside it: the
    // cipher is a permutation of the 50-bit blocks, so the walk is one of
    // the domain's own, and each number keeps an id of its own.
    uint64_t block = Encipher(number);
    while (!InDomain(block)) block = Encipher(block);
    return kLobbyIdBase | block;
}

std::string LobbyIds_NewKey() {
    std::string key(LobbyIds::kKeyBytes, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(key.data()), int(key.size())) != 1) return {};
    return key;
}
