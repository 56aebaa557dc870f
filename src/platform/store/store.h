// The store layer: identity, lobbies, peer messages, statistics and cloud
// files. Calls are asynchronous; their results arrive as callbacks that the
// game thread drains once a frame, so every result is seen inside the frame.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>

// Starts the store layer; false when it cannot start.
bool Store_Init();
void Store_Shutdown();
bool Store_IsInitialised();

// Runs every queued callback on the calling (game) thread.
void Store_RunCallbacks();
// Queues a callback for the next Store_RunCallbacks (any thread).
void Store_PostCallback(std::function<void()> callback);

// Asks to join a lobby given on the command line. Until the lobby service is
// up, the request is kept for it.
void Store_RequestLobbyJoin(uint64_t lobbyId);
uint64_t Store_PendingLobbyJoin();

// Whether the game runs from a beta branch (its name into name, size bytes).
bool Store_GetBetaBranchName(char* name, size_t size);
