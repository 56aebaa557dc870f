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
constexpr uint64_t kProbeEnd = 1, kAnswerEnd = 2;
constexpr int32_t kTestChannel = 0;
constexpr char kProbeText[] = "connection test";

struct ConnectionTest {
    std::unique_ptr<PeerMessages> probe, answer;
    int32_t kind = kMsgFlowNone;  // the kind the test's step last saw
    int32_t frames = 0;           // frames of that kind so far
    bool closing = false;         // its wait message was told to close
    bool answered = false;
    bool intact = false;
    std::vector<uint8_t> sent;
};
ConnectionTest g_test;

void CloseSockets() {
    if (g_test.probe) g_test.probe->Close();
    if (g_test.answer) g_test.answer->Close();
    g_test.probe.reset();
    g_test.answer.reset();
}

// The answering end first, so the probing end knows where it is.
bool OpenSockets() {
    std::string error;
    g_test.answer = std::make_unique<PeerMessages>();
    PeerMessageConfig answer;
    answer.local_id = kAnswerEnd;
    if (!g_test.answer->Open(answer, &error)) {
        Log_Line("connection test: no socket for the answer: %s", error.c_str());
        return false;
    }
    g_test.probe = std::make_unique<PeerMessages>();
    PeerMessageConfig probe;
    probe.local_id = kProbeEnd;
    probe.peers.push_back({kAnswerEnd, g_test.answer->LocalEndpoint()});
    if (!g_test.probe->Open(probe, &error)) {
        Log_Line("connection test: no socket for the probe: %s", error.c_str());
        return false;
    }
    return g_test.answer->SetPeer(kProbeEnd, g_test.probe->LocalEndpoint());
}

// The wait message on screen moves on to `next` as its dialog closes.
void CloseWaitTo(int32_t next) {
    g_MsgFlow.nextKind = next;
    if (g_MsgFlow.dialog) g_MsgFlow.dialog->Close(0);
    g_test.closing = true;
}

void SendProbe() {
    g_test.sent.assign(kProbeText, kProbeText + sizeof kProbeText - 1);
    const PeerResult sent = g_test.probe->SendMessageToUser(kAnswerEnd, kTestChannel, kPeerSendReliable,
                                                            g_test.sent.data(), g_test.sent.size());
    if (sent != PeerResult::Ok) Log_Line("connection test: the probe could not be sent (%d)", int32_t(sent));
}

// The answering end sends back what it received; the probing end keeps
// the first answer.
void Exchange() {
    std::vector<PeerMessage> in;
    g_test.answer->ReceiveMessagesOnChannel(kTestChannel, 8, &in);
    for (const PeerMessage& message : in)
        g_test.answer->SendMessageToUser(kProbeEnd, kTestChannel, kPeerSendReliable, message.bytes.data(),
                                         message.bytes.size());
    in.clear();
    if (g_test.answered || g_test.probe->ReceiveMessagesOnChannel(kTestChannel, 1, &in) == 0) return;
    g_test.answered = true;
    g_test.intact = in[0].sender == kAnswerEnd && in[0].bytes == g_test.sent;
}

void StepKind(int32_t kind, bool cancel) {
    const bool shown = g_test.frames >= kConnTestWaitShownFrames;
    switch (kind) {
    case kConnTestConnecting:
        if (g_test.frames == 0 && !OpenSockets()) return CloseWaitTo(kConnTestNoNetwork);
        if (shown) CloseWaitTo(kConnTestWaiting);
        return;
    case kConnTestWaiting:
        if (g_test.frames == 0) SendProbe();
        Exchange();
        if (cancel) return CloseWaitTo(kConnTestCancelled);
        if (g_test.answered && shown) return CloseWaitTo(kConnTestChecking);
        if (g_test.frames >= kConnTestAnswerFrames) {
            Log_Line("connection test: no answer in %d frames", kConnTestAnswerFrames);
            CloseWaitTo(kConnTestFailed);
        }
        return;
    case kConnTestChecking:
        if (!shown) return;
        Log_Line("connection test: %s", g_test.intact ? "the answer matched the probe" : "the answer differed");
        CloseWaitTo(g_test.intact ? kConnTestSucceeded : kConnTestFailed);
        return;
    default: CloseSockets(); return;
    }
}

}  // namespace

void ConnectionTest_Start() {
    if (MsgFlow_IsActive()) return;
    CloseSockets();
    g_test = ConnectionTest{};
    g_MsgFlow.active = 1;
    g_MsgFlow.currentKind = kConnTestAsk;
    g_MsgFlow.nextKind = kMsgFlowNone;
    MsgFlow_Enter(kConnTestAsk);
}

void ConnectionTest_Step(bool cancel) {
    MsgFlow_Update();
    if (!MsgFlow_IsActive()) return ConnectionTest_Stop();
    const int32_t kind = g_MsgFlow.currentKind;
    if (kind != g_test.kind) {
        g_test.kind = kind;
        g_test.frames = 0;
        g_test.closing = false;
    }
    // A wait message told to close waits for its dialog.
    if (!g_test.closing) StepKind(kind, cancel);
    ++g_test.frames;
}

bool ConnectionTest_Running() { return MsgFlow_IsActive() != 0; }

void ConnectionTest_Stop() {
    CloseSockets();
    g_test.kind = kMsgFlowNone;
    if (!MsgFlow_IsActive()) return;
    if (g_MsgFlow.dialog) g_MsgFlow.dialog->Close(1);
    g_MsgFlow.active = 0;
    g_MsgFlow.currentKind = g_MsgFlow.nextKind = kMsgFlowNone;
}
