// Leaving a scene for the title when the session underneath it is gone
// (connection lost, sign-out, store overlay, online error), and the way back.
//
// The network, sign-in and replay state belong to subsystems that hand the
// table below over in one call, SceneLeave_SetServices, when they start; an
// empty query reads 0 and an empty clear does nothing, so scenes can ask from
// the first frame.
#pragma once
#include <cstdint>

struct SceneLeaveServices {
    int32_t (*connectionLost)() = nullptr;
    int32_t (*signedOut)() = nullptr;
    int32_t (*netAbortCode)() = nullptr;
    int32_t (*serviceFault)() = nullptr;
    // Nonzero while a replay is being played back, and the replay board's kind.
    int32_t (*replayPlaying)() = nullptr;
    int32_t (*replayBoardKind)() = nullptr;
    // Nonzero when online with the host role.
    int32_t (*onlineHost)() = nullptr;
    // Clears the pending start request and the two network match bytes.
    void (*clearMatchRequest)() = nullptr;
    // Clears the post-match choice kind and its three values.
    void (*clearPostMatchChoice)() = nullptr;
    // Clears the two return words of the game-mode record.
    void (*clearGameModeReturns)() = nullptr;
};
void SceneLeave_SetServices(const SceneLeaveServices& services);

// Written by the running scene each frame: 1 lets Scene_MustReturnToTitle
// answer; pages that run a modal save or message flow clear it for a frame.
extern int32_t SceneLeaveAllowed;

// Entered value of the title when a replay of board kind 2 is abandoned.
constexpr int32_t kEnteredTitleFromReplay = 100;

// Nonzero when the current scene must be left for the title; always 0 while
// SceneLeaveAllowed is 0.
int32_t Scene_MustReturnToTitle();
// Chooses where to go: back to the replay list when a list replay was
// playing, otherwise the title (TitleReturnValue := 1). Returns 1.
int32_t Scene_ReturnToTitle();
