#include "replay/replay_run.h"

#include <filesystem>

#include "platform/os/log.h"
#include "replay/replay_controller.h"
#include "shell/frame_step.h"
#include "shell/scene_state.h"

namespace {

enum class RunPhase { Off, Waiting, Playing, Ended };

struct ReplayRun {
    RunPhase phase = RunPhase::Off;
    std::string path;
    int status = 0;
};
ReplayRun g_run;

void EndRun(int status) {
    g_run.status = status;
    g_run.phase = RunPhase::Ended;
    g_FrameLoop.continueFlag = 0;
}

void Refuse(const std::string& why) {
    Log_Line("replay: %s is not played: %s", g_run.path.c_str(), why.c_str());
    EndRun(kExitReplayRefused);
}

void Start() {
    CReplayFile& replay = g_ReplayCtl.replay;
    const int32_t check = ReplayFile_CheckHeader(g_run.path.c_str());
    if (check == -1) return Refuse("the file cannot be opened");
    if (check == -2) return Refuse("it is not a replay file");
    if (check == -3) return Refuse("it is a replay of another version");
    if (!replay.LoadFile(g_run.path.c_str())) return Refuse(replay.errorText);
    if (!ReplayCtl_StartPlayback()) return Refuse(g_ReplayCtl.notice);
    Log_Line("replay: playing %s (%zu rounds)", g_run.path.c_str(), replay.rounds.size());
    g_run.phase = RunPhase::Playing;
}

}  // namespace

void ReplayRun_Request(const std::string& path) {
    g_run = ReplayRun{};
    // A path on the command line is the shell's: relative to the folder the
    // game was started in, not to the game folder the file layer looks in.
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    g_run.path = error || path.empty() ? path : absolute.lexically_normal().string();
    g_run.phase = RunPhase::Waiting;
}

bool ReplayRun_Requested() { return g_run.phase != RunPhase::Off; }

int ReplayRun_ExitStatus() { return g_run.status; }

void ReplayRun_FrameStep() {
    switch (g_run.phase) {
    case RunPhase::Off:
    case RunPhase::Ended: return;
    case RunPhase::Waiting:
        // As the online battle: once the wake-up is over (the boot's logos or
        // the title, which wait).
        if (g_SceneState.scene == kSceneBoot || g_SceneState.scene == kSceneTitle) Start();
        return;
    case RunPhase::Playing:
        switch (ReplayCtl_PlayResult()) {
        case ReplayPlayResult::Running: return;
        case ReplayPlayResult::Finished:
            if (g_ReplayCtl.hashesCompared > 0) return EndRun(0);
            // A replay recorded without its state hashes plays, but shows
            // nothing about whether the playback repeated the match.
            Log_Line("replay: %s holds no state hashes: nothing could be checked", g_run.path.c_str());
            return EndRun(kExitReplayUnchecked);
        case ReplayPlayResult::Mismatch: return EndRun(kExitReplayMismatch);
        }
    }
}
