/*
 * Reads and writes the tagged pattern file: a 32-byte header, then four-character tags, each
 * followed by its own little-endian values, down to an end tag. Reading goes down one function per
 * block, from file to pattern to frame to the frame's records, and each loop returns on its
 * block's end tag. The readers share one ByteReader whose failed state stops all the loops, so a
 * bad count or slot anywhere makes the whole read answer 0, while patterns finished before that
 * stay in the list. The writer uses only the fully spelled-out tags, a subset of those the reader
 * accepts.
 */
#include "sprite/kdx6_data_file.h"

#include <cstring>
#include <memory>

#include "files/byte_reader.h"
#include "files/byte_writer.h"
#include "files/dx_file.h"
#include "files/file_archiver.h"

namespace {

// Being constexpr lets the tags serve as case labels. The array of 5 admits just four characters
// and their terminator, so a literal of another length does not compile.
constexpr uint32_t Tag(const char (&text)[5]) { return Le_Tag(text); }

constexpr char kHeaderText[] = "Kordex6DataFile";
constexpr size_t kHeaderSize = 32;
constexpr size_t kTitleSize = 32;
// Slot arrays of a frame read in the separate mode.
constexpr int kSeparateHurtSlots = 30, kSeparateAttackSlots = 8, kSeparateIfSlots = 6, kSeparateEfSlots = 8;

// Every value takes one little-endian 32-bit word; narrower fields keep the
// word's low bits.
int16_t WordI16(ByteReader& in) { return int16_t(in.LeU32()); }
uint8_t WordU8(ByteReader& in) { return uint8_t(in.LeU32()); }
// Steps over the values of tags that are known but not kept.
void SkipWords(ByteReader& in, size_t n) { in.Skip(4 * n); }

// A count and that many words, keeping the first N of them.
template <size_t N>
void ReadCountedWords(ByteReader& in, std::array<int32_t, N>* out) {
    // All n words are consumed even when only N fit, so that the reader stands on the next tag
    // afterwards: with N = 10 and a count of 12 the last two are read and dropped. A count below N
    // leaves the remaining elements as they were.
    const int32_t n = in.LeI32();
    if (n < 0) in.Fail();
    for (int32_t i = 0; i < n && !in.Failed(); ++i) {
        const int32_t v = in.LeI32();
        if (size_t(i) < N) (*out)[size_t(i)] = v;
    }
}

// Reads the display block up to AFED. Layer tags act on the layer picked last, which is layer 0
// until AFGX or AFGP picks one, while the frame's own values go straight to the display.
void ReadDisplay(ByteReader& in, Kdx6FrameDisplay* d) {
    // Receives the values of a layer whose number is out of range, so its tags are still consumed
    // in step without touching a real layer.
    Kdx6Layer dropped;
    Kdx6Layer* layer = &d->layers[0];
    auto pickLayer = [&](int32_t n) {
        layer = n >= 0 && n < kKdx6Layers ? &d->layers[size_t(n)] : &dropped;
        layer->kind = WordU8(in);
        layer->sprite = WordI16(in);
    };
    while (!in.Failed()) {
        const uint32_t tag = in.LeU32();
        switch (tag) {
            case Tag("AFED"): return;
            case Tag("AFGX"): pickLayer(in.LeI32()); break;
            // Short form of AFGX for layer 0; no layer number follows it.
            case Tag("AFGP"): pickLayer(0); break;
            case Tag("AFOF"):
                layer->offsetX = in.LeI32();
                layer->offsetY = in.LeI32();
                break;
            // The AFY tags hold the vertical offset in their fourth character and set the
            // horizontal one to 0: 7, 8 and 9 stand for themselves, X for 10, and 1, 2 and 3 for
            // 11, 12 and 13.
            case Tag("AFY7"): layer->offsetX = 0, layer->offsetY = 7; break;
            case Tag("AFY8"): layer->offsetX = 0, layer->offsetY = 8; break;
            case Tag("AFY9"): layer->offsetX = 0, layer->offsetY = 9; break;
            case Tag("AFYX"): layer->offsetX = 0, layer->offsetY = 10; break;
            case Tag("AFY1"): layer->offsetX = 0, layer->offsetY = 11; break;
            case Tag("AFY2"): layer->offsetX = 0, layer->offsetY = 12; break;
            case Tag("AFY3"): layer->offsetX = 0, layer->offsetY = 13; break;
            case Tag("AFRG"):
                layer->red = WordU8(in);
                layer->green = WordU8(in);
                layer->blue = WordU8(in);
                break;
            case Tag("AFAL"):
                layer->blendKind = WordU8(in);
                layer->alpha = WordU8(in);
                break;
            case Tag("AFAX"): layer->rotateX = in.LeF32(); break;
            case Tag("AFAY"): layer->rotateY = in.LeF32(); break;
            case Tag("AFAZ"):
            case Tag("AFAN"): layer->rotateZ = in.LeF32(); break;
            case Tag("AFTN"):
                // The word for Y comes first in the file, so these two statements must keep their
                // order.
                layer->rotateY = in.LeI32() ? 0.5f : 0.0f;
                layer->rotateX = in.LeI32() ? 0.5f : 0.0f;
                break;
            case Tag("AFRT"): layer->rotationOrder = WordU8(in); break;
            case Tag("AFZM"):
                layer->zoomX = in.LeF32();
                layer->zoomY = in.LeF32();
                break;
            case Tag("AFPL"): layer->layerSlot = WordU8(in); break;
            case Tag("AFDL"): d->duration = uint16_t(in.LeU32()); break;
            // AFF1 and AFF2 imply their end action and have no value after them, whereas AFFL
            // gives the action as a word.
            case Tag("AFF1"): d->endAction = Kdx6End_NextFrame; break;
            case Tag("AFF2"): d->endAction = Kdx6End_JumpInPattern; break;
            case Tag("AFFL"): d->endAction = WordU8(in); break;
            case Tag("AFFE"): d->endFlags = WordU8(in); break;
            case Tag("AFJP"): d->jumpTarget = WordI16(in); break;
            case Tag("AFJC"): d->commandJumpTarget = WordI16(in); break;
            case Tag("AFCT"): d->loopCount = WordI16(in); break;
            case Tag("AFLP"): d->loopExit = WordI16(in); break;
            case Tag("AFPR"): d->priority = uint16_t(in.LeU32()); break;
            case Tag("AFID"): d->frameId = uint16_t(in.LeU32()); break;
            case Tag("AFHK"): d->interpolation = WordU8(in); break;
            case Tag("AFJH"): d->jumpHold = WordU8(in); break;
            // The four parameters are packed as raw bytes, not spread over a word each.
            case Tag("AFPA"):
                in.Copy(d->parameters.data(), 4);
                break;
            // The first three characters lie in the low 24 bits and the fourth in the top byte, so
            // AFD5 passes the masked compare and gives a duration of '5' - '0' = 5. Other unknown
            // tags are passed over as one word, and reading resumes at the next word.
            default:
                // "AFD1" to "AFD9" carry the duration in the tag itself.
                if ((tag & 0x00ffffffu) == (Tag("AFD1") & 0x00ffffffu) && (tag >> 24) >= '1' && (tag >> 24) <= '9')
                    d->duration = uint16_t((tag >> 24) - '0');
                break;
        }
    }
}

// Creates the vector on first use, so a record has one only if some tag needed it. WriteAs relies
// on this to decide whether to write ASV0.
Kdx6AsVector& AsVector(Kdx6AsRecord* as) {
    if (!as->vector) as->vector.emplace();
    return *as->vector;
}

// Reads a motion record up to ASED into whatever the record already holds; fields without a tag
// keep their value.
void ReadAs(ByteReader& in, Kdx6AsRecord* as) {
    while (!in.Failed()) {
        switch (in.LeU32()) {
            case Tag("ASED"): return;
            case Tag("ASF0"): as->flags0 = in.LeU32(); break;
            case Tag("ASF1"): as->flags1 = in.LeU32(); break;
            case Tag("ASCF"): as->cf = in.LeU32(); break;
            case Tag("ASAT"): as->at = in.LeU32(); break;
            case Tag("ASDE"): as->de = in.LeU32(); break;
            case Tag("ASMX"): as->mx = uint16_t(in.LeU32()); break;
            case Tag("ASSS"): as->ss = WordU8(in); break;
            // ASS1 and ASS2 are short forms of ASSS with the value in the tag.
            case Tag("ASS1"): as->ss = 1; break;
            case Tag("ASS2"): as->ss = 2; break;
            case Tag("ASYS"): as->ys = WordU8(in); break;
            case Tag("ASCN"): as->cn = WordU8(in); break;
            case Tag("ASCS"): as->cs = WordU8(in); break;
            case Tag("ASAA"): as->aa = WordU8(in); break;
            case Tag("ASMV"): as->mv = WordU8(in); break;
            case Tag("ASCT"): as->ct = WordU8(in); break;
            case Tag("ASV0"): {
                Kdx6AsVector& v = AsVector(as);
                // ASV0 starts the vector afresh, while ASVC and ASVA below each replace two of the
                // four values and keep the kind.
                v = Kdx6AsVector{};
                v.kind = WordU8(in);
                for (int16_t& value : v.values) value = WordI16(in);
                break;
            }
            case Tag("ASVC"): {
                Kdx6AsVector& v = AsVector(as);
                v.values[0] = WordI16(in);
                v.values[1] = WordI16(in);
                break;
            }
            case Tag("ASVA"): {
                Kdx6AsVector& v = AsVector(as);
                v.values[2] = WordI16(in);
                v.values[3] = WordI16(in);
                break;
            }
            case Tag("ASVX"): AsVector(as) = Kdx6AsVector{0x11, {}}; break;
            case Tag("ASSE"): {
                // Sets a nibble to 2 only where nothing was set before.
                const bool high = in.LeI32() != 0, low = in.LeI32() != 0;
                // With a kind of 0x10 and both flags set, the high nibble stays 1 and the low one
                // becomes 2, giving 0x12. If the result is 0, no vector is created.
                uint8_t kind = as->vector ? as->vector->kind : 0;
                if (high && (kind & 0xf0) == 0) kind += 0x20;
                if (low && (kind & 0x0f) == 0) kind += 0x02;
                if (kind) AsVector(as).kind = kind;
                break;
            }
            case Tag("ASCL"): {
                // Declarators are evaluated left to right, so high gets the first word and low the
                // second.
                const bool high = in.LeI32() != 0, low = in.LeI32() != 0;
                const uint8_t kind = uint8_t((high ? 0x10 : 0) | (low ? 0x01 : 0));
                // Unlike ASSE this replaces both nibbles: flags 1 and 0 give 0x10 whatever the
                // kind was. Two zero flags leave the vector alone.
                if (kind) AsVector(as).kind = kind;
                break;
            }
            case Tag("AST0"): {
                // A repeated AST0 replaces the earlier record as a whole.
                Kdx6AsT0Record& t0 = as->t0.emplace();
                t0.byte = WordU8(in);
                for (int16_t& word : t0.words) word = WordI16(in);
                for (float& f : t0.floats) f = in.LeF32();
                break;
            }
            // The values of these tags are not kept but must be stepped over, or a value could be
            // taken for a tag.
            case Tag("ASF2"): case Tag("ASF3"): case Tag("ASDF"): case Tag("ASKV"): SkipWords(in, 1); break;
            case Tag("ASV1"): SkipWords(in, 5); break;
            default: break;
        }
    }
}

// Fills two neighbouring columns, one row per word, from the word's two low bytes: 0x0000120A puts
// 18 in the given column and 10 in the next. ATHV uses columns 0 and 1, ATGV columns 2 and 3.
void ReadVectorPairs(ByteReader& in, Kdx6AtRecord* at, int column) {
    const int32_t n = in.LeI32();
    // The table has three rows, so a larger count is a failed read rather than a clipped one.
    if (n < 0 || n > 3) {
        in.Fail();
        return;
    }
    for (int32_t i = 0; i < n; ++i) {
        const uint32_t v = in.LeU32();
        at->vectors[size_t(i)][size_t(column)] = int16_t((v >> 8) & 0xff);
        at->vectors[size_t(i)][size_t(column + 1)] = int16_t(v & 0xff);
    }
}

// Reads an attack record up to ATED. Some fields can be set by more than one tag, and then the tag
// read last wins.
void ReadAt(ByteReader& in, Kdx6AtRecord* at) {
    while (!in.Failed()) {
        const uint32_t tag = in.LeU32();
        switch (tag) {
            case Tag("ATED"): return;
            case Tag("ATGD"): at->guard = in.LeU32(); break;
            case Tag("ATF1"): at->flags1 = in.LeU32(); break;
            // Initialisers in braces are evaluated left to right, so the first word surely becomes
            // element 0. Function arguments would give no such guarantee.
            case Tag("ATHE"): at->hitEffect = {WordI16(in), WordI16(in)}; break;
            case Tag("ATGE"): at->guardEffect = {WordI16(in), WordI16(in)}; break;
            case Tag("ATSN"): at->sound = WordI16(in); break;
            case Tag("ATSU"): at->soundUnused = WordI16(in); break;
            case Tag("ATGN"): at->gn = WordI16(in); break;
            case Tag("ATBC"): at->bc = WordI16(in); break;
            case Tag("ATAT"): at->at = WordI16(in); break;
            case Tag("ATAM"): at->am = WordI16(in); break;
            case Tag("ATCA"): at->ca = WordI16(in); break;
            case Tag("ATAB"): at->ab = WordI16(in); break;
            case Tag("ATVD"): at->vd = WordI16(in); break;
            case Tag("ATKK"): at->kk = WordU8(in); break;
            case Tag("ATNG"): at->ng = WordU8(in); break;
            case Tag("ATSP"): at->sp = WordU8(in); break;
            case Tag("ATSA"): at->sa = WordU8(in); break;
            case Tag("ATHS"): at->hs = WordU8(in); break;
            case Tag("ATHT"): at->ht = WordU8(in); break;
            case Tag("ATSH"): at->sh = WordU8(in); break;
            case Tag("ATRF"): at->rf = WordU8(in); break;
            case Tag("ATHH"): at->hh = WordU8(in); break;
            case Tag("ATBG"): at->bg = WordU8(in); break;
            case Tag("ATC0"):
                // The file stores element 2 before element 1; WriteAt writes them in the same 0,
                // 2, 1 order.
                at->colour0[0] = WordU8(in);
                at->colour0[2] = WordU8(in);
                at->colour0[1] = WordU8(in);
                break;
            case Tag("ATVV"):
                // Only the upper half of each word counts: 0x00640000 gives 100. The two fields
                // are the same ones that ATAT and ATCA set.
                at->at = int16_t(in.LeU32() >> 16);
                at->ca = int16_t(in.LeU32() >> 16);
                break;
            case Tag("ATHV"): ReadVectorPairs(in, at, 0); break;
            case Tag("ATGV"): ReadVectorPairs(in, at, 2); break;
            case Tag("ATV2"): {
                const int32_t rows = in.LeI32(), pairs = in.LeI32();
                // Checked before any indexing: with at most 3 rows and 2 pairs the highest element
                // touched is [2][3]. The break leaves only the switch; the failed reader then ends
                // the loop.
                if (rows < 0 || rows > 3 || pairs < 0 || pairs > 2) {
                    in.Fail();
                    break;
                }
                for (int32_t r = 0; r < rows; ++r)
                    for (int32_t j = 0; j < pairs; ++j) {
                        // Each pair is two full words, so 3 rows of 2 pairs take 12 words after
                        // the two counts.
                        at->vectors[size_t(r)][size_t(2 * j)] = WordI16(in);
                        at->vectors[size_t(r)][size_t(2 * j + 1)] = WordI16(in);
                    }
                break;
            }
            case Tag("ATF2"): case Tag("ATUH"): case Tag("ATGS"): case Tag("ATKZ"): SkipWords(in, 1); break;
            default:
                // ATS1 to ATS6 carry the value of ATSP in the tag, so ATS4 sets it to 4. Tags such
                // as ATSN have a letter there and match their own case instead.
                if ((tag & 0x00ffffffu) == (Tag("ATS1") & 0x00ffffffu) && (tag >> 24) >= '1' && (tag >> 24) <= '6')
                    at->sp = uint8_t((tag >> 24) - '0');
                break;
        }
    }
}

void ReadEf(ByteReader& in, Kdx6EfRecord* ef) {
    while (!in.Failed()) {
        switch (in.LeU32()) {
            case Tag("EFED"): return;
            case Tag("EFTP"): ef->type = in.LeI32(); break;
            case Tag("EFNO"): ef->number = in.LeI32(); break;
            // The type and the number are single words, but the parameters bring their own count,
            // so a file with fewer or more of them still reads.
            case Tag("EFPR"): ReadCountedWords(in, &ef->parameters); break;
            default: break;
        }
    }
}

void ReadIf(ByteReader& in, Kdx6IfRecord* record) {
    while (!in.Failed()) {
        switch (in.LeU32()) {
            case Tag("IFED"): return;
            case Tag("IFTP"): record->type = in.LeI32(); break;
            case Tag("IFPR"): ReadCountedWords(in, &record->parameters); break;
            default: break;
        }
    }
}

// Per-pattern reading state: boxes and motion records are numbered in
// definition order across the pattern's frames, and the pooled mode sizes
// slot arrays per frame.
struct PatternReader {
    // Borrowed from KDX6_ReadDataFile, so a failure raised here also ends the pattern and file
    // loops.
    ByteReader& in;
    // Decides who sizes the slot arrays: in pooled mode Slot does it on first use, otherwise
    // ReadFrame does it up front. ReadKdxPattern sets it before each ReadFrames call.
    int32_t mode;
    // Lives for one pattern, so a frame can refer back to a box of an earlier frame but not to
    // another pattern's. The copy is stored before any HRFF arrives, so a repeated box does not
    // inherit the flag of its source.
    std::vector<Kdx6Box> definedBoxes;
    // Holds copies of the finished motion records, in the order of their ASST blocks.
    std::vector<Kdx6AsRecord> definedAs;

    template <typename Record>
    Record* Slot(Kdx6Slots<Record>& slots, uint8_t pooledCount, int32_t slot) {
        // In pooled mode the count tag must come before the first record of its kind. Without it
        // the count is 0, the array stays empty and the range check below fails the read.
        if (slots.empty() && mode == Kdx6Load_Pooled) slots.resize(pooledCount);
        if (slot < 0 || size_t(slot) >= slots.size()) {
            in.Fail();
            return nullptr;
        }
        // Replaces whatever the slot held, so a slot defined twice ends with the later record.
        slots[size_t(slot)] = std::make_unique<Record>();
        return slots[size_t(slot)].get();
    }

    void ReadFrame(Kdx6Frame* f) {
        // This word is consumed but not used; WriteFrame puts a 0 here.
        in.LeU32();
        if (mode != Kdx6Load_Pooled) {
            // A separate frame always has its motion record, all zero until read.
            f->as = std::make_unique<Kdx6AsRecord>();
            // The sizes are fixed in this mode, so a hurt box in slot 30, one past the last, fails
            // the read.
            f->hurtBoxes.resize(kSeparateHurtSlots);
            f->attackBoxes.resize(kSeparateAttackSlots);
            f->efs.resize(kSeparateEfSlots);
            f->ifs.resize(kSeparateIfSlots);
        }
        // These start at 0 in each frame, so a pooled frame has to state its own counts.
        uint8_t hurtCount = 0, attackCount = 0, efCount = 0, ifCount = 0;
        while (!in.Failed()) {
            const uint32_t tag = in.LeU32();
            switch (tag) {
                case Tag("FEND"): return;
                case Tag("FSNH"): hurtCount = WordU8(in); break;
                case Tag("FSNA"): attackCount = WordU8(in); break;
                case Tag("FSNE"): efCount = WordU8(in); break;
                case Tag("FSNI"): ifCount = WordU8(in); break;
                case Tag("HRNM"):
                case Tag("HRAT"): {
                    const int32_t slot = in.LeI32();
                    // A box always takes its four edges as left, top, right, bottom, and its flag
                    // comes separately through HRFF.
                    Kdx6Box box;
                    box.left = WordI16(in);
                    box.top = WordI16(in);
                    box.right = WordI16(in);
                    box.bottom = WordI16(in);
                    // Hurt and attack boxes share one numbering: after two HRNM boxes, a following
                    // HRAT box is number 2.
                    definedBoxes.push_back(box);
                    Kdx6Box* to = tag == Tag("HRNM") ? Slot(f->hurtBoxes, hurtCount, slot)
                                                     : Slot(f->attackBoxes, attackCount, slot);
                    if (to) *to = box;
                    break;
                }
                case Tag("HRNS"):
                case Tag("HRAS"): {
                    const int32_t slot = in.LeI32();
                    const int32_t number = in.LeI32();
                    // Only boxes already read can be named, so a forward reference fails.
                    if (number < 0 || size_t(number) >= definedBoxes.size()) {
                        in.Fail();
                        break;
                    }
                    // The slot gets its own copy, so flagging one box later does not change the
                    // other.
                    Kdx6Box* to = tag == Tag("HRNS") ? Slot(f->hurtBoxes, hurtCount, slot)
                                                     : Slot(f->attackBoxes, attackCount, slot);
                    if (to) *to = definedBoxes[size_t(number)];
                    break;
                }
                case Tag("HRFF"): {
                    const uint32_t id = in.LeU32();
                    const uint8_t value = WordU8(in);
                    // The top bit selects the attack boxes and the low 24 bits the slot:
                    // 0x80000003 is attack slot 3, 0x00000003 hurt slot 3.
                    auto& slots = id & 0x80000000u ? f->attackBoxes : f->hurtBoxes;
                    const uint32_t slot = id & 0x00ffffffu;
                    // The flag must follow its box. For an empty or missing slot the value is read
                    // and dropped without failing.
                    if (slot < slots.size() && slots[slot]) slots[slot]->flag = value;
                    break;
                }
                case Tag("AFST"): ReadDisplay(in, &f->display); break;
                case Tag("ASST"):
                    // A pooled frame takes the pool's next record; a separate
                    // frame reads into its own.
                    if (!f->as || mode == Kdx6Load_Pooled) f->as = std::make_unique<Kdx6AsRecord>();
                    ReadAs(in, f->as.get());
                    // Stored only once the block has been read to its end, so ASSM copies the
                    // finished record.
                    definedAs.push_back(*f->as);
                    break;
                case Tag("ASSM"): {
                    const int32_t number = in.LeI32();
                    if (number < 0 || size_t(number) >= definedAs.size()) {
                        in.Fail();
                        break;
                    }
                    // The frame gets its own copy of the earlier record, which replaces the one it
                    // may already have.
                    f->as = std::make_unique<Kdx6AsRecord>(definedAs[size_t(number)]);
                    break;
                }
                case Tag("ATST"):
                    // A second ATST in the frame starts again from a fresh record.
                    f->at = std::make_unique<Kdx6AtRecord>();
                    ReadAt(in, f->at.get());
                    break;
                case Tag("EFST"):
                    // The slot number comes before the record's tags. If it is out of range, Slot
                    // has already failed the reader and the record is not parsed.
                    if (auto* ef = Slot(f->efs, efCount, in.LeI32())) ReadEf(in, ef);
                    break;
                case Tag("IFST"):
                    if (auto* record = Slot(f->ifs, ifCount, in.LeI32())) ReadIf(in, record);
                    break;
                default: break;
            }
        }
    }

    // Reads the given number of frames in sequence, each ending at its own FEND.
    void ReadFrames(Kdx6Pattern* p, int32_t count) {
        if (count < 0) {
            in.Fail();
            return;
        }
        // A second frame block in a pattern replaces the frames of the first, yet the numbering of
        // boxes and motion records runs on.
        p->frames.clear();
        // Memory grows with the frames really read: the count is not reserved in advance, and a
        // failed read stops the loop however large it is.
        for (int32_t i = 0; i < count && !in.Failed(); ++i) {
            p->frames.push_back(std::make_unique<Kdx6Frame>());
            ReadFrame(p->frames.back().get());
        }
    }
};

// Layers of the later-read pattern show the pictures, offsets and boxes of the
// earlier-read one while keeping its own timing and attack data.
void MergePattern(Kdx6Pattern* existing, Kdx6Pattern* incoming) {
    // The pattern already in the list stays and takes kind, sprite and offsets of each layer from
    // the incoming one; its other display fields are kept. Frames past the shorter list are
    // untouched: with 5 existing and 3 incoming, frames 3 and 4 remain as they were.
    const size_t common = std::min(existing->frames.size(), incoming->frames.size());
    for (size_t k = 0; k < common; ++k) {
        Kdx6Frame& e = *existing->frames[k];
        Kdx6Frame& n = *incoming->frames[k];
        for (size_t l = 0; l < kKdx6Layers; ++l) {
            Kdx6Layer& to = e.display.layers[l];
            const Kdx6Layer& from = n.display.layers[l];
            to.kind = from.kind;
            to.sprite = from.sprite;
            to.offsetX = from.offsetX;
            to.offsetY = from.offsetY;
        }
        // Boxes are taken over only in a pooled list. Attack boxes are moved only where the kept
        // frame has an attack record, and otherwise the frame ends up without any.
        if (existing->loadMode == Kdx6Load_Pooled) {
            e.hurtBoxes = std::move(n.hurtBoxes);
            if (e.at)
                e.attackBoxes = std::move(n.attackBoxes);
            else
                e.attackBoxes.clear();
        }
    }
    // This replaces the merge flag too, so the incoming flags decide whether a further pattern of
    // the same number merges again.
    existing->flags = incoming->flags;
}

// Reads one pattern up to PEND into a fresh object and stores or merges it only there, so a
// pattern that breaks off half-way never reaches the list.
bool ReadKdxPattern(ByteReader& in, Kdx6PatternList* list, int32_t number) {
    const bool valid = number >= 0 && number < kKdx6MaxPatterns;
    Kdx6Pattern* old = valid ? list->patterns[size_t(number)].get() : nullptr;
    // A pattern is kept if its number is valid and the place is free, holds no frames or is
    // flagged for merging; otherwise the earlier pattern wins. One that is not kept is still
    // parsed in full, so that the reader reaches the next PSTR.
    const bool keep = valid && (!old || old->frames.empty() || (old->flags & kKdx6PatternMerge));
    auto pattern = std::make_unique<Kdx6Pattern>();
    pattern->loadMode = keep ? list->loadMode : Kdx6Load_Skip;
    PatternReader reader{in, pattern->loadMode, {}, {}};
    // Record which kind of frame block came last, for the test for empty patterns at PEND.
    bool hasFrames = false, pooledFrames = false;
    int32_t pooledCount = -1;
    while (!in.Failed()) {
        switch (in.LeU32()) {
            case Tag("PEND"): {
                // In a pooled list a pattern without a frame block, or with a pooled block of 0
                // frames, is not stored. A PDST block of 0 frames does not count as empty here.
                const bool pooledEmpty = list->loadMode == Kdx6Load_Pooled && (!hasFrames || (pooledFrames && pooledCount == 0));
                if (!keep || pooledEmpty) return true;
                // Merging needs frames on the stored side; a flagged pattern without frames is
                // simply replaced.
                if (old && (old->flags & kKdx6PatternMerge) && !old->frames.empty())
                    MergePattern(old, pattern.get());
                else
                    list->patterns[size_t(number)] = std::move(pattern);
                return true;
            }
            // PTIT always takes 32 bytes, while PTT2 states its length and may not exceed the same
            // 32.
            case Tag("PTIT"): pattern->title = in.Text(kTitleSize); break;
            case Tag("PTT2"): {
                const int32_t n = in.LeI32();
                if (n < 0 || size_t(n) > kTitleSize) {
                    in.Fail();
                    break;
                }
                pattern->title = in.Text(size_t(n));
                break;
            }
            case Tag("PTCN"): {
                const int32_t n = in.LeI32();
                if (n < 0) {
                    in.Fail();
                    break;
                }
                const std::string_view name = in.Text(size_t(n));
                // An empty name leaves an earlier one in place.
                if (n > 0) pattern->name = name;
                break;
            }
            case Tag("PFLG"): pattern->flags = in.LeU32(); break;
            case Tag("PUPS"): pattern->defaultPalette = WordU8(in); break;
            case Tag("PSTS"): case Tag("PLVL"): SkipWords(in, 1); break;
            case Tag("PDST"): {
                const int32_t count = in.LeI32();
                // PDST frames use the fixed slot arrays whatever mode the list has.
                reader.mode = Kdx6Load_Separate;
                reader.ReadFrames(pattern.get(), count);
                hasFrames = true;
                pooledFrames = false;
                break;
            }
            case Tag("PDS2"):
                // A first word of 0 means no frame block follows, and the pattern counts as having
                // none.
                if (in.LeI32() != 0) {
                    // The frame count is the first word of a 32-byte block; the other words of the
                    // block are not looked at.
                    pooledCount = in.Slice(32).LeI32();
                    reader.mode = list->loadMode;
                    reader.ReadFrames(pattern.get(), pooledCount);
                    hasFrames = pooledFrames = true;
                }
                break;
            default: break;
        }
    }
    // Reached only through a failed reader; the unfinished pattern is dropped with its pointer.
    return false;
}

}  // namespace

int KDX6_ReadDataFile(const uint8_t* data, size_t size, Kdx6PatternList* list, int32_t mode) {
    // Must be set before the first pattern, since ReadKdxPattern takes its mode from the list.
    list->loadMode = mode;
    ByteReader in(data, size);
    const uint8_t* header = in.Bytes(kHeaderSize);
    // Compares 16 bytes, the 15 characters and their terminator. The remaining 16 bytes of the
    // header are not checked.
    if (!header || std::memcmp(header, kHeaderText, sizeof kHeaderText) != 0) return 0;
    if (in.LeU32() != Tag("_STR")) return 0;
    // The writer stores the number of patterns here. Reading does not depend on it, as the _END
    // tag closes the file.
    in.LeU32();
    while (!in.Failed()) {
        const uint32_t tag = in.LeU32();
        if (tag == Tag("_END")) return 1;
        // The pattern number is read only after a PSTR tag matched; for other tags just the tag
        // word is consumed.
        if (tag == Tag("PSTR") && !ReadKdxPattern(in, list, in.LeI32())) return 0;
    }
    // Data that runs out before _END is a failure, even if every pattern so far was complete.
    return 0;
}

int KDX6_LoadDataFile(const char* path, Kdx6PatternList* list, int32_t mode) {
    // Set here as well, so the list has its mode even when the file cannot be opened or read.
    list->loadMode = mode;
    CDxFile file;
    if (!file.Open(path) || !file.StartRead(nullptr, 0, 0)) return 0;
    const uint32_t size = file.GetTransferred();
    // From here the buffer belongs to this function and has to go back through
    // FileArchiver_FreeData.
    auto* bytes = static_cast<uint8_t*>(file.TakeData());
    if (!bytes) return 0;
    // The result is kept in a variable so that the buffer is freed after a failed parse as well.
    const int result = KDX6_ReadDataFile(bytes, size, list, mode);
    FileArchiver_FreeData(bytes);
    return result;
}

namespace {

// Writes a tag and its values as 32-bit words. Signed values are sign-extended, and the reader
// keeps the low bits, so an int16 of -1 goes out as 0xFFFFFFFF and comes back as -1.
void Tagged(ByteWriter& w, uint32_t tag, std::initializer_list<int32_t> values) {
    w.LeU32(tag);
    for (int32_t v : values) w.LeI32(v);
}

void WriteLayer(ByteWriter& w, int index, const Kdx6Layer& l) {
    // Must come first: AFGX picks the layer that the tags after it apply to.
    Tagged(w, Tag("AFGX"), {index, l.kind, l.sprite});
    Tagged(w, Tag("AFOF"), {l.offsetX, l.offsetY});
    Tagged(w, Tag("AFRG"), {l.red, l.green, l.blue});
    Tagged(w, Tag("AFAL"), {l.blendKind, l.alpha});
    // Written apart from Tagged, which takes integers and would cut off the fractions.
    const std::pair<uint32_t, float> rotations[] = {
        {Tag("AFAX"), l.rotateX}, {Tag("AFAY"), l.rotateY}, {Tag("AFAZ"), l.rotateZ}};
    for (const auto& [tag, value] : rotations) {
        w.LeU32(tag);
        w.LeF32(value);
    }
    Tagged(w, Tag("AFRT"), {l.rotationOrder});
    w.LeU32(Tag("AFZM"));
    w.LeF32(l.zoomX);
    w.LeF32(l.zoomY);
    Tagged(w, Tag("AFPL"), {l.layerSlot});
}

void WriteDisplay(ByteWriter& w, const Kdx6FrameDisplay& d) {
    w.LeU32(Tag("AFST"));
    // Layers equal to a default one are left out, because the reader starts from default layers.
    // The index in AFGX lets the others find their places across the gaps.
    for (int l = 0; l < kKdx6Layers; ++l)
        if (!(d.layers[size_t(l)] == Kdx6Layer{})) WriteLayer(w, l, d.layers[size_t(l)]);
    Tagged(w, Tag("AFDL"), {d.duration});
    Tagged(w, Tag("AFFL"), {d.endAction});
    Tagged(w, Tag("AFFE"), {d.endFlags});
    Tagged(w, Tag("AFJP"), {d.jumpTarget});
    Tagged(w, Tag("AFJC"), {d.commandJumpTarget});
    Tagged(w, Tag("AFCT"), {d.loopCount});
    Tagged(w, Tag("AFLP"), {d.loopExit});
    Tagged(w, Tag("AFPR"), {d.priority});
    Tagged(w, Tag("AFID"), {d.frameId});
    Tagged(w, Tag("AFHK"), {d.interpolation});
    Tagged(w, Tag("AFJH"), {d.jumpHold});
    w.LeU32(Tag("AFPA"));
    // Four raw bytes, matching the copy in ReadDisplay.
    w.Bytes(d.parameters.data(), 4);
    w.LeU32(Tag("AFED"));
}

void WriteAs(ByteWriter& w, const Kdx6AsRecord& a) {
    w.LeU32(Tag("ASST"));
    const std::pair<uint32_t, uint32_t> words[] = {{Tag("ASF0"), a.flags0}, {Tag("ASF1"), a.flags1},
                                                   {Tag("ASCF"), a.cf},     {Tag("ASAT"), a.at},
                                                   {Tag("ASDE"), a.de},     {Tag("ASMX"), a.mx}};
    // The cast keeps all 32 bits, so flags with the top bit set survive the trip.
    for (const auto& [tag, value] : words) Tagged(w, tag, {int32_t(value)});
    const std::pair<uint32_t, uint8_t> bytes[] = {{Tag("ASSS"), a.ss}, {Tag("ASYS"), a.ys}, {Tag("ASCN"), a.cn},
                                                  {Tag("ASCS"), a.cs}, {Tag("ASAA"), a.aa}, {Tag("ASMV"), a.mv},
                                                  {Tag("ASCT"), a.ct}};
    for (const auto& [tag, value] : bytes) Tagged(w, tag, {value});
    // An absent vector stays absent. A present one is written whole as ASV0, so none of the
    // shorter vector tags is needed.
    if (a.vector) {
        const Kdx6AsVector& v = *a.vector;
        Tagged(w, Tag("ASV0"), {v.kind, v.values[0], v.values[1], v.values[2], v.values[3]});
    }
    if (a.t0) {
        const Kdx6AsT0Record& t = *a.t0;
        // The order is one byte value, four words and two floats, just as ReadAs takes them.
        Tagged(w, Tag("AST0"), {t.byte, t.words[0], t.words[1], t.words[2], t.words[3]});
        w.LeF32(t.floats[0]);
        w.LeF32(t.floats[1]);
    }
    w.LeU32(Tag("ASED"));
}

// Writes every field, zero or not, so the record read back does not depend on defaults.
void WriteAt(ByteWriter& w, const Kdx6AtRecord& a) {
    w.LeU32(Tag("ATST"));
    Tagged(w, Tag("ATGD"), {int32_t(a.guard)});
    Tagged(w, Tag("ATF1"), {int32_t(a.flags1)});
    Tagged(w, Tag("ATHE"), {a.hitEffect[0], a.hitEffect[1]});
    Tagged(w, Tag("ATGE"), {a.guardEffect[0], a.guardEffect[1]});
    const std::pair<uint32_t, int16_t> words[] = {
        {Tag("ATSN"), a.sound}, {Tag("ATSU"), a.soundUnused}, {Tag("ATGN"), a.gn}, {Tag("ATBC"), a.bc},
        {Tag("ATAT"), a.at},    {Tag("ATAM"), a.am},          {Tag("ATCA"), a.ca}, {Tag("ATAB"), a.ab},
        {Tag("ATVD"), a.vd}};
    for (const auto& [tag, value] : words) Tagged(w, tag, {value});
    const std::pair<uint32_t, uint8_t> bytes[] = {
        {Tag("ATKK"), a.kk}, {Tag("ATNG"), a.ng}, {Tag("ATSP"), a.sp}, {Tag("ATSA"), a.sa}, {Tag("ATHS"), a.hs},
        {Tag("ATHT"), a.ht}, {Tag("ATSH"), a.sh}, {Tag("ATRF"), a.rf}, {Tag("ATHH"), a.hh}, {Tag("ATBG"), a.bg}};
    for (const auto& [tag, value] : bytes) Tagged(w, tag, {value});
    Tagged(w, Tag("ATC0"), {a.colour0[0], a.colour0[2], a.colour0[1]});
    // Announces 3 rows of 2 pairs; the 12 words that follow must match this, or the reader would
    // take values for tags.
    Tagged(w, Tag("ATV2"), {3, 2});
    // The cast to uint16_t leaves the upper half of the word 0, so -1 goes out as 0x0000FFFF;
    // WordI16 still turns it back into -1.
    for (const auto& row : a.vectors)
        for (int16_t v : row) w.LeU32(uint32_t(uint16_t(v)));
    w.LeU32(Tag("ATED"));
}

// Writes each box in full with its slot number, never as a reference to an earlier one, so empty
// slots can be skipped and the others keep their places.
void WriteBoxes(ByteWriter& w, const Kdx6Slots<Kdx6Box>& slots, uint32_t tag, uint32_t flagBit) {
    for (size_t i = 0; i < slots.size(); ++i) {
        const Kdx6Box* b = slots[i].get();
        if (!b) continue;
        Tagged(w, tag, {int32_t(i), b->left, b->top, b->right, b->bottom});
        // The flag goes right behind its box, because the reader ignores a flag for a slot that is
        // still empty. For attack boxes flagBit sets the top bit, so slot 3 becomes 0x80000003.
        if (b->flag) Tagged(w, Tag("HRFF"), {int32_t(uint32_t(i) | flagBit), b->flag});
    }
}

void WriteFrame(ByteWriter& w, const Kdx6Frame& f) {
    // Fills the word that ReadFrame consumes before its first tag.
    w.LeU32(0);
    WriteBoxes(w, f.hurtBoxes, Tag("HRNM"), 0);
    WriteBoxes(w, f.attackBoxes, Tag("HRAT"), 0x80000000u);
    WriteDisplay(w, f.display);
    // A record equal to the default is omitted, since a separate frame is given a default one when
    // read. A frame without a record therefore comes back with a default one.
    if (f.as && !(*f.as == Kdx6AsRecord{})) WriteAs(w, *f.as);
    // Written whenever present, even with default contents, because having an attack record
    // matters in itself: MergePattern tests for it.
    if (f.at) WriteAt(w, *f.at);
    for (size_t i = 0; i < f.efs.size(); ++i) {
        if (!f.efs[i]) continue;
        Tagged(w, Tag("EFST"), {int32_t(i)});
        Tagged(w, Tag("EFTP"), {f.efs[i]->type});
        Tagged(w, Tag("EFNO"), {f.efs[i]->number});
        // This count must equal the number of parameters written by the loop below, as
        // ReadCountedWords consumes exactly that many words.
        Tagged(w, Tag("EFPR"), {12});
        for (int32_t v : f.efs[i]->parameters) w.LeI32(v);
        w.LeU32(Tag("EFED"));
    }
    for (size_t i = 0; i < f.ifs.size(); ++i) {
        if (!f.ifs[i]) continue;
        Tagged(w, Tag("IFST"), {int32_t(i)});
        Tagged(w, Tag("IFTP"), {f.ifs[i]->type});
        // As with EFPR, the count has to agree with the words written next.
        Tagged(w, Tag("IFPR"), {10});
        for (int32_t v : f.ifs[i]->parameters) w.LeI32(v);
        w.LeU32(Tag("IFED"));
    }
    w.LeU32(Tag("FEND"));
}

}  // namespace

std::vector<uint8_t> KDX6_WriteDataFile(const Kdx6PatternList& list) {
    std::vector<uint8_t> bytes;
    ByteWriter w(bytes);
    w.Text(kHeaderText, kHeaderSize);
    w.LeU32(Tag("_STR"));
    int32_t count = 0;
    // Empty places are not counted, just as the loop below skips them.
    for (const auto& p : list.patterns) count += p ? 1 : 0;
    w.LeI32(count);
    for (int n = 0; n < kKdx6MaxPatterns; ++n) {
        const Kdx6Pattern* p = list.patterns[size_t(n)].get();
        if (!p) continue;
        Tagged(w, Tag("PSTR"), {n});
        // Cut to 32 bytes because ReadKdxPattern fails on a longer PTT2 title.
        const size_t titleLength = std::min(p->title.size(), kTitleSize);
        Tagged(w, Tag("PTT2"), {int32_t(titleLength)});
        w.Bytes(p->title.data(), titleLength);
        // The name, unlike the title, has no length limit here, and an empty one gets no tag.
        if (!p->name.empty()) {
            Tagged(w, Tag("PTCN"), {int32_t(p->name.size())});
            w.Bytes(p->name.data(), p->name.size());
        }
        Tagged(w, Tag("PFLG"), {int32_t(p->flags)});
        Tagged(w, Tag("PUPS"), {p->defaultPalette});
        // The separate form is used whatever mode the list was loaded in, so no slot counts are
        // written and a reader applies its fixed slot arrays.
        Tagged(w, Tag("PDST"), {int32_t(p->frames.size())});
        for (const auto& f : p->frames) WriteFrame(w, *f);
        w.LeU32(Tag("PEND"));
    }
    // The reader reports success only on this tag, so it must close the data even when the list is
    // empty.
    w.LeU32(Tag("_END"));
    return bytes;
}
