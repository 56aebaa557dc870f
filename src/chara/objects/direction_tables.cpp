#include "chara/objects/direction_tables.h"

#include "chara/objects/object_snapshot_archive.h"

DirectionTables g_DirectionTables;

namespace {

constexpr auto kVisitTables = [](auto& ar, auto& tables) {
    for (int32_t i = 0; i < 10; ++i) {
        ar.Int(tables.mirror[i]);
        ar.Int(tables.reversal[i]);
        // An entry is itself a direction: any other value would index past
        // the tables at the next lookup.
        if (tables.mirror[i] < 0 || tables.mirror[i] > 9 || tables.reversal[i] < 0 || tables.reversal[i] > 9) ar.Fail();
    }
};

}  // namespace

size_t DirectionTables_Save(uint8_t* out, size_t room) { return Snap_Save(out, room, kVisitTables, g_DirectionTables); }

size_t DirectionTables_Load(const uint8_t* in, size_t size) {
    return Snap_Load(in, size, kVisitTables, g_DirectionTables);
}
