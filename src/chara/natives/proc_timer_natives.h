// The debug family "BMvDeb": the script class "ProcTimer", with which battle
// scripts measure how long a stretch of their own code takes on the
// monotonic clock. A timer runs from its creation; "End" stops it once,
// "ReStart" runs it again. Its print operations do nothing. What it
// measures never feeds back into the battle.
#pragma once
#include <cstdint>
#include <string>

class CSquirrel;

// A processing timer over the monotonic clock (nanosecond counts). The
// frequency stays 0 until the timer is stopped or read.
class CProcTimer {
public:
    CProcTimer() { CProcTimer::Start(); }
    virtual ~CProcTimer() = default;

    virtual void Start();
    virtual void Stop();
    // Seconds between the start and now (0 without a frequency).
    virtual double Elapsed();
    virtual int64_t ElapsedCounts();

    std::string name;

protected:
    void TakeFrequency();
    double StoredSeconds() const;

    int64_t startCount_ = 0;
    int64_t endCount_ = 0;
    int64_t frequency_ = 0;
};

namespace BtlSqDebugCode {

// The script's timer: a stop counts once, and a stopped timer answers its
// stored time.
class PTClass : public CProcTimer {
public:
    PTClass() = default;
    PTClass(const PTClass&) = default;
    ~PTClass() override;

    void Start() override;
    void Stop() override;
    double Elapsed() override;

    void End() { Stop(); }
    void ReStart() { Start(); }
    void SetName(const char* text) { name = text ? text : ""; }
    float GetTime() const { return float(StoredSeconds()); }
    float GetNowTime() { return float(Elapsed()); }
    void PrintTime_Int() {}
    void PrintNowTime_Int() {}
    void EndPrint_Off() { print_ = 0; }

private:
    int32_t stopped_ = 0;
    int32_t print_ = 1;
};

}  // namespace BtlSqDebugCode

void ProcTimerNatives_Register(CSquirrel& host);
