#include "support/battle_state_census.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

namespace {

const std::set<std::string> kReasons = {"fixed",   "services", "unset",   "scratch", "cache", "draw",
                                        "vm",      "device",   "history", "input",   "process", "tool"};
const std::set<std::string> kHeldReasons = {"fixed", "services", "unset"};

std::string Trim(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The fields between " | " separators; a symbol may hold a lone '|'
// (operator|), never one with spaces around it.
std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    size_t from = 0;
    for (size_t at = line.find(" | "); at != std::string::npos; at = line.find(" | ", from)) {
        fields.push_back(Trim(line.substr(from, at - from)));
        from = at + 3;
    }
    fields.push_back(Trim(line.substr(from)));
    return fields;
}

bool ReadWhere(const std::string& where, CensusRow& row) {
    if (where.rfind("block ", 0) != 0) {
        row.reason = where;
        return kReasons.count(where) != 0;
    }
    std::istringstream names(where.substr(6));
    for (std::string name; std::getline(names, name, ',');) {
        name = Trim(name);
        if (name.empty()) return false;
        row.blocks.push_back(name);
    }
    return !row.blocks.empty();
}

}  // namespace

bool Census_Read(const std::string& path, std::vector<CensusRow>& rows, std::string& error) {
    std::ifstream file(path);
    if (!file) {
        error = "cannot read " + path;
        return false;
    }
    std::set<std::pair<std::string, std::string>> seen;
    int32_t number = 0;
    for (std::string line; std::getline(file, line);) {
        ++number;
        if (Trim(line).empty() || Trim(line)[0] == '#') continue;
        const std::vector<std::string> fields = Fields(line);
        CensusRow row;
        row.line = number;
        const std::string where = path + ":" + std::to_string(number) + ": ";
        if (fields.size() != 4 || fields[1].empty() || fields[3].empty()) {
            error = where + "a row is library | symbol | where | why";
            return false;
        }
        row.library = fields[0];
        row.symbol = fields[1];
        if (std::find(kCensusLibraries.begin(), kCensusLibraries.end(), row.library) == kCensusLibraries.end()) {
            error = where + "unknown library " + row.library;
            return false;
        }
        if (!ReadWhere(fields[2], row)) {
            error = where + "neither a block nor a known reason: " + fields[2];
            return false;
        }
        if (!seen.insert({row.library, row.symbol}).second) {
            error = where + row.library + " " + row.symbol + " has a row already";
            return false;
        }
        rows.push_back(std::move(row));
    }
    return true;
}

bool Census_HeldInTheFight(const CensusRow& row) { return row.blocks.empty() && kHeldReasons.count(row.reason); }
