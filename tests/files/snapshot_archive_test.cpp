// The snapshot archive: one visit writes and reads a record, Wide keeps all
// 64 bits, a run of fixed-layout words goes behind one bounds test, fields
// within a known bound give the same bytes with or without the room for
// that bound, and a reader refuses what no writer produces while the record
// keeps what it held.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "files/byte_order.h"
#include "files/snapshot_archive.h"

namespace {

struct Record {
    int16_t small = 0;
    int64_t wide = 0;
    uint8_t flag = 0;
    bool hasExtra = false;
    int32_t extra = 0;
    std::vector<int32_t> list;
    uint16_t run[3] = {};

    bool operator==(const Record&) const = default;
};

// small (2), wide (8), flag (1), presence (1) [extra (4)], count (4), list,
// then the run of three words (6).
constexpr auto kVisitRecord = []<typename Ar>(Ar& ar, auto& r) {
    ar.Int(r.small);
    ar.Wide(r.wide);
    ar.Flag(r.flag);
    const bool extra = ar.Present(r.hasExtra);
    if constexpr (Ar::kReading) r.hasExtra = extra;
    if (extra) ar.Int(r.extra);
    size_t count = r.list.size();
    ar.Count(count, 4);
    if constexpr (Ar::kReading) r.list.resize(count);
    for (auto& value : r.list) ar.Int(value);
    ar.Run(sizeof r.run, [&r](auto* p) {
        for (auto& word : r.run) {
            if constexpr (Ar::kReading)
                word = Be_ReadU16(p);
            else
                Be_WriteU16(p, word);
            p += 2;
        }
    });
};

Record Sample() { return Record{-3, -0x123456789ll, 1, true, 7, {10, 20}, {0x0102, 0x0304, 0xA0B0}}; }

std::vector<uint8_t> Saved(const Record& record) {
    std::vector<uint8_t> bytes(64);
    bytes.resize(Snap_Save(bytes.data(), bytes.size(), kVisitRecord, record));
    return bytes;
}

TEST(SnapshotArchive, OneVisitWritesAndReadsTheRecord) {
    const std::vector<uint8_t> bytes = Saved(Sample());
    ASSERT_EQ(bytes.size(), 2u + 8 + 1 + 1 + 4 + 4 + 2 * 4 + 6);
    EXPECT_EQ((std::vector<uint8_t>(bytes.begin() + 2, bytes.begin() + 10)),
              (std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0xFE, 0xDC, 0xBA, 0x98, 0x77}));
    EXPECT_EQ((std::vector<uint8_t>(bytes.end() - 6, bytes.end())),
              (std::vector<uint8_t>{0x01, 0x02, 0x03, 0x04, 0xA0, 0xB0}));
    Record loaded;
    ASSERT_EQ(Snap_Load(bytes.data(), bytes.size(), kVisitRecord, loaded), bytes.size());
    EXPECT_EQ(loaded, Sample());
    std::vector<uint8_t> room(bytes.size() - 1);
    EXPECT_EQ(Snap_Save(room.data(), room.size(), kVisitRecord, Sample()), 0u);
}

TEST(SnapshotArchive, AReaderRefusesWhatNoWriterProducesAndChangesNothing) {
    const std::vector<uint8_t> good = Saved(Sample());
    struct Case {
        const char* what;
        size_t at;      // the byte to change, or the length to keep
        uint8_t value;  // the byte put there; 0 to cut the block at `at`
    };
    const Case cases[] = {
        {"a flag byte other than 0 or 1", 10, 2},
        {"a presence byte other than 0 or 1", 11, 2},
        {"a count the bytes left cannot hold", 16, 3},
        {"a block cut short", 14, 0},
        {"a run cut short", good.size() - 1, 0},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = good;
        if (c.value)
            bytes[c.at] = c.value;
        else
            bytes.resize(c.at);
        Record record{1, 2, 0, false, 0, {5}, {9, 9, 9}};
        const Record before = record;
        EXPECT_EQ(Snap_Load(bytes.data(), bytes.size(), kVisitRecord, record), 0u) << c.what;
        EXPECT_EQ(record, before) << c.what;
    }
    // Read in place, as a load of the whole battle state reads: a run cut
    // short is not read at all.
    Record record{1, 2, 0, false, 0, {5}, {9, 9, 9}};
    SnapReader cut(good.data(), good.size() - 1);
    kVisitRecord(cut, record);
    EXPECT_TRUE(cut.Failed());
    EXPECT_EQ(record.run[0] + record.run[1] + record.run[2], 27);
}

// small (2) and wide (8), then the flag, the presence byte and the extra
// word behind one bounds test: at most 6 bytes, 2 without the extra.
constexpr size_t kWithinMost = 6;
constexpr auto kVisitWithin = []<typename Ar>(Ar& ar, auto& r) {
    ar.Int(r.small);
    ar.Wide(r.wide);
    ar.Within(kWithinMost, [&r](auto& run) {
        run.Flag(r.flag);
        const bool extra = run.Present(r.hasExtra);
        if constexpr (Ar::kReading) r.hasExtra = extra;
        if (extra) run.Int(r.extra);
    });
};

// Without the extra the block ends 4 bytes short of the bound: with its own
// length as the room the fields are tested one by one, with room to spare
// they are not, and both give and take the same bytes.
TEST(SnapshotArchive, FieldsWithinABoundAreTheSameBytesWithOrWithoutRoomForIt) {
    Record record = Sample();
    record.hasExtra = false;
    record.extra = 0;
    std::vector<uint8_t> spare(64);
    const size_t length = Snap_Save(spare.data(), spare.size(), kVisitWithin, record);
    ASSERT_EQ(length, 2u + 8 + 1 + 1);
    std::vector<uint8_t> exact(length);
    ASSERT_EQ(Snap_Save(exact.data(), exact.size(), kVisitWithin, record), length);
    EXPECT_EQ(exact, std::vector<uint8_t>(spare.begin(), spare.begin() + long(length)));
    EXPECT_EQ(Snap_Save(exact.data(), length - 1, kVisitWithin, record), 0u);

    for (const size_t size : {length, spare.size()}) {
        Record loaded;
        EXPECT_EQ(Snap_Load(spare.data(), size, kVisitWithin, loaded), length) << size;
        EXPECT_EQ(loaded, (Record{record.small, record.wide, record.flag, false, 0, {}, {}})) << size;
    }
    // A refused value inside the run refuses the block, whichever way it was
    // read; so does a block cut inside the run.
    spare[10] = 2;
    for (const size_t size : {length, spare.size()}) {
        Record loaded;
        EXPECT_EQ(Snap_Load(spare.data(), size, kVisitWithin, loaded), 0u) << size;
        EXPECT_EQ(loaded, Record()) << size;
    }
    spare[10] = 1;
    Record loaded;
    EXPECT_EQ(Snap_Load(spare.data(), length - 1, kVisitWithin, loaded), 0u);
}

}  // namespace
