/*
 * Turns moves into comma-separated lines, working on one shared table that holds the file, the
 * chosen columns and a pointer to the caller's move list. The file name must be set before
 * FrameData_Open, and the header and row writers do nothing until a file is open.
 * FrameData_WriteAll hands the move indices to FrameData_WriteRow, whose text comes from
 * FrameData_RowText calling Cell once per chosen column. The active, recovery and advantage cells
 * rest on Runs, which condenses the phase list; the per-hit cells go through PerElement.
 */
#include "shell/frame_data_export.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "files/logs_file.h"

namespace {

// Indexed by FrameDataColumn, so the order must match that enum; FrameData_AddColumnByName also
// searches these texts.
constexpr const char* kHeaders[kFdColumnCount] = {
    "No.",         "MoveName",  "Attack",     "Startup", "Active",   "Recovery",  "PosSt",
    "Guard",       "GuardAir",  "ExgPlus",    "HitBack", "GuardBack", "CorrectVal", "OnHit",
    "OnGuard",     "ExgEff",    "DamageEff",  "UkemiTime", "NoUkemiFlag", "AtkxDameff",
};
constexpr const char* kTypeError = "XXX_TypeError_XXX";
// The recovery of a move without a phase list.
constexpr int32_t kNoRecovery = -10000;

// The table does not own moves: the caller's list must outlive its use here, and
// FrameData_ExcludeMove writes into it.
struct FrameDataTable {
    std::string fileName;
    CDxlLogsFile file;
    std::vector<int32_t> columns;
    FrameDataMoveList* moves = nullptr;
};

FrameDataTable& Table() {
    static FrameDataTable table;
    return table;
}

std::string Format(const char* format, int32_t value) {
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

struct Run {
    int32_t kind;
    int32_t length;
};

// Consecutive phase entries of one kind; kinds other than 0 and 1 take no part.
std::vector<Run> Runs(const FrameDataMove& move) {
    std::vector<Run> runs;
    for (const FrameDataPhase& phase : move.phases) {
        // A skipped entry does not end a run: kinds 0, 2, 0 with 3, 5 and 4 frames give one
        // inactive run of 7. The runs returned therefore alternate between the two kinds.
        if (phase.kind != 0 && phase.kind != 1) continue;
        if (!runs.empty() && runs.back().kind == phase.kind) runs.back().length += phase.frames;
        else runs.push_back({phase.kind, phase.frames});
    }
    return runs;
}

// The earliest non-negative start frame of the timed hit list, or -1.
int32_t FirstTimedStart(const FrameDataMove& move) {
    int32_t first = -1;
    for (int32_t start : move.timedStarts)
        if (start >= 0 && (first < 0 || start < first)) first = start;
    return first;
}

bool HasHitData(const FrameDataElement& element) { return element.validity >= 0; }

// Per-element cells: the elements' texts joined by ",", "XXX" (or the
// given text) for an element without hit data.
template <typename Cell>
std::string PerElement(const FrameDataMove& move, Cell cell, const char* noHitData = "XXX") {
    std::string text;
    for (size_t i = 0; i < move.elements.size(); ++i) {
        if (i > 0) text += ",";
        text += HasHitData(move.elements[i]) ? cell(move.elements[i]) : noHitData;
    }
    return text;
}

// Damage-like values with the hit count and the "*" mark of "Attack".
std::string WithHits(const FrameDataElement& e, int32_t value) {
    // Damage 500 with three hits and secondFlag 0 reads "500x3*".
    std::string text = Format("%d", value);
    if (e.hitCount > 1) text += Format("x%d", e.hitCount);
    if (e.secondFlag == 0) text += "*";
    return text;
}

std::string GuardText(const FrameDataElement& e) {
    const uint32_t f = e.guardFlags;
    const bool high = f & 1, low = f & 4;
    std::string text = high && low ? "H" : high ? "M" : low ? "L" : "x";
    // Bits 16 and 64 count only where bits 1 and 4 are clear. Flags 65 (1 and 64) give "M(L)", and
    // flags 80 (16 and 64) give "x(H)".
    const bool extraHigh = (f & 16) && !high;
    const bool extraLow = (f & 64) && !low;
    if (extraHigh && extraLow) text += "(H)";
    else if (extraHigh) text += "(M)";
    else if (extraLow) text += "(L)";
    return text;
}

std::string GuardAirText(const FrameDataElement& e) {
    std::string text = (e.guardFlags & 2) ? "o" : "x";
    if ((e.guardFlags & 32) && !(e.guardFlags & 2)) text += "(o)";
    return text;
}

std::string CorrectionText(const FrameDataElement& e) {
    std::string text;
    // Kind 1 with value 80, S 5 and R 3 gives "x80[s5,r3]". A kind outside 0-2 leaves only the
    // bracketed part, if there is one.
    switch (e.correctionKind) {
    case 0: text = e.correctionValue == 0 ? "-" : Format("%d", e.correctionValue); break;
    case 1: text = Format("x%d", e.correctionValue); break;
    case 2: text = Format("-%d", e.correctionValue); break;
    default: break;
    }
    bool open = false;
    if (e.correctionS != 0) {
        text += "[" + Format("s%d", e.correctionS);
        open = true;
    }
    if (e.correctionR != 0) {
        text += (open ? "," : "[") + Format("r%d", e.correctionR);
        open = true;
    }
    if (open) text += "]";
    return text;
}

std::string NoRecoveryText(const FrameDataElement& e) {
    std::string text;
    if (e.noRecoveryFlags & 1) text += "A";
    if (e.noRecoveryFlags & 2) text += "W";
    if (e.noRecoveryFlags & 4) text += "G";
    return text.empty() ? "--" : text;
}

std::string ActiveText(const FrameDataMove& move) {
    const std::vector<Run> runs = Runs(move);
    std::string text;
    bool seenActive = false;
    // An inactive run is held back until another active run follows, so startup and the closing
    // recovery stay out. Runs of 5 inactive, 3 active, 4 inactive, 2 active and 10 inactive give
    // "3(4)2".
    std::string gap;
    for (const Run& run : runs) {
        if (run.kind == 1) {
            text += gap + Format("%d", run.length);
            gap.clear();
            seenActive = true;
        } else if (seenActive) {
            gap = Format("(%d)", run.length);
        }
    }
    return text;
}

std::string PostureText(const FrameDataMove& move) {
    std::string text;
    for (size_t i = 0; i < move.postures.size(); ++i) {
        if (i > 0) text += ",";
        text += Format(move.postures[i].kind == 1 ? "A%d" : "G%d", move.postures[i].frames);
    }
    return text;
}

const FrameDataElement* LastElement(const FrameDataMove& move) {
    return move.elements.empty() ? nullptr : &move.elements.back();
}

std::string OnGuardText(const FrameDataMove& move) {
    const FrameDataElement* last = LastElement(move);
    const int32_t g = last && HasHitData(*last) ? last->guardStun : -1;
    int32_t t = FrameData_MoveActiveTail(move);
    // Without an active run the tail is negative; a move that still has a startup then counts as
    // active for one frame.
    if (t < 0) {
        const int32_t startup = FrameData_MoveStartup(move);
        t = startup < 0 ? startup : 1;
    }
    const int32_t r = FrameData_MoveRecovery(move);
    if (g < 0 || r < 0) return "--";
    // Guard stun 20, recovery 10 and a last active run of 3 frames give 20 - 10 - 3 + 2 = 9.
    return Format("%d", g - r - t + 2);
}

std::string OnHitText(const FrameDataMove& move) {
    const FrameDataElement* last = LastElement(move);
    const int32_t h = last && HasHitData(*last) ? last->hitStun : -1;
    int32_t u = 0, v = 0;
    // The recovery times stand in only when the last element has hit data but a negative hit stun;
    // otherwise both stay 0.
    if (last && HasHitData(*last) && last->hitStun < 0) {
        u = last->recoveryTime;
        v = last->recoveryTime2;
    }
    const int32_t t = FrameData_MoveActiveTail(move);
    const int32_t r = FrameData_MoveRecovery(move);
    // Hit stun 25, recovery 10 and tail 3 give "14". With hit stun -1 and recoveryTime 40, the
    // last line gives "(28)" instead, the brackets marking a figure not taken from hit stun.
    if (h >= 0 && r >= 0) return Format("%d", h - r - t + 2);
    if (t < 0) return Format("(%d)", v + u - r);
    return Format("(%d)", u - r - t + 1);
}

std::string Cell(const FrameDataMove& move, int32_t column, int32_t rowNumber) {
    switch (column) {
    case kFdNo: return Format("%04u  ", rowNumber);
    case kFdMoveName: return move.name + " ";
    case kFdAttack: return PerElement(move, [](const FrameDataElement& e) { return WithHits(e, e.damage); });
    case kFdStartup: {
        const int32_t startup = FrameData_MoveStartup(move);
        return startup >= 0 ? Format("%d", startup) : "";
    }
    case kFdActive: return ActiveText(move);
    case kFdRecovery: {
        const int32_t recovery = FrameData_MoveRecovery(move);
        // Only the marker for a missing phase list leaves the cell blank; other negative results
        // are printed, since subtracting a timed start can go below zero.
        return recovery != kNoRecovery ? Format("%d", recovery) : "";
    }
    case kFdPosSt: return PostureText(move);
    case kFdGuard: return PerElement(move, GuardText, "-");
    case kFdGuardAir: return PerElement(move, GuardAirText, "-");
    case kFdExgPlus: return PerElement(move, [](const FrameDataElement& e) { return Format("%d", e.meterGain); });
    case kFdHitBack: return PerElement(move, [](const FrameDataElement& e) { return Format("%d", e.hitStun); });
    case kFdGuardBack: return PerElement(move, [](const FrameDataElement& e) { return Format("%d", e.guardStun); });
    case kFdCorrectVal: return PerElement(move, CorrectionText);
    case kFdOnHit: return OnHitText(move);
    case kFdOnGuard: return OnGuardText(move);
    case kFdExgEff:
        return PerElement(move, [](const FrameDataElement& e) {
            // Widened to 64 bits so that the multiplication cannot overflow. A gain of 12 on 300
            // damage gives 1200 / 300 = 4; without positive damage the gain times 100 is shown
            // undivided, which also avoids dividing by zero.
            const int64_t gain = int64_t(e.meterGain) * 100;
            return Format("%d", int32_t(e.damage > 0 ? gain / e.damage : gain));
        });
    case kFdDamageEff:
        return PerElement(move, [](const FrameDataElement& e) { return Format("%d", FrameData_DamageEfficiency(e)); });
    case kFdUkemiTime:
        return PerElement(move, [](const FrameDataElement& e) {
            return e.recoveryTime < 0 ? std::string("--") : Format("%d", e.recoveryTime);
        });
    case kFdNoUkemiFlag: return PerElement(move, NoRecoveryText);
    case kFdAtkxDameff:
        return PerElement(move, [](const FrameDataElement& e) {
            return WithHits(e, e.damage * FrameData_DamageEfficiency(e));
        });
    default: return "";
    }
}

}  // namespace

void FrameData_SetMoveList(FrameDataMoveList* list) { Table().moves = list; }

void FrameData_SetFileName(const char* name) { Table().fileName = name ? name : ""; }

int32_t FrameData_Open() {
    FrameDataTable& table = Table();
    // A name set while a file is open does not affect that file, because Open is called only when
    // none is open.
    if (!table.file.IsOpen()) table.file.Open(table.fileName.c_str());
    return table.file.IsOpen() ? 1 : 0;
}

int32_t FrameData_Close() {
    Table().file.Close();
    return 1;
}

int32_t FrameData_AddColumn(int32_t id) {
    // Ids are neither checked nor made unique: a repeated id repeats its column, and an unknown
    // one gets the type-error header and an empty cell.
    Table().columns.push_back(id);
    return int32_t(Table().columns.size());
}

int32_t FrameData_AddColumnByName(const char* name) {
    if (!name) return 1;
    // The header text is "No." with a dot, so the row number is matched apart; the loop below
    // starts after it, and "No." itself adds nothing.
    if (std::strcmp(name, "No") == 0) {
        FrameData_AddColumn(kFdNo);
        return 1;
    }
    for (int32_t id = kFdMoveName; id < kFdColumnCount; ++id)
        if (std::strcmp(name, kHeaders[id]) == 0) {
            FrameData_AddColumn(id);
            break;
        }
    return 1;
}

int32_t FrameData_GetColumn(int32_t index) {
    const std::vector<int32_t>& columns = Table().columns;
    return index >= 0 && size_t(index) < columns.size() ? columns[size_t(index)] : kFdColumnCount;
}

int32_t FrameData_ColumnCount() { return int32_t(Table().columns.size()); }

void FrameData_ClearColumns() { Table().columns.clear(); }

int32_t FrameData_ExcludeMove(const char* name) {
    FrameDataMoveList* list = Table().moves;
    if (!name || !list) return 0;
    int32_t marked = 0;
    for (FrameDataMove& move : list->moves)
        if (move.name == name) {
            // The mark is stored in the caller's list and nothing here clears it, so it also holds
            // for later writes of the same list.
            move.excluded = true;
            ++marked;
        }
    return marked;
}

const char* FrameData_ColumnName(int32_t id) { return id >= 0 && id < kFdColumnCount ? kHeaders[id] : kTypeError; }

void FrameData_HeaderText(std::string* out) {
    out->clear();
    for (size_t i = 0; i < Table().columns.size(); ++i) {
        if (i > 0) *out += ",";
        *out += FrameData_ColumnName(Table().columns[i]);
    }
}

std::string FrameData_RowText(const FrameDataMove& move, int32_t rowNumber) {
    std::string text;
    for (size_t i = 0; i < Table().columns.size(); ++i) {
        const int32_t column = Table().columns[i];
        if (i > 0) text += ",";
        const std::string cell = Cell(move, column, rowNumber);
        // Cells from Attack onward are quoted because many join their elements with commas, which
        // would otherwise split into extra columns. The number and the name stay bare.
        text += column >= kFdAttack && column < kFdColumnCount ? "\"" + cell + "\"" : cell;
    }
    return text;
}

int32_t FrameData_WriteHeader() {
    FrameDataTable& table = Table();
    if (!table.file.IsOpen()) return 0;
    std::string header;
    FrameData_HeaderText(&header);
    table.file.Write(header.c_str(), 1);
    table.file.Write("", 1);
    return 1;
}

int32_t FrameData_WriteRow(int32_t moveIndex, int32_t rowNumber) {
    FrameDataTable& table = Table();
    // The list pointer is tested before its size is read, and the sign of the index before the
    // cast to size_t.
    if (!table.file.IsOpen() || !table.moves || moveIndex < 0 || size_t(moveIndex) >= table.moves->moves.size())
        return 0;
    const FrameDataMove& move = table.moves->moves[size_t(moveIndex)];
    if (move.excluded) return 0;
    table.file.Write(FrameData_RowText(move, rowNumber).c_str(), 1);
    return 1;
}

int32_t FrameData_WriteAll() {
    FrameDataTable& table = Table();
    if (!table.file.IsOpen()) return 0;
    if (!table.moves) return 1;
    int32_t row = 0;
    // The row number grows by FrameData_WriteRow's answer, so excluded moves leave no gap: with
    // the second of three moves excluded, the others are rows 0 and 1.
    for (size_t i = 0; i < table.moves->moves.size(); ++i) row += FrameData_WriteRow(int32_t(i), row);
    return 1;
}

// The pointer refers to the list's own string, so it holds only while that list lives and its name
// is unchanged.
const char* FrameData_CharaName() { return Table().moves ? Table().moves->charaName.c_str() : ""; }

int32_t FrameData_MoveStartup(const FrameDataMove& move) {
    int32_t startup = -1;
    if (!move.phases.empty()) {
        int32_t sum = 0;
        // Tells a startup of 0 frames from none at all: a move whose first counted phase is active
        // keeps -1 here.
        bool before = false;
        for (const FrameDataPhase& phase : move.phases) {
            if (phase.kind == 1) break;
            if (phase.kind == 0) {
                sum += phase.frames;
                before = true;
            }
        }
        if (before) startup = sum;
    }
    const int32_t first = FirstTimedStart(move);
    if (first < 0) return startup;
    // The earlier of the two sources wins: 5 inactive frames before the active phase and a timed
    // hit at frame 3 give 3.
    return startup < 0 ? first : std::min(startup, first);
}

int32_t FrameData_MoveRecovery(const FrameDataMove& move) {
    if (move.phases.empty()) return kNoRecovery;
    const std::vector<Run> runs = Runs(move);
    // A phase list holding only ignored kinds answers 0, unlike a missing list, which answers
    // kNoRecovery.
    if (runs.empty()) return 0;
    int32_t recovery = runs.back().kind == 1 ? 0 : runs.back().length;
    const bool anyActive = std::any_of(runs.begin(), runs.end(), [](const Run& run) { return run.kind == 1; });
    const int32_t first = FirstTimedStart(move);
    // With no active phase the whole move is one inactive run, so the frames before the first
    // timed hit are taken off: 30 frames with a hit at 12 leave 18.
    if (!anyActive && first >= 0) recovery -= first;
    return recovery;
}

int32_t FrameData_MoveActiveTail(const FrameDataMove& move) {
    const std::vector<Run> runs = Runs(move);
    int32_t tail = -1;
    for (size_t i = 0; i < runs.size(); ++i) {
        const bool ended = i + 1 < runs.size();
        // Later active runs replace earlier ones, and a closing inactive run changes nothing: 3
        // active, 4 inactive, 2 active and 10 inactive give 2. Without an active run the result
        // stays -1.
        if (runs[i].kind == 1) tail = runs[i].length;
        else if (ended && i > 0 && runs[i - 1].kind == 1) tail = -runs[i].length;
    }
    return tail;
}

int32_t FrameData_DamageEfficiency(const FrameDataElement& element) {
    if (element.damage <= 0) return 0;
    // Only kind 1 lowers the percentage; other kinds count as 100. The clamp keeps the divisor
    // below between 3 and 103.
    const int32_t p = element.correctionKind == 1 ? std::clamp(element.correctionValue, 0, 100) : 100;
    // A value of 80 gives (0.2 + 0.03125) * 100, cut to 23, so 460 damage yields 20. At 100 the
    // added term alone leaves a divisor of 3.
    const int32_t g = int32_t(((100 - p) / 100.0 + 0.03125) * 100);
    return g > 0 ? element.damage / g : 0;
}
