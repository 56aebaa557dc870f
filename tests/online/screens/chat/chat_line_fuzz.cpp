// Feeds the room chat a received member message of arbitrary bytes: the
// first byte is the sender's member row, the rest the message as it came
// off the wire. A chat message (kind 101) goes through the chat window's
// append, as the lobby's chat queue hands it over, after up to 69 other
// lines so that the log may run full and drop its oldest; then the whole
// log is drawn. Whatever the two numbers are, nothing may be read outside
// the message table, and the line's text must be the table's message
// exactly when the pair is a message of the table.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "files/code_page.h"
#include "gfx/draw_list.h"
#include "net/rooms/room_message.h"
#include "online/res/message_table.h"
#include "online/rooms/chat_log.h"
#include "online/rooms/member_chat_queue.h"
#include "online/screens/chat/room_chat_window.h"
#include "platform/os/folders.h"
#include "support/temp_folder.h"

namespace {

struct ChatFuzzWorld {
    ChatFuzzWorld() : folder("talvorin-chat-line-fuzz") {
        Os_SetGameFolder(folder.Path().string());
        folder.Write(kNetMessageFile,
                     std::string("%CATEGORY%A\r\nHi,1\r\nBye\r\n%CATEGORY%B\r\n%CATEGORY%C\r\nYo,3\r\n"));
        g_NetMessageTable.Load(kNetMessageFile, CodePage_English);
        if (g_NetMessageTable.CategoryCount() != 3) std::abort();
        DrawList_InitDefault();
    }
    TempFolder folder;
    NetRoomChatWindow window;
};

ChatFuzzWorld& World() {
    static ChatFuzzWorld world;
    return world;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    ChatFuzzWorld& world = World();
    RoomMessage message;
    if (!RoomMessage_Read(data + 1, size - 1, &message) || message.kind != kMsgStamp || message.values.size() != 2)
        return 0;
    const int32_t category = int32_t(uint32_t(message.values[0]));
    const int32_t item = int32_t(uint32_t(message.values[1]));
    NetChatLog_Clear();
    world.window.Open();
    NetChatSender sender;
    sender.accountId = data[0];
    for (int32_t i = 0; i < data[0] % 70; ++i) world.window.AppendText(NetChatStamp(), "filler", 0, 0);
    world.window.AppendMessage(NetChatStamp(), sender, data[0], data[0] % 40, category, item);
    const NetChatLog& log = NetChatLog_Get();
    if (log.count < 1 || log.count > kNetChatLogEntries) std::abort();
    const NetChatLogEntry& line = log.entries[size_t(log.count - 1)];
    const char* text = NetChatLog_MessageText(line.category, line.message);
    const bool tableText = *text != '\0' && std::strcmp(text, g_NetMessageTable.Text(category, item)) == 0;
    if (NetChatLog_IsMessage(category, item) != tableText) std::abort();
    world.window.Draw();
    DrawList_Reset(nullptr);
    world.window.Reset();
    return 0;
}
