// The game thread: every frame step runs on it under the frame lock, after it
// has asked the main thread to read the keyboard.
#pragma once
#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

struct DisplayRequest {
    int32_t fullScreen = -1;
    int32_t resolutionType = -1;
    int32_t useVSync = -1;
    int32_t antialias = -1;

    bool Pending() const { return fullScreen != -1 || resolutionType != -1 || useVSync != -1; }
    bool operator==(const DisplayRequest&) const = default;
};

struct GameThreadControl {
    std::thread thread;
    // Held for each frame step and by the main thread while it changes the
    // display. Re-entrant, as a critical section is.
    std::recursive_mutex frameLock;
    std::atomic<uint8_t> stopFlag{0};
    std::atomic<uint8_t> doneFlag{0};
    std::atomic<uint8_t> keyboardFocus{0};
    // Pending display change, written by the window (Alt+Enter) and the options.
    std::mutex requestLock;
    DisplayRequest displayRequest;
    // Close the game as if the window were closed after this many frames (0: never).
    int64_t frameLimit = 0;
    int64_t framesRun = 0;
    // Frames (counted from 1) before whose step a screenshot is requested.
    std::vector<int64_t> screenshotFrames;
};
extern GameThreadControl g_GameThread;

// Starts the game thread; false when it could not be created.
bool GameThread_Initialize();
// Sets the stop flag and waits for the thread to end.
void GameThread_Stop();
// The thread body.
void GameThreadProc();

// Queues or takes the pending display request.
void DisplayRequest_Set(const DisplayRequest& request);
DisplayRequest DisplayRequest_Get();
