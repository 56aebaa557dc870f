// A fighter's per-round skill memories: the names of skills it used and the
// pattern sets it used. Both are built with room for 32 items and emptied
// with their storage given back when the fighter is reset.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

template <typename Item>
class CBtlPcSkillBuffer_base {
public:
    static constexpr size_t kInitialRoom = 32;

    CBtlPcSkillBuffer_base() { items_.reserve(kInitialRoom); }
    virtual ~CBtlPcSkillBuffer_base() = default;

    virtual void Reserve(size_t count) { items_.reserve(count); }
    virtual void Clear() { items_.clear(); }
    virtual void ClearAndRelease() {
        Clear();
        items_.shrink_to_fit();
    }

    size_t Count() const { return items_.size(); }
    const Item& At(size_t index) const { return items_[index]; }
    size_t Room() const { return items_.capacity(); }

protected:
    bool Holds(const Item& item) const { return std::find(items_.begin(), items_.end(), item) != items_.end(); }

    std::vector<Item> items_;
};

class CBtlPcSkillBuffer_Str : public CBtlPcSkillBuffer_base<std::string> {
public:
    // 0 for an empty name.
    virtual int32_t Contains(const std::string& name) const { return !name.empty() && Holds(name) ? 1 : 0; }
    // Appends a copy; 0 for an empty name or one already held.
    virtual int32_t Add(const std::string& name) {
        if (name.empty() || Contains(name)) return 0;
        items_.push_back(name);
        return 1;
    }
};

// A pattern set a fighter used, with a value.
struct CBtlSkillBuf_PatSet {
    uint32_t patternSet = 0;
    int32_t value = 0;

    bool operator==(const CBtlSkillBuf_PatSet&) const = default;
};

class CBtlPcSkillBuffer_PatSet : public CBtlPcSkillBuffer_base<CBtlSkillBuf_PatSet> {
public:
    // An item with the same pattern set and another value.
    virtual int32_t HasSetWithOtherValue(const CBtlSkillBuf_PatSet& item) const {
        return std::any_of(items_.begin(), items_.end(), [&](const CBtlSkillBuf_PatSet& held) {
                   return held.patternSet == item.patternSet && held.value != item.value;
               })
                   ? 1
                   : 0;
    }
    virtual int32_t HasSet(uint32_t patternSet) const {
        return std::any_of(items_.begin(), items_.end(),
                           [&](const CBtlSkillBuf_PatSet& held) { return held.patternSet == patternSet; })
                   ? 1
                   : 0;
    }
    virtual int32_t Contains(const CBtlSkillBuf_PatSet& item) const { return Holds(item) ? 1 : 0; }
    // Appends the item; 0 when it is held already.
    virtual int32_t Add(const CBtlSkillBuf_PatSet& item) {
        if (Contains(item)) return 0;
        items_.push_back(item);
        return 1;
    }
};
