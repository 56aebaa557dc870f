// The options' connection test, told through the message sequence: it asks
// first; then it opens two of the game's peer sockets on this machine
// ("Connecting..."), sends a reliable probe from one to the other and has
// it answered ("Waiting for an answer...", which the player may cancel),
// compares the answer with the probe ("Checking the result...") and says
// how it went. A socket that cannot be opened means no network.
//
// The System page of the options starts it from its item and steps it once
// a frame while the sequence runs; the test closes each wait message when
// its part is done, after the message has shown for half a second.
#pragma once
#include <cstdint>

// Starts the sequence at its question; nothing while one runs.
void ConnectionTest_Start();
// One frame of a running sequence: the flow's step, then the test's own.
// `cancel`: the player pressed cancel this frame.
void ConnectionTest_Step(bool cancel);
// True while the sequence runs.
bool ConnectionTest_Running();
// The sockets closed and the sequence ended (the page is left).
void ConnectionTest_Stop();

// The message kinds the test shows.
enum ConnectionTestKind : int32_t {
    kConnTestAsk = 0,
    kConnTestConnecting = 1,
    kConnTestWaiting = 2,
    kConnTestSucceeded = 3,
    kConnTestChecking = 4,
    kConnTestFailed = 5,
    kConnTestCancelled = 6,
    kConnTestNoNetwork = 7,
};
// Each wait message shows at least this long; the answer may take this long.
constexpr int32_t kConnTestWaitShownFrames = 30;
constexpr int32_t kConnTestAnswerFrames = 300;
