// Feeds the player-session answer reader bytes as the read hands them over:
// a flags word, then the blocks it names. Lengths beyond the answer and
// parts of the wrong size must be refused, and a refused answer must leave
// the setting it would have filled as it was.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "online/rooms/session_data.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    NetRoomSetting setting;
    setting.SetName("kept", "");
    setting.rule18 = 77;
    if (NetPlayerSession_ReadResponse(data, size, &setting)) return 0;
    if (std::strcmp(setting.name, "kept") != 0 || setting.rule18 != 77) std::abort();
    return 0;
}
