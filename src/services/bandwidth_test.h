// The bandwidth test record the online menus show: started once, finished
// by a second start or an abort. Nothing measures here, so both rates stay
// 0 and the menus read the line as unmeasured.
#pragma once
#include <cstdint>

enum NpBandWidthState : int32_t { kBandWidthIdle = 0, kBandWidthRunning = 1, kBandWidthFinished = 2 };

class CNpBandWidthTest {
public:
    virtual ~CNpBandWidthTest() = default;

    // false (and finished) when it was started already.
    bool Start();
    void Abort();
    void Reset();

    int32_t state = kBandWidthIdle;
    bool started = false;
    int32_t result = -1;  // -1 none, 0 after a start
    int32_t value = 0;
    double uploadRate = 0;
    double downloadRate = 0;
    bool aborted = false;
};

// The one the online menus use.
CNpBandWidthTest& NpBandWidthTest_Get();
