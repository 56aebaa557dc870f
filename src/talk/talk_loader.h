// The talk's loader thread: it runs the engine's current resource mode
// (TalkEngine::RunResourceMode) and leaves the mode's result in the engine's
// atomic result word. It reads files and fills the engine's resource fields
// only; the game thread touches those again once the loader is joined.
#pragma once
#include "scene/scene_resource_thread.h"

class TalkEngine;

class TalkStartResourceThread final : public CSceneResourceThread {
public:
    explicit TalkStartResourceThread(TalkEngine* engine) { owner = engine; }
    ~TalkStartResourceThread() override;
    void Body() override;
    // Starts the body; a thread that cannot start runs it here instead.
    void Launch();
    // Whether a launched body has ended.
    bool Finished();
    // Waits for a launched body; nothing when none was launched.
    void Join();

private:
    bool launched_ = false;
};
