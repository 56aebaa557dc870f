// Reads back every cell the online resource record and the menu-info
// tables hold.
#pragma once
#include <cstddef>
#include <cstring>

#include "online/res/menu_info_tables.h"
#include "online/res/online_csv.h"
#include "online/res/resource_record.h"

// Reads every byte of every cell the record and the menu-info tables still
// hold: a cell whose text was freed is a read of freed memory, which
// AddressSanitizer reports.
inline size_t ReadEveryOnlineCell(const CNetworkMenuResourceData& record) {
    size_t bytes = 0;
    for (int32_t table = 0; table < kNetCsvTableCount; ++table) {
        const NetCsvTableLayout& layout = kNetCsvTableLayouts[size_t(table)];
        for (int32_t row = 0; row < layout.rows; ++row)
            for (int32_t column = 0; column < layout.columns; ++column)
                if (const char* text = record.Text(NetCsvTableId(table), row, column)) bytes += std::strlen(text);
    }
    for (int32_t table = 0; table < kNetMenuInfoTableCount; ++table)
        for (int32_t row = 0; row < kNetMenuInfoRows; ++row)
            for (const char* text : NetMenuInfo_Row(NetMenuInfoId(table), row).cells)
                if (text) bytes += std::strlen(text);
    return bytes;
}
