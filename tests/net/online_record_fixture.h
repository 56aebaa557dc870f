// A populated online record: every field the codecs carry holds a value of
// its own, drawn from a seed, and within what the game itself writes (ranks
// in range, names terminated, histories and log totals as their operations
// leave them), so round trips and the foreign-record checks can be told
// apart. The fuzz seeds are written from it too.
#pragma once
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>

#include "net/net_online_data.h"

inline NetOnlineData PopulatedRecord(uint32_t seed) {
    std::mt19937 draw{seed};
    auto u32 = [&] { return uint32_t(draw()); };
    auto u64 = [&] { return uint64_t(draw()) << 32 | draw(); };
    NetOnlineData record;
    record.disconnects = u64() >> 1;
    record.matches = u64() >> 1;
    record.syncWord = uint16_t(u32());
    record.sourceId = u64();
    record.menuWord = int32_t(u32());
    for (NetProfile* profile : {&record.profile, &record.stats.header}) {
        profile->accountId = u64();
        for (int32_t& word : profile->cardWords) word = int32_t(u32());
        for (uint8_t& kind : profile->slotKinds) kind = uint8_t(u32() % 11);
        for (auto& triple : profile->slotValues)
            for (uint32_t& value : triple) value = u32();
        std::snprintf(profile->name, sizeof profile->name, "player-%08x", u32());
    }
    record.profile.word = kNetOwnProfileWord;
    for (uint8_t& byte : record.charaBytes) byte = uint8_t(u32());
    NetStatsArea& area = record.stats;
    area.version = 2;
    area.stampYear = 2026;
    area.stampMonth = uint16_t(1 + u32() % 12);
    area.rankLevel = int32_t(u32() % 10);
    area.rankPoints = int32_t(u32() % 201) - 100;
    area.rankStep = int32_t(u32() % 4);
    area.grade = int32_t(u32() % 6);
    area.headerWord = int32_t(u32());
    area.loadFlag = 1;
    area.loadWord = int32_t(u32());
    area.operationWord = int32_t(u32());
    area.lastOpponent = u64();
    for (NetRoomStats& room : area.room) room = {u32(), u32(), u32()};
    for (NetCharStats& chara : area.chara) {
        chara.points = int32_t(u32());
        for (int32_t o = 0; o < kNetSlots; ++o) {
            chara.matches[o] = u32();
            chara.wins[o] = u32();
            chara.streak[o] = u32();
            chara.bestStreak[o] = u32();
            chara.monthMatches[o] = u32();
            chara.monthWins[o] = u32();
        }
    }
    for (uint32_t& casual : area.casual) casual = u32();
    record.selection.Set(int32_t(u32() % 27), int32_t(u32() % 42), 0, int32_t(u32() % 5), 1, int32_t(u32()),
                         int32_t(u32() % 1000));
    for (int32_t& word : record.selection.customWords) word = int32_t(u32() % 256);
    for (NetMemberSlotParam& choice : record.colours) {
        const int32_t words[kNetCustomColourWords] = {int32_t(u32() % 65536), 1, 2, 3, 4, int32_t(u32() % 65536)};
        choice.Set(int32_t(u32() % 42), words);
    }
    for (NetNameEntry& entry : record.histories)
        for (uint32_t n = u32() % 120; n > 0; --n) entry.Push(int32_t(u32() & 1));
    for (int32_t entry = 0; entry < kNetLogEntries; ++entry)
        for (int32_t row = 0; row < kNetLogRows; ++row) record.log.Push(row, uint16_t(u32()));
    for (uint32_t& word : record.extra) word = u32();
    return record;
}
