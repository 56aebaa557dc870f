/*
 * Reads and writes the remembered menu answers and texts inside g_NetSaveData. Text calls first
 * settle the language through NetSaveText_CurrentLanguage and then work on that language's entry.
 * Each store compares the new value with the held one before it writes, and hands the result to
 * MarkChanged, which can raise the system save's dirty flag but never clears it.
 */
#include "replay/save/net_save_texts.h"

#include <cstring>

#include "files/code_page.h"
#include "replay/save/system_save.h"
#include "shell/settings_file.h"

namespace {
NetLanguageEntry& CurrentEntry() { return g_NetSaveData.languages[NetSaveText_CurrentLanguage()]; }

// Group 3 keeps plain bytes beside its words, which the block's flag
// accessors leave alone; both answer groups are read here directly.
uint8_t* AnswerSetByte(int32_t group, int32_t slot) {
    if (slot < 0 || slot >= kNetGroupSize) return nullptr;
    if (group == kNetSaveSearchAnswers) return &g_NetSaveData.group2.flags[slot];
    if (group == kNetSaveCreateAnswers) return &g_NetSaveData.group3.flags[slot];
    return nullptr;
}

void MarkChanged(bool changed) {
    if (changed) g_SystemSave.dirty = true;
}
}  // namespace

// The fallback to 0 bounds the index that CurrentEntry uses.
int32_t NetSaveText_CurrentLanguage() {
    const int32_t language = g_DisplaySettings.Language;
    return language >= 0 && language < kNetLanguageCount ? language : 0;
}

// Steps over whole characters and stops at a zero byte, at the end, or where the next character
// would pass room. A one-byte letter followed by a two-byte character gives 1 for room 2 and 3 for
// room 3. A lead byte with nothing or a zero after it counts as one byte.
size_t NetSaveText_CutLength(int32_t language, std::string_view text, size_t room) {
    size_t at = 0;
    while (at < text.size() && text[at] != '\0') {
        const bool pair = at + 1 < text.size() && Text_IsLeadByte(language, uint8_t(text[at])) && text[at + 1] != '\0';
        const size_t step = pair ? 2 : 1;
        if (at + step > room) break;
        at += step;
    }
    return at;
}

std::string NetSaveText_Read(NetSaveTextSlot slot) {
    const char* field = NetSave_LanguageText(NetTextKind(slot), NetSaveText_CurrentLanguage());
    if (!field) return {};
    return std::string(field, strnlen(field, kNetTextBytes));
}

void NetSaveText_Store(NetSaveTextSlot slot, std::string_view text) {
    const int32_t language = NetSaveText_CurrentLanguage();
    const size_t length = NetSaveText_CutLength(language, text, kNetSaveTextMax);
    // Has to run before the write, while the old text is still there. It compares against the cut
    // text, so storing the same overlong text again marks nothing.
    MarkChanged(NetSaveText_Read(slot) != text.substr(0, length));
    NetSave_SetLanguageText(NetTextKind(slot), language, text.data(), length);
}

void NetSaveAnswer_Store(int32_t group, int32_t slot, int32_t value) {
    MarkChanged(NetSave_GroupWord(group, slot) != value);
    NetSave_SetGroupWord(group, slot, value);
}

bool NetSaveText_NameRemembered() { return CurrentEntry().flag != 0; }
void NetSaveText_SetNameRemembered(bool remembered) {
    MarkChanged(NetSaveText_NameRemembered() != remembered);
    CurrentEntry().flag = remembered ? 1 : 0;
}

bool NetSaveAnswer_IsSet(int32_t group, int32_t slot) {
    const uint8_t* byte = AnswerSetByte(group, slot);
    return !byte || *byte != 0;
}

void NetSaveAnswer_MarkSet(int32_t group, int32_t slot) {
    if (uint8_t* byte = AnswerSetByte(group, slot)) {
        MarkChanged(*byte == 0);
        *byte = 1;
    }
}
