/*
 * Walks a CSV table row by row and returns the text before the first comma, turned from CP932 into
 * UTF-8.
 */
#include "online_text_rows.h"

#include "files/code_page.h"
#include "tool_main.h"

namespace fs = std::filesystem;

std::vector<std::string> OnlineText_FirstCells(const fs::path& table, size_t count) {
    std::vector<std::string> cells;
    std::error_code missing;
    if (!fs::is_regular_file(table, missing)) return cells;
    const std::string text = Tool_ReadFile(table);
    for (size_t start = 0; start < text.size() && cells.size() < count;) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string row = text.substr(start, end - start);
        start = end + 1;
        if (!row.empty() && row.back() == '\r') row.pop_back();
        // Cut before converting: CP932 trail bytes start at 0x40, so this comma cannot be half a
        // character. A blank row gives an empty cell, which keeps index and row number equal.
        std::string cell = row.substr(0, row.find(','));
        if (cell.size() >= 2 && cell.front() == '"') cell = row.substr(1, row.find('"', 1) - 1);
        std::string utf8;
        if (!CodePage_ToUtf8(CodePage_Japanese, cell, utf8)) throw ToolError("a row is not CP932", table);
        cells.push_back(utf8);
    }
    return cells;
}
