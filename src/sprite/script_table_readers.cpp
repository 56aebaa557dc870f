/*
 * Reads script values into plain C++ types, substituting a fallback or leaving the output alone
 * where a value does not fit, and ranks the reasons for a battle pause through replaceable
 * callbacks held in one file-wide record.
 */
#include "sprite/script_table_readers.h"

#include "script/slot_readers.h"

namespace {

bool IsNumber(const sqbind::Object& value) { return value.GetType() == OT_INTEGER || value.GetType() == OT_FLOAT; }

BtlPauseQueries g_pauseQueries;

bool Ask(bool (*query)()) { return query && query(); }

}  // namespace

std::string Sq_GetSlotString(const sqbind::Object& table, const char* name, const char* fallback) {
    const sqbind::Object slot = table.GetSlot(name);
    const char* text = slot.StringOrNull();
    // A null fallback becomes an empty string, since std::string cannot be built from null.
    return text ? text : (fallback ? fallback : "");
}

float Sq_GetSlotFloat(const sqbind::Object& table, const char* name, float fallback) {
    const sqbind::Object slot = table.GetSlot(name);
    return IsNumber(slot) ? float(slot.ToFloat()) : fallback;
}

int32_t Sq_ReadFloatArray(const sqbind::Object& array, int32_t maxCount, float* out) {
    SQ_ObjectArray view(array);
    const int32_t length = view.Length();
    if (length <= 0) return 0;
    const int32_t limit = maxCount > 0 ? maxCount : length;
    sqbind::Object element;
    for (int32_t i = 0; i < length; ++i) {
        // The walk goes on past the limit without storing, and the full length is returned: 5
        // elements with maxCount 3 store 3 and answer 5. Callers must not take the answer as the
        // number of floats written.
        if (i >= limit || !out) continue;
        if (view.GetAt(element, i) && IsNumber(element)) out[i] = float(element.ToFloat());
    }
    return length;
}

std::string Sq_ToString(HSQUIRRELVM vm, SQInteger index) {
    const sqbind::Object value(vm, index);
    const char* text = value.ToString();
    return text ? text : "";
}

void BtlPause_SetQueries(const BtlPauseQueries& queries) { g_pauseQueries = queries; }
const BtlPauseQueries& BtlPause_Queries() { return g_pauseQueries; }

int32_t BtlPause_GetKind() {
    // The order of the tests sets the priority, not the enum values: a menu pause has the largest
    // value but is reported last.
    if (Ask(g_pauseQueries.networkHold)) return kBtlPauseNetworkHold;
    if (Ask(g_pauseQueries.replaySeek)) return kBtlPauseReplaySeek;
    if (Ask(g_pauseQueries.menuPause)) return kBtlPauseMenu;
    return kBtlPauseNone;
}
