#include "sprite/kdx6_pattern.h"

#include <mutex>
#include <unordered_map>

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
