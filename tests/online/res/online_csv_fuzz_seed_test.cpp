// The online table fuzz target's entry on tables that are trouble for a
// reader in place: quotes left open, quoted line breaks, lone CR and LF,
// rows of commas only, a Shift-JIS lead byte before a quote or at the end,
// and bytes of every value, each as every one of the 24 tables.
#include <gtest/gtest.h>

#include <string>

#include "online/res/menu_info_tables.h"
#include "online/res/online_csv.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {
TEST(OnlineCsvFuzzSeeds, HostileTablesAreReadInsideTheirText) {
    std::string everyByte;
    for (int b = 0; b < 256; ++b) everyByte += char(b);
    const std::string tables[] = {
        "", "\"", "\"open,\r\nstill open", "a,\"b\r\nc\",,d\r\n", "\r", "\n\n\n", std::string(70, ','),
        "\x82\"x\",\x82", "T0_0,T0_1\r\n\r\n\r\nT3_0", std::string(40, '\r') + std::string(40, '\n'), everyByte,
    };
    for (const std::string& table : tables)
        for (int which = 0; which < int32_t(kNetCsvTableCount) + int32_t(kNetMenuInfoTableCount); ++which) {
            std::string input(1, char(which));
            input += table;
            EXPECT_EQ(LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(input.data()), input.size()), 0);
        }
}
}  // namespace
