// The two directions of the battle-object snapshot as one interface, so that
// each record is described once, field by field, and its writer and reader
// cannot drift apart: SnapWriter writes each field big-endian into a fixed
// buffer, SnapReader reads it back into the live field. Both fail for good at
// the first field that does not fit; a reader also fails on a value that no
// writer produces (a handle outside the pools, a presence byte other than 0
// or 1, a count the bytes left cannot hold).
#pragma once
#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>
#include <tuple>
#include <iterator>
#include <type_traits>
#include <utility>

#include "chara/objects/object_pools.h"
#include "files/byte_reader.h"
#include "files/byte_writer.h"

class SnapWriter {
public:
    static constexpr bool kReading = false;

    SnapWriter(uint8_t* out, size_t room) : out_(out), room_(room), writer_(out, room) {}

    // An integer of 1, 2 or 4 bytes.
    template <typename T>
    void Int(const T& value) {
        static_assert(std::is_integral_v<T> || std::is_enum_v<T>);
        if constexpr (sizeof(T) == 1)
            writer_.U8(uint8_t(value));
        else if constexpr (sizeof(T) == 2)
            writer_.BeU16(uint16_t(value));
        else
            writer_.BeU32(uint32_t(value));
    }
    template <typename T, size_t N>
    void Ints(const T (&values)[N]) {
        for (const T& value : values) Int(value);
    }
    void Float(const float& value) { writer_.BeU32(std::bit_cast<uint32_t>(value)); }
    // A presence byte: 1 when `present`. Answers `present`.
    bool Present(bool present) {
        writer_.U8(present ? 1 : 0);
        return present;
    }
    // A count of the elements that follow, each at least `minBytes` long.
    void Count(size_t count, size_t /*minBytes*/) { writer_.BeU32(uint32_t(count)); }
    void Text(const std::string& text) {
        writer_.BeU32(uint32_t(text.size()));
        writer_.Bytes(text.data(), text.size());
    }
    // A link into the pools, as its pool handle.
    template <typename T>
    void Link(T* const& object) {
        writer_.BeU32(BtlObj_GetHandle(object));
    }
    // A record with its own snapshot writer of the form (record, out, room)
    // and reader (record, in, size).
    template <typename Record, typename Save, typename Load>
    void Block(const Record& record, Save save, Load) {
        if (writer_.Failed()) return;
        const size_t at = writer_.Position();
        const size_t written = save(record, out_ + at, room_ - at);
        if (written == 0 || !writer_.Seek(at + written)) Fail();
    }
    void Fail() { writer_.Seek(room_ + 1); }

    bool Failed() const { return writer_.Failed(); }
    size_t Position() const { return writer_.Position(); }

private:
    uint8_t* out_;
    size_t room_;
    ByteWriter writer_;
};

class SnapReader {
public:
    static constexpr bool kReading = true;

    SnapReader(const uint8_t* in, size_t size) : in_(in), reader_(in, size) {}

    template <typename T>
    void Int(T& value) {
        static_assert(std::is_integral_v<T> || std::is_enum_v<T>);
        if constexpr (sizeof(T) == 1)
            value = T(reader_.U8());
        else if constexpr (sizeof(T) == 2)
            value = T(reader_.BeU16());
        else
            value = T(reader_.BeU32());
    }
    template <typename T, size_t N>
    void Ints(T (&values)[N]) {
        for (T& value : values) Int(value);
    }
    void Float(float& value) { value = std::bit_cast<float>(reader_.BeU32()); }
    bool Present(bool) {
        const uint8_t present = reader_.U8();
        if (present > 1) reader_.Fail();
        return present == 1 && !reader_.Failed();
    }
    // The count read, or 0 (and failed) when the bytes left cannot hold that
    // many elements of `minBytes`.
    size_t Count(size_t& count, size_t minBytes) {
        count = reader_.BeU32();
        if (reader_.Failed() || (minBytes && count > reader_.Remaining() / minBytes)) {
            reader_.Fail();
            count = 0;
        }
        return count;
    }
    void Text(std::string& text) {
        size_t length = 0;
        Count(length, 1);
        const uint8_t* bytes = reader_.Bytes(length);
        if (bytes) text.assign(reinterpret_cast<const char*>(bytes), length);
    }
    template <typename T>
    void Link(T*& object) {
        const BtlObjHandle handle = reader_.BeU32();
        CHARA_DATA* found = BtlObj_FromHandle(handle);
        if (handle != kBtlObjHandleNone && !found) reader_.Fail();
        if constexpr (std::is_same_v<std::remove_const_t<T>, CHARA_DATA>) {
            object = found;
        } else {
            // A link to a fighter must name one of the fighter slots.
            if (handle > kBtlObjHandleStandalone) reader_.Fail();
            object = handle > kBtlObjHandleStandalone ? nullptr : static_cast<T*>(found);
        }
    }
    template <typename Record, typename Save, typename Load>
    void Block(Record& record, Save, Load load) {
        if (reader_.Failed()) return;
        const size_t used = load(record, in_ + reader_.Position(), reader_.Remaining());
        if (used == 0 || !reader_.Skip(used)) reader_.Fail();
    }
    void Fail() { reader_.Fail(); }

    bool Failed() const { return reader_.Failed(); }
    size_t Position() const { return reader_.Position(); }

private:
    const uint8_t* in_;
    ByteReader reader_;
};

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

template <typename Visit, typename... Records>
size_t Snap_Load(const uint8_t* in, size_t size, Visit visit, Records&... records) {
    auto loaded = std::make_tuple(snap_detail::Copy(records)...);
    SnapReader ar(in, size);
    std::apply([&](auto&... copies) { visit(ar, copies...); }, loaded);
    if (ar.Failed()) return 0;
    std::apply([&](auto&... copies) { (snap_detail::Assign(records, copies), ...); }, loaded);
    return ar.Position();
}

// The visit of a block that is one integer.
inline constexpr auto kSnapVisitInt = [](auto& ar, auto& value) { ar.Int(value); };
