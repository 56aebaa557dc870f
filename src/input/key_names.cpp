/*
 * Maps virtual-key codes to display names through a 256-entry table built once. The same table
 * decides which keys can be assigned, so adding or dropping a name also changes what a player may
 * choose.
 */
#include "input/key_names.h"

#include <array>
#include <cstddef>

namespace {

struct KeyNameTable {
    // Starts out all null, and a slot left null means the key has no name.
    std::array<const char*, 256> names = {};

    KeyNameTable() {
        names[8] = "Back";
        names[9] = "Tab";
        names[13] = "Return";
        names[32] = "Space";
        names[33] = "PageUp";
        names[34] = "PageDown";
        names[35] = "End";
        names[36] = "Home";
        // The arrow glyphs in the game's Shift-JIS text.
        names[37] = "\x81\xa9";
        names[38] = "\x81\xaa";
        names[39] = "\x81\xa8";
        names[40] = "\x81\xab";
        static const char* const kDigits[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
        static const char* const kNumpad[] = {"Num0", "Num1", "Num2", "Num3", "Num4",
                                              "Num5", "Num6", "Num7", "Num8", "Num9"};
        // Fills two ranges at once: 48-57 for the digit row and 96-105 for the keypad.
        for (int i = 0; i < 10; ++i) {
            names[48 + i] = kDigits[i];
            names[96 + i] = kNumpad[i];
        }
        static const char* const kLetters[] = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
                                               "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z"};
        for (int i = 0; i < 26; ++i) names[65 + i] = kLetters[i];
        names[106] = "Num*";
        names[107] = "Num+";
        names[108] = "NumEnter";
        names[109] = "Num-";
        names[110] = "Num.";
        names[111] = "Num/";
        static const char* const kFunction[] = {"F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8"};
        // Covers codes 112-119; F9 and above stay unnamed and so cannot be assigned.
        for (int i = 0; i < 8; ++i) names[112 + i] = kFunction[i];
        names[160] = "LeftShift";
        names[161] = "RightShift";
        names[162] = "LeftCtrl";
        names[163] = "RightCtrl";
        names[164] = "LeftAlt";
        names[165] = "RightAlt";
        names[186] = ":";
        names[187] = ";";
        names[188] = ",";
        names[189] = "-";
        names[190] = ".";
        names[191] = "/";
        names[192] = "@";
        names[219] = "[";
        names[221] = "]";
    }
};

const KeyNameTable& Table() {
    // Built on the first call and shared afterwards; the names are string literals, so returned
    // pointers stay valid.
    static const KeyNameTable table;
    return table;
}

}  // namespace

const char* Key_Name(int32_t code) {
    // Rejects codes outside the table instead of wrapping them.
    if (code < 0 || code > 255) return nullptr;
    return Table().names[std::size_t(code)];
}

// The unsigned cast keeps the remainder within 0-255 for negative codes too. Code 321 wraps to 65,
// "A", and is accepted, though looking up the name of 321 itself gives null.
int32_t Key_IsAssignable(int32_t code) { return Key_Name(int32_t(uint32_t(code) % 256)) != nullptr; }
