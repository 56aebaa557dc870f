// The census of the battle's mutable state against the symbols of the
// battle's libraries: every writable global, file-scope static and
// function-local static has its row, every row still names one, and every
// block a row names is a block of the battle-state snapshot.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "rollback/btl_state.h"
#include "support/battle_state_census.h"
#include "support/data_symbols.h"

namespace {

const std::map<std::string, std::string> kLibraryFiles = {
    {"chara", TALVORIN_LIBRARY_CHARA},
    {"battle", TALVORIN_LIBRARY_BATTLE},
    {"script", TALVORIN_LIBRARY_SCRIPT},
    {"sound", TALVORIN_LIBRARY_SOUND},
    {"stage", TALVORIN_LIBRARY_STAGE},
    {"playercard_record", TALVORIN_LIBRARY_PLAYERCARD_RECORD},
};

std::string Lines(const std::set<std::string>& items) {
    std::string text;
    for (const std::string& item : items) text += "\n  " + item;
    return text;
}

// A hook call site's record (shell/hook_call.h): whether the site has
// reported its empty entry, a diagnostic and never battle state.
bool IsHookSite(const std::string& name) {
    const std::string suffix = "::operator()() const::site";
    return name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// The guard the compiler adds to each object file with a thread-local object
// that needs constructing: the object itself has its row.
bool IsCompilerGuard(const std::string& name) { return name == "__tls_guard"; }

// The census and the libraries' symbols are read once for the suite: nm
// over the libraries takes seconds.
class BattleStateCensus : public testing::Test {
protected:
    static void SetUpTestSuite() {
        rows_.clear();
        symbols_.clear();
        if (!Census_Read(TALVORIN_BATTLE_STATE_CENSUS, rows_, error_)) return;
        for (const auto& [library, file] : kLibraryFiles) {
            std::vector<DataSymbol> read;
            if (!DataSymbols_Read(file, read, error_)) return;
            if (read.empty()) error_ = "nm found no data in " + file;
            for (const DataSymbol& symbol : read)
                if (!IsHookSite(symbol.name) && !IsCompilerGuard(symbol.name)) symbols_[library].push_back(symbol.name);
        }
    }
    void SetUp() override { ASSERT_TRUE(error_.empty()) << error_; }

    static inline std::string error_;
    static inline std::vector<CensusRow> rows_;
    static inline std::map<std::string, std::vector<std::string>> symbols_;  // by library, a name per object file
};

TEST_F(BattleStateCensus, NamesEveryMutableGlobalOfTheBattlesLibrariesAndNoOther) {
    std::set<std::string> listed;
    for (const CensusRow& row : rows_) listed.insert(row.library + " | " + row.symbol);
    std::set<std::string> present;
    for (const auto& [library, names] : symbols_)
        for (const std::string& name : names) present.insert(library + " | " + name);

    std::set<std::string> missing;
    std::set_difference(present.begin(), present.end(), listed.begin(), listed.end(),
                        std::inserter(missing, missing.end()));
    std::set<std::string> gone;
    std::set_difference(listed.begin(), listed.end(), present.begin(), present.end(),
                        std::inserter(gone, gone.end()));
    EXPECT_TRUE(missing.empty()) << "globals without a row in " << TALVORIN_BATTLE_STATE_CENSUS
                                 << " (add one: the block that saves it, or why it stays outside the snapshot):"
                                 << Lines(missing);
    EXPECT_TRUE(gone.empty()) << "rows of " << TALVORIN_BATTLE_STATE_CENSUS
                              << " whose global no longer exists:" << Lines(gone);
}

// Two file-scope statics of one name in one library would share a row.
TEST_F(BattleStateCensus, EachRowNamesOneObject) {
    std::set<std::string> shared;
    for (const auto& [library, names] : symbols_) {
        std::map<std::string, int32_t> count;
        for (const std::string& name : names)
            if (++count[name] == 2) shared.insert(library + " | " + name);
    }
    EXPECT_TRUE(shared.empty()) << "names defined more than once in a library (rename one):" << Lines(shared);
}

TEST_F(BattleStateCensus, EveryBlockARowNamesIsABlockOfTheSnapshot) {
    const std::vector<std::string_view> blocks = BtlState_BlockNames();
    for (const CensusRow& row : rows_)
        for (const std::string& block : row.blocks)
            EXPECT_NE(std::find(blocks.begin(), blocks.end(), block), blocks.end())
                << "line " << row.line << ": " << row.symbol << " names no block " << block;
}

}  // namespace
