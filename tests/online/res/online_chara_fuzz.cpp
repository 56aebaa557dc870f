// Feeds the online rooms' character files arbitrary bytes: the first byte
// picks the reader and the rest is the file. 0: a dot face through the BMP
// reader, whose every kept row and colour is then read; 1: the colour-edit
// script, run in its own VM under the call budget, whose getters are then
// asked inside and past both ends of the table; 2: the avatars'
// draw-priority table, read through the file layer, asked for ids past both
// ends. Nothing may read or write out of bounds, and a script may not run
// for ever.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

#include "online/res/avatar_draw_priority.h"
#include "chara/colours/color_edit_info.h"
#include "online/res/dot_face.h"
#include "platform/os/folders.h"
#include "support/temp_folder.h"

namespace {

enum OnlineCharaReader : uint8_t { kDotFace, kColourEdit, kDrawPriority, kReaders };

const TempFolder& FuzzGameFolder() {
    static const TempFolder folder("talvorin-online-chara-fuzz");
    static const bool set = [] {
        Os_SetGameFolder(folder.Path().string());
        return true;
    }();
    (void)set;
    return folder;
}

size_t ReadDotFace(const uint8_t* data, size_t size) {
    NetBmpImage image;
    if (!NetBmpImage_Decode(image, data, uint32_t(size))) return image.pixels.size();
    size_t sum = 0;
    for (int32_t row = 0; row < image.Height(); ++row)
        for (int32_t x = 0; x < image.Width(); ++x) sum += image.pixels.at(size_t(row * image.stride + x));
    for (const uint8_t byte : image.palette) sum += byte;
    return sum;
}

size_t ReadColourEdit(const uint8_t* data, size_t size) {
    NetColorEditInfo info;
    NetColorEditInfo_ParseText(reinterpret_cast<const char*>(data), int32_t(size), info);
    size_t sum = 0;
    for (int32_t chara = -1; chara <= kNetColorEditCharas; ++chara)
        for (int32_t entry = -1; entry <= kNetColorEditEntries; ++entry) {
            const int32_t count = NetColorEditInfo_GetCount(info, chara, entry);
            for (int32_t k = -1; k <= count; ++k) sum += size_t(NetColorEditInfo_GetValue(info, chara, entry, k));
        }
    return sum;
}

size_t ReadDrawPriorities(const uint8_t* data, size_t size) {
    const std::filesystem::path file = FuzzGameFolder().Write(
        kNetAvatarDrawPriorityPath, std::string_view(reinterpret_cast<const char*>(data), size));
    NetAvatarDrawPriority_Load();
    size_t sum = 0;
    for (int32_t chara = -2; chara <= kNetAvatarDrawPriorities; ++chara)
        sum += size_t(NetAvatar_Layer(chara)) + size_t(NetAvatar_CompanionLayer(chara));
    NetAvatarDrawPriority_Release();
    std::filesystem::remove(file);
    return sum;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    volatile size_t sum = 0;
    switch (data[0] % kReaders) {
    case kDotFace: sum = ReadDotFace(data + 1, size - 1); break;
    case kColourEdit: sum = ReadColourEdit(data + 1, size - 1); break;
    default: sum = ReadDrawPriorities(data + 1, size - 1); break;
    }
    (void)sum;
    return 0;
}
