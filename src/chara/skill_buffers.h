// A fighter's per-round skill memories: the names of skills it used and the
// pattern sets it used. Both are built with room for 32 items and emptied
// with their storage given back when the fighter is reset.
#pragma once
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

    void Add(const Item& item) { items_.push_back(item); }
    size_t Count() const { return items_.size(); }
    const Item& At(size_t index) const { return items_[index]; }
    size_t Room() const { return items_.capacity(); }

protected:
    std::vector<Item> items_;
};

class CBtlPcSkillBuffer_Str : public CBtlPcSkillBuffer_base<std::string> {};

// A pattern set a fighter used, with a value.
struct CBtlSkillBuf_PatSet {
    uint32_t patternSet = 0;
    int32_t value = 0;
};

class CBtlPcSkillBuffer_PatSet : public CBtlPcSkillBuffer_base<CBtlSkillBuf_PatSet> {};
