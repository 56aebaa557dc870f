/*
 * Loads a table of statuses from a script and runs one of them down on a character. BoundEff_Start
 * stores the index and the tick count, BoundEff_Step spawns through BoundEff_Tick and then takes
 * one tick off, and BoundEff_Colour works out the flash from the character's frame counter. A
 * character keeps just an index into g_BoundEffTable, so a reload changes what a running status
 * does; if the new table has no such entry, the ticks run out without effects or colour.
 */
#include "battle/impact/bound_effects.h"

#include <algorithm>

#include "battle/impact/hit_marks.h"
#include "boot/boot_services.h"
#include "chara/effects/grab_events.h"
#include "chara/objects/object_boxes.h"
#include "script/slot_readers.h"
#include "script/squirrel_host.h"
#include "sound/sync_rand.h"
#include "sqbind/sqbind.h"

BoundEffTable g_BoundEffTable;

namespace {

using sqbind::Object;

constexpr const char* kBoundEffScriptName = "_CPcBoundEff";
constexpr int32_t kBoundEffColours = 8;
constexpr int32_t kBlendColours = 2;
constexpr int32_t kBodyBoxes = 8;

BoundEffEntry ReadStatus(const Object& status) {
    BoundEffEntry entry;
    entry.times = Sqrat_GetIntSlot(status, "times", 0);
    entry.effInterval = Sqrat_GetIntSlot(status, "effinterval", 0);
    entry.effPos = Sqrat_GetIntSlot(status, "effpos", -1);
    if (entry.effPos < 0) {
        const char* name = Sqrat_GetStringSlot(status, "effname");
        entry.effName = name ? name : "";
    }
    entry.colorType = Sqrat_GetIntSlot(status, "colortype", 0);
    entry.colorInterval = Sqrat_GetIntSlot(status, "colorinterval", 0);
    // Colours past the eighth are dropped. The count follows the last index kept, so an element
    // that is not an integer still holds its place in the cycle, as -1.
    SqArray_ForEach(status.GetSlot("color"), [&](int32_t i, const Object& colour) {
        if (i >= kBoundEffColours) return;
        entry.colors[size_t(i)] = colour.GetType() == OT_INTEGER ? int32_t(colour.ToInt()) : -1;
        entry.colorCount = i + 1;
    });
    return entry;
}

// Null covers index 0, an index past the table and an empty place, so callers need one test. The
// pointer is good only until the next load or release, which clears the vector.
const BoundEffEntry* EntryOf(const CHARA_DATA& character) {
    const size_t index = character.boundEffIndex;
    if (index == 0 || index >= g_BoundEffTable.entries.size()) return nullptr;
    const auto& entry = g_BoundEffTable.entries[index];
    return entry ? &*entry : nullptr;
}

// The world rectangles effects may appear in: the body box of the current
// frame and its hurt boxes 1 to 8 that are not empty.
std::vector<ContactRect> Candidates(const CHARA_DATA& character) {
    std::vector<ContactRect> boxes;
    BoxQuery query;
    BoxQuery_InitFrom(query, character);
    const auto take = [&](int32_t first, int32_t count, int32_t kind) {
        BoxQuery_SetWindow(query, first, count, kind);
        for (int32_t i = 0; i < count; ++i) {
            ContactRect rect;
            if (!BoxQuery_GetScaled(query, i, rect, true)) continue;
            // A box without width or height would otherwise take a turn in the random pick of
            // BoundEff_Tick.
            if (rect.left == rect.right || rect.top == rect.bottom) continue;
            BoxQuery_ToWorld(query, rect);
            boxes.push_back(rect);
        }
    };
    take(0, 1, 0);
    take(1, kBodyBoxes, kBoxWindowHurt);
    return boxes;
}

int32_t Channel(int32_t colour, int32_t shift) { return colour >> shift & 0xFF; }

}  // namespace

int32_t BoundEff_LoadTable(CSquirrel& vm) {
    const int32_t wasLoaded = g_BoundEffTable.loaded;
    // The old entries go before the script runs, so a failed load leaves the table empty even when
    // the answer is the old loaded flag.
    BoundEff_Release();
    if (!vm.LoadScriptFile(kBoundEffPath, kBoundEffScriptName)) {
        sq_reseterror(vm.GetVM());
        Sq_ClearFailure();
        return wasLoaded;
    }
    const sqbind::RootTable root(vm.GetVM());
    const Object table = root.GetSlot("Chara_BoundEff_Table");
    if (table.GetType() == OT_TABLE) {
        if (!table.GetSlot("NotUse").IsNull()) return 0;
        SqArray_ForEach(table.GetSlot("Status"), [](int32_t, const Object& status) {
            // The place is added before the type check, so a status that is not a table stays
            // empty and those after it keep their index.
            auto& slot = g_BoundEffTable.entries.emplace_back();
            if (status.GetType() == OT_TABLE) slot = ReadStatus(status);
        });
    }
    g_BoundEffTable.loaded = 1;
    return 1;
}

int32_t BoundEff_Load() {
    CSquirrel vm(CSquirrel::kDefaultStackSize);
    return BoundEff_LoadTable(vm);
}

void BoundEff_Release() { g_BoundEffTable.entries.clear(); }

// Replaces whatever status was running. Index 0 passes the check but leaves the character
// inactive, and so does a missing status with its 0 ticks. Times are held to 255 because the tick
// counter is a byte.
void BoundEff_Start(CHARA_DATA& character, int32_t index) {
    if (index < 0 || size_t(index) >= g_BoundEffTable.entries.size()) return;
    const auto& entry = g_BoundEffTable.entries[size_t(index)];
    character.boundEffIndex = uint8_t(index);
    character.boundEffTicks = uint8_t(std::clamp(entry ? entry->times : 0, 0, 255));
}

bool BoundEff_Tick(CHARA_DATA& character) {
    const BoundEffEntry* found = EntryOf(character);
    const int32_t ticks = character.boundEffTicks;
    if (!found || ticks == 0) return false;
    // Fetched again without const because the spawn by name gets the address of effPos; the lookup
    // above has already proved that the entry exists.
    BoundEffEntry& entry = *g_BoundEffTable.entries[character.boundEffIndex];
    // The ticks count down, so times 30 with interval 5 spawns at 30, 25, 20, 15, 10 and 5: six
    // times, the first at once.
    if (entry.effInterval > 0 && ticks % entry.effInterval != 0) return false;
    int32_t x = character.posX, y = character.posY;
    const std::vector<ContactRect> boxes = Candidates(character);
    if (!boxes.empty()) {
        // The draws come in a fixed order: box, x, y. Without boxes nothing is drawn and the
        // character's own position is used.
        const ContactRect& box = boxes[size_t(SyncRand_Next(int32_t(boxes.size())))];
        x = box.left + SyncRand_Next(std::max(box.right - box.left, 1));
        y = box.top + SyncRand_Next(std::max(box.bottom - box.top, 1));
    }
    // A named status spawns its motion with the motion's script, then (as
    // every status does) the motion it resolved to once more.
    if (!entry.effName.empty()) BtlEffect_SpawnCommon(character, entry.effName.c_str(), &entry.effPos, x, y);
    BtlEffect_SpawnCommonMotion(character, entry.effPos, x, y);
    return true;
}

int32_t BoundEff_Colour(const CHARA_DATA& character) {
    const BoundEffEntry* entry = EntryOf(character);
    if (!entry || character.boundEffTicks == 0) return -1;
    int32_t slot = 0, part = 0, whole = 1;
    if (entry->colorInterval > 0 && entry->colorCount > 0) {
        // With interval 10 and two colours, frame 25 gives slot 25 / 10 % 2 = 0 and part 5 of 10.
        // Without an interval or colours, slot 0 stands still.
        slot = character.frameCounter / entry->colorInterval % entry->colorCount;
        part = character.frameCounter % entry->colorInterval;
        whole = entry->colorInterval;
    }
    const int32_t from = entry->colors[size_t(slot)];
    if (entry->colorType != kBlendColours) return int32_t(0xFF000000u | uint32_t(from));
    // The last colour blends back into the first, which closes the cycle.
    const int32_t to = entry->colors[size_t(slot + 1 < entry->colorCount ? slot + 1 : 0)];
    uint32_t colour = 0xFF000000u;
    for (int32_t shift : {16, 8, 0}) {
        const int32_t a = Channel(from, shift), b = Channel(to, shift);
        // Halfway from 0xFF4020 to 0xFFE040, green is 64 + 160 * 5 / 10 = 144 and blue is 32 + 32
        // * 5 / 10 = 48, so the result is 0xFFFF9030.
        colour |= uint32_t(a + (b - a) * part / whole) << shift;
    }
    return int32_t(colour);
}

bool BoundEff_IsActive(const CHARA_DATA& character) {
    return character.boundEffIndex != 0 && character.boundEffTicks != 0;
}

void BoundEff_Step(CHARA_DATA& character) {
    // Also keeps the byte counter from wrapping from 0 to 255 below.
    if (!BoundEff_IsActive(character)) return;
    BoundEff_Tick(character);
    --character.boundEffTicks;
}

void BoundEff_InstallServices() {
    // The current services are copied, changed in one member and set again, so the other members
    // keep their values.
    BtlGrabEventServices grab = BtlGrabEvents_Services();
    grab.startBoundEffect = BoundEff_Start;
    BtlGrabEvents_SetServices(grab);
    BootServices boot = g_BootServices;
    boot.battle.takeBoundEffectVm = [](CSquirrel* vm) {
        if (vm) BoundEff_LoadTable(*vm);
    };
    Boot_SetServices(boot);
}
