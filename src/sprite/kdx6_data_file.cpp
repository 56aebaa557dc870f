#include "sprite/kdx6_data_file.h"

#include <cstring>
#include <memory>

#include "files/byte_order.h"
#include "files/dx_file.h"
#include "files/file_archiver.h"

namespace {

constexpr uint32_t Tag(const char (&t)[5]) {
    return uint32_t(uint8_t(t[0])) | uint32_t(uint8_t(t[1])) << 8 | uint32_t(uint8_t(t[2])) << 16 |
           uint32_t(uint8_t(t[3])) << 24;
}

constexpr char kHeaderText[] = "Kordex6DataFile";
constexpr size_t kHeaderSize = 32;
constexpr size_t kTitleSize = 32;
// Slot arrays of a frame read in the separate mode.
constexpr int kSeparateHurtSlots = 30, kSeparateAttackSlots = 8, kSeparateIfSlots = 6, kSeparateEfSlots = 8;

// A bounded cursor over the file: every read past the end marks it failed and
// answers 0, so loops over tags end at the end of the data.
struct TagCursor {
    const uint8_t* data;
    size_t size;
    size_t pos = 0;
    bool failed = false;

    bool Has(size_t n) {
        if (!failed && n <= size - pos) return true;
        failed = true;
        return false;
    }
    uint32_t U32() {
        if (!Has(4)) return 0;
        const uint32_t v = Le_ReadU32(data + pos);
        pos += 4;
        return v;
    }
    int32_t I32() { return int32_t(U32()); }
    int16_t I16() { return int16_t(U32()); }
    uint8_t U8() { return uint8_t(U32()); }
    float Float() {
        const uint32_t bits = U32();
        float f;
        std::memcpy(&f, &bits, 4);
        return f;
    }
    const uint8_t* Bytes(size_t n) {
        if (!Has(n)) return nullptr;
        const uint8_t* p = data + pos;
        pos += n;
        return p;
    }
    void Skip(int words) {
        for (int i = 0; i < words; ++i) U32();
    }
    // Reads a count and that many words, keeping the first `keep` of them.
    template <size_t N>
    void CountedWords(std::array<int32_t, N>* out) {
        const int32_t n = I32();
        if (n < 0) failed = true;
        for (int32_t i = 0; i < n && !failed; ++i) {
            const int32_t v = I32();
            if (size_t(i) < N) (*out)[size_t(i)] = v;
        }
    }
};

void ReadDisplay(TagCursor& in, Kdx6FrameDisplay* d) {
    Kdx6Layer dropped;
    Kdx6Layer* layer = &d->layers[0];
    auto pickLayer = [&](int32_t n) {
        layer = n >= 0 && n < kKdx6Layers ? &d->layers[size_t(n)] : &dropped;
        layer->kind = in.U8();
        layer->sprite = in.I16();
    };
    while (!in.failed) {
        const uint32_t tag = in.U32();
        switch (tag) {
            case Tag("AFED"): return;
            case Tag("AFGX"): pickLayer(in.I32()); break;
            case Tag("AFGP"): pickLayer(0); break;
            case Tag("AFOF"):
                layer->offsetX = in.I32();
                layer->offsetY = in.I32();
                break;
            case Tag("AFY7"): layer->offsetX = 0, layer->offsetY = 7; break;
            case Tag("AFY8"): layer->offsetX = 0, layer->offsetY = 8; break;
            case Tag("AFY9"): layer->offsetX = 0, layer->offsetY = 9; break;
            case Tag("AFYX"): layer->offsetX = 0, layer->offsetY = 10; break;
            case Tag("AFY1"): layer->offsetX = 0, layer->offsetY = 11; break;
            case Tag("AFY2"): layer->offsetX = 0, layer->offsetY = 12; break;
            case Tag("AFY3"): layer->offsetX = 0, layer->offsetY = 13; break;
            case Tag("AFRG"):
                layer->red = in.U8();
                layer->green = in.U8();
                layer->blue = in.U8();
                break;
            case Tag("AFAL"):
                layer->blendKind = in.U8();
                layer->alpha = in.U8();
                break;
            case Tag("AFAX"): layer->rotateX = in.Float(); break;
            case Tag("AFAY"): layer->rotateY = in.Float(); break;
            case Tag("AFAZ"):
            case Tag("AFAN"): layer->rotateZ = in.Float(); break;
            case Tag("AFTN"):
                layer->rotateY = in.I32() ? 0.5f : 0.0f;
                layer->rotateX = in.I32() ? 0.5f : 0.0f;
                break;
            case Tag("AFRT"): layer->rotationOrder = in.U8(); break;
            case Tag("AFZM"):
                layer->zoomX = in.Float();
                layer->zoomY = in.Float();
                break;
            case Tag("AFPL"): layer->layerSlot = in.U8(); break;
            case Tag("AFDL"): d->duration = uint16_t(in.U32()); break;
            case Tag("AFF1"): d->endAction = Kdx6End_NextFrame; break;
            case Tag("AFF2"): d->endAction = Kdx6End_JumpInPattern; break;
            case Tag("AFFL"): d->endAction = in.U8(); break;
            case Tag("AFFE"): d->endFlags = in.U8(); break;
            case Tag("AFJP"): d->jumpTarget = in.I16(); break;
            case Tag("AFJC"): d->commandJumpTarget = in.I16(); break;
            case Tag("AFCT"): d->loopCount = in.I16(); break;
            case Tag("AFLP"): d->loopExit = in.I16(); break;
            case Tag("AFPR"): d->priority = uint16_t(in.U32()); break;
            case Tag("AFID"): d->frameId = uint16_t(in.U32()); break;
            case Tag("AFHK"): d->interpolation = in.U8(); break;
            case Tag("AFJH"): d->jumpHold = in.U8(); break;
            case Tag("AFPA"):
                if (const uint8_t* p = in.Bytes(4)) std::memcpy(d->parameters.data(), p, 4);
                break;
            default:
                // "AFD1" to "AFD9" carry the duration in the tag itself.
                if ((tag & 0x00ffffffu) == (Tag("AFD1") & 0x00ffffffu) && (tag >> 24) >= '1' && (tag >> 24) <= '9')
                    d->duration = uint16_t((tag >> 24) - '0');
                break;
        }
    }
}

Kdx6AsVector& AsVector(Kdx6AsRecord* as) {
    if (!as->vector) as->vector.emplace();
    return *as->vector;
}

void ReadAs(TagCursor& in, Kdx6AsRecord* as) {
    while (!in.failed) {
        switch (in.U32()) {
            case Tag("ASED"): return;
            case Tag("ASF0"): as->flags0 = in.U32(); break;
            case Tag("ASF1"): as->flags1 = in.U32(); break;
            case Tag("ASCF"): as->cf = in.U32(); break;
            case Tag("ASAT"): as->at = in.U32(); break;
            case Tag("ASDE"): as->de = in.U32(); break;
            case Tag("ASMX"): as->mx = uint16_t(in.U32()); break;
            case Tag("ASSS"): as->ss = in.U8(); break;
            case Tag("ASS1"): as->ss = 1; break;
            case Tag("ASS2"): as->ss = 2; break;
            case Tag("ASYS"): as->ys = in.U8(); break;
            case Tag("ASCN"): as->cn = in.U8(); break;
            case Tag("ASCS"): as->cs = in.U8(); break;
            case Tag("ASAA"): as->aa = in.U8(); break;
            case Tag("ASMV"): as->mv = in.U8(); break;
            case Tag("ASCT"): as->ct = in.U8(); break;
            case Tag("ASV0"): {
                Kdx6AsVector& v = AsVector(as);
                v = Kdx6AsVector{};
                v.kind = in.U8();
                for (int16_t& value : v.values) value = in.I16();
                break;
            }
            case Tag("ASVC"): {
                Kdx6AsVector& v = AsVector(as);
                v.values[0] = in.I16();
                v.values[1] = in.I16();
                break;
            }
            case Tag("ASVA"): {
                Kdx6AsVector& v = AsVector(as);
                v.values[2] = in.I16();
                v.values[3] = in.I16();
                break;
            }
            case Tag("ASVX"): AsVector(as) = Kdx6AsVector{0x11, {}}; break;
            case Tag("ASSE"): {
                // Sets a nibble to 2 only where nothing was set before.
                const bool high = in.I32() != 0, low = in.I32() != 0;
                uint8_t kind = as->vector ? as->vector->kind : 0;
                if (high && (kind & 0xf0) == 0) kind += 0x20;
                if (low && (kind & 0x0f) == 0) kind += 0x02;
                if (kind) AsVector(as).kind = kind;
                break;
            }
            case Tag("ASCL"): {
                const bool high = in.I32() != 0, low = in.I32() != 0;
                const uint8_t kind = uint8_t((high ? 0x10 : 0) | (low ? 0x01 : 0));
                if (kind) AsVector(as).kind = kind;
                break;
            }
            case Tag("AST0"): {
                Kdx6AsT0Record& t0 = as->t0.emplace();
                t0.byte = in.U8();
                for (int16_t& word : t0.words) word = in.I16();
                for (float& f : t0.floats) f = in.Float();
                break;
            }
            case Tag("ASF2"): case Tag("ASF3"): case Tag("ASDF"): case Tag("ASKV"): in.Skip(1); break;
            case Tag("ASV1"): in.Skip(5); break;
            default: break;
        }
    }
}

void ReadVectorPairs(TagCursor& in, Kdx6AtRecord* at, int column) {
    const int32_t n = in.I32();
    if (n < 0 || n > 3) {
        in.failed = true;
        return;
    }
    for (int32_t i = 0; i < n; ++i) {
        const uint32_t v = in.U32();
        at->vectors[size_t(i)][size_t(column)] = int16_t((v >> 8) & 0xff);
        at->vectors[size_t(i)][size_t(column + 1)] = int16_t(v & 0xff);
    }
}

void ReadAt(TagCursor& in, Kdx6AtRecord* at) {
    while (!in.failed) {
        const uint32_t tag = in.U32();
        switch (tag) {
            case Tag("ATED"): return;
            case Tag("ATGD"): at->guard = in.U32(); break;
            case Tag("ATF1"): at->flags1 = in.U32(); break;
            case Tag("ATHE"): at->hitEffect = {in.I16(), in.I16()}; break;
            case Tag("ATGE"): at->guardEffect = {in.I16(), in.I16()}; break;
            case Tag("ATSN"): at->sound = in.I16(); break;
            case Tag("ATSU"): at->soundUnused = in.I16(); break;
            case Tag("ATGN"): at->gn = in.I16(); break;
            case Tag("ATBC"): at->bc = in.I16(); break;
            case Tag("ATAT"): at->at = in.I16(); break;
            case Tag("ATAM"): at->am = in.I16(); break;
            case Tag("ATCA"): at->ca = in.I16(); break;
            case Tag("ATAB"): at->ab = in.I16(); break;
            case Tag("ATVD"): at->vd = in.I16(); break;
            case Tag("ATKK"): at->kk = in.U8(); break;
            case Tag("ATNG"): at->ng = in.U8(); break;
            case Tag("ATSP"): at->sp = in.U8(); break;
            case Tag("ATSA"): at->sa = in.U8(); break;
            case Tag("ATHS"): at->hs = in.U8(); break;
            case Tag("ATHT"): at->ht = in.U8(); break;
            case Tag("ATSH"): at->sh = in.U8(); break;
            case Tag("ATRF"): at->rf = in.U8(); break;
            case Tag("ATHH"): at->hh = in.U8(); break;
            case Tag("ATBG"): at->bg = in.U8(); break;
            case Tag("ATC0"):
                at->colour0[0] = in.U8();
                at->colour0[2] = in.U8();
                at->colour0[1] = in.U8();
                break;
            case Tag("ATVV"):
                at->at = int16_t(in.U32() >> 16);
                at->ca = int16_t(in.U32() >> 16);
                break;
            case Tag("ATHV"): ReadVectorPairs(in, at, 0); break;
            case Tag("ATGV"): ReadVectorPairs(in, at, 2); break;
            case Tag("ATV2"): {
                const int32_t rows = in.I32(), pairs = in.I32();
                if (rows < 0 || rows > 3 || pairs < 0 || pairs > 2) {
                    in.failed = true;
                    break;
                }
                for (int32_t r = 0; r < rows; ++r)
                    for (int32_t j = 0; j < pairs; ++j) {
                        at->vectors[size_t(r)][size_t(2 * j)] = in.I16();
                        at->vectors[size_t(r)][size_t(2 * j + 1)] = in.I16();
                    }
                break;
            }
            case Tag("ATF2"): case Tag("ATUH"): case Tag("ATGS"): case Tag("ATKZ"): in.Skip(1); break;
            default:
                if ((tag & 0x00ffffffu) == (Tag("ATS1") & 0x00ffffffu) && (tag >> 24) >= '1' && (tag >> 24) <= '6')
                    at->sp = uint8_t((tag >> 24) - '0');
                break;
        }
    }
}

void ReadEf(TagCursor& in, Kdx6EfRecord* ef) {
    while (!in.failed) {
        switch (in.U32()) {
            case Tag("EFED"): return;
            case Tag("EFTP"): ef->type = in.I32(); break;
            case Tag("EFNO"): ef->number = in.I32(); break;
            case Tag("EFPR"): in.CountedWords(&ef->parameters); break;
            default: break;
        }
    }
}

void ReadIf(TagCursor& in, Kdx6IfRecord* record) {
    while (!in.failed) {
        switch (in.U32()) {
            case Tag("IFED"): return;
            case Tag("IFTP"): record->type = in.I32(); break;
            case Tag("IFPR"): in.CountedWords(&record->parameters); break;
            default: break;
        }
    }
}

// Per-pattern reading state: boxes and motion records are numbered in
// definition order across the pattern's frames, and the pooled mode sizes
// slot arrays per frame.
struct PatternReader {
    TagCursor& in;
    int32_t mode;
    std::vector<Kdx6Box> definedBoxes;
    std::vector<Kdx6AsRecord> definedAs;

    template <typename Record>
    Record* Slot(Kdx6Slots<Record>& slots, uint8_t pooledCount, int32_t slot) {
        if (slots.empty() && mode == Kdx6Load_Pooled) slots.resize(pooledCount);
        if (slot < 0 || size_t(slot) >= slots.size()) {
            in.failed = true;
            return nullptr;
        }
        slots[size_t(slot)] = std::make_unique<Record>();
        return slots[size_t(slot)].get();
    }

    void ReadFrame(Kdx6Frame* f) {
        in.U32();
        if (mode != Kdx6Load_Pooled) {
            // A separate frame always has its motion record, all zero until read.
            f->as = std::make_unique<Kdx6AsRecord>();
            f->hurtBoxes.resize(kSeparateHurtSlots);
            f->attackBoxes.resize(kSeparateAttackSlots);
            f->efs.resize(kSeparateEfSlots);
            f->ifs.resize(kSeparateIfSlots);
        }
        uint8_t hurtCount = 0, attackCount = 0, efCount = 0, ifCount = 0;
        while (!in.failed) {
            const uint32_t tag = in.U32();
            switch (tag) {
                case Tag("FEND"): return;
                case Tag("FSNH"): hurtCount = in.U8(); break;
                case Tag("FSNA"): attackCount = in.U8(); break;
                case Tag("FSNE"): efCount = in.U8(); break;
                case Tag("FSNI"): ifCount = in.U8(); break;
                case Tag("HRNM"):
                case Tag("HRAT"): {
                    const int32_t slot = in.I32();
                    Kdx6Box box;
                    box.left = in.I16();
                    box.top = in.I16();
                    box.right = in.I16();
                    box.bottom = in.I16();
                    definedBoxes.push_back(box);
                    Kdx6Box* to = tag == Tag("HRNM") ? Slot(f->hurtBoxes, hurtCount, slot)
                                                     : Slot(f->attackBoxes, attackCount, slot);
                    if (to) *to = box;
                    break;
                }
                case Tag("HRNS"):
                case Tag("HRAS"): {
                    const int32_t slot = in.I32();
                    const int32_t number = in.I32();
                    if (number < 0 || size_t(number) >= definedBoxes.size()) {
                        in.failed = true;
                        break;
                    }
                    Kdx6Box* to = tag == Tag("HRNS") ? Slot(f->hurtBoxes, hurtCount, slot)
                                                     : Slot(f->attackBoxes, attackCount, slot);
                    if (to) *to = definedBoxes[size_t(number)];
                    break;
                }
                case Tag("HRFF"): {
                    const uint32_t id = in.U32();
                    const uint8_t value = in.U8();
                    auto& slots = id & 0x80000000u ? f->attackBoxes : f->hurtBoxes;
                    const uint32_t slot = id & 0x00ffffffu;
                    if (slot < slots.size() && slots[slot]) slots[slot]->flag = value;
                    break;
                }
                case Tag("AFST"): ReadDisplay(in, &f->display); break;
                case Tag("ASST"):
                    // A pooled frame takes the pool's next record; a separate
                    // frame reads into its own.
                    if (!f->as || mode == Kdx6Load_Pooled) f->as = std::make_unique<Kdx6AsRecord>();
                    ReadAs(in, f->as.get());
                    definedAs.push_back(*f->as);
                    break;
                case Tag("ASSM"): {
                    const int32_t number = in.I32();
                    if (number < 0 || size_t(number) >= definedAs.size()) {
                        in.failed = true;
                        break;
                    }
                    f->as = std::make_unique<Kdx6AsRecord>(definedAs[size_t(number)]);
                    break;
                }
                case Tag("ATST"):
                    f->at = std::make_unique<Kdx6AtRecord>();
                    ReadAt(in, f->at.get());
                    break;
                case Tag("EFST"):
                    if (auto* ef = Slot(f->efs, efCount, in.I32())) ReadEf(in, ef);
                    break;
                case Tag("IFST"):
                    if (auto* record = Slot(f->ifs, ifCount, in.I32())) ReadIf(in, record);
                    break;
                default: break;
            }
        }
    }

    void ReadFrames(Kdx6Pattern* p, int32_t count) {
        if (count < 0) {
            in.failed = true;
            return;
        }
        p->frames.clear();
        for (int32_t i = 0; i < count && !in.failed; ++i) {
            p->frames.push_back(std::make_unique<Kdx6Frame>());
            ReadFrame(p->frames.back().get());
        }
    }
};

// Layers of the later-read pattern show the pictures, offsets and boxes of the
// earlier-read one while keeping its own timing and attack data.
void MergePattern(Kdx6Pattern* existing, Kdx6Pattern* incoming) {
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
        if (existing->loadMode == Kdx6Load_Pooled) {
            e.hurtBoxes = std::move(n.hurtBoxes);
            if (e.at)
                e.attackBoxes = std::move(n.attackBoxes);
            else
                e.attackBoxes.clear();
        }
    }
    existing->flags = incoming->flags;
}

bool ReadPattern(TagCursor& in, Kdx6PatternList* list, int32_t number) {
    const bool valid = number >= 0 && number < kKdx6MaxPatterns;
    Kdx6Pattern* old = valid ? list->patterns[size_t(number)].get() : nullptr;
    const bool keep = valid && (!old || old->frames.empty() || (old->flags & kKdx6PatternMerge));
    auto pattern = std::make_unique<Kdx6Pattern>();
    pattern->loadMode = keep ? list->loadMode : Kdx6Load_Skip;
    PatternReader reader{in, pattern->loadMode, {}, {}};
    bool hasFrames = false, pooledFrames = false;
    int32_t pooledCount = -1;
    while (!in.failed) {
        switch (in.U32()) {
            case Tag("PEND"): {
                const bool pooledEmpty = list->loadMode == Kdx6Load_Pooled && (!hasFrames || (pooledFrames && pooledCount == 0));
                if (!keep || pooledEmpty) return true;
                if (old && (old->flags & kKdx6PatternMerge) && !old->frames.empty())
                    MergePattern(old, pattern.get());
                else
                    list->patterns[size_t(number)] = std::move(pattern);
                return true;
            }
            case Tag("PTIT"):
                if (const uint8_t* p = in.Bytes(kTitleSize))
                    pattern->title.assign(reinterpret_cast<const char*>(p), strnlen(reinterpret_cast<const char*>(p), kTitleSize));
                break;
            case Tag("PTT2"): {
                const int32_t n = in.I32();
                if (n < 0 || size_t(n) > kTitleSize) {
                    in.failed = true;
                    break;
                }
                if (const uint8_t* p = in.Bytes(size_t(n)))
                    pattern->title.assign(reinterpret_cast<const char*>(p), strnlen(reinterpret_cast<const char*>(p), size_t(n)));
                break;
            }
            case Tag("PTCN"): {
                const int32_t n = in.I32();
                if (n < 0) {
                    in.failed = true;
                    break;
                }
                const uint8_t* p = in.Bytes(size_t(n));
                if (p && n > 0) pattern->name.assign(reinterpret_cast<const char*>(p), strnlen(reinterpret_cast<const char*>(p), size_t(n)));
                break;
            }
            case Tag("PFLG"): pattern->flags = in.U32(); break;
            case Tag("PUPS"): pattern->defaultPalette = in.U8(); break;
            case Tag("PSTS"): case Tag("PLVL"): in.Skip(1); break;
            case Tag("PDST"): {
                const int32_t count = in.I32();
                reader.mode = Kdx6Load_Separate;
                reader.ReadFrames(pattern.get(), count);
                hasFrames = true;
                pooledFrames = false;
                break;
            }
            case Tag("PDS2"):
                if (in.I32() != 0) {
                    const uint8_t* header = in.Bytes(32);
                    pooledCount = header ? Le_ReadI32(header) : 0;
                    reader.mode = list->loadMode;
                    reader.ReadFrames(pattern.get(), pooledCount);
                    hasFrames = pooledFrames = true;
                }
                break;
            default: break;
        }
    }
    return false;
}

}  // namespace

int KDX6_ReadDataFile(const uint8_t* data, size_t size, Kdx6PatternList* list, int32_t mode) {
    list->loadMode = mode;
    if (!data || size < kHeaderSize + 8) return 0;
    if (std::memcmp(data, kHeaderText, sizeof kHeaderText) != 0) return 0;
    TagCursor in{data, size, kHeaderSize};
    if (in.U32() != Tag("_STR")) return 0;
    in.U32();
    while (!in.failed) {
        const uint32_t tag = in.U32();
        if (tag == Tag("_END")) return 1;
        if (tag == Tag("PSTR") && !ReadPattern(in, list, in.I32())) return 0;
    }
    return 0;
}

int KDX6_LoadDataFile(const char* path, Kdx6PatternList* list, int32_t mode) {
    list->loadMode = mode;
    CDxFile file;
    if (!file.Open(path) || !file.StartRead(nullptr, 0, 0)) return 0;
    const uint32_t size = file.GetTransferred();
    auto* bytes = static_cast<uint8_t*>(file.TakeData());
    if (!bytes) return 0;
    const int result = KDX6_ReadDataFile(bytes, size, list, mode);
    FileArchiver_FreeData(bytes);
    return result;
}

namespace {

struct TagWriter {
    std::vector<uint8_t> out;
    void U32(uint32_t v) {
        const size_t at = out.size();
        out.resize(at + 4);
        Le_WriteU32(out.data() + at, v);
    }
    void Tag(uint32_t tag) { U32(tag); }
    void Tagged(uint32_t tag, std::initializer_list<int32_t> values) {
        U32(tag);
        for (int32_t v : values) U32(uint32_t(v));
    }
    void Float(float f) {
        uint32_t bits;
        std::memcpy(&bits, &f, 4);
        U32(bits);
    }
    void Bytes(const void* p, size_t n) {
        const auto* b = static_cast<const uint8_t*>(p);
        out.insert(out.end(), b, b + n);
    }
};

void WriteLayer(TagWriter& w, int index, const Kdx6Layer& l) {
    w.Tagged(Tag("AFGX"), {index, l.kind, l.sprite});
    w.Tagged(Tag("AFOF"), {l.offsetX, l.offsetY});
    w.Tagged(Tag("AFRG"), {l.red, l.green, l.blue});
    w.Tagged(Tag("AFAL"), {l.blendKind, l.alpha});
    const std::pair<uint32_t, float> rotations[] = {
        {Tag("AFAX"), l.rotateX}, {Tag("AFAY"), l.rotateY}, {Tag("AFAZ"), l.rotateZ}};
    for (const auto& [tag, value] : rotations) {
        w.Tag(tag);
        w.Float(value);
    }
    w.Tagged(Tag("AFRT"), {l.rotationOrder});
    w.Tag(Tag("AFZM"));
    w.Float(l.zoomX);
    w.Float(l.zoomY);
    w.Tagged(Tag("AFPL"), {l.layerSlot});
}

void WriteDisplay(TagWriter& w, const Kdx6FrameDisplay& d) {
    w.Tag(Tag("AFST"));
    for (int l = 0; l < kKdx6Layers; ++l)
        if (!(d.layers[size_t(l)] == Kdx6Layer{})) WriteLayer(w, l, d.layers[size_t(l)]);
    w.Tagged(Tag("AFDL"), {d.duration});
    w.Tagged(Tag("AFFL"), {d.endAction});
    w.Tagged(Tag("AFFE"), {d.endFlags});
    w.Tagged(Tag("AFJP"), {d.jumpTarget});
    w.Tagged(Tag("AFJC"), {d.commandJumpTarget});
    w.Tagged(Tag("AFCT"), {d.loopCount});
    w.Tagged(Tag("AFLP"), {d.loopExit});
    w.Tagged(Tag("AFPR"), {d.priority});
    w.Tagged(Tag("AFID"), {d.frameId});
    w.Tagged(Tag("AFHK"), {d.interpolation});
    w.Tagged(Tag("AFJH"), {d.jumpHold});
    w.Tag(Tag("AFPA"));
    w.Bytes(d.parameters.data(), 4);
    w.Tag(Tag("AFED"));
}

void WriteAs(TagWriter& w, const Kdx6AsRecord& a) {
    w.Tag(Tag("ASST"));
    const std::pair<uint32_t, uint32_t> words[] = {{Tag("ASF0"), a.flags0}, {Tag("ASF1"), a.flags1},
                                                   {Tag("ASCF"), a.cf},     {Tag("ASAT"), a.at},
                                                   {Tag("ASDE"), a.de},     {Tag("ASMX"), a.mx}};
    for (const auto& [tag, value] : words) w.Tagged(tag, {int32_t(value)});
    const std::pair<uint32_t, uint8_t> bytes[] = {{Tag("ASSS"), a.ss}, {Tag("ASYS"), a.ys}, {Tag("ASCN"), a.cn},
                                                  {Tag("ASCS"), a.cs}, {Tag("ASAA"), a.aa}, {Tag("ASMV"), a.mv},
                                                  {Tag("ASCT"), a.ct}};
    for (const auto& [tag, value] : bytes) w.Tagged(tag, {value});
    if (a.vector) {
        const Kdx6AsVector& v = *a.vector;
        w.Tagged(Tag("ASV0"), {v.kind, v.values[0], v.values[1], v.values[2], v.values[3]});
    }
    if (a.t0) {
        const Kdx6AsT0Record& t = *a.t0;
        w.Tagged(Tag("AST0"), {t.byte, t.words[0], t.words[1], t.words[2], t.words[3]});
        w.Float(t.floats[0]);
        w.Float(t.floats[1]);
    }
    w.Tag(Tag("ASED"));
}

void WriteAt(TagWriter& w, const Kdx6AtRecord& a) {
    w.Tag(Tag("ATST"));
    w.Tagged(Tag("ATGD"), {int32_t(a.guard)});
    w.Tagged(Tag("ATF1"), {int32_t(a.flags1)});
    w.Tagged(Tag("ATHE"), {a.hitEffect[0], a.hitEffect[1]});
    w.Tagged(Tag("ATGE"), {a.guardEffect[0], a.guardEffect[1]});
    const std::pair<uint32_t, int16_t> words[] = {
        {Tag("ATSN"), a.sound}, {Tag("ATSU"), a.soundUnused}, {Tag("ATGN"), a.gn}, {Tag("ATBC"), a.bc},
        {Tag("ATAT"), a.at},    {Tag("ATAM"), a.am},          {Tag("ATCA"), a.ca}, {Tag("ATAB"), a.ab},
        {Tag("ATVD"), a.vd}};
    for (const auto& [tag, value] : words) w.Tagged(tag, {value});
    const std::pair<uint32_t, uint8_t> bytes[] = {
        {Tag("ATKK"), a.kk}, {Tag("ATNG"), a.ng}, {Tag("ATSP"), a.sp}, {Tag("ATSA"), a.sa}, {Tag("ATHS"), a.hs},
        {Tag("ATHT"), a.ht}, {Tag("ATSH"), a.sh}, {Tag("ATRF"), a.rf}, {Tag("ATHH"), a.hh}, {Tag("ATBG"), a.bg}};
    for (const auto& [tag, value] : bytes) w.Tagged(tag, {value});
    w.Tagged(Tag("ATC0"), {a.colour0[0], a.colour0[2], a.colour0[1]});
    w.Tagged(Tag("ATV2"), {3, 2});
    for (const auto& row : a.vectors)
        for (int16_t v : row) w.U32(uint32_t(uint16_t(v)));
    w.Tag(Tag("ATED"));
}

void WriteBoxes(TagWriter& w, const Kdx6Slots<Kdx6Box>& slots, uint32_t tag, uint32_t flagBit) {
    for (size_t i = 0; i < slots.size(); ++i) {
        const Kdx6Box* b = slots[i].get();
        if (!b) continue;
        w.Tagged(tag, {int32_t(i), b->left, b->top, b->right, b->bottom});
        if (b->flag) w.Tagged(Tag("HRFF"), {int32_t(uint32_t(i) | flagBit), b->flag});
    }
}

void WriteFrame(TagWriter& w, const Kdx6Frame& f) {
    w.U32(0);
    WriteBoxes(w, f.hurtBoxes, Tag("HRNM"), 0);
    WriteBoxes(w, f.attackBoxes, Tag("HRAT"), 0x80000000u);
    WriteDisplay(w, f.display);
    if (f.as && !(*f.as == Kdx6AsRecord{})) WriteAs(w, *f.as);
    if (f.at) WriteAt(w, *f.at);
    for (size_t i = 0; i < f.efs.size(); ++i) {
        if (!f.efs[i]) continue;
        w.Tagged(Tag("EFST"), {int32_t(i)});
        w.Tagged(Tag("EFTP"), {f.efs[i]->type});
        w.Tagged(Tag("EFNO"), {f.efs[i]->number});
        w.Tagged(Tag("EFPR"), {12});
        for (int32_t v : f.efs[i]->parameters) w.U32(uint32_t(v));
        w.Tag(Tag("EFED"));
    }
    for (size_t i = 0; i < f.ifs.size(); ++i) {
        if (!f.ifs[i]) continue;
        w.Tagged(Tag("IFST"), {int32_t(i)});
        w.Tagged(Tag("IFTP"), {f.ifs[i]->type});
        w.Tagged(Tag("IFPR"), {10});
        for (int32_t v : f.ifs[i]->parameters) w.U32(uint32_t(v));
        w.Tag(Tag("IFED"));
    }
    w.Tag(Tag("FEND"));
}

}  // namespace

std::vector<uint8_t> KDX6_WriteDataFile(const Kdx6PatternList& list) {
    TagWriter w;
    w.out.resize(kHeaderSize, 0);
    std::memcpy(w.out.data(), kHeaderText, sizeof kHeaderText);
    w.Tag(Tag("_STR"));
    int32_t count = 0;
    for (const auto& p : list.patterns) count += p ? 1 : 0;
    w.U32(uint32_t(count));
    for (int n = 0; n < kKdx6MaxPatterns; ++n) {
        const Kdx6Pattern* p = list.patterns[size_t(n)].get();
        if (!p) continue;
        w.Tagged(Tag("PSTR"), {n});
        const size_t titleLength = std::min(p->title.size(), kTitleSize);
        w.Tagged(Tag("PTT2"), {int32_t(titleLength)});
        w.Bytes(p->title.data(), titleLength);
        if (!p->name.empty()) {
            w.Tagged(Tag("PTCN"), {int32_t(p->name.size())});
            w.Bytes(p->name.data(), p->name.size());
        }
        w.Tagged(Tag("PFLG"), {int32_t(p->flags)});
        w.Tagged(Tag("PUPS"), {p->defaultPalette});
        w.Tagged(Tag("PDST"), {int32_t(p->frames.size())});
        for (const auto& f : p->frames) WriteFrame(w, *f);
        w.Tag(Tag("PEND"));
    }
    w.Tag(Tag("_END"));
    return std::move(w.out);
}
