/*
 * Refreshes the caller's hint slots from the script's lesson list.
 */
#include "tutorial/lesson_hints.h"

#include <algorithm>

#include "tutorial/lesson_script_values.h"

void TutorialHint_Read(HSQUIRRELVM vm, std::vector<std::unique_ptr<CTutorialHint_Element>>& hints) {
    const sqbind::Object list = LessonScript_RootSlot(vm, "Table").GetSlot("list");
    // The shorter of the two sizes bounds the loop, so slots past the end of the list keep their
    // old text, while a listed element without text clears its slot.
    const int32_t count = std::min(LessonScript_Size(list), int32_t(hints.size()));
    for (int32_t i = 0; i < count; ++i) {
        const sqbind::Object hint = LessonScript_At(list, i).GetSlot("hint");
        if (hint.GetType() != OT_STRING) {
            hints[size_t(i)].reset();
            continue;
        }
        auto element = std::make_unique<CTutorialHint_Element>();
        element->SetText(hint.ToString());
        hints[size_t(i)] = std::move(element);
    }
}
