// kdx6 data files: writer and reader round trip, motion records, the rules
// for patterns met in several files, and refusal of broken data.
#include "sprite/kdx6_data_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <utility>

#include "files/byte_order.h"

namespace {

// The parameter type takes four letters and their NUL, so a tag of another length does not
// compile. Reading the letters as a little-endian word means that Le_WriteU32 in Add puts them
// into the file in reading order.
uint32_t T(const char (&t)[5]) { return Le_ReadU32(reinterpret_cast<const uint8_t*>(t)); }

// Builds a data file word by word.
struct Words {
    std::vector<uint8_t> bytes;
    // The 15 letters of the name and their NUL fill the first half of the 32-byte header, and the
    // other half stays zero. A test then adds only its own tags after _STR.
    Words() {
        bytes.resize(32, 0);
        std::memcpy(bytes.data(), "Kordex6DataFile", 16);
        Add({T("_STR"), 0});
    }
    // The buffer grows before data() is taken, because resize may move it. Returning the object
    // lets calls be chained.
    Words& Add(std::initializer_list<uint32_t> words) {
        for (uint32_t w : words) {
            bytes.resize(bytes.size() + 4);
            Le_WriteU32(bytes.data() + bytes.size() - 4, w);
        }
        return *this;
    }
};

// The resizes fix how many slots a frame has, and the slots stay empty until a caller fills them.
// No motion record is set here, which the round trip test relies on for its second frame.
std::unique_ptr<Kdx6Frame> MakeFrame(int16_t sprite, uint16_t duration) {
    auto f = std::make_unique<Kdx6Frame>();
    f->hurtBoxes.resize(30);
    f->attackBoxes.resize(8);
    f->efs.resize(8);
    f->ifs.resize(6);
    f->display.duration = duration;
    f->display.endAction = Kdx6End_NextFrame;
    f->display.layers[0].sprite = sprite;
    return f;
}

// Patterns 0 and 999 are the two ends of the number range: the next test expects -1 and 1000 to be
// skipped. Many values are negative, fractional or use the top bit, so a lost sign or a field cut
// short changes the result.
void SampleList(Kdx6PatternList* list) {
    auto p = std::make_unique<Kdx6Pattern>();
    p->title = "stand";
    p->name = "Stand";
    p->flags = 4;
    p->defaultPalette = 2;
    auto f = MakeFrame(3, 6);
    Kdx6Layer& l = f->display.layers[2];
    l.kind = Kdx6Layer_PAniPattern;
    l.sprite = 12;
    l.offsetX = -5;
    l.offsetY = 9;
    l.red = 10;
    l.blendKind = 1;
    l.alpha = 128;
    l.rotateZ = 0.25f;
    l.zoomX = 2.0f;
    l.layerSlot = 3;
    f->display.endAction = Kdx6End_JumpInPattern;
    f->display.endFlags = Kdx6EndFlag_LoopCounter | Kdx6EndFlag_JumpRelative;
    f->display.jumpTarget = -1;
    f->display.loopCount = 3;
    f->display.loopExit = 4;
    f->display.parameters = {1, 2, 3, 4};
    f->hurtBoxes[1] = std::make_unique<Kdx6Box>(Kdx6Box{-20, -80, 20, 0, 0});
    f->attackBoxes[0] = std::make_unique<Kdx6Box>(Kdx6Box{10, -60, 50, -40, 5});
    f->as = std::make_unique<Kdx6AsRecord>();
    f->as->vector = Kdx6AsVector{0x12, {1, -2, 300, -400}};
    f->as->t0 = Kdx6AsT0Record{9, {1, 2, -3, 4}, {0.5f, -2.0f}};
    // 65000 is above the signed 16-bit maximum of 32767, so it would come back negative from a
    // signed read.
    f->as->mx = 65000;
    f->as->ss = 2;
    f->as->ct = 7;
    f->as->flags0 = 0x80000001u;
    f->as->de = 12;
    f->at = std::make_unique<Kdx6AtRecord>();
    f->at->guard = 7;
    f->at->vectors[2] = {1, -2, 3, 4};
    f->at->colour0 = {1, 2, 3};
    f->at->sp = 4;
    f->efs[2] = std::make_unique<Kdx6EfRecord>();
    f->efs[2]->type = 9;
    f->efs[2]->parameters[11] = -3;
    f->ifs[5] = std::make_unique<Kdx6IfRecord>();
    f->ifs[5]->parameters[9] = 8;
    p->frames.push_back(std::move(f));
    p->frames.push_back(MakeFrame(4, 2));
    list->patterns[0] = std::move(p);
    auto q = std::make_unique<Kdx6Pattern>();
    q->frames.push_back(MakeFrame(7, 1));
    list->patterns[999] = std::move(q);
}

TEST(Kdx6DataFile, RoundTripsEveryField) {
    Kdx6PatternList source;
    SampleList(&source);
    const std::vector<uint8_t> file = KDX6_WriteDataFile(source);
    Kdx6PatternList read;
    ASSERT_EQ(KDX6_ReadDataFile(file.data(), file.size(), &read, Kdx6Load_Separate), 1);
    const Kdx6Pattern& p = *read.patterns[0];
    EXPECT_EQ(p.title, "stand");
    EXPECT_EQ(p.name, "Stand");
    EXPECT_EQ(p.flags, 4u);
    EXPECT_EQ(p.defaultPalette, 2);
    ASSERT_EQ(p.frames.size(), 2u);
    const Kdx6Frame& f = *p.frames[0];
    const Kdx6Frame& want = *source.patterns[0]->frames[0];
    EXPECT_TRUE(f.display == want.display);
    EXPECT_TRUE(*f.at == *want.at);
    EXPECT_TRUE(*f.as == *want.as);
    ASSERT_TRUE(p.frames[1]->as) << "a separate frame always has its motion record";
    EXPECT_TRUE(*p.frames[1]->as == Kdx6AsRecord{});
    EXPECT_TRUE(*f.attackBoxes[0] == *want.attackBoxes[0]);
    EXPECT_TRUE(*f.hurtBoxes[1] == *want.hurtBoxes[1]);
    EXPECT_FALSE(f.hurtBoxes[0]);
    EXPECT_TRUE(*f.efs[2] == *want.efs[2]);
    EXPECT_TRUE(*f.ifs[5] == *want.ifs[5]);
    EXPECT_TRUE(read.patterns[999]);
    // Equal bytes also cover what is not compared above, such as the contents of pattern 999. The
    // second frame now holds a default motion record where the source had none set, so the writer
    // must produce the same bytes for both.
    EXPECT_EQ(KDX6_WriteDataFile(read), file);
}

TEST(Kdx6DataFile, ReadsShortTagsAndSkipsBadPatternNumbers) {
    Words w;
    // A number outside the list must not stop the read: the whole block up to PEND, frame
    // included, is passed over. The unknown tag XXXX further down is passed over as well, and
    // pattern 5 must still be found behind them.
    w.Add({T("PSTR"), uint32_t(-1), T("PDST"), 1, 0, T("FEND"), T("PEND")});
    w.Add({T("PSTR"), 1000, T("PEND")});
    w.Add({T("XXXX")});
    // Short tags carry their value in the last character: AFD7 gives duration 7, AFY8 gives Y
    // offset 8 and AFF2 selects the end action. AFTN takes a fraction as two words, so 1 over 2
    // turns would not fit; here 1 and 0 give rotateY 0.5.
    w.Add({T("PSTR"), 5, T("PDST"), 1, 0, T("AFST"), T("AFD7"), T("AFF2"), T("AFY8"), T("AFTN"), 1, 0, T("AFED")});
    // EFPR states 14 values and the twelfth lands at index 11. The reader has to get past the
    // remaining two to find EFNO and its 77. IFPR below is checked the same way, with its tenth
    // value at index 9.
    w.Add({T("EFST"), 1, T("EFPR"), 14, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, T("EFNO"), 77, T("EFED")});
    w.Add({T("IFST"), 0, T("IFPR"), 11, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, T("IFED")});
    // Each ATHV row is one word here, holding two packed values. Row 1 is 0x0304, so its high byte
    // gives 3 at index 0 and its low byte gives 4 at index 1.
    w.Add({T("ATST"), T("ATS5"), T("ATHV"), 2, 0x0102, 0x0304, T("ATED"), T("FEND"), T("PEND"), T("_END")});
    Kdx6PatternList list;
    ASSERT_EQ(KDX6_ReadDataFile(w.bytes.data(), w.bytes.size(), &list, Kdx6Load_Separate), 1);
    const Kdx6Frame* f = Kdx6PatternList_GetFrame(&list, 5, 0);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->display.duration, 7);
    EXPECT_EQ(f->display.endAction, Kdx6End_JumpInPattern);
    EXPECT_EQ(f->display.layers[0].offsetY, 8);
    EXPECT_EQ(f->display.layers[0].rotateY, 0.5f);
    EXPECT_EQ(f->efs[1]->parameters[11], 12);
    EXPECT_EQ(f->efs[1]->number, 77);
    EXPECT_EQ(f->ifs[0]->parameters[9], 10);
    EXPECT_EQ(f->at->sp, 5);
    EXPECT_EQ(f->at->vectors[1][0], 3);
    EXPECT_EQ(f->at->vectors[1][1], 4);
}

TEST(Kdx6DataFile, MotionRecordsBuildTheirVectorTagByTagAndCopyByNumber) {
    struct Case {
        // The list does not own its words. Brace-initialising the array below keeps them alive as
        // long as the array itself; copying a Case to somewhere longer-lived would leave the list
        // dangling.
        std::initializer_list<uint32_t> tags;
        std::optional<Kdx6AsVector> vector;
    };
    // The kind is a pair of nibbles. ASSE 1, 1 alone gives 0x22. After ASCL 1, 0 the high nibble
    // already holds 1, so the same ASSE fills only the low one and the result is 0x12. With both
    // operands 0, neither tag creates a vector.
    const Case cases[] = {
        {{}, std::nullopt},
        {{T("ASVC"), 5, 6}, Kdx6AsVector{0, {5, 6, 0, 0}}},
        {{T("ASV0"), 0x12, 1, 2, 3, 4, T("ASVA"), 7, 8}, Kdx6AsVector{0x12, {1, 2, 7, 8}}},
        {{T("ASVX")}, Kdx6AsVector{0x11, {0, 0, 0, 0}}},
        // Setting fills only empty nibbles; clearing replaces the kind.
        {{T("ASSE"), 1, 1}, Kdx6AsVector{0x22, {}}},
        {{T("ASCL"), 1, 0, T("ASSE"), 1, 1}, Kdx6AsVector{0x12, {}}},
        {{T("ASSE"), 0, 0}, std::nullopt},
        {{T("ASCL"), 0, 0}, std::nullopt},
    };
    for (const Case& c : cases) {
        Words w;
        w.Add({T("PSTR"), 1, T("PDST"), 3, 0, T("ASST")});
        w.Add(c.tags);
        // These tags follow the case's own, so each case also proves that ASV1 with its five words
        // leaves the vector alone. ASMX is given more than 16 bits: 0x12345 is kept as 0x2345.
        w.Add({T("ASS1"), T("ASF2"), 9, T("ASV1"), 1, 2, 3, 4, 5, T("ASMX"), 0x12345, T("ASED"), T("FEND")});
        // Each further frame of the PDST list starts with a word of 0 before its tags. The last
        // two AST0 words are float bits: 0x3f800000 is 1.0 and 0x40000000 is 2.0.
        w.Add({0, T("ASST"), T("ASS2"), T("AST0"), 3, 1, 2, 3, 4, 0x3f800000, 0x40000000, T("ASED"), T("FEND")});
        w.Add({0, T("ASSM"), 0, T("FEND"), T("PEND"), T("_END")});
        Kdx6PatternList list;
        ASSERT_EQ(KDX6_ReadDataFile(w.bytes.data(), w.bytes.size(), &list, Kdx6Load_Separate), 1);
        const Kdx6AsRecord& first = *Kdx6PatternList_GetFrame(&list, 1, 0)->as;
        EXPECT_EQ(first.vector, c.vector) << "case " << (&c - cases);
        EXPECT_EQ(first.ss, 1) << "unused tags keep their payload out of the fields";
        EXPECT_EQ(first.mx, 0x2345);
        const Kdx6AsRecord& second = *Kdx6PatternList_GetFrame(&list, 1, 1)->as;
        EXPECT_EQ(second.ss, 2);
        EXPECT_EQ(second.t0, (Kdx6AsT0Record{3, {1, 2, 3, 4}, {1.0f, 2.0f}}));
        EXPECT_TRUE(*Kdx6PatternList_GetFrame(&list, 1, 2)->as == first) << "the first motion record of the pattern";
    }
    // A copy of a record the pattern has not defined refuses the file.
    Words w;
    // ASSM 0 is in the first frame here and no ASST comes before it, so number 0 has nothing to
    // refer to.
    w.Add({T("PSTR"), 1, T("PDST"), 1, 0, T("ASSM"), 0, T("FEND"), T("PEND"), T("_END")});
    Kdx6PatternList list;
    EXPECT_EQ(KDX6_ReadDataFile(w.bytes.data(), w.bytes.size(), &list, Kdx6Load_Separate), 0);
}

// The sprite number doubles as the X offset, so a test can tell that picture and position came
// from the same file. The duration is passed separately to show whose timing was kept.
Words PatternFive(uint32_t flags, int16_t sprite, uint32_t duration) {
    Words w;
    w.Add({T("PSTR"), 5, T("PFLG"), flags, T("PDST"), 1, 0, T("HRNM"), 0, 1, 2, 3, 4});
    w.Add({T("AFST"), T("AFGP"), 0, uint32_t(sprite), T("AFOF"), uint32_t(sprite), 0, T("AFDL"), duration, T("AFED")});
    w.Add({T("FEND"), T("PEND"), T("_END")});
    return w;
}

TEST(Kdx6DataFile, PatternsFromSeveralFiles) {
    // The higher-numbered file is read first and wins...
    Kdx6PatternList list;
    const Words high = PatternFive(0, 20, 9), low = PatternFive(0, 10, 4);
    // The order of these two reads is what the test is about: the pattern already in the list
    // stays, and the later one with the same number does not replace it.
    KDX6_ReadDataFile(high.bytes.data(), high.bytes.size(), &list, Kdx6Load_Pooled);
    KDX6_ReadDataFile(low.bytes.data(), low.bytes.size(), &list, Kdx6Load_Pooled);
    EXPECT_EQ(Kdx6PatternList_GetFrame(&list, 5, 0)->display.layers[0].sprite, 20);
    // ...unless it asks to be merged: then it shows the lower file's pictures
    // with its own timing, and takes the lower file's flags.
    Kdx6PatternList merged;
    // The expected frame has sprite 10 and duration 9, a pair that neither file holds by itself,
    // so it can only come from merging.
    const Words base = PatternFive(kKdx6PatternMerge, 20, 9), other = PatternFive(8, 10, 4);
    KDX6_ReadDataFile(base.bytes.data(), base.bytes.size(), &merged, Kdx6Load_Pooled);
    KDX6_ReadDataFile(other.bytes.data(), other.bytes.size(), &merged, Kdx6Load_Pooled);
    const Kdx6Frame* f = Kdx6PatternList_GetFrame(&merged, 5, 0);
    EXPECT_EQ(f->display.layers[0].sprite, 10);
    EXPECT_EQ(f->display.layers[0].offsetX, 10);
    EXPECT_EQ(f->display.duration, 9);
    EXPECT_EQ(merged.patterns[5]->flags, 8u);
    // A pooled frame list of 0 frames leaves the slot as it was.
    Words empty;
    // This goes into the first list, where slot 5 already shows sprite 20, and not into the merged
    // one.
    empty.Add({T("PSTR"), 5, T("PDS2"), 1, 0, 0, 0, 0, 0, 0, 0, 0, T("PEND"), T("_END")});
    KDX6_ReadDataFile(empty.bytes.data(), empty.bytes.size(), &list, Kdx6Load_Pooled);
    EXPECT_EQ(Kdx6PatternList_GetFrame(&list, 5, 0)->display.layers[0].sprite, 20);
}

TEST(Kdx6DataFile, RefusesBrokenFiles) {
    Kdx6PatternList source;
    SampleList(&source);
    const std::vector<uint8_t> good = KDX6_WriteDataFile(source);
    // Steps of 3 bytes make the cuts fall at each of the four positions within a word, and the
    // file must be refused however little is missing at its end.
    for (size_t size = 0; size < good.size(); size += 3) {
        Kdx6PatternList list;
        EXPECT_EQ(KDX6_ReadDataFile(good.data(), size, &list, Kdx6Load_Separate), 0) << size;
    }
    std::vector<uint8_t> bad = good;
    // Byte 15 is the NUL after the header name, so the comparison has to cover all 16 bytes and
    // not just the letters.
    bad[15] = 'x';
    Kdx6PatternList list;
    EXPECT_EQ(KDX6_ReadDataFile(bad.data(), bad.size(), &list, Kdx6Load_Separate), 0);
    // Slot 30 is one past the last hurt slot, since frames have slots 0 to 29. The other limits
    // are also exceeded by the smallest step: 33 bytes against 32, and 4 rows against 3.
    struct Case {
        const char* what;
        std::initializer_list<uint32_t> words;
    } cases[] = {
        {"hurt slot beyond the frame", {T("PSTR"), 1, T("PDST"), 1, 0, T("HRNM"), 30, 0, 0, 1, 1}},
        {"box number not defined", {T("PSTR"), 1, T("PDST"), 1, 0, T("HRNS"), 0, 0}},
        {"title over 32 bytes", {T("PSTR"), 1, T("PTT2"), 33}},
        {"negative frame count", {T("PSTR"), 1, T("PDST"), uint32_t(-2)}},
        {"attack vectors over 3 rows", {T("PSTR"), 1, T("PDST"), 1, 0, T("ATST"), T("ATHV"), 4}},
    };
    for (const Case& c : cases) {
        Words w;
        w.Add(c.words).Add({T("FEND"), T("PEND"), T("_END")});
        Kdx6PatternList l;
        EXPECT_EQ(KDX6_ReadDataFile(w.bytes.data(), w.bytes.size(), &l, Kdx6Load_Separate), 0) << c.what;
    }
}

}  // namespace

namespace {

// Every field with a value of its own, so a field written at the wrong place
// or in the wrong byte order shows.
Kdx6AtRecord DistinctAtRecord() {
    // Apart from the -2, the bytes count upwards in record order, which makes the expected offsets
    // easy to derive. A new field needs its own value here and moves the offsets after it in the
    // test below.
    Kdx6AtRecord r;
    r.guard = 0x01020304;
    r.hitEffect = {0x0506, -2};
    r.guardEffect = {0x0708, 0x090A};
    r.sound = 0x0B0C;
    r.soundUnused = 0x0D0E;
    uint8_t b = 0x10;
    for (uint8_t* field : {&r.kk, &r.ng, &r.sp, &r.sa, &r.hs, &r.ht, &r.sh, &r.rf, &r.hh}) *field = b++;
    r.gn = 0x191A;
    r.bc = 0x1B1C;
    r.flags1 = 0x1D1E1F20;
    int16_t w = 0x2122;
    // exchange hands out the old value and stores the next, so the five fields get 0x2122, 0x2324
    // and so on up to 0x292A, continuing the byte count.
    for (int16_t* field : {&r.at, &r.am, &r.ca, &r.ab, &r.vd}) *field = std::exchange(w, int16_t(w + 0x0202));
    r.bg = 0x2B;
    r.colour0 = {0x2C, 0x2D, 0x2E};
    int16_t v = 0x3000;
    for (auto& row : r.vectors)
        for (int16_t& value : row) value = v++;
    return r;
}

TEST(Kdx6AtSnapshot, SeventyOneBigEndianBytesInRecordOrderThatRoundTrip) {
    const Kdx6AtRecord record = DistinctAtRecord();
    // The extra byte is a guard: it is set to 0xAA and must survive the save, which would
    // otherwise overrun unnoticed.
    uint8_t bytes[kKdx6AtSnapshotSize + 1] = {};
    bytes[kKdx6AtSnapshotSize] = 0xAA;
    ASSERT_EQ(Kdx6AtRecord_SaveState(&record, bytes), 71);
    EXPECT_EQ(bytes[kKdx6AtSnapshotSize], 0xAA) << "nothing past the snapshot";
    // The offsets follow from the packed field sizes, without padding. The nine single bytes take
    // 16 to 24, so the next 16-bit field starts at the odd offset 25. The twelve vector values
    // start at 47 and take 24 bytes, which ends the record at 71.
    struct Field {
        int offset;
        std::vector<uint8_t> bytes;
    } fields[] = {
        {0, {1, 2, 3, 4}},      {4, {5, 6, 0xFF, 0xFE}}, {14, {0x0D, 0x0E}},     {16, {0x10, 0x11}},
        {24, {0x18}},           {25, {0x19, 0x1A}},      {27, {0x1B, 0x1C}},     {29, {0x1D, 0x1E, 0x1F, 0x20}},
        {33, {0x21, 0x22}},     {41, {0x29, 0x2A}},      {43, {0x2B, 0x2C, 0x2D, 0x2E}},
        {47, {0x30, 0x00, 0x30, 0x01}},                  {69, {0x30, 0x0B}},
    };
    for (const Field& f : fields)
        for (size_t i = 0; i < f.bytes.size(); ++i)
            EXPECT_EQ(bytes[size_t(f.offset) + i], f.bytes[i]) << "offset " << f.offset + int(i);

    Kdx6AtRecord loaded;
    ASSERT_EQ(Kdx6AtRecord_LoadState(&loaded, bytes), 71);
    EXPECT_EQ(loaded, record);
    uint8_t again[kKdx6AtSnapshotSize];
    Kdx6AtRecord_SaveState(&loaded, again);
    EXPECT_EQ(std::memcmp(bytes, again, sizeof again), 0);
}

}  // namespace
