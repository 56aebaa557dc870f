// The room chat window on the recording backend (the CPU side only): 64
// member lines appended to an empty log (each line starting the highlight
// and asking for its member's chat sound), then one full draw of the
// window's rows and scroll bar, the newest line flashing.
// Goal: at most 50 us for the 64 appends and the draw.
#include <benchmark/benchmark.h>

#include <string>

#include "files/code_page.h"
#include "gfx/bench_text_device.h"
#include "online/res/message_table.h"
#include "online/screens/chat/room_chat_window.h"
#include "online/ui/net_font.h"

namespace {
void BM_RoomChatAppendAndDraw(benchmark::State& state) {
    const BenchTextDevice device("talvorin-room-chat-bench");
    device.folder.Write(kNetMessageFile, std::string("%CATEGORY%Greetings\r\nHello there!,1\r\nGood game!,2\r\n"
                                                     "See you around,-1\r\n"));
    g_NetMessageTable.Load(kNetMessageFile, CodePage_English);
    NetFont_ResetState();
    NetFont_SetSystemTextMode(false);
    NetRoomChatWindow window;
    window.Open();
    NetChatSender sender;
    for (auto _ : state) {
        DrawList_Reset(nullptr);
        NetChatLog_Clear();
        for (int32_t i = 0; i < kNetChatLogEntries; ++i) {
            sender.accountId = uint64_t(1000 + i % 9);
            window.AppendMessage(NetChatStamp{1, 2026, 12, 20, 7, uint16_t(i % 60), 0}, sender, i % 9, 0, 0, i % 3);
        }
        window.Draw();
        benchmark::DoNotOptimize(NetChatLog_Get().count);
    }
    window.Reset();
    g_NetMessageTable.Reset();
    NetFont_ResetState();
}
BENCHMARK(BM_RoomChatAppendAndDraw)->Name("room_chat_64_appends_and_draw")->Unit(benchmark::kMicrosecond);
}  // namespace
