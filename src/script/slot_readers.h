// Typed readers over tables that scripts built, and an array view: the
// conventions every data reader follows. A slot that is absent or null gives
// the reader's default; a slot of another type than the reader expects gives
// the default too. None of them changes the VM's stack.
#pragma once
#include <cstdint>

#include "sqbind/object.h"

// The slot's integer (a float truncated toward zero), or `fallback`.
int32_t Sqrat_GetIntSlot(const sqbind::Object& table, const char* name, int32_t fallback);
// The same cut to its low 16 bits.
int16_t Sqrat_GetShortSlot(const sqbind::Object& table, const char* name, int16_t fallback);
// The slot's text, valid while the table keeps the string; null when the slot
// is absent, null or not a string.
const char* Sqrat_GetStringSlot(const sqbind::Object& table, const char* name);

// A view over an array, table or string: its length, read once, and its
// elements by integer key.
class SQ_ObjectArray {
public:
    // The length of anything that has none, and of a view not read yet.
    static constexpr int32_t kUnknownLength = -1234;

    explicit SQ_ObjectArray(const sqbind::Object& object) : object_(object) {}

    // Element count of an array, slot count of a table, byte length of a
    // string; kUnknownLength for any other object.
    int32_t Length();
    // 1 with element n in `out` when 0 <= n < Length and it exists; 0 with
    // `out` unchanged otherwise.
    int32_t GetAt(sqbind::Object& out, int32_t n);

private:
    sqbind::Object object_;
    int32_t length_ = kUnknownLength;
};

// Visits (index, element) of every element of an array; anything that is not
// an array has none.
template <typename Visit>
void SqArray_ForEach(const sqbind::Object& array, Visit&& visit) {
    if (array.GetType() != OT_ARRAY) return;
    SQ_ObjectArray view(array);
    const int32_t length = view.Length();
    for (int32_t i = 0; i < length; ++i) {
        sqbind::Object element;
        view.GetAt(element, i);
        visit(i, element);
    }
}
