// Fuzz target over Base64 decoding of text a peer sent: any bytes, decoded
// into buffers of every small size, must stay inside the buffer.
#include <cstring>
#include <string>
#include <vector>

#include "files/base64.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const size_t capacity = size == 0 ? 0 : data[0] % 16;
    std::vector<uint8_t> out(capacity);
    const int count = Base64_Decode(text.c_str(), out.data(), out.size());
    if (count < 0 || size_t(count) > capacity) __builtin_trap();
    std::vector<uint8_t> whole(size + 1);
    Base64_Decode(text.c_str(), whole.data(), whole.size());
    return 0;
}
