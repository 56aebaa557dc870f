/*
 * Keeps a single character data set for tools. Loading releases the previous fighter first, so an
 * earlier pointer then refers to the same, refilled set.
 */
#include "boot/debug_chara_set.h"

#include <string>

#include "sprite/chara_data_set.h"

namespace {

CCharaDataSet& TheDebugSet() {
    static CCharaDataSet debugSet;
    return debugSet;
}

}  // namespace

void DebugCharaSet_Init() { DebugCharaSet_Release(); }

CCharaDataSet* DebugCharaSet_Load(const char* shortName) {
    CCharaDataSet& set = TheDebugSet();
    DebugCharaSet_Release();
    if (!shortName || !*shortName) return nullptr;
    const std::string project = std::string("./data/") + shortName + "/" + shortName + ".kdx6";
    // A load that succeeds without patterns counts as a failure and leaves the set empty.
    if (!set.Load(project.c_str(), true) || !set.data.patterns) {
        DebugCharaSet_Release();
        return nullptr;
    }
    return &set;
}

void DebugCharaSet_Release() {
    TheDebugSet().Release();
}
