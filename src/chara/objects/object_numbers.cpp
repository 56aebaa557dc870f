/*
 * Hands out object numbers from a fixed table and finds objects by them. A number is an index into
 * the table, and the active list holds the numbers in use in order of assignment. Taking a number
 * releases the old one, draws a serial as key and marks the lowest free element; releasing clears
 * the in-use mark and then drops the element from the active list, noting its key for the frame.
 */
#include "chara/objects/object_numbers.h"

#include <algorithm>
#include <limits>

#include "files/snapshot_archive.h"

CObjNumManager g_BtlObjNumManager;
int32_t g_BtlObjSerial = 0;

CObjNumManager::CObjNumManager() : elements_(kObjNumCount) {
    releasedKeys_.reserve(kObjNumCount);
    // Each number equals its element's position, which lets the active list index the table
    // directly.
    for (int32_t i = 0; i < kObjNumCount; ++i) elements_[i].number = i;
}

int32_t CObjNumManager::Assign(int32_t kind, int32_t key, const CHARA_DATA* object) {
    for (ObjNumElement& element : elements_) {
        if (element.inUse) continue;
        element.inUse = 1;
        element.kind = kind;
        element.key = key;
        element.object = BtlObj_GetHandle(object);
        active_.push_back(element.number);
        return element.number;
    }
    return -1;
}

void CObjNumManager::Reset(int32_t kind) {
    for (size_t i = 0; i < active_.size();) {
        // The index advances only past elements that are kept, since a release shifts the
        // following entries down into the same place.
        ObjNumElement& element = elements_[active_[i]];
        if (kind != -1 && element.kind != kind) {
            ++i;
            continue;
        }
        element.inUse = 0;
        ReleaseAt(int32_t(i));
    }
}

int32_t CObjNumManager::ReleaseByKey(int32_t key) {
    for (size_t i = 0; i < active_.size(); ++i) {
        ObjNumElement& element = elements_[active_[i]];
        if (element.key != key) continue;
        element.inUse = 0;
        ReleaseAt(int32_t(i));
        return 1;
    }
    return 0;
}

// Does not clear the in-use mark: the callers here do that first, otherwise the number would be
// off the active list but still not assignable.
void CObjNumManager::ReleaseAt(int32_t index) {
    if (index < 0 || index >= int32_t(active_.size())) return;
    const int32_t number = active_[index];
    const int32_t key = elements_[number].key;
    std::erase(frameKeys_, key);
    releasedKeys_.push_back(key);
    // An element listed twice leaves every place it held.
    std::erase(active_, number);
}

const ObjNumElement* CObjNumManager::FindByObject(const CHARA_DATA* object) const {
    const BtlObjHandle handle = BtlObj_GetHandle(object);
    // Stops an object without a handle from matching an element that itself holds none.
    if (handle == kBtlObjHandleNone) return nullptr;
    for (int32_t number : active_) {
        if (elements_[number].object == handle) return &elements_[number];
    }
    return nullptr;
}

void CObjNumManager::Clear() {
    // The element is rebuilt from its own number, the one field that must survive, and the rest
    // returns to defaults.
    for (ObjNumElement& element : elements_) element = ObjNumElement{element.number};
    active_.clear();
    ClearFrameLists();
}

void CObjNumManager::ClearFrameLists() {
    frameKeys_.clear();
    releasedKeys_.clear();
}

int32_t BtlObjSerial_Next() {
    const int32_t serial = g_BtlObjSerial;
    g_BtlObjSerial = serial == std::numeric_limits<int32_t>::max() ? 1 : serial + 1;
    return serial;
}

void Chara_ReleaseObjNum(const CHARA_DATA& object) {
    if (const ObjNumElement* element = g_BtlObjNumManager.FindByObject(&object))
        g_BtlObjNumManager.ReleaseByKey(element->key);
}

CHARA_DATA* CObjNumManager::ObjectOf(int32_t number) const {
    if (number < 0 || number >= int32_t(elements_.size())) return nullptr;
    const ObjNumElement& element = elements_[size_t(number)];
    return element.inUse ? BtlObj_FromHandle(element.object) : nullptr;
}

int32_t BtlObjNum_Take(const CHARA_DATA& object, int32_t kind) {
    Chara_ReleaseObjNum(object);
    // The serial is drawn before the search for a free number, so it advances even when the result
    // is -1.
    return g_BtlObjNumManager.Assign(kind, BtlObjSerial_Next(), &object);
}
