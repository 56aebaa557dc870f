/*
 * Tracks a bandwidth test's state without running one: Start moves it to running, and Abort or
 * another Start to finished.
 */
#include "services/bandwidth_test.h"

bool CNpBandWidthTest::Start() {
    if (started) {
        state = kBandWidthFinished;
        return false;
    }
    started = true;
    result = 0;
    state = kBandWidthRunning;
    return true;
}

void CNpBandWidthTest::Abort() {
    // Aborting an idle or finished test leaves the aborted flag alone.
    if (state != kBandWidthRunning) return;
    aborted = true;
    state = kBandWidthFinished;
}

void CNpBandWidthTest::Reset() {
    state = kBandWidthIdle;
    result = -1;
    value = 0;
    aborted = false;
}

CNpBandWidthTest& NpBandWidthTest_Get() {
    static CNpBandWidthTest test;
    return test;
}
