// The two directions of a battle-state snapshot block as one interface, so
// that each record is described once, field by field, and its writer and
// reader cannot drift apart: SnapWriter writes each field big-endian into a
// fixed buffer, SnapReader reads it back into the live field. Both fail for
// good at the first field that does not fit; a reader also fails on a value
// that no writer produces (a presence byte other than 0 or 1, a count the
// bytes left cannot hold, a value a visit refuses through Fail). Links into
// the battle-object pools are in chara/objects/object_snapshot_archive.h.
#pragma once
#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <tuple>
#include <iterator>
#include <type_traits>
#include <utility>

#include "files/byte_order.h"

// The bytes an integer field takes: 1 or 2 for those sizes, else 4 (wider
// integers keep their low 32 bits; Wide writes all 8).
template <typename T>
inline constexpr size_t kSnapIntBytes = sizeof(T) <= 2 ? sizeof(T) : 4;

// The most one field but a Wide takes: the bound of runs of fields given to
// Within.
inline constexpr size_t kSnapFieldMaxBytes = 4;

namespace snap_bytes {
// A byte type whose array the snapshot holds byte for byte.
template <typename T>
inline constexpr bool kPlainByte = std::is_same_v<T, uint8_t> || std::is_same_v<T, int8_t> || std::is_same_v<T, char>;
}  // namespace snap_bytes

// Both keep only a cursor and an end: a field is one bounds test and a store
// or load, inlined into the visit, since a snapshot writes tens of thousands
// of them each frame. After a failure the end is the cursor, so that every
// later field fails too.
//
// Within hands a visit of fields that take at most a known number of bytes
// an archive of the same kind that tests no bounds (TestsBounds false), when
// that many are left: a battle object's block is mostly such runs, and its
// bounds tests were over a quarter of what writing it took. That archive
// stores and loads only inside the bytes Within gave it; a failure there (a
// value a reader refuses) fails the archive it came from.
template <bool TestsBounds>
class SnapWriterOf {
public:
    static constexpr bool kReading = false;

    SnapWriterOf(uint8_t* out, size_t room) : start_(out), at_(out), end_(out ? out + room : out) {}

    // An integer of 1, 2 or 4 bytes.
    template <typename T>
    void Int(const T& value) {
        static_assert(std::is_integral_v<T> || std::is_enum_v<T>);
        if (uint8_t* p = Take(kSnapIntBytes<T>)) Put(p, value);
    }
    // Integers in a row, each as Int writes it, behind one bounds test.
    template <typename... T>
    void Fields(const T&... values) {
        static_assert(((std::is_integral_v<T> || std::is_enum_v<T>) && ...));
        uint8_t* p = Take((kSnapIntBytes<T> + ...));
        if (!p) return;
        ((Put(p, values), p += kSnapIntBytes<T>), ...);
    }
    // An array of integers, each as Int writes it.
    template <typename T, size_t N>
    void Ints(const T (&values)[N]) {
        static_assert(std::is_integral_v<T> || std::is_enum_v<T>);
        uint8_t* p = Take(kSnapIntBytes<T> * N);
        if (!p) return;
        if constexpr (snap_bytes::kPlainByte<T>)
            std::memcpy(p, values, N);
        else if constexpr (sizeof(T) == 2)
            Be_WriteU16s(p, values, N);
        else
            for (size_t i = 0; i < N; ++i) Put(p + i * kSnapIntBytes<T>, values[i]);
    }
    void Float(const float& value) { Int(std::bit_cast<uint32_t>(value)); }
    // A 64-bit integer, in 8 bytes.
    template <typename T>
    void Wide(const T& value) {
        static_assert(std::is_integral_v<T> && sizeof(T) == 8);
        if (uint8_t* p = Take(8)) Be_WriteU64(p, uint64_t(value));
    }
    // A flag held in an integer, as a byte 0 or 1.
    template <typename T>
    void Flag(const T& flag) {
        Int(uint8_t(flag ? 1 : 0));
    }
    // A presence byte: 1 when `present`. Answers `present`.
    bool Present(bool present) {
        Int(uint8_t(present ? 1 : 0));
        return present;
    }
    // A count of the elements that follow, each at least `minBytes` long.
    void Count(size_t count, size_t /*minBytes*/) { Int(uint32_t(count)); }
    void Text(const std::string& text) {
        static_assert(TestsBounds, "a text's length is not known ahead");
        Int(uint32_t(text.size()));
        if (uint8_t* p = Take(text.size()); p && !text.empty()) std::memcpy(p, text.data(), text.size());
    }
    // `bytes` of fixed-layout records behind one bounds test: `visit(p)`
    // stores (a writer's) or reads (a reader's) exactly that many at p.
    template <typename Visit>
    void Run(size_t bytes, Visit visit) {
        if (uint8_t* p = Take(bytes)) visit(p);
    }
    // A record with its own snapshot writer of the form (record, out, room)
    // and reader (record, in, size).
    template <typename Record, typename Save, typename Load>
    void Block(const Record& record, Save save, Load) {
        static_assert(TestsBounds, "a block's length is not known ahead");
        if (failed_) return;
        const size_t written = save(record, at_, size_t(end_ - at_));
        if (written == 0 || !Take(written)) Fail();
    }
    // Fields that take at most maxBytes between them: `visit(ar)` writes them
    // with an archive that tests no bounds when that many bytes are left, else
    // with this one. A run inside a run is tested with it. A bound short of
    // what the visit took fails the archive, so that any test that writes
    // the run shows it.
    template <typename Visit>
    void Within(size_t maxBytes, Visit visit) {
        if (!TestsBounds || size_t(end_ - at_) < maxBytes) return visit(*this);
        SnapWriterOf<false> run(at_, maxBytes);
        visit(run);
        if (run.Failed() || run.Position() > maxBytes) return Fail();
        at_ += run.Position();
    }
    void Fail() {
        failed_ = true;
        if constexpr (TestsBounds) end_ = at_;
    }

    bool Failed() const { return failed_; }
    size_t Position() const { return size_t(at_ - start_); }

private:
    uint8_t* Take(size_t n) {
        if constexpr (TestsBounds) {
            if (size_t(end_ - at_) < n) [[unlikely]] {
                Fail();
                return nullptr;
            }
        }
        uint8_t* p = at_;
        at_ += n;
        return p;
    }
    template <typename T>
    static void Put(uint8_t* p, const T& value) {
        if constexpr (sizeof(T) == 1)
            *p = uint8_t(value);
        else if constexpr (sizeof(T) == 2)
            Be_WriteU16(p, uint16_t(value));
        else
            Be_WriteU32(p, uint32_t(value));
    }

    uint8_t* start_;
    uint8_t* at_;
    uint8_t* end_;
    bool failed_ = false;
};

template <bool TestsBounds>
class SnapReaderOf {
public:
    static constexpr bool kReading = true;

    SnapReaderOf(const uint8_t* in, size_t size) : start_(in), at_(in), end_(in ? in + size : in) {}

    template <typename T>
    void Int(T& value) {
        static_assert(std::is_integral_v<T> || std::is_enum_v<T>);
        const uint8_t* p = Take(kSnapIntBytes<T>);
        value = p ? Get<T>(p) : T(0);
    }
    template <typename... T>
    void Fields(T&... values) {
        static_assert(((std::is_integral_v<T> || std::is_enum_v<T>) && ...));
        const uint8_t* p = Take((kSnapIntBytes<T> + ...));
        if (!p) {
            ((values = T(0)), ...);
            return;
        }
        ((values = Get<T>(p), p += kSnapIntBytes<T>), ...);
    }
    template <typename T, size_t N>
    void Ints(T (&values)[N]) {
        static_assert(std::is_integral_v<T> || std::is_enum_v<T>);
        const uint8_t* p = Take(kSnapIntBytes<T> * N);
        if (!p) {
            std::fill(std::begin(values), std::end(values), T(0));
        } else if constexpr (snap_bytes::kPlainByte<T>) {
            std::memcpy(values, p, N);
        } else if constexpr (sizeof(T) == 2) {
            Be_ReadU16s(p, values, N);
        } else {
            for (size_t i = 0; i < N; ++i) values[i] = Get<T>(p + i * kSnapIntBytes<T>);
        }
    }
    template <typename T>
    void Wide(T& value) {
        static_assert(std::is_integral_v<T> && sizeof(T) == 8);
        const uint8_t* p = Take(8);
        value = p ? T(Be_ReadU64(p)) : T(0);
    }
    void Float(float& value) {
        uint32_t bits = 0;
        Int(bits);
        value = std::bit_cast<float>(bits);
    }
    // A reader refuses a flag byte other than 0 or 1.
    template <typename T>
    void Flag(T& flag) {
        uint8_t read = 0;
        Int(read);
        if (read > 1) Fail();
        flag = T(read);
    }
    bool Present(bool) {
        uint8_t present = 0;
        Int(present);
        if (present > 1) Fail();
        return present == 1 && !failed_;
    }
    // The count read, or 0 (and failed) when the bytes left cannot hold that
    // many elements of `minBytes`.
    size_t Count(size_t& count, size_t minBytes) {
        static_assert(TestsBounds, "a count is checked against the bytes left");
        uint32_t read = 0;
        Int(read);
        count = read;
        if (failed_ || (minBytes && count > Remaining() / minBytes)) {
            Fail();
            count = 0;
        }
        return count;
    }
    void Text(std::string& text) {
        static_assert(TestsBounds, "a text's length is not known ahead");
        size_t length = 0;
        Count(length, 1);
        const uint8_t* bytes = Take(length);
        if (bytes) text.assign(reinterpret_cast<const char*>(bytes), length);
    }
    // A reader that fails leaves the records as they were.
    template <typename Visit>
    void Run(size_t bytes, Visit visit) {
        if (const uint8_t* p = Take(bytes)) visit(p);
    }
    template <typename Record, typename Save, typename Load>
    void Block(Record& record, Save, Load load) {
        static_assert(TestsBounds, "a block's length is not known ahead");
        if (failed_) return;
        const size_t used = load(record, at_, Remaining());
        if (used == 0 || !Take(used)) Fail();
    }
    // Fields that take at most maxBytes between them: `visit(ar)` reads them
    // with an archive that tests no bounds when that many bytes are left, else
    // with this one, which refuses them where the bytes end.
    template <typename Visit>
    void Within(size_t maxBytes, Visit visit) {
        if (!TestsBounds || Remaining() < maxBytes) return visit(*this);
        SnapReaderOf<false> run(at_, maxBytes);
        visit(run);
        if (run.Failed() || run.Position() > maxBytes) return Fail();
        at_ += run.Position();
    }
    void Fail() {
        failed_ = true;
        if constexpr (TestsBounds) end_ = at_;
    }

    bool Failed() const { return failed_; }
    size_t Position() const { return size_t(at_ - start_); }

private:
    size_t Remaining() const { return size_t(end_ - at_); }
    const uint8_t* Take(size_t n) {
        if constexpr (TestsBounds) {
            if (Remaining() < n) [[unlikely]] {
                Fail();
                return nullptr;
            }
        }
        const uint8_t* p = at_;
        at_ += n;
        return p;
    }
    template <typename T>
    static T Get(const uint8_t* p) {
        if constexpr (sizeof(T) == 1)
            return T(*p);
        else if constexpr (sizeof(T) == 2)
            return T(Be_ReadU16(p));
        else
            return T(Be_ReadU32(p));
    }

    const uint8_t* start_;
    const uint8_t* at_;
    const uint8_t* end_;
    bool failed_ = false;
};

using SnapWriter = SnapWriterOf<true>;
using SnapReader = SnapReaderOf<true>;

// A block of the battle-state snapshot written the one way: `visit(ar,
// records...)` names the records' fields once for both directions. Save
// returns the bytes written (0 when they do not fit); Load the bytes read,
// or 0 with every record unchanged when the block is cut short or holds a
// value no writer produces. A record may be a global array (one entry a
// side); Load visits it as a std::array copy.
template <typename Visit, typename... Records>
size_t Snap_Save(uint8_t* out, size_t room, Visit visit, const Records&... records) {
    SnapWriter ar(out, room);
    visit(ar, records...);
    return ar.Failed() ? 0 : ar.Position();
}

namespace snap_detail {

template <typename Record>
auto Copy(const Record& record) {
    if constexpr (std::is_array_v<Record>)
        return std::to_array(record);
    else
        return record;
}

template <typename Record, typename Loaded>
void Assign(Record& record, Loaded& loaded) {
    if constexpr (std::is_array_v<Record>)
        std::move(loaded.begin(), loaded.end(), std::begin(record));
    else
        record = std::move(loaded);
}

}  // namespace snap_detail

// How many loads of the whole battle state this thread is in (SnapWholeLoad).
extern thread_local int32_t t_SnapWholeLoads;

// Held by a load of the whole battle state, which puts every block back as
// it was when any block refuses: while one is held, Snap_Load reads straight
// into the records instead of staging them in a copy (some records are tens
// of kilobytes that a block of a few bytes describes).
class SnapWholeLoad {
public:
    SnapWholeLoad() { ++t_SnapWholeLoads; }
    ~SnapWholeLoad() { --t_SnapWholeLoads; }
    SnapWholeLoad(const SnapWholeLoad&) = delete;
    SnapWholeLoad& operator=(const SnapWholeLoad&) = delete;
};

// Whether a load of the whole battle state is under way: a block may then
// read straight into its records, since a refusal anywhere puts them back.
inline bool Snap_InWholeLoad() { return t_SnapWholeLoads > 0; }

template <typename Visit, typename... Records>
size_t Snap_Load(const uint8_t* in, size_t size, Visit visit, Records&... records) {
    if (Snap_InWholeLoad()) {
        SnapReader ar(in, size);
        visit(ar, records...);
        return ar.Failed() ? 0 : ar.Position();
    }
    auto loaded = std::make_tuple(snap_detail::Copy(records)...);
    SnapReader ar(in, size);
    std::apply([&](auto&... copies) { visit(ar, copies...); }, loaded);
    if (ar.Failed()) return 0;
    std::apply([&](auto&... copies) { (snap_detail::Assign(records, copies), ...); }, loaded);
    return ar.Position();
}

// The visit of a block that is one integer.
inline constexpr auto kSnapVisitInt = [](auto& ar, auto& value) { ar.Int(value); };
