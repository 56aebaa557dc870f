// The uploaded replay: where its fields land in the slot header, the writer
// giving back the bytes the reader took, the refusals of what no game
// uploads, and the sample files in data/replay matching the writer.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "files/byte_order.h"
#include "online/dialogs/uploaded_replay.h"
#include "uploaded_replay_samples.h"

namespace {

// Where each player's record starts in the uploaded header. The records are 156 bytes apart, so
// player 1's last word, at 466 + 152, ends at byte 622. The slot header starts player 1 at 472
// instead.
constexpr size_t kPlayerUploadedAt[2] = {310, 466};

// With no arguments this gives the undamaged version 5 upload that the tests copy and then alter
// one field at a time.
std::vector<uint8_t> Sample(uint32_t version = 5, UploadedSampleDamage damage = UploadedSampleDamage::kNone) {
    return UploadedReplaySample_Make(version, damage);
}

// The slot header holds a 64-bit value as two little-endian words, low word first. The high word
// is widened before the shift, because shifting a 32-bit value by 32 is undefined.
uint64_t SlotU64(const uint8_t* p) { return Le_ReadU32(p) | uint64_t(Le_ReadU32(p + 4)) << 32; }

TEST(UploadedReplay, FieldsLandWhereTheSlotHeaderKeepsThem) {
    std::vector<uint8_t> bytes = Sample();
    // Mark the fields whose slot place differs from the uploaded one.
    Be_WriteU32(bytes.data() + 294, 0x00000100u);  // lock flag: any non-zero byte
    // Uploaded words are big-endian and slot words little-endian. Four different bytes show a
    // wrong byte order as well as a wrong place; here 298 moves to 300.
    Be_WriteU32(bytes.data() + 298, 0x11223344u);
    Be_WriteU32(bytes.data() + 302, 1u);
    Be_WriteU32(bytes.data() + 306, 0x55667788u);
    Be_WriteU32(bytes.data() + kPlayerUploadedAt[1] + 152, 0xA1B2C3D4u);
    UploadedReplay read;
    ASSERT_EQ(UploadedReplay_Read(bytes.data(), bytes.size(), read), UploadedReplayError::kNone);
    const uint8_t* h = read.header;
    EXPECT_EQ(read.Version(), 5u);
    EXPECT_EQ(Le_ReadU32(h + kSlotLengthAt), Be_ReadU32(bytes.data() + 290)) << "body length at 292";
    EXPECT_EQ(read.bodyLength, bytes.size() - kUploadedReplayHeaderBytes);
    // The body is not copied: it points into the input, so the vector must outlive the read and
    // must not reallocate.
    EXPECT_EQ(read.body, bytes.data() + kUploadedReplayHeaderBytes);
    // The flag went in as bytes 00 00 01 00, so testing only its first or last byte would give 0
    // here.
    EXPECT_EQ(h[kSlotLockAt], 1);
    EXPECT_EQ(Le_ReadU32(h + 300), 0x11223344u);
    EXPECT_EQ(ReplaySlot_Winner(h), 1u);
    EXPECT_EQ(Le_ReadU32(h + 308), 0x55667788u);
    EXPECT_EQ(h[kSlotKindAt], kReplayKindRanked);
    EXPECT_EQ(SlotU64(h + kSlotUploaderAt), 0x0123456789ABCDEFull);
    EXPECT_EQ(ReplaySlot_Date(h).words[0], 2024);
    for (int32_t side = 0; side < 2; ++side) {
        const uint8_t* in = bytes.data() + kPlayerUploadedAt[side];
        EXPECT_EQ(ReplaySlot_Account(h, side), Be_ReadU64(in)) << side;
        EXPECT_EQ(ReplaySlot_Chara(h, side), Be_ReadU32(in + 16)) << side;
        EXPECT_EQ(ReplaySlot_Colour(h, side), Be_ReadU32(in + 116)) << side;
        EXPECT_EQ(ReplaySlot_Platform(h, side).icon, Be_ReadU16(in + 12)) << side;
    }
    EXPECT_EQ(ReplaySlot_PlayerName(h, 0), "Kestrel");
    EXPECT_EQ(ReplaySlot_PlayerName(h, 1), "Marrow");
    EXPECT_EQ(Le_ReadU32(h + kSlotPlayerAt[1] + 152), 0xA1B2C3D4u) << "player 1's last word at 472 + 152";
    // Written again, the reader's bytes come back (the lock flag as 1).
    Be_WriteU32(bytes.data() + 294, 1u);
    // The slot keeps the flag only as 1, so the input's flag word is set to 1 before the whole
    // upload is compared.
    EXPECT_EQ(UploadedReplay_Write(read.header, read.body, read.bodyLength), bytes);
}

TEST(UploadedReplay, RefusesWhatNoGameUploads) {
    const std::vector<uint8_t> good = Sample();
    const size_t body = good.size() - kUploadedReplayHeaderBytes;
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        UploadedReplayError error;
    };
    // Changes only the stated length, never the data. 0xFFFFFFF0 plus 622 header bytes would wrap
    // to 606 in 32 bits and seem to fit. That length is also past the data, yet kBodyTooLong is
    // expected, so the limit is checked before the end.
    auto withLength = [&](uint32_t length) {
        std::vector<uint8_t> b = good;
        Be_WriteU32(b.data() + 290, length);
        return b;
    };
    // The offset counts from the side's record: 16 is the character, 116 the colour. Only the
    // colour's low 16 bits are held to the limit, so 0x0002003F passes as colour 63.
    auto withPlayerWord = [&](int32_t side, size_t at, uint32_t value) {
        std::vector<uint8_t> b = good;
        Be_WriteU32(b.data() + kPlayerUploadedAt[side] + at, value);
        return b;
    };
    // Holds one byte more than the largest body, so at 30,721 the data is all there and only the
    // limit can refuse it. The copied header keeps the other fields valid.
    std::vector<uint8_t> longest(kUploadedReplayHeaderBytes + kUploadedReplayBodyMax + 1, 0);
    std::memcpy(longest.data(), good.data(), kUploadedReplayHeaderBytes);
    const Case cases[] = {
        {"empty", {}, UploadedReplayError::kShort},
        {"621 bytes", Sample(5, UploadedSampleDamage::kShort), UploadedReplayError::kShort},
        {"body one past the data", Sample(5, UploadedSampleDamage::kBodyPastEnd), UploadedReplayError::kBodyPastEnd},
        {"a body length near 2^32", withLength(0xFFFFFFF0u), UploadedReplayError::kBodyTooLong},
        {"a header alone with a body length",
         [&] { auto b = good; b.resize(kUploadedReplayHeaderBytes); return b; }(), UploadedReplayError::kBodyPastEnd},
        {"the body shorter than the data", withLength(uint32_t(body - 1)), UploadedReplayError::kNone},
        {"30,720 bytes of body", [&] { auto b = longest; b.pop_back(); Be_WriteU32(b.data() + 290, 30720); return b; }(),
         UploadedReplayError::kNone},
        {"30,721 bytes of body", [&] { auto b = longest; Be_WriteU32(b.data() + 290, 30721); return b; }(),
         UploadedReplayError::kBodyTooLong},
        {"oversized file", Sample(5, UploadedSampleDamage::kOversize), UploadedReplayError::kBodyTooLong},
        {"character 64", withPlayerWord(1, 16, 64), UploadedReplayError::kBadPlayer},
        {"character 63", withPlayerWord(1, 16, 63), UploadedReplayError::kNone},
        {"colour 64", withPlayerWord(0, 116, 64), UploadedReplayError::kBadPlayer},
        {"colour 63 with a second selection", withPlayerWord(0, 116, 0x0002003Fu), UploadedReplayError::kNone},
        {"version 4", Sample(4), UploadedReplayError::kNone},
    };
    for (const Case& c : cases) {
        UploadedReplay read;
        // The empty case may pass a null pointer with size 0, so the size has to be checked before
        // the first byte is read.
        EXPECT_EQ(UploadedReplay_Read(c.bytes.data(), c.bytes.size(), read), c.error) << c.what;
        if (c.error != UploadedReplayError::kNone) {
            EXPECT_EQ(read.body, nullptr) << c.what;
            EXPECT_EQ(read.Version(), 0u) << c.what << ": a refusal leaves nothing decoded";
        }
    }
}

TEST(UploadedReplay, TextAndNamesAreTerminated) {
    std::vector<uint8_t> bytes = Sample();
    // Fills the whole 256-byte text field with no zero in it. The reader has to end it itself,
    // giving up the last byte, so 255 letters remain.
    std::memset(bytes.data() + 4, 'A', 256);
    // Each name covers bytes 76 to 107 of its record, clear of the character and colour words, so
    // the upload is still accepted. Of 32 letters 31 remain.
    for (size_t at : kPlayerUploadedAt) std::memset(bytes.data() + at + 76, 'B', 32);
    UploadedReplay read;
    ASSERT_EQ(UploadedReplay_Read(bytes.data(), bytes.size(), read), UploadedReplayError::kNone);
    EXPECT_EQ(std::strlen(reinterpret_cast<const char*>(read.header + kSlotTextAt)), 255u);
    for (int32_t side = 0; side < 2; ++side) EXPECT_EQ(ReplaySlot_PlayerName(read.header, side), std::string(31, 'B'));
}

// Binary mode stops newline translation from changing bytes. A file that cannot be opened gives an
// empty vector, which the caller must check.
std::vector<uint8_t> ReadFixture(const char* name) {
    std::ifstream in(std::string(TALVORIN_SOURCE_DIR) + "/data/replay/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(UploadedReplay, SampleFilesAreTheWritersBytes) {
    struct Fixture {
        const char* name;
        uint32_t version;
        UploadedSampleDamage damage;
    };
    const Fixture fixtures[] = {
        {"uploaded_v5.rpu", 5, UploadedSampleDamage::kNone},
        {"uploaded_v4.rpu", 4, UploadedSampleDamage::kNone},
        {"uploaded_621_bytes.rpu", 5, UploadedSampleDamage::kShort},
        {"uploaded_body_past_end.rpu", 5, UploadedSampleDamage::kBodyPastEnd},
        {"uploaded_oversize.rpu", 5, UploadedSampleDamage::kOversize},
    };
    for (const Fixture& f : fixtures) {
        const std::vector<uint8_t> bytes = ReadFixture(f.name);
        // Without this a missing file would show up only as a byte mismatch. It ends the test, so
        // the samples after it are not compared.
        ASSERT_FALSE(bytes.empty()) << f.name;
        EXPECT_EQ(bytes, UploadedReplaySample_Make(f.version, f.damage))
            << f.name << ": write it again with talvorin-replay upload";
    }
}

}  // namespace
