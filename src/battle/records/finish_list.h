// A character's finish list: the kinds of finishing moves it has, each with
// its category and whether the finish is announced. Character select loads
// it from the script that builds the root table "FinishList_Table", an array
// of tables { name = "...", type = n, category = n, noannounce = 0/1 };
// the round flow and the characters' scripts look entries up by name and
// type. The battle keeps one list until its resources are released.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct BtlFinishEntry {
    std::string name;
    int32_t type = 0;
    int32_t category = 1;
    int32_t noannounce = 0;
};

class CBtlFinishList {
public:
    virtual ~CBtlFinishList() = default;
    std::vector<BtlFinishEntry> entries;
};

extern CBtlFinishList g_BtlFinishList;

// Runs the script at `path` in a host of its own and appends its entries in
// order (entries without a name are skipped; a category below 2 becomes 1).
// 1, or 0 when the script does not run or has no "FinishList_Table".
int32_t CBtlFinishList_Load(CBtlFinishList& list, const char* path);
// The first entry with this type and name; for a null name or no match an
// entry with no name, type 0, category 1 and noannounce 0.
BtlFinishEntry CBtlFinishList_Find(const CBtlFinishList& list, const char* name, int32_t type);

// The KO kind of a finish by a strike (way 0: entry "normal", type 0) or a
// throw (way 1: entry "throw", type 1): 2 for an entry of category 2 or more
// (a special finish), 1 for any other entry or none.
int32_t CBtlFinishList_KoKind(const CBtlFinishList& list, int32_t way);
