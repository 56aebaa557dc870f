// The room chat's tests: the online screens' device, fonts and record, a
// message table of three categories (Greetings with sounds, an empty one, and
// Many with 13 messages without sound), the chat fallback text, and an empty
// chat log.
#pragma once
#include "../online_screens_fixture.h"

#include "files/code_page.h"
#include "online/res/message_table.h"
#include "online/rooms/chat_log.h"

constexpr const char* kChatFallback = "UNKNOWN";

inline std::string ChatMessageFile() {
    std::string text = "%CATEGORY%Greetings\r\nHi,1\r\nBye,-1\r\nYo %OK%,2\r\n%CATEGORY%Empty\r\n%CATEGORY%Many\r\n";
    for (int32_t i = 0; i < 13; ++i) text += "M" + std::to_string(i) + "\r\n";
    return text;
}

class ChatTest : public OnlineScreensTest {
protected:
    void SetUp() override {
        OnlineScreensTest::SetUp();
        std::string playerMatch;
        for (int32_t row = 0; row < kNetChatFallbackRow; ++row) playerMatch += "P" + std::to_string(row) + "\r\n";
        playerMatch += std::string(kChatFallback) + "\r\n";
        LoadRecord({{"player_match", playerMatch}});
        const std::string messages = ChatMessageFile();
        folder.Write(kNetMessageFile, std::vector<uint8_t>(messages.begin(), messages.end()));
        g_NetMessageTable.Load(kNetMessageFile, CodePage_English);
        NetChatLog_Clear();
    }
    void TearDown() override {
        NetChatLog_Clear();
        NetChatLog_SetWindow(nullptr);
        g_NetMessageTable.Reset();
        OnlineScreensTest::TearDown();
    }

    static NetChatStamp At(uint16_t hour, uint16_t minute) {
        NetChatStamp stamp;
        stamp.set = 1;
        stamp.hour = hour;
        stamp.minute = minute;
        return stamp;
    }
    static NetChatSender From(uint64_t account) {
        NetChatSender sender;
        sender.accountId = account;
        return sender;
    }
};
