// Sample uploads for the replay tool, the tests, the fuzz seeds and the
// benchmarks: an online ranked match as the boards carry it (written by the
// game's uploaded-replay writer), of a chosen version, whole or damaged the
// ways the reader must refuse.
#pragma once
#include <cstdint>
#include <vector>

enum class UploadedSampleDamage : int32_t {
    kNone = 0,
    kShort,        // cut to 621 bytes
    kBodyPastEnd,  // the body length one past the data
    kOversize,     // 31,745 bytes, more than the download buffer, with a body length to match
    kBodyNotReplay,  // a whole header over a body the replay file's reader refuses
};

std::vector<uint8_t> UploadedReplaySample_Make(uint32_t version, UploadedSampleDamage damage);
