// Feeds the endpoint message reader and the input decompressor with what a
// peer could send. The first byte picks the input size the link expects (1
// to 34 bytes), the rest is one message. A message the reader takes must
// write back to bytes it reads the same way, and a compressed stream the
// check accepts must decode within the input record, frame for frame.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "rollback/network/input_codec.h"
#include "rollback/network/rollback_msg.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const int32_t input_size = 1 + data[0] % GameInput::kMaxBytes;
    static UdpMsg msg;
    if (!UdpMsg_Read(data + 1, size - 1, &msg)) return 0;

    static std::vector<uint8_t> written(kUdpMsgMaxBytes), rewritten(kUdpMsgMaxBytes);
    const size_t length = UdpMsg_Write(msg, written.data(), written.size());
    static UdpMsg again;
    if (length != size - 1 || !UdpMsg_Read(written.data(), length, &again)) std::abort();
    if (UdpMsg_Write(again, rewritten.data(), rewritten.size()) != length) std::abort();
    if (!std::equal(written.begin(), written.begin() + std::ptrdiff_t(length), rewritten.begin())) std::abort();

    if (msg.Type() != UdpMsgType::Input || !msg.input.num_bits) return 0;
    const int32_t frames = InputCodec_CountFrames(msg.input.bits, msg.input.num_bits, input_size);
    if (frames < 0) return 0;
    GameInput input;
    input.Init(0, nullptr, input_size);
    InputDecoder decoder(msg.input.bits, msg.input.num_bits);
    int32_t decoded = 0;
    while (!decoder.Done()) {
        decoder.NextFrame(&input);
        ++decoded;
    }
    if (decoded != frames) std::abort();
    return 0;
}
