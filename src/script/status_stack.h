// The script status stack: which battle object the battle natives act for.
//
// Natives never take the acting object as an argument; they read the top of
// g_BtlStatusStack. Code that calls a script on behalf of an object pushes
// {object, 0} under a CBtlStatusStack_Auto guard, so the entry goes again on
// every exit path. Move lists and command lists derive from CBtlStatusStack
// and hand their top to g_BtlStatusStack for the length of each call.
//
// Objects are named by their 32-bit pool handles (0 = none), which stay valid
// across a snapshot restore into the same pools.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

struct BtlStatusEntry {
    uint32_t object = 0;  // pool handle of the battle object, 0 none
    int32_t extra = 0;    // 0 for every push the engine makes; scripts may differ
};

class CBtlStatusStack {
public:
    CBtlStatusStack() = default;
    CBtlStatusStack(const CBtlStatusStack&) = delete;
    CBtlStatusStack& operator=(const CBtlStatusStack&) = delete;
    virtual ~CBtlStatusStack() = default;

    // Appends a copy. The capacity grows to the larger of the needed count and
    // 1.5 times the old capacity, and is kept when entries are popped, so a
    // battle frame's pushes do not allocate once the stack has been deep.
    void Push(const BtlStatusEntry& entry);
    // Removes the top entry; an empty stack stays empty (a script that pops
    // more than it pushed must not break the stack).
    void Pop();
    // The top entry; an empty stack gives the null entry {0, 0}, so natives
    // called without a current object see "none".
    BtlStatusEntry Top() const;

    size_t Depth() const { return entries_.size(); }
    const BtlStatusEntry& At(size_t index) const { return entries_[index]; }
    void Clear() { entries_.clear(); }

    // Snapshot: a big-endian 32-bit entry count, then per entry the object
    // handle as a sign-extended 64-bit big-endian integer and the extra word
    // as a 32-bit big-endian integer.
    size_t SnapshotSize() const { return 4 + 12 * entries_.size(); }
    // Writes the snapshot into `out` (at least SnapshotSize() bytes); returns
    // the bytes written.
    size_t SaveState(uint8_t* out) const;
    // Replaces the entries with those of a snapshot in `in` (`size` bytes
    // available); returns the bytes read. A truncated or malformed snapshot
    // reads nothing, returns 0 and leaves the stack as it was.
    size_t LoadState(const uint8_t* in, size_t size);

private:
    std::vector<BtlStatusEntry> entries_;
};

// The stack every battle native reads. Empty outside script calls.
extern CBtlStatusStack g_BtlStatusStack;

// Pushes a copy of an entry for the length of a scope; when the scope ends,
// also when an exception unwinds it, the stack goes back to the depth it had
// before the push. Entries a script pushed and left there (a script that
// failed between its own push and pop) go with it.
class CBtlStatusStack_Auto {
public:
    CBtlStatusStack_Auto(CBtlStatusStack& stack, const BtlStatusEntry& entry);
    CBtlStatusStack_Auto(const CBtlStatusStack_Auto&) = delete;
    CBtlStatusStack_Auto& operator=(const CBtlStatusStack_Auto&) = delete;
    virtual ~CBtlStatusStack_Auto();

private:
    CBtlStatusStack& stack_;
    size_t depth_;
};
