/*
 * Keeps the attribute rows of a battle log in step: their values, running totals and two kept
 * maxima. Push shifts a single row, so entries line up across rows only when a whole column goes
 * in, as NetBattleLog_PushColumn does. Rebuild tests each source entry's date, character and
 * result and copies the accepted columns, packed from entry 0. SetValue adjusts the total but not
 * the maxima, so a caller writing to rows 25 or 26 has to call RefreshMax afterwards, as Rebuild
 * does.
 */
#include "net/net_battle_log.h"

#include <algorithm>
#include <cstring>

#include "net/net_record_services.h"

namespace {

bool IsMaxRow(int32_t row) { return row == kNetLogRowMaxA || row == kNetLogRowMaxB; }
// Row 25 gives 0 and row 26 gives 1. Check IsMaxRow first, since another row would index outside
// maxima.
int32_t MaxSlot(int32_t row) { return row - kNetLogRowMaxA; }

int32_t EntryLimit(int32_t countKind) {
    switch (countKind) {
    case 0: return kNetLogEntries;
    case 1: return 10;
    case 2: return 1;
    default: return 0;
    }
}

bool DatePasses(int32_t mode, const CRtcTick& entry, const CRtcTick& now) {
    switch (mode) {
    case 0: return true;
    case 1: return entry.year == now.year && entry.month == now.month;
    case 2: return entry.year == now.year && entry.month == now.month && entry.day == now.day;
    default: return false;
    }
}

bool CharaPasses(const NetBattleLogFilter& filter, uint16_t chara) {
    switch (filter.charaMode) {
    case 0: return true;
    case 1: {
        const NetRecordServices& services = NetRecord_Services();
        // Without the service the filter's index is itself taken as the character id. A negative
        // id matches no entry.
        const int32_t id = services.characterId ? services.characterId(filter.charaIndex) : filter.charaIndex;
        return id >= 0 && chara == id;
    }
    default: return false;
    }
}

bool ResultPasses(int32_t mode, uint16_t result) {
    switch (mode) {
    case 0: return true;
    case 1: return result == kNetLogWon;
    case 2: return result == kNetLogLost || result == kNetLogNoResult;
    default: return false;
    }
}

}  // namespace

void NetBattleLogRow::SetValue(int32_t entry, uint16_t value) {
    if (entry < 0 || entry >= kNetLogEntries) return;
    // The old value has to leave the total before it is overwritten: with a total of 50, replacing
    // 20 by 5 gives 35.
    total = total - values[entry] + value;
    values[entry] = value;
}

void NetBattleLogRow::RecountTotal() {
    total = 0;
    for (uint16_t value : values) total += value;
}

void NetBattleLogFilter::Set(int32_t count, int32_t date, int32_t chara, int32_t index, int32_t result) {
    countKind = count;
    dateMode = date;
    charaMode = chara;
    charaIndex = index;
    resultMode = result;
}

void NetBattleLog::Clear() {
    for (NetBattleLogRow& row : rows) row = NetBattleLogRow();
    maxima[0] = maxima[1] = 0;
}

void NetBattleLog::Push(int32_t row, uint16_t value) {
    if (row < 0 || row >= kNetLogRows) return;
    NetBattleLogRow& r = rows[row];
    // Read before the move, which overwrites entry 99 with entry 98.
    const uint16_t dropped = r.values[kNetLogEntries - 1];
    std::memmove(r.values + 1, r.values, sizeof r.values[0] * (kNetLogEntries - 1));
    r.values[0] = value;
    r.total = r.total + value - dropped;
    RefreshMax(row);
}

void NetBattleLog::RefreshMax(int32_t row) {
    if (IsMaxRow(row)) maxima[MaxSlot(row)] = NetBattleLog_RowMax(*this, row);
}

bool NetBattleLog::GetMax(int32_t row, uint32_t* out) const {
    if (!IsMaxRow(row)) return false;
    *out = maxima[MaxSlot(row)];
    return true;
}

void NetBattleLog::SetMax(int32_t row, uint32_t value) {
    if (IsMaxRow(row)) maxima[MaxSlot(row)] = value;
}

void NetBattleLog::RecountTotals() {
    for (NetBattleLogRow& row : rows) row.RecountTotal();
}

void NetBattleLog::Rebuild(const NetBattleLogFilter& filter, const NetBattleLog& source) {
    // The source must be another log, because this empties the rows before any entry is read.
    Clear();
    const int32_t limit = EntryLimit(filter.countKind);
    CRtcTick now;
    now.SetServerTimeUtc();
    // NetBattleLog_EntryTime answers in local time too, so both sides of the date test use the
    // same calendar day.
    now.ToLocal();
    int32_t k = 0;
    // j walks the source and k counts accepted entries, so a limit of 10 stops after the tenth
    // match, not after ten entries looked at.
    for (int32_t j = 0; j < kNetLogEntries && k < limit; ++j) {
        if (!DatePasses(filter.dateMode, NetBattleLog_EntryTime(source, j), now)) continue;
        if (!CharaPasses(filter, source.rows[kNetLogRowChara].values[j])) continue;
        if (!ResultPasses(filter.resultMode, source.rows[kNetLogRowResult].values[j])) continue;
        for (int32_t r = 0; r < kNetLogRows; ++r) rows[r].SetValue(k, source.rows[r].values[j]);
        ++k;
    }
    RefreshMax(kNetLogRowMaxA);
    RefreshMax(kNetLogRowMaxB);
}

void NetBattleLog_PushColumn(NetBattleLog& log, const uint16_t column[kNetLogRows]) {
    for (int32_t r = 0; r < kNetLogRows; ++r) log.Push(r, column[r]);
}

uint16_t NetBattleLog_RowMax(const NetBattleLog& log, int32_t row) {
    if (row < 0 || row >= kNetLogRows) return 0;
    const uint16_t* values = log.rows[row].values;
    return *std::max_element(values, values + kNetLogEntries);
}

CRtcTick NetBattleLog_EntryTime(const NetBattleLog& log, int32_t entry) {
    uint16_t date[5] = {};
    if (entry >= 0 && entry < kNetLogEntries)
        for (int32_t r = 0; r < 5; ++r) date[r] = log.rows[kNetLogRowDate + r].values[entry];
    CRtcTick tick;
    tick.SetPacificTime(date[0], date[1], date[2], date[3], date[4]);
    tick.ToLocal();
    return tick;
}
