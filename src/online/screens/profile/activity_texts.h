// The texts of the battle activity sheet's values: a number goes into its
// row's template ("%NUM%" the number, "%%" one percent sign, any other tag
// between two '%' dropped), a date is shown in local time, a character id
// becomes the character's name and the last ten results a string of marks.
//
// The ten results also travel packed in 20 bits, two a place with the
// newest in the lowest bits: 0 no battle, 1 won, 2 lost, 3 no result.
#pragma once
#include <cstddef>
#include <cstdint>

#include "online/res/battle_activity.h"
#include "online/screens/profile/activity_values.h"

// Room for a value's text with its terminator; longer texts fail.
constexpr size_t kNetActivityTextBytes = 256;
constexpr int32_t kNetActivityMarkKinds = 3;
constexpr int32_t kNetActivityHistory = 10;
constexpr uint32_t kNetActivityMarkBits = 0xFFFFF;

// Where the texts come from: the table's rows (null: none) and the result
// marks of kinds 0-2 (null reads as empty).
struct NetActivityTextSource {
    const NetBattleActivityTable* table = nullptr;
    const char* marks[kNetActivityMarkKinds] = {};
};
// The online menus' table and marks.
NetActivityTextSource NetActivity_MenuTexts();

// The row's template; null for rows outside 0..29 or without a table.
const char* NetActivityTable_GetTemplate(const NetBattleActivityTable* table, int32_t row);
// Divisor 0: "0"; 1: the value with digit grouping; otherwise "%d.%02d" of
// the value over and modulo k, k the divisor below 10, a tenth of it below
// 100, else a hundredth (10000: hundredths).
void NetActivity_FormatNumber(int32_t value, int32_t divisor, char* out, size_t size);
// The template with the number put in; false when the text would run past
// 255 characters. out holds kNetActivityTextBytes.
bool NetActivity_ExpandTemplate(const char* templ, int32_t value, int32_t divisor, char* out);

// The newest battle's date as "y/m/d hh:mm" in local time (the log holds
// the data tables' zone); empty when no moment follows from it.
void NetActivity_DateText(const NetActivityValues& values, char* out, size_t size);
// The newest battle's character name; empty for an unknown id.
void NetActivity_CharaNameText(const NetActivityValues& values, char* out, size_t size);
// The text of result kind 0-2; empty for any other kind or a missing text.
const char* NetActivity_MarkText(const NetActivityTextSource& texts, int32_t kind);
// The result kinds of the last ten battles, newest first, into kinds (room
// for kNetActivityHistory); their count.
int32_t NetActivity_ResultKinds(const NetActivityValues& values, int32_t* kinds);
// The marks of the last ten battles, newest first; battles of another
// result kind add nothing.
void NetActivity_MarksText(const NetActivityValues& values, const NetActivityTextSource& texts, char* out,
                           size_t size);
uint32_t NetActivity_PackMarks(const NetActivityValues& values);
// The older places shift up by one; kinds outside 0-2 push "no battle".
uint32_t NetActivity_PushMark(uint32_t bits, int32_t kind);
void NetActivity_MarksFromBits(uint32_t bits, const NetActivityTextSource& texts, char* out, size_t size);

class NetActivityValueText {
public:
    NetActivityValueText(const NetActivityValues& values, const NetActivityTextSource& texts)
        : values_(values), texts_(texts) {}
    // The row's value text into out (kNetActivityTextBytes); false for a
    // number row without a template or a text that does not fit.
    bool MakeText(char* out, int32_t row) const;

private:
    const NetActivityValues& values_;
    const NetActivityTextSource& texts_;
};
