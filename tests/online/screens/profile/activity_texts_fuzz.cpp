// Feeds the activity sheet a downloaded battle log of arbitrary bytes: the
// input, repeated to the log's full size, is decoded as the wire form, and
// every row's value text, the marks from the log and from their packed form
// are made. A template comes from the input's first bytes too. Nothing may
// fault or read out of bounds, and every text must end inside its buffer.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "files/byte_reader.h"
#include "net/net_battle_log.h"
#include "net/net_record_codec.h"
#include "online/screens/profile/activity_texts.h"

namespace {

constexpr size_t kLogBytes = 52232;

void CheckEnded(const char* text) {
    if (!std::memchr(text, '\0', kNetActivityTextBytes)) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    std::vector<uint8_t> wire(kLogBytes);
    for (size_t i = 0; i < kLogBytes; ++i) wire[i] = data[i % size];
    auto log = std::make_unique<NetBattleLog>();
    ByteReader reader(wire.data(), wire.size());
    NetBattleLog_Read(reader, *log);

    NetBattleActivityTable table{};
    NetBattleActivity_Clear(table);
    char templ[kNetBattleActivityTextBytes] = {};
    std::memcpy(templ, data, std::min(size, sizeof templ - 1));
    for (int32_t row = 0; row < kNetActivitySheetRows; ++row)
        NetBattleActivity_Set(table, row, "label", row % 2 ? templ : "%NUM% x %% %y%", "", 0);
    NetActivityTextSource texts;
    texts.table = &table;
    texts.marks[0] = templ;
    texts.marks[1] = "L";

    const NetActivityValues values(log.get());
    const NetActivityValueText maker(values, texts);
    char out[kNetActivityTextBytes];
    for (int32_t row = -1; row <= kNetActivitySheetRows; ++row) {
        std::memset(out, 'z', sizeof out);
        maker.MakeText(out, row);
        CheckEnded(out);
    }
    NetActivity_MarksFromBits(NetActivity_PackMarks(values), texts, out, sizeof out);
    CheckEnded(out);
    NetActivity_MarksFromBits(uint32_t(data[0]) * 0x01010101u, texts, out, sizeof out);
    CheckEnded(out);
    return 0;
}
