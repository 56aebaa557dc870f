// The connection status caption: while two players connect, one caption
// line says how the connection stands. The sequencer drives its caption
// through showing, switching between the connection text and a fixed text,
// and hiding, on requests the screen sets; a request stays set until a
// state serves it.
//
// States, advanced once a frame by Update:
//   0 cleared (before Init)
//   1 hidden                 show request: the connection text      -> 2
//   2 appearing              the caption is shown                   -> 3
//   3 connection text        variant -> 4, finish -> 9, end -> 10
//   4 switching to fixed     the caption's switch is done           -> 5
//   5 fixed text             switch -> 8 (with finish: -> 9),
//                            finish -> 6, end -> 10
//   6 hiding the fixed text  the caption has closed                 -> 7
//   7 hidden, fixed text     show request: the fixed text           -> 5
//   8 switching back         the caption's switch is done           -> 3
//   9 hiding                 the caption has closed                 -> 1
//  10 ending                 the caption has closed                 -> 11
//  11 ended
// The connection text is the message the source names when it is shown;
// the fixed text is message 22 for variant 0, 21 for any other.
#pragma once
#include <cstdint>
#include <functional>

#include "online/res/caption.h"

enum NetStatusCaptionState : int32_t {
    kStatusCaptionCleared = 0,
    kStatusCaptionHidden = 1,
    kStatusCaptionAppearing = 2,
    kStatusCaptionConnection = 3,
    kStatusCaptionToFixed = 4,
    kStatusCaptionFixed = 5,
    kStatusCaptionHidingFixed = 6,
    kStatusCaptionHiddenFixed = 7,
    kStatusCaptionToConnection = 8,
    kStatusCaptionHiding = 9,
    kStatusCaptionEnding = 10,
    kStatusCaptionEnded = 11,
};

constexpr int32_t kStatusCaptionLayer = 561;
constexpr int32_t kStatusCaptionFixedMessage = 22;
constexpr int32_t kStatusCaptionFixedVariantMessage = 21;

class NetStatusCaption {
public:
    // connectionMessage: the caption message of the connection's state now.
    explicit NetStatusCaption(std::function<int32_t()> connectionMessage);
    NetStatusCaption(const NetStatusCaption&) = delete;
    NetStatusCaption& operator=(const NetStatusCaption&) = delete;

    // State 0, the caption reset, every request and the variant 0.
    void Clear();
    // As Clear, the variant kept, the layer 561, state 1 (hidden).
    void Init(uint8_t withVariant);
    void Update();
    bool IsBusy() const { return state >= kStatusCaptionAppearing && state <= kStatusCaptionEnding; }
    int32_t FixedMessage() const {
        return variant == 0 ? kStatusCaptionFixedMessage : kStatusCaptionFixedVariantMessage;
    }
    void Draw() { caption.Draw(); }

    void RequestShow() { requestShow = 1; }
    void RequestSwitch() { requestSwitch = 1; }
    void RequestVariant() { requestVariant = 1; }
    void RequestFinish() { requestFinish = 1; }
    void RequestEnd() { requestEnd = 1; }

    int32_t state = kStatusCaptionCleared;
    int32_t layer = kStatusCaptionLayer;
    NetCaption caption;
    uint8_t variant = 0;
    uint8_t requestSwitch = 0;
    uint8_t requestVariant = 0;
    uint8_t requestShow = 0;
    uint8_t requestFinish = 0;
    uint8_t requestEnd = 0;

private:
    void ShowMessage(int32_t id);
    // The source's message; the fixed one without a source.
    int32_t ConnectionMessage() const;
    // Steps the caption; the next state once it closed.
    void HideStep(int32_t then);
    // Finish or end asked while shown: the caption closes towards `hiding`
    // or `ending`. True when one was served.
    bool ServeHide(int32_t hiding);

    std::function<int32_t()> connectionMessage_;
};
