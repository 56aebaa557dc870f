// The credit's part of every frame: the card reader and the credit's input
// before the scene, and the overlay after the scene's picture went to the
// screen target (the credit line, then the card-system notices).
#pragma once
#include <cstdint>

// The card system's notice values: a block flag that stops the card reader
// and the notices, the notice switch, the minutes value (above 120 the long
// notice shows) and the closing time (negative: closed; positive: minutes
// left; 0 no closing line).
struct CardNoticeState {
    int32_t blockFlag = 0;
    int32_t noticeSwitch = 0;
    int32_t minutes = 0;
    int32_t closingTime = 0;
};
extern CardNoticeState g_CardNoticeState;

// The notice line of a number (5 and 6), null for any other.
const char* CardNotice_Text(int32_t n);

// The card-reader emulation: a busy word (character select reads it), two
// request words, four frame counters, and a countdown from 300 with its
// tick counter.
constexpr int32_t kCardReaderCountdownStart = 300;
struct CardReaderEmu {
    int32_t busy = 0;
    int32_t requests[2] = {};
    int32_t frameCounters[4] = {};
    int32_t countdown = kCardReaderCountdownStart;
    int32_t ticks = 0;
};
extern CardReaderEmu g_CardReaderEmu;

// One stepped frame of the card reader: unless blocked, busy follows the
// request words and the frame counters grow; the countdown steps (above 300
// becomes 299, any other nonzero value falls by one, 0 stays) and its tick
// counter grows.
void CardReader_Tick();

// The frame step's credit input: on a stepped frame the card reader ticks
// and the credit reads the sides' decide and start.
void CreditFrame_Input(bool stepped);
// The frame step's overlay: the overlay list reset, handed to the credit for
// its update and draw, the card notices queued (only while not blocked, in
// the attract demo, outside the arcade cabinet and with the notice switch
// on), and flushed into the screen target when anything was queued.
// Nothing without the list.
void CreditOverlay_Draw();

// Start values (process start; tests).
void CreditFrame_Reset();
