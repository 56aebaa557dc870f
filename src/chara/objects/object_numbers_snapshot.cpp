#include <type_traits>
#include <utility>
#include <vector>

#include "chara/objects/object_numbers.h"
#include "files/snapshot_archive.h"

namespace {

// What the block holds: the serial and the manager's live part.
struct ObjectNumbersRecord {
    int32_t serial = 0;
    std::vector<ObjNumElement> active;  // in order of assignment
    std::vector<int32_t> frameKeys;
    std::vector<int32_t> releasedKeys;
};

constexpr size_t kObjNumElementBytes = 16;

template <typename Ar, typename Keys>
void VisitObjNumKeys(Ar& ar, Keys& keys) {
    size_t count = keys.size();
    ar.Count(count, 4);
    if constexpr (Ar::kReading) keys.resize(count);
    for (auto& key : keys) ar.Int(key);
}

constexpr auto kVisitObjectNumbers = [](auto& ar, auto& record) {
    using Ar = std::remove_cvref_t<decltype(ar)>;
    ar.Int(record.serial);
    size_t count = record.active.size();
    ar.Count(count, kObjNumElementBytes);
    if constexpr (Ar::kReading) record.active.resize(count);
    for (auto& element : record.active) {
        ar.Int(element.number);
        ar.Int(element.kind);
        ar.Int(element.key);
        ar.Int(element.object);
    }
    VisitObjNumKeys(ar, record.frameKeys);
    VisitObjNumKeys(ar, record.releasedKeys);
};

// Each number at most once, each one of the manager's, each holding no
// object or one of the pools'.
bool NumbersValid(const std::vector<ObjNumElement>& active) {
    std::vector<bool> seen(kObjNumCount);
    for (const ObjNumElement& element : active) {
        if (element.number < 0 || element.number >= kObjNumCount || seen[size_t(element.number)]) return false;
        if (element.object != kBtlObjHandleNone && !BtlObj_FromHandle(element.object)) return false;
        seen[size_t(element.number)] = true;
    }
    return true;
}

}  // namespace

size_t BtlObjectNumbers_Save(uint8_t* out, size_t room) {
    const CObjNumManager& manager = g_BtlObjNumManager;
    // One record for every save: its lists keep their room, so a save (the
    // rollback session takes one every frame) allocates nothing.
    static ObjectNumbersRecord record;
    record.serial = g_BtlObjSerial;
    record.active.clear();
    for (int32_t number : manager.active_) record.active.push_back(manager.elements_[size_t(number)]);
    record.frameKeys = manager.frameKeys_;
    record.releasedKeys = manager.releasedKeys_;
    return Snap_Save(out, room, kVisitObjectNumbers, record);
}

size_t BtlObjectNumbers_Load(const uint8_t* in, size_t size) {
    ObjectNumbersRecord record;
    const size_t used = Snap_Load(in, size, kVisitObjectNumbers, record);
    if (used == 0 || !NumbersValid(record.active)) return 0;
    CObjNumManager& manager = g_BtlObjNumManager;
    for (int32_t number : manager.active_) manager.elements_[size_t(number)].inUse = 0;
    manager.active_.clear();
    for (ObjNumElement element : record.active) {
        element.inUse = 1;
        manager.elements_[size_t(element.number)] = element;
        manager.active_.push_back(element.number);
    }
    manager.frameKeys_ = std::move(record.frameKeys);
    manager.releasedKeys_ = std::move(record.releasedKeys);
    g_BtlObjSerial = record.serial;
    return used;
}
