#include "sprite/kdx6_pattern.h"

#include <mutex>
#include <type_traits>
#include <unordered_map>

#include "files/byte_reader.h"
#include "files/byte_writer.h"

namespace {

// Snapshots name lists by id; ids are never reused while the process runs so a
// stale snapshot cannot pick up a list loaded later at the same address.
// Lists are made on loader threads while the game thread loads snapshots.
struct ListRegistry {
    std::mutex lock;
    uint32_t nextId = 1;
    std::unordered_map<uint32_t, Kdx6PatternList*> lists;
};

ListRegistry& Registry() {
    static ListRegistry registry;
    return registry;
}

}  // namespace

Kdx6PatternList::Kdx6PatternList() {
    std::lock_guard guard(Registry().lock);
    id = Registry().nextId++;
    Registry().lists[id] = this;
}

Kdx6PatternList::~Kdx6PatternList() {
    std::lock_guard guard(Registry().lock);
    Registry().lists.erase(id);
}

Kdx6PatternList* Kdx6PatternList_FromId(uint32_t id) {
    std::lock_guard guard(Registry().lock);
    const auto found = Registry().lists.find(id);
    return found == Registry().lists.end() ? nullptr : found->second;
}

Kdx6Frame* Kdx6PatternList_GetFrame(const Kdx6PatternList* list, int pattern, int frame) {
    if (!list || pattern < 0 || pattern >= kKdx6MaxPatterns || frame < 0) return nullptr;
    const Kdx6Pattern* p = list->patterns[size_t(pattern)].get();
    if (!p || size_t(frame) >= p->frames.size()) return nullptr;
    return p->frames[size_t(frame)].get();
}

bool Kdx6Box_IsValid(const Kdx6Box* box) { return box && box->left != box->right && box->top != box->bottom; }

namespace {
// The snapshot's fields in their order, each visited with its place in the
// record: one list for saving and loading alike.
template <typename Record, typename Visit>
void VisitAtSnapshotFields(Record& r, Visit&& visit) {
    visit(r.guard);
    for (auto* field : {&r.hitEffect[0], &r.hitEffect[1], &r.guardEffect[0], &r.guardEffect[1], &r.sound,
                        &r.soundUnused})
        visit(*field);
    for (auto* field : {&r.kk, &r.ng, &r.sp, &r.sa, &r.hs, &r.ht, &r.sh, &r.rf, &r.hh}) visit(*field);
    visit(r.gn);
    visit(r.bc);
    visit(r.flags1);
    for (auto* field : {&r.at, &r.am, &r.ca, &r.ab, &r.vd}) visit(*field);
    visit(r.bg);
    for (auto& byte : r.colour0) visit(byte);
    for (auto& row : r.vectors)
        for (auto& value : row) visit(value);
}
}  // namespace

int Kdx6AtRecord_SaveState(const Kdx6AtRecord* record, uint8_t* buffer) {
    ByteWriter out(buffer, kKdx6AtSnapshotSize);
    VisitAtSnapshotFields(*record, [&out](auto value) {
        if constexpr (sizeof value == 4)
            out.BeU32(uint32_t(value));
        else if constexpr (sizeof value == 2)
            out.BeU16(uint16_t(value));
        else
            out.U8(value);
    });
    return int(out.Size());
}

int Kdx6AtRecord_LoadState(Kdx6AtRecord* record, const uint8_t* buffer) {
    ByteReader in(buffer, kKdx6AtSnapshotSize);
    VisitAtSnapshotFields(*record, [&in](auto& value) {
        using Field = std::remove_reference_t<decltype(value)>;
        if constexpr (sizeof(Field) == 4)
            value = Field(in.BeU32());
        else if constexpr (sizeof(Field) == 2)
            value = Field(in.BeU16());
        else
            value = in.U8();
    });
    return int(in.Position());
}
