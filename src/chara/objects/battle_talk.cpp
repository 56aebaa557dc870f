/*
 * Fills, counts down and snapshots one talk record. A single visitor lists the stored fields for
 * writing and reading, so the two cannot disagree on their order. The functions share no state but
 * the record passed in.
 */
#include "chara/objects/battle_talk.h"

#include <cstring>

#include "chara/objects/object_snapshot_archive.h"
#include "files/code_page.h"

namespace {

template <typename Ar, typename Talk>
void VisitTalk(Ar& ar, Talk& t) {
    ar.Int(t.elapsed);
    Snap_Link(ar, t.anchor);
    ar.Int(t.reserved);
    ar.Int(t.x);
    ar.Int(t.y);
    ar.Int(t.duration);
    ar.Int(t.remaining);
    ar.Int(t.delay);
    ar.Int(t.flags);
    // The text bytes as they are; a reader keeps the terminator whatever came.
    ar.Ints(t.text);
    if constexpr (Ar::kReading) t.text[kBtlTalkTextBytes - 1] = 0;
}

}  // namespace

void BtlTalk_ClearState(BtlTalk& talk) { talk = BtlTalk{}; }

void BtlTalk_Step(BtlTalk& talk) {
    if (talk.delay > 0) --talk.delay;
    else if (talk.remaining > 0) --talk.remaining;
    ++talk.elapsed;
}

void BtlTalk_SetText(BtlTalk& talk, const char* text, int32_t kind) {
    size_t kept = 0;
    while (text && text[kept]) {
        const size_t length = Text_CharLength(kind, text + kept);
        // With 126 bytes kept, a two-byte character would make 128, so the loop stops and the
        // terminator goes to index 126.
        if (kept + length > kBtlTalkTextBytes - 1) break;
        kept += length;
    }
    if (kept) std::memcpy(talk.text, text, kept);
    talk.text[kept] = 0;
}

size_t BtlTalk_Serialize(const BtlTalk& talk, uint8_t* out, size_t room) {
    SnapWriter ar(out, room);
    VisitTalk(ar, talk);
    return ar.Failed() ? 0 : ar.Position();
}

size_t BtlTalk_Deserialize(BtlTalk& talk, const uint8_t* in, size_t size) {
    // Reading into a copy keeps fontSize, which the visitor does not carry, and leaves the live
    // record untouched when the read fails.
    BtlTalk loaded = talk;
    SnapReader ar(in, size);
    VisitTalk(ar, loaded);
    if (ar.Failed()) return 0;
    talk = loaded;
    return ar.Position();
}
