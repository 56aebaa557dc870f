/*
 * Takes time stamps from the monotonic clock and turns their difference into seconds. CProcTimer
 * stores the end stamp whenever it is read, whereas PTClass adds a stopped state that freezes the
 * stored time until the next Start.
 */
#include "chara/natives/proc_timer_natives.h"

#include "platform/os/clock.h"
#include "script/squirrel_host.h"
#include "sqbind/sqbind.h"

namespace {

constexpr int64_t kCountsPerSecond = 1000000000;

}  // namespace

void CProcTimer::Start() { startCount_ = Os_MonotonicNs(); }

void CProcTimer::TakeFrequency() { frequency_ = kCountsPerSecond; }

void CProcTimer::Stop() {
    endCount_ = Os_MonotonicNs();
    TakeFrequency();
}

double CProcTimer::StoredSeconds() const {
    // The zero check avoids a division by zero before the first stop or read. A difference of
    // 2500000 counts gives 0.0025 seconds.
    return frequency_ == 0 ? 0.0 : double(endCount_ - startCount_) / double(frequency_);
}

double CProcTimer::Elapsed() {
    TakeFrequency();
    endCount_ = Os_MonotonicNs();
    return StoredSeconds();
}

int64_t CProcTimer::ElapsedCounts() {
    TakeFrequency();
    // Moves the stored end as well, so StoredSeconds then measures up to this call.
    endCount_ = Os_MonotonicNs();
    return endCount_ - startCount_;
}

namespace BtlSqDebugCode {

PTClass::~PTClass() {
    if (!stopped_) Stop();
}

void PTClass::Start() {
    stopped_ = 0;
    CProcTimer::Start();
}

void PTClass::Stop() {
    // A second stop must not move the end stamp, or the measured time would grow.
    if (stopped_) return;
    CProcTimer::Stop();
    stopped_ = 1;
}

// While it runs the time so far, without stopping it.
double PTClass::Elapsed() {
    if (stopped_) return StoredSeconds();
    // Needed before dividing, as a timer that has never been stopped may still have frequency 0.
    TakeFrequency();
    return double(Os_MonotonicNs() - startCount_) / double(frequency_);
}

}  // namespace BtlSqDebugCode

void ProcTimerNatives_Register(CSquirrel& host) {
    using T = BtlSqDebugCode::PTClass;
    HSQUIRRELVM v = host.GetVM();
    sqbind::Class<T> timer(v);
    timer.Func("End", &T::End)
        .Func("ReStart", &T::ReStart)
        .Func("SetName", &T::SetName)
        .Func("GetTime", &T::GetTime)
        .Func("PrintTime_Int", &T::PrintTime_Int)
        .Func("GetNowTime", &T::GetNowTime)
        .Func("PrintNowTime_Int", &T::PrintNowTime_Int)
        .Func("EndPrint_Off", &T::EndPrint_Off);
    sqbind::Table table(v);
    table.Bind("ProcTimer", timer);
    // Scripts reach the class as BMvDeb.ProcTimer.
    sqbind::RootTable(v).Bind("BMvDeb", table);
}
