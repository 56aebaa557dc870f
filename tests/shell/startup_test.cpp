/*
 * Runs App_Run against a platform that writes each call into a list and can make one named step
 * fail. Every run gets a fresh platform, and the whole list is compared, so an added, missing or
 * moved call fails the test. The shutdown steps sit in one shared list that is appended to
 * whichever start sequence the case reached. The global g_AppOptions is looked at twice, while the
 * window is being created and after App_Run has returned, because the options must exist at the
 * first moment and be gone at the second.
 */
#include "shell/startup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/app_options.h"

namespace {
// Records every step and fails the ones a case asks it to.
class RecordingPlatform final : public AppPlatform {
public:
    std::vector<std::string> calls;
    std::string failing;
    bool beta = false;

    // Logs before it answers, so a failing step still appears in the list. The comparison is by
    // text, since `failing` is a std::string. The void overrides drop the result, so naming one of
    // them in `failing` changes nothing.
    bool Step(const char* name) {
        calls.push_back(name);
        return failing != name;
    }
    bool ClaimSingleInstance() override { return Step("ClaimSingleInstance"); }
    void ShowMessage(const char* text) override { calls.push_back(std::string("ShowMessage:") + text); }
    // Any value but 1 is logged as "?", which turns a wrong argument into a mismatch in the call
    // list.
    void SetDecideCancelSwap(int32_t swap) override { Step(swap == 1 ? "SetDecideCancelSwap" : "?"); }
    // The problem text is written on success as well, but the expected lists contain
    // "ShowMessage:no pack" only where this step fails.
    bool OpenPackIndex(std::string* problem) override {
        *problem = "no pack";
        return Step("OpenPackIndex");
    }
    void ReadSettings() override { Step("ReadSettings"); }
    bool StartStore() override { return Step("StartStore"); }
    // The answer comes from `beta` alone; naming this step in `failing` has no effect.
    bool StoreIsBetaBranch() override {
        Step("StoreIsBetaBranch");
        return beta;
    }
    void JoinLobby(uint64_t id) override { calls.push_back("JoinLobby:" + std::to_string(id)); }
    bool CreateMainWindow() override {
        // Samples the global at the moment of the call, since it is gone once App_Run returns. 255
        // marks a missing options object, and the initial -1 a run that never got to the window.
        arcadeAtWindow = g_AppOptions ? g_AppOptions->arcadeFlag : 255;
        return Step("CreateMainWindow");
    }
    bool StartDirect3D() override { return Step("StartDirect3D"); }
    void LoadGlobalResources() override { Step("LoadGlobalResources"); }
    bool StartGameThread() override { return Step("StartGameThread"); }
    void RunMainLoop() override { Step("RunMainLoop"); }
    void StopGameThread() override { Step("StopGameThread"); }
    void ReleaseGlobalResources() override { Step("ReleaseGlobalResources"); }
    void FreeGraphicsTemps() override { Step("FreeGraphicsTemps"); }
    void TeardownDevice() override { Step("TeardownDevice"); }
    void ReleaseInputDevices() override { Step("ReleaseInputDevices"); }
    void WriteSettings() override { Step("WriteSettings"); }
    void DestroyMainWindow() override { Step("DestroyMainWindow"); }
    void ClosePackIndex() override { Step("ClosePackIndex"); }
    void ReleaseAchievements() override { Step("ReleaseAchievements"); }

    int arcadeAtWindow = -1;
};

// Expected in full and in this order once the main window exists, even if the device or the game
// thread failed to start.
const std::vector<std::string> kShutdown = {
    "StopGameThread", "ReleaseGlobalResources", "FreeGraphicsTemps", "TeardownDevice", "ReleaseInputDevices",
    "WriteSettings", "DestroyMainWindow", "ClosePackIndex", "ReleaseAchievements"};

// Takes `a` by value, so a shared start such as `head` stays unchanged and can be joined again.
std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// With the default lobby 0 the expected lists hold no JoinLobby call.
CommandLine Line(uint64_t lobby = 0, int32_t tool = 0) {
    CommandLine line;
    line.lobbyId = lobby;
    line.toolMode = tool;
    return line;
}
}  // namespace

TEST(Startup, FullRunKeepsTheStartAndShutdownOrder) {
    RecordingPlatform platform;
    platform.beta = true;
    // The lobby id is larger than 32 bits can hold (4294967295), so an id cut short on its way
    // would show in the JoinLobby entry.
    EXPECT_EQ(App_Run(Line(109775241234ull, 1), platform), 0);
    const std::vector<std::string> start = {
        "ClaimSingleInstance", "SetDecideCancelSwap", "OpenPackIndex", "ReadSettings", "StartStore",
        "StoreIsBetaBranch", "JoinLobby:109775241234", "CreateMainWindow", "StartDirect3D",
        "LoadGlobalResources", "StartGameThread", "RunMainLoop"};
    EXPECT_EQ(platform.calls, Join(start, kShutdown));
    EXPECT_EQ(g_DevDebugFlag, 1);
    EXPECT_EQ(platform.arcadeAtWindow, 1);  // "/T" sets the arcade flag before the window
    EXPECT_EQ(g_AppOptions, nullptr);       // freed at shutdown
}

// A second instance and a failed window end with status 0, a missing pack or store with
// kExitStartupFailure. None of these ends runs a step of kShutdown.
TEST(Startup, EarlyEnds) {
    struct Case {
        const char* failing;
        int status;
        std::vector<std::string> calls;
    } cases[] = {
        {"ClaimSingleInstance", 0, {"ClaimSingleInstance", "ShowMessage:Error! Already running."}},
        {"OpenPackIndex",
         kExitStartupFailure,
         {"ClaimSingleInstance", "SetDecideCancelSwap", "OpenPackIndex", "ShowMessage:no pack"}},
        {"StartStore",
         kExitStartupFailure,
         {"ClaimSingleInstance", "SetDecideCancelSwap", "OpenPackIndex", "ReadSettings", "StartStore",
          "ShowMessage:Failure! The store layer did not start."}},
        {"CreateMainWindow",
         0,
         {"ClaimSingleInstance", "SetDecideCancelSwap", "OpenPackIndex", "ReadSettings", "StartStore",
          "StoreIsBetaBranch", "CreateMainWindow"}},
    };
    for (const Case& c : cases) {
        RecordingPlatform platform;
        platform.failing = c.failing;
        EXPECT_EQ(App_Run(Line(), platform), c.status) << c.failing;
        EXPECT_EQ(platform.calls, c.calls) << c.failing;
        EXPECT_EQ(g_AppOptions, nullptr) << c.failing;  // an early end keeps no options
    }
}

// Without a device the global resources are not loaded, yet the game thread is still started. Both
// failures leave out RunMainLoop, run every shutdown step and end with status 0.
TEST(Startup, DeviceOrThreadFailureSkipsTheMainLoopButShutsDown) {
    const std::vector<std::string> head = {"ClaimSingleInstance", "SetDecideCancelSwap", "OpenPackIndex",
                                           "ReadSettings", "StartStore", "StoreIsBetaBranch", "CreateMainWindow"};
    RecordingPlatform noDevice;
    noDevice.failing = "StartDirect3D";
    EXPECT_EQ(App_Run(Line(), noDevice), 0);
    EXPECT_EQ(noDevice.calls, Join(Join(head, {"StartDirect3D", "StartGameThread"}), kShutdown));

    RecordingPlatform noThread;
    noThread.failing = "StartGameThread";
    EXPECT_EQ(App_Run(Line(), noThread), 0);
    EXPECT_EQ(noThread.calls,
              Join(Join(head, {"StartDirect3D", "LoadGlobalResources", "StartGameThread"}), kShutdown));
}
