/*
 * Measures each of the player's actions from one probe per frame and turns the result into four
 * text rows and a snapshot. Create gives the display its side; until then Update and Texts do
 * nothing. Update runs two measurements next to each other on the same state: `state` and
 * `counter` time the action itself, while `tracking` and `advCounter` follow who becomes free
 * first and may go on after the action has ended. Texts only reads what Update left, and Serialize
 * and Deserialize must agree word for word.
 */
#include "training/frame_data_display.h"

#include <cstdio>

#include "files/byte_order.h"

namespace {

constexpr int32_t kFrameDataRowCentres[] = {161, 185, 209, 233};
constexpr int32_t kFrameDataRowsRight = 433;
// Eleven words before the list of known effects and two after it: 52 bytes with no effects, 64
// with three.
constexpr size_t kFrameDataFixedWords = 13;

bool AttackCounts(const FrameDataProbe::Attack& attack, bool oppReaction) {
    return attack.active && !(attack.held && !oppReaction);
}

// The bits change places on the way: attr 5 (high and low) becomes guard 3, which GuardText writes
// as "L H -".
int32_t GuardLettersOf(uint32_t attr) {
    int32_t guard = 0;
    if (attr & 1) guard |= 1;  // high
    if (attr & 4) guard |= 2;  // low
    if (attr & 2) guard |= 4;  // air
    return guard != 0 ? guard : kFrameDataNoGuard;
}

// A startup still 0 here means the action never attacked, so its row stays empty. The known
// effects are forgotten; a later frame in which the player is not busy collects them again.
void FinishAction(BtlFrameDataDisp& d) {
    d.shownStartup = d.startup;
    d.shownTotal = d.counter;
    d.state = 0;
    d.knownEffects.clear();
    d.knownSet.reset();
}

// The range test comes first because indexing a bitset beyond its size is undefined.
bool KnownEffect(const BtlFrameDataDisp& d, uint32_t index) { return index < kFrameDataEffectSlots && d.knownSet[index]; }

std::string FramesText(const char* format, int32_t value) {
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

}  // namespace

void BtlFrameDataDisp_Create(BtlFrameDataDispHolder& holder, int32_t side) {
    holder = BtlFrameDataDispHolder{};
    holder.disp.side = side;
}

void BtlFrameDataDisp_Update(BtlFrameDataDisp& d, const FrameDataProbe& p) {
    if (d.side < 0) return;
    const bool opp = p.oppReaction || p.oppBusy;
    // An effect attacking while the player is free belongs to an earlier action. Remembering it
    // keeps a projectile still in flight from being taken for the next action's startup.
    if (!p.busy) {
        for (const FrameDataProbe::Attack& e : p.effects) {
            if (!e.active || e.index >= kFrameDataEffectSlots || KnownEffect(d, e.index)) continue;
            d.knownSet.set(e.index);
            d.knownEffects.push_back(e.index);
        }
    }
    // The player's own attack takes precedence; otherwise the first counting effect in probe order
    // supplies guard and attribute.
    const bool ownActive = AttackCounts(p.own, p.oppReaction);
    const FrameDataProbe::Attack* attacker = ownActive ? &p.own : nullptr;
    bool newEffect = false;
    for (const FrameDataProbe::Attack& e : p.effects) {
        if (!AttackCounts(e, p.oppReaction)) continue;
        if (!attacker) attacker = &e;
        if (!KnownEffect(d, e.index)) newEffect = true;
    }
    if (attacker) {
        d.guard = GuardLettersOf(attacker->attr);
        if (attacker->extra != 0) d.attr = attacker->extra;
    }

    if (d.state == 0) {
        // The starting frame only resets. Busy on frames 1 to 20 and first attacking on frame 6
        // gives a startup of 5 and a total of 19.
        if (p.busy && !p.finishing) {
            d.state = 1;
            d.shownStartup = d.shownTotal = d.startup = d.counter = d.advCounter = d.guard = d.attr = 0;
            d.advantage = kFrameDataNoAdvantage;
        }
    } else if (d.state == 1) {
        if (!d.tracking && opp) d.tracking = 1;
        if (!p.busy) {
            FinishAction(d);
        } else if (!p.frozen) {
            if (d.counter < kFrameDataCounterCap) ++d.counter;
            // Zero means no attack seen yet, so later hits of the same action leave the startup
            // alone.
            if (d.startup == 0 && (ownActive || newEffect)) d.startup = d.counter;
        }
    }

    if (!d.tracking) {
        if (!opp) return;
        d.tracking = 1;
    }
    // With the player free first, each frame of waiting adds one: four frames give +4. With the
    // opponent free first, each busy frame takes one off: three frames give -3. The value is
    // published once both can act.
    if (!p.busy) {
        if (opp) {
            ++d.advCounter;
        } else {
            d.tracking = 0;
            d.advantage = d.advCounter;
        }
    } else {
        d.advCounter = opp ? 0 : d.advCounter - 1;
    }
}

std::string BtlFrameDataDisp_GuardText(int32_t guard) {
    if (guard & kFrameDataNoGuard) return "- - -";
    std::string text;
    text += (guard & 2) ? "L" : "-";
    text += (guard & 1) ? " H" : " -";
    text += (guard & 4) ? " A" : " -";
    return text;
}

DisplayTexts BtlFrameDataDisp_Texts(const BtlFrameDataDisp& d) {
    DisplayTexts texts;
    if (!d.visible || d.side < 0) return texts;
    const auto row = [&](int32_t i, std::string text, uint32_t colour) {
        texts.push_back({kFrameDataRowsRight, kFrameDataRowCentres[i], std::move(text), colour});
    };
    if (d.shownStartup != 0) row(0, FramesText("%dF", d.shownStartup), kDisplayWhite);
    else if (d.startup >= 1) row(0, FramesText("%dF", d.startup), kDisplayGrey);
    if (d.shownTotal != 0) row(1, FramesText("%dF", d.shownTotal), kDisplayWhite);
    else if (d.counter >= 1) row(1, FramesText("%dF", d.counter), kDisplayGrey);
    // Zero is written apart because the signed format would give "+0F".
    if (d.advantage != kFrameDataNoAdvantage) row(2, d.advantage == 0 ? "0F" : FramesText("%+dF", d.advantage), kDisplayWhite);
    row(3, BtlFrameDataDisp_GuardText(d.guard), kDisplayWhite);
    return texts;
}

size_t BtlFrameDataDisp_Serialize(const BtlFrameDataDispHolder& holder, uint8_t* out, size_t room) {
    const BtlFrameDataDisp& d = holder.disp;
    const size_t bytes = 4 * (kFrameDataFixedWords + d.knownEffects.size());
    if (!out || room < bytes) return 0;
    uint8_t* at = out;
    const auto put = [&at](int32_t value) {
        Be_WriteU32(at, uint32_t(value));
        at += 4;
    };
    for (const int32_t word : {int32_t(d.visible ? 1 : 0), d.side, d.state, d.shownStartup, d.shownTotal, d.startup,
                               d.counter, int32_t(d.tracking ? 1 : 0), d.advantage, d.advCounter,
                               int32_t(d.knownEffects.size())})
        put(word);
    for (const uint32_t index : d.knownEffects) put(int32_t(index));
    put(d.guard);
    put(d.attr);
    return bytes;
}

size_t BtlFrameDataDisp_Deserialize(BtlFrameDataDispHolder& holder, const uint8_t* in, size_t size) {
    if (!in || size < 4 * kFrameDataFixedWords) return 0;
    const auto word = [in](size_t i) { return int32_t(Be_ReadU32(in + 4 * i)); };
    const int32_t n = word(10);
    // The count is bounded before it enters the size sum, and nothing after it is read until the
    // size fits.
    if (n < 0 || uint32_t(n) > kFrameDataEffectSlots || size < 4 * (kFrameDataFixedWords + size_t(n))) return 0;
    BtlFrameDataDisp d;
    for (int32_t i = 0; i < n; ++i) {
        const uint32_t index = uint32_t(word(11 + size_t(i)));
        // A duplicate is refused so that list and bitset keep describing the same effects.
        if (index >= kFrameDataEffectSlots || d.knownSet[index]) return 0;
        d.knownSet.set(index);
        d.knownEffects.push_back(index);
    }
    d.visible = word(0) != 0;
    d.side = word(1);
    d.state = word(2);
    d.shownStartup = word(3);
    d.shownTotal = word(4);
    d.startup = word(5);
    d.counter = word(6);
    d.tracking = word(7) != 0;
    d.advantage = word(8);
    d.advCounter = word(9);
    d.guard = word(11 + size_t(n));
    d.attr = word(12 + size_t(n));
    // The holder changes only from here on, after every check has passed.
    holder.shown = d.visible;
    holder.disp = std::move(d);
    return 4 * (kFrameDataFixedWords + size_t(n));
}
