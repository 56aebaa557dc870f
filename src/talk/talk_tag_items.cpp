/*
 * Walks a tag's parameter list item by item, with open_ telling whether another item follows;
 * reads have to come in list order, since each moves the shared scan position.
 */
#include "talk/talk_tag_items.h"

TalkTagItems::TalkTagItems(int32_t kind, char* list) : scan_{kind, list} { open_ = TextScan_TakeOpen(scan_) == 1; }

bool TalkTagItems::Take(bool last) {
    if (open_) return true;
    // Once set, this stays set for the whole list.
    if (!last) missing_ = true;
    return false;
}

int32_t TalkTagItems::Int(bool last) {
    int32_t value = 0;
    if (Take(last)) open_ = TextScan_ReadInt(scan_, &value, true) == 1;
    return value;
}

void TalkTagItems::Str(char* out, uint32_t capacity, bool last) {
    if (capacity > 0) out[0] = 0;
    if (Take(last)) open_ = TextScan_ReadQuoted(scan_, out, capacity, true, nullptr) == 1;
}

char* TalkTagItems::End() {
    TextScan_SkipPastClose(scan_);
    return Position();
}
