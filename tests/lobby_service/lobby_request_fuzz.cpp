// Feeds the lobby service's request reader what a hostile client could send:
// the input is a byte stream split into frames as the service splits it.
// Every request read stays within the wire's bounds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "net/lobby/lobby_wire.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    LobbyFrameBuffer frames(kLobbyMaxRequestBytes);
    frames.Append(data, size);
    while (auto body = frames.Next()) {
        if (body->empty() || body->size() > kLobbyMaxRequestBytes) std::abort();
        LobbyRequest request;
        if (!LobbyRequest_Read(body->data(), body->size(), &request)) continue;
        if (request.key.size() > kLobbyMaxKeyBytes || request.value.size() > kLobbyMaxValueBytes ||
            request.name.size() > kLobbyMaxNameBytes || request.location.size() > kLobbyMaxLocationBytes ||
            request.filters.size() > kLobbyMaxFilters)
            std::abort();
        if (request.kind == LobbyKind::SignIn && request.value.size() != kLobbySecretBytes) std::abort();
    }
    return 0;
}
