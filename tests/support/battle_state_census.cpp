/*
 * Turns the census text into checked rows and uses them to spot globals that change when they
 * should not. Census_Read splits and validates each line into a CensusRow; HeldGlobals::Read keeps
 * the names held in the fight and looks them up in the running program's symbols. That lookup
 * fills three vectors sharing one index, so it has to run before Hashes or ChangedSince can report
 * anything.
 */
#include "support/battle_state_census.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

#include "support/battle_harness.h"
#include "support/data_symbols.h"

namespace {

const std::set<std::string> kReasons = {"fixed",   "services", "unset",   "scratch", "cache", "draw",
                                        "vm",      "device",   "history", "input",   "process", "tool"};
// A reason listed here has to stand in kReasons too, because ReadWhere refuses a row whose reason
// is missing there.
const std::set<std::string> kHeldReasons = {"fixed", "services", "unset"};

std::string Trim(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The fields between " | " separators; a symbol may hold a lone '|'
// (operator|), never one with spaces around it.
std::vector<std::string> Fields(const std::string& line) {
    // Each match consumes its closing space, so `a | | b` gives two fields, `a` and `| b`, while
    // two spaces between the bars give an empty field of their own.
    std::vector<std::string> fields;
    size_t from = 0;
    for (size_t at = line.find(" | "); at != std::string::npos; at = line.find(" | ", from)) {
        fields.push_back(Trim(line.substr(from, at - from)));
        from = at + 3;
    }
    fields.push_back(Trim(line.substr(from)));
    return fields;
}

// `block a, b` gives the blocks a and b; `block a,,b` is refused for its empty name. Text without
// the `block ` prefix has to be a known reason and leaves `blocks` empty, which is how
// Census_HeldInTheFight tells the two kinds apart.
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
        // The key is the pair, so one symbol name may have a row under each of two libraries.
        if (!seen.insert({row.library, row.symbol}).second) {
            error = where + row.library + " " + row.symbol + " has a row already";
            return false;
        }
        rows.push_back(std::move(row));
    }
    return true;
}

bool Census_HeldInTheFight(const CensusRow& row) { return row.blocks.empty() && kHeldReasons.count(row.reason); }

bool HeldGlobals::Read(std::string& error) {
    std::vector<CensusRow> rows;
    if (!Census_Read(TALVORIN_BATTLE_STATE_CENSUS, rows, error)) return false;
    // A name some library holds and another saves or lets change (two
    // file-scope statics of one name) is not held: the program's symbols
    // cannot tell them apart.
    std::set<std::string> held, free;
    for (const CensusRow& row : rows) (Census_HeldInTheFight(row) ? held : free).insert(row.symbol);
    std::vector<DataSymbol> symbols;
    if (!DataSymbols_Read(DataSymbols_OwnExecutable(), symbols, error)) return false;
    for (const DataSymbol& symbol : symbols) {
        // A thread-local symbol's value is an offset into each thread's own storage, not an
        // address to hash. Held names the program lacks are passed over without an error, so Names
        // tells what is really watched.
        if (symbol.threadLocal || !held.count(symbol.name) || free.count(symbol.name)) continue;
        names_.push_back(symbol.name);
        addresses_.push_back(DataSymbols_OwnAddress(symbol));
        sizes_.push_back(symbol.size);
    }
    return true;
}

std::vector<uint64_t> HeldGlobals::Hashes() const {
    std::vector<uint64_t> hashes;
    for (size_t i = 0; i < addresses_.size(); ++i) hashes.push_back(Fnv1a64(addresses_[i], size_t(sizes_[i])));
    return hashes;
}

// Entries are compared by position, so `before` has to come from Hashes on this same object after
// its Read.
std::vector<std::string> HeldGlobals::ChangedSince(const std::vector<uint64_t>& before) const {
    const std::vector<uint64_t> now = Hashes();
    std::vector<std::string> changed;
    for (size_t i = 0; i < now.size() && i < before.size(); ++i)
        if (now[i] != before[i]) changed.push_back(names_[i]);
    return changed;
}
