// Feeds the replay reader whatever a damaged or forged replay could hold: no
// read past the input, a refusal leaves the replay it was to fill unchanged,
// and whatever it takes writes back to bytes it takes again the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "replay/replay_file.h"

namespace {
void Check(bool ok) {
    if (!ok) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A copy of exactly the input's length, so a read past it is seen.
    const std::vector<uint8_t> input(data, data + size);
    CReplayFile replay;
    replay.Round(0).words[0] = 0x5EED;
    const std::vector<uint8_t> before = replay.WriteAll();
    if (!replay.ReadAll(input.data(), input.size())) {
        Check(replay.WriteAll() == before);
        return 0;
    }
    const std::vector<uint8_t> written = replay.WriteAll();
    CReplayFile again;
    Check(again.ReadAll(written.data(), written.size()) == 1);
    Check(again.WriteAll() == written);
    return 0;
}
