/*
 * Holds the value of one setting row and turns left and right on the pad into changes of it. Set
 * fills the row, StepChoice moves the choice between min and max, and ValueText, IconKind and
 * ArrowKind tell a list what to draw for it.
 */
#include "online/res/setting_rows.h"

#include "scene/menu_sound.h"

namespace {

constexpr int32_t kValueLeftDir = 4, kValueRightDir = 6;
// A held value steps again once held longer than this, every fourth frame.
constexpr int32_t kValueRepeatAfter = 20, kValueRepeatEvery = 4;

}  // namespace

// The choice is stored unchecked, so ValueText and IconKind test the index. Locked, overridden and
// selected keep their state.
void NetSettingRow::Set(const char* text, const char* const* texts, const int32_t* iconKinds, int32_t count,
                        int32_t choice, int32_t kindOfText) {
    label = text ? text : "";
    values.clear();
    values.reserve(8);
    icons.clear();
    for (int32_t i = 0; i < count; ++i) {
        values.emplace_back(texts && texts[i] ? texts[i] : "");
        if (iconKinds) icons.push_back(iconKinds[i]);
    }
    textKind = kindOfText == 1 && count > 0 ? 0 : kindOfText;
    current = initial = choice;
    min = 0;
    max = count - 1;
    hold = 0;
    disabled = false;
}

void NetSettingRow::SetMax(int32_t n) {
    max = n;
    if (current > n) current = n;
}

void NetSettingRow::SetMin(int32_t n) {
    min = n;
    if (current < n) current = n;
}

bool NetSettingPad_Pressed(const PadState& view, int32_t button) {
    return view.source && (view.buttons[button] & kPadPressed) != 0;
}

bool NetSettingRow::StepChoice(const PadState& view) {
    if (values.size() < 2 || !selected || locked || overridden) return false;
    const int32_t dir = view.dir.dir;
    if (dir != kValueLeftDir && dir != kValueRightDir) {
        hold = 0;
        return false;
    }
    ++hold;
    const int32_t was = current;
    const bool up = dir == kValueRightDir;
    if (hold == 1) {
        // With a range of 0 to 2, a fresh right press on 2 goes to 0; a repeat stays on 2 and
        // plays no sound.
        if (up) current = current >= max ? min : current + 1;
        else current = current <= min ? max : current - 1;
    } else if (hold > kValueRepeatAfter && hold % kValueRepeatEvery == 0) {
        if (up && current < max) ++current;
        if (!up && current > min) --current;
    }
    if (current == was) return false;
    MenuSound_Play(kMenuSoundMove);
    return true;
}

// An empty text counts as no value, and an empty override leaves the choice's own text.
const char* NetSettingRow::ValueText() const {
    const char* text = nullptr;
    if (current >= 0 && current < int32_t(values.size()) && !values[size_t(current)].empty())
        text = values[size_t(current)].c_str();
    if (overridden && !overrideText.empty()) text = overrideText.c_str();
    return text;
}

int32_t NetSettingRow::IconKind() const {
    return current >= 0 && current < int32_t(icons.size()) ? icons[size_t(current)] : 0;
}

// With a range of 0 to 2, choices 0, 1 and 2 give kinds 2, 3 and 4. Locked is tested before the
// single value, so a locked row with one value shows grey arrows.
int32_t NetSettingRow::ArrowKind() const {
    if (!ValueText() && IconKind() == 0) return 0;
    if (locked) return 1;
    if (values.size() == 1) return 0;
    if (overridden || min == max) return 1;
    if (current == min) return 2;
    if (current == max) return 4;
    return 3;
}

void NetSettingPages_PageChanged() { MenuSound_Play(kMenuSoundMove); }
