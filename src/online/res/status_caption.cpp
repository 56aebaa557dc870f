/*
 * Steps one caption through a small state machine: outside code sets request flags, and each
 * Update acts on the flags the present state looks at, calls the caption and picks the next state.
 * Requests are flags, not a queue, so asking twice before one is served counts once. Init must run
 * first, since it clears flags set before it and leaves the cleared state, in which Update does
 * nothing.
 */
#include "online/res/status_caption.h"

#include <utility>

namespace {
// The caption's two fixed arguments of a show: on the guide bar, style 3.
constexpr bool kOnBar = true;
constexpr int32_t kShowStyle = 3;
}  // namespace

NetStatusCaption::NetStatusCaption(std::function<int32_t()> connectionMessage)
    : connectionMessage_(std::move(connectionMessage)) {
    Clear();
}

void NetStatusCaption::Clear() {
    state = kStatusCaptionCleared;
    caption.Reset();
    requestSwitch = requestVariant = requestShow = requestFinish = requestEnd = 0;
    variant = 0;
}

void NetStatusCaption::Init(uint8_t withVariant) {
    Clear();
    // Must follow Clear, which sets the variant to 0.
    variant = withVariant;
    layer = kStatusCaptionLayer;
    state = kStatusCaptionHidden;
}

int32_t NetStatusCaption::ConnectionMessage() const {
    return connectionMessage_ ? connectionMessage_() : FixedMessage();
}

void NetStatusCaption::ShowMessage(int32_t id) { caption.Show(id, layer, kOnBar, kShowStyle); }

void NetStatusCaption::HideStep(int32_t then) {
    // Stepped before the test, so the state moves on in the same frame the caption closes.
    caption.Update();
    if (caption.state == kNetCaptionClosed) state = then;
}

bool NetStatusCaption::ServeHide(int32_t hiding) {
    // Finish wins over end: with both set, end stays set and is served only once the caption is
    // shown again.
    if (requestFinish) {
        requestFinish = 0;
        caption.Finish();
        state = hiding;
        return true;
    }
    if (requestEnd) {
        requestEnd = 0;
        caption.Finish();
        state = kStatusCaptionEnding;
        return true;
    }
    return false;
}

void NetStatusCaption::Update() {
    switch (state) {
    case kStatusCaptionHidden:
        if (!requestShow) return;
        requestShow = 0;
        ShowMessage(ConnectionMessage());
        state = kStatusCaptionAppearing;
        return;
    case kStatusCaptionAppearing:
        caption.Update();
        if (caption.state == kNetCaptionShown) state = kStatusCaptionConnection;
        return;
    case kStatusCaptionConnection:
        // Variant is served before finish and end, which then wait through the switch.
        if (requestVariant) {
            requestVariant = 0;
            caption.QueueNext(FixedMessage());
            state = kStatusCaptionToFixed;
            return;
        }
        if (!ServeHide(kStatusCaptionHiding)) caption.Update();
        return;
    case kStatusCaptionToFixed:
    case kStatusCaptionToConnection:
        caption.Update();
        if (!caption.chainNext)
            state = state == kStatusCaptionToFixed ? kStatusCaptionFixed : kStatusCaptionConnection;
        return;
    case kStatusCaptionFixed:
        if (requestSwitch) {
            requestSwitch = 0;
            // A switch asked together with a finish hides the caption.
            if (requestFinish) {
                // Finish alone leads to 6 and 7, where the next show brings the fixed text; with a
                // switch it leads to 9 and 1, where the next show asks for the connection text.
                requestFinish = 0;
                caption.Finish();
                state = kStatusCaptionHiding;
                return;
            }
            caption.QueueNext(ConnectionMessage());
            state = kStatusCaptionToConnection;
            return;
        }
        if (!ServeHide(kStatusCaptionHidingFixed)) caption.Update();
        return;
    case kStatusCaptionHidingFixed: HideStep(kStatusCaptionHiddenFixed); return;
    case kStatusCaptionHiddenFixed:
        if (requestShow) {
            requestShow = 0;
            ShowMessage(FixedMessage());
            // There is no appearing step here, so a finish already set is served on the next
            // Update.
            state = kStatusCaptionFixed;
            return;
        }
        caption.Update();
        return;
    case kStatusCaptionHiding: HideStep(kStatusCaptionHidden); return;
    case kStatusCaptionEnding: HideStep(kStatusCaptionEnded); return;
    default: return;
    }
}
