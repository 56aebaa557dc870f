/*
 * Sends a probe between two PeerMessages objects in the same process and uses the message flow's
 * current kind as its state. ConnectionTest_Step advances the flow, notices a change of kind and
 * restarts the frame count, which StepTestKind uses for work done once on frame 0 and for its time
 * limits. To move on, the test names the next kind, closes the dialog and then idles until the
 * flow has switched. g_connectionTest owns both sockets, and reaching a kind other than the three
 * wait messages closes them.
 */
#include "menu/connection_test.h"

#include <memory>
#include <string>
#include <vector>

#include "battle/messages/msg_flow.h"
#include "platform/os/log.h"
#include "platform/store/peer_messages.h"
#include "scene/scene_message_dlg.h"

namespace {

// The two ends of the test, as the peer layer names them, and the channel
// the probe and its answer travel on.
constexpr uint64_t kTestProbeEnd = 1, kTestAnswerEnd = 2;
constexpr int32_t kTestChannel = 0;
constexpr char kTestProbeText[] = "connection test";

struct ConnectionTestState {
    std::unique_ptr<PeerMessages> probe, answer;
    int32_t kind = kMsgFlowNone;  // the kind the test's step last saw
    int32_t frames = 0;           // frames of that kind so far
    bool closing = false;         // its wait message was told to close
    bool answered = false;
    // Has a meaning only once answered is true.
    bool intact = false;
    // Kept after sending so that the answer can be compared byte for byte.
    std::vector<uint8_t> sent;
};
ConnectionTestState g_connectionTest;

// Either pointer may be null, so this can be called before anything was opened, after a partial
// open, or twice in a row.
void CloseTestSockets() {
    if (g_connectionTest.probe) g_connectionTest.probe->Close();
    if (g_connectionTest.answer) g_connectionTest.answer->Close();
    g_connectionTest.probe.reset();
    g_connectionTest.answer.reset();
}

// The answering end first, so the probing end knows where it is.
bool OpenTestSockets() {
    std::string error;
    g_connectionTest.answer = std::make_unique<PeerMessages>();
    PeerMessageConfig answer;
    answer.local_id = kTestAnswerEnd;
    // A failed open leaves the object in place; it is dropped when the flow reaches the no-network
    // message.
    if (!g_connectionTest.answer->Open(answer, &error)) {
        Log_Line("connection test: no socket for the answer: %s", error.c_str());
        return false;
    }
    g_connectionTest.probe = std::make_unique<PeerMessages>();
    PeerMessageConfig probe;
    probe.local_id = kTestProbeEnd;
    probe.peers.push_back({kTestAnswerEnd, g_connectionTest.answer->LocalEndpoint()});
    if (!g_connectionTest.probe->Open(probe, &error)) {
        Log_Line("connection test: no socket for the probe: %s", error.c_str());
        return false;
    }
    // The probing end has an endpoint to hand over only after its own open, so the answering end
    // learns its peer last.
    return g_connectionTest.answer->SetPeer(kTestProbeEnd, g_connectionTest.probe->LocalEndpoint());
}

// The wait message on screen moves on to `next` as its dialog closes.
void CloseTestWaitTo(int32_t next) {
    g_MsgFlow.nextKind = next;
    if (g_MsgFlow.dialog) g_MsgFlow.dialog->Close(0);
    // Stops StepTestKind for the rest of this kind, so a later cancel or timeout cannot replace
    // the outcome already chosen.
    g_connectionTest.closing = true;
}

void SendTestProbe() {
    // The closing zero is left out: the array has 16 bytes and 15 are sent.
    g_connectionTest.sent.assign(kTestProbeText, kTestProbeText + sizeof kTestProbeText - 1);
    const PeerResult sent = g_connectionTest.probe->SendMessageToUser(kTestAnswerEnd, kTestChannel, kPeerSendReliable,
                                                            g_connectionTest.sent.data(), g_connectionTest.sent.size());
    // A failed send does not end the test here; with no answer coming, the time limit in the
    // waiting step does.
    if (sent != PeerResult::Ok) Log_Line("connection test: the probe could not be sent (%d)", int32_t(sent));
}

// The answering end sends back what it received; the probing end keeps
// the first answer.
void ExchangeTestMessages() {
    std::vector<PeerMessage> in;
    g_connectionTest.answer->ReceiveMessagesOnChannel(kTestChannel, 8, &in);
    for (const PeerMessage& message : in)
        g_connectionTest.answer->SendMessageToUser(kTestProbeEnd, kTestChannel, kPeerSendReliable, message.bytes.data(),
                                         message.bytes.size());
    in.clear();
    // Once an answer is in, nothing more is read, so a later message cannot change the verdict.
    if (g_connectionTest.answered || g_connectionTest.probe->ReceiveMessagesOnChannel(kTestChannel, 1, &in) == 0) return;
    g_connectionTest.answered = true;
    g_connectionTest.intact = in[0].sender == kTestAnswerEnd && in[0].bytes == g_connectionTest.sent;
}

void StepTestKind(int32_t kind, bool cancel) {
    const bool shown = g_connectionTest.frames >= kConnTestWaitShownFrames;
    switch (kind) {
    case kConnTestConnecting:
        // A failed open moves on at once, without the minimum showing time.
        if (g_connectionTest.frames == 0 && !OpenTestSockets()) return CloseTestWaitTo(kConnTestNoNetwork);
        if (shown) CloseTestWaitTo(kConnTestWaiting);
        return;
    case kConnTestWaiting:
        if (g_connectionTest.frames == 0) SendTestProbe();
        ExchangeTestMessages();
        // Cancel is tested before the answer, so it wins when both fall in the same frame.
        if (cancel) return CloseTestWaitTo(kConnTestCancelled);
        // An early answer is remembered in answered and acted on when the message has been shown
        // long enough.
        if (g_connectionTest.answered && shown) return CloseTestWaitTo(kConnTestChecking);
        // The minimum showing time has passed long before this limit, so an answer would have
        // returned above and only a missing one gets here.
        if (g_connectionTest.frames >= kConnTestAnswerFrames) {
            Log_Line("connection test: no answer in %d frames", kConnTestAnswerFrames);
            CloseTestWaitTo(kConnTestFailed);
        }
        return;
    // The comparison was already made when the answer arrived; this kind shows its message and
    // then picks the outcome.
    case kConnTestChecking:
        if (!shown) return;
        Log_Line("connection test: %s", g_connectionTest.intact ? "the answer matched the probe" : "the answer differed");
        CloseTestWaitTo(g_connectionTest.intact ? kConnTestSucceeded : kConnTestFailed);
        return;
    // The question and the result messages land here on each frame, which is harmless once the
    // pointers are empty.
    default: CloseTestSockets(); return;
    }
}

}  // namespace

void ConnectionTest_Start() {
    // The test borrows the shared message flow, so any sequence already active there blocks it.
    if (MsgFlow_IsActive()) return;
    CloseTestSockets();
    g_connectionTest = ConnectionTestState{};
    g_MsgFlow.active = 1;
    g_MsgFlow.currentKind = kConnTestAsk;
    g_MsgFlow.nextKind = kMsgFlowNone;
    MsgFlow_Enter(kConnTestAsk);
}

void ConnectionTest_Step(bool cancel) {
    // The flow goes first so that a new kind is seen, and its frame 0 work done, in the same
    // frame.
    MsgFlow_Update();
    if (!MsgFlow_IsActive()) return ConnectionTest_Stop();
    const int32_t kind = g_MsgFlow.currentKind;
    if (kind != g_connectionTest.kind) {
        g_connectionTest.kind = kind;
        g_connectionTest.frames = 0;
        g_connectionTest.closing = false;
    }
    // A wait message told to close waits for its dialog.
    if (!g_connectionTest.closing) StepTestKind(kind, cancel);
    // Counted after the step, so the first step of a kind sees 0. It goes on counting while the
    // dialog closes.
    ++g_connectionTest.frames;
}

bool ConnectionTest_Running() { return MsgFlow_IsActive() != 0; }

void ConnectionTest_Stop() {
    // Done before the activity check, because ConnectionTest_Step also calls this when the flow
    // has ended by itself.
    CloseTestSockets();
    g_connectionTest.kind = kMsgFlowNone;
    if (!MsgFlow_IsActive()) return;
    if (g_MsgFlow.dialog) g_MsgFlow.dialog->Close(1);
    g_MsgFlow.active = 0;
    g_MsgFlow.currentKind = g_MsgFlow.nextKind = kMsgFlowNone;
}
