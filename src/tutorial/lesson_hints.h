// Lesson hints: the text a player can call up from the pause menu during a
// lesson, the "hint" slot of the lesson's table, used as it stands (no key
// look-up, no escapes).
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "squirrel/squirrel.h"

class CTutorialHint_Element {
public:
    virtual ~CTutorialHint_Element() = default;
    void SetText(const char* value) { text = value ? value : ""; }
    std::string text;
};

// Entry i of hints (already sized to the lesson count) from element i of
// Table.list; elements without a "hint" text leave a null entry.
void TutorialHint_Read(HSQUIRRELVM vm, std::vector<std::unique_ptr<CTutorialHint_Element>>& hints);
