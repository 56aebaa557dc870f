// talvorin-online-csv: writes the online menus' text tables of both shipped
// languages from one UTF-8 source.
//
//   talvorin-online-csv SOURCE OUT
//
// The source names a table with a line "[game path]" and gives its rows in
// order, each row as two lines, "en <row>" then "jp <row>" (a row is a line
// of the CSV file as it stands, quotes and commas included; "en" or "jp"
// alone is a blank row). Lines that start with '#' and empty lines are
// comments. Each table is written as OUT/en/<game path> and OUT/jp/<game
// path> in the code page the game reads both languages in (CP932), every
// row ended by CR LF.
#include <cstdio>
#include <string>
#include <vector>

#include "files/code_page.h"
#include "tool_main.h"

namespace {

namespace fs = std::filesystem;

struct Table {
    std::string path;
    std::string english;
    std::string japanese;
    int32_t rows = 0;
};

// "en" or "jp", optionally followed by a space and the row.
bool ReadRow(const std::string& line, const char* language, std::string& row) {
    const std::string tag(language);
    if (line.compare(0, tag.size(), tag) != 0) return false;
    if (line.size() == tag.size()) {
        row.clear();
        return true;
    }
    if (line[tag.size()] != ' ') return false;
    row = line.substr(tag.size() + 1);
    return true;
}

void AppendRow(std::string& text, const std::string& row, const fs::path& source, int32_t lineNumber) {
    std::string converted;
    if (!CodePage_FromUtf8(CodePage_Japanese, row, converted))
        throw ToolError("line " + std::to_string(lineNumber) + " holds a character CP932 does not have", source);
    text += converted + "\r\n";
}

std::vector<Table> ReadSource(const fs::path& source) {
    const std::string text = Tool_ReadFile(source);
    std::vector<Table> tables;
    std::string pendingEnglish;
    bool englishPending = false;
    int32_t lineNumber = 0;
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        const auto fail = [&](const std::string& what) {
            throw ToolError("line " + std::to_string(lineNumber) + ": " + what, source);
        };
        if (line[0] == '[') {
            if (line.back() != ']' || line.size() < 3) fail("a table's name must stand in brackets");
            if (englishPending) fail("the row before has no Japanese line");
            tables.push_back({line.substr(1, line.size() - 2), "", "", 0});
            continue;
        }
        if (tables.empty()) fail("a row before the first table");
        std::string row;
        if (!englishPending && ReadRow(line, "en", row)) {
            pendingEnglish = row;
            englishPending = true;
        } else if (englishPending && ReadRow(line, "jp", row)) {
            Table& table = tables.back();
            AppendRow(table.english, pendingEnglish, source, lineNumber - 1);
            AppendRow(table.japanese, row, source, lineNumber);
            ++table.rows;
            englishPending = false;
        } else {
            fail(englishPending ? "an \"en\" row must be followed by its \"jp\" row" : "a row must start with \"en\"");
        }
    }
    if (englishPending) throw ToolError("the last row has no Japanese line", source);
    return tables;
}

int Run(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: talvorin-online-csv SOURCE OUT\n");
        return 2;
    }
    const fs::path source = argv[1];
    const fs::path out = argv[2];
    for (const Table& table : ReadSource(source)) {
        Tool_WriteFile(out / "en" / table.path, table.english.data(), table.english.size());
        Tool_WriteFile(out / "jp" / table.path, table.japanese.data(), table.japanese.size());
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) { return Tool_Main("talvorin-online-csv", argc, argv, Run); }
