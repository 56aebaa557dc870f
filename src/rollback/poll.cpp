/*
 * Runs registered sinks from a fixed array of pointers it does not own.
 */
#include "rollback/poll.h"

bool Poll::RegisterLoop(IPollSink* sink) {
    if (loop_count == kMaxLoopSinks) return false;
    loop_sinks[loop_count++] = sink;
    return true;
}

bool Poll::Pump() {
    bool finished = false;
    // The call stands left of ||, so a finished sink never keeps later ones from their turn.
    for (size_t i = 0; i < loop_count; ++i) finished = !loop_sinks[i]->OnLoopPoll() || finished;
    return finished;
}
