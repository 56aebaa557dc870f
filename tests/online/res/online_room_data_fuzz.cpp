// Feeds the rooms' data files arbitrary bytes: the first byte picks the
// message table, a chat-sound set or the room-list setting texts, and the
// rest is the file. After the read every text of the table is read through
// its accessors, indexes past both ends included. Nothing may read or write
// out of bounds, and every text must end inside its limits.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>

#include "files/code_page.h"
#include "online/res/chat_sounds.h"
#include "online/res/message_table.h"
#include "online/res/room_list_setting.h"
#include "platform/os/folders.h"
#include "support/temp_folder.h"

namespace {
const TempFolder& FuzzGameFolder() {
    static const TempFolder folder("talvorin-room-data-fuzz");
    static const bool set = [] {
        Os_SetGameFolder(folder.Path().string());
        return true;
    }();
    (void)set;
    return folder;
}

size_t ReadMessages(const NetMessageTable& table) {
    size_t bytes = 0;
    for (int32_t category = -1; category <= kNetMessageCategories; ++category) {
        bytes += std::strlen(table.CategoryName(category));
        for (int32_t message = -1; message <= kNetMessagesPerCategory; ++message)
            bytes += std::strlen(table.Text(category, message)) + size_t(table.Number(category, message) & 1);
    }
    return bytes;
}

size_t ReadChatSounds(const NetChatSoundSet& set) {
    size_t bytes = 0;
    for (const NetChatSoundEntry& entry : set.entries)
        if (const char* path = set.FindPath(entry.id)) bytes += std::strlen(path);
    return bytes;
}

size_t ReadRoomList(const NetRoomListSettingTexts& texts) {
    size_t bytes = 0;
    for (int32_t group = -1; group <= kNetRoomListSettingGroups; ++group)
        for (int32_t entry = -1; entry <= kNetMenuInfoCells; ++entry) bytes += std::strlen(texts.Text(group, entry));
    return bytes;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const TempFolder& folder = FuzzGameFolder();
    const int32_t which = data[0] % 3;
    const std::string path = which == 0   ? std::string(kNetMessageFile)
                             : which == 1 ? NetChatSound_SetPath(data[0] % kNetChatSoundSets)
                                          : std::string(kNetRoomListSettingFile);
    const std::filesystem::path file =
        folder.Write(path, std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
    volatile size_t bytes = 0;
    if (which == 0) {
        static NetMessageTable table;
        table.Reset();
        table.Load(path.c_str(), data[0] & 0x80 ? CodePage_English : CodePage_Japanese);
        bytes = ReadMessages(table);
    } else if (which == 1) {
        static NetChatSoundSet set;
        set.Load(path.c_str());
        bytes = ReadChatSounds(set);
        set.Clear();
    } else {
        static NetRoomListSettingTexts texts;
        texts.Load(path.c_str());
        bytes = ReadRoomList(texts);
    }
    (void)bytes;
    std::filesystem::remove(file);
    return 0;
}
