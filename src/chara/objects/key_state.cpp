/*
 * Updates the four input words of a record in place. Buttons and stick are taken by separate
 * calls, and the two word helpers let each replace its own bits without disturbing the other's.
 * Both calls find changes by comparing with the current word, so they overwrite it last.
 */
#include "chara/objects/key_state.h"

#include "chara/objects/direction_tables.h"

namespace {

uint32_t WithDirection(uint32_t word, uint8_t direction) {
    return (word & kKeyButtonMask) | uint32_t(direction) << 24;
}

uint32_t WithButtons(uint32_t word, uint32_t buttons) {
    return (word & ~kKeyButtonMask) | (buttons & kKeyButtonMask);
}

uint32_t MirrorWord(uint32_t word) { return WithDirection(word, Direction_Mirror(KeyState_Direction(word))); }

}  // namespace

uint8_t Direction_Mirror(uint8_t direction) {
    // The bound keeps the lookup inside the ten entries, and lets the 255 of an unchanged stick
    // pass through a mirror intact.
    return direction < 10 ? uint8_t(g_DirectionTables.mirror[direction]) : direction;
}

void KeyState_Clear(KeyStateRecord& record) { record = KeyStateRecord{}; }

void KeyState_SetButtons(KeyStateRecord& record, uint32_t buttons) {
    const uint32_t before = record.current & kKeyButtonMask;
    const uint32_t now = buttons & kKeyButtonMask;
    // With old buttons 3 and new buttons 6, released gets 1 and pressed gets 4; button 2, held in
    // both, appears in neither.
    record.released = WithButtons(record.released, before & ~now);
    record.pressed = WithButtons(record.pressed, ~before & now);
    record.previous = WithButtons(record.previous, before);
    record.current = WithButtons(record.current, now);
}

void KeyState_SetStick(KeyStateRecord& record, uint8_t direction) {
    const uint8_t before = KeyState_Direction(record.current);
    if (direction == before) {
        record.pressed = WithDirection(record.pressed, kKeyDirectionUnchanged);
        record.released = WithDirection(record.released, kKeyDirectionUnchanged);
    } else {
        record.released = WithDirection(record.released, before);
        record.pressed = WithDirection(record.pressed, direction);
    }
    record.current = WithDirection(record.current, direction);
}

void KeyState_Mirror(KeyStateRecord& record) {
    record.current = MirrorWord(record.current);
    record.pressed = MirrorWord(record.pressed);
    record.released = MirrorWord(record.released);
}
