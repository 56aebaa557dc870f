#include "sprite/kdx6_pattern.h"

#include <unordered_map>

namespace {

// Snapshots name lists by id; ids are never reused while the process runs so a
// stale snapshot cannot pick up a list loaded later at the same address.
struct ListRegistry {
    uint32_t nextId = 1;
    std::unordered_map<uint32_t, Kdx6PatternList*> lists;
};

ListRegistry& Registry() {
    static ListRegistry registry;
    return registry;
}

}  // namespace

Kdx6PatternList::Kdx6PatternList() : id(Registry().nextId++) { Registry().lists[id] = this; }

Kdx6PatternList::~Kdx6PatternList() { Registry().lists.erase(id); }

Kdx6PatternList* Kdx6PatternList_FromId(uint32_t id) {
    const auto found = Registry().lists.find(id);
    return found == Registry().lists.end() ? nullptr : found->second;
}
