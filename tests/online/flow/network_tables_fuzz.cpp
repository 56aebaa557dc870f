// The network tables' reader on any bytes: a whole file's text cut into the
// first cells of each table; every text taken must lie inside the file's
// block and end there.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "online/flow/network_tables.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    for (const size_t count : {kNetKickTexts, kNetExtraMenuTexts, kNetOldKeyTexts}) {
        std::vector<char> text(data, data + size);
        text.push_back('\0');
        NetTextTable table;
        NetTextTable_Take(table, std::move(text), count);
        if (table.texts.size() != count) std::abort();
        const char* begin = table.block.data();
        const char* end = begin + table.block.size();
        for (const char* cell : table.texts) {
            if (!cell) continue;
            if (cell < begin || cell >= end || *cell == '\0') std::abort();
            if (!std::memchr(cell, '\0', size_t(end - cell))) std::abort();
        }
    }
    return 0;
}
