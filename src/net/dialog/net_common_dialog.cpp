/*
 * Shows one shared dialog at a time, built either from a row of a text table or from the caller's
 * own text, and numbers each opening with a serial. An opening closes the dialog before it, fills
 * a request and hands it to the display, which Update, Draw and Wait then drive. The tables have
 * to be loaded before a row is opened, through NetCommonDlg_EnsureLoaded or NetCommonDlg_Reload,
 * as the rows are empty until then. Callers keep the serial to tell whether their dialog is still
 * the latest.
 */
#include "net/dialog/net_common_dialog.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "files/csv_cell_table.h"

namespace {

struct NamedValue {
    const char* name;
    int32_t value;
};

constexpr NamedValue kTypeNames[] = {
    {"eDlgType_Ok", kNetDlgOk},         {"eDlgType_Cancel", kNetDlgCancel}, {"eDlgType_YesNo", kNetDlgYesNo},
    {"eDlgType_OkCancel", kNetDlgOkCancel}, {"eDlgType_NoMenu", kNetDlgNoMenu}, {"eDlgType_Manual", kNetDlgManual},
};

constexpr NamedValue kKeyNames[] = {
    {"KEY_TEXT_MOVE_ON", 0},        {"KEY_TEXT_MOVE_V", 1},  {"KEY_TEXT_MOVE_H", 2},
    {"KEY_TEXT_RANKING", 3},        {"KEY_TEXT_OK", 4},      {"KEY_TEXT_CANCEL", 5},
    {"KEY_TEXT_ROOM", 6},           {"KEY_TEXT_RANKING2", 7}, {"KEY_TEXT_SEARCH_NO_HIT", 15},
    {"KEY_TEXT_SEARCH_NO_HIT_NO_OK", 16},
};

// Names must match exactly, including case; anything else gives the fallback.
int32_t FindName(const NamedValue* table, size_t count, const char* name, int32_t fallback) {
    for (size_t i = 0; i < count; ++i)
        if (std::strcmp(table[i].name, name) == 0) return table[i].value;
    return fallback;
}

// Until the online menus pick the pad that operates them, every pad may
// answer.
constexpr int32_t kAnyPlayer = -1;

CNetworkCommonDialog& Dlg() { return NetCommonDlg_Instance(); }

uint16_t NextSerial() {
    CNetworkCommonDialog& d = Dlg();
    // The counter has 16 bits, so after 65535 it wraps to 0 and is moved on to 1. Serial 0 is kept
    // for "nothing opened".
    if (++d.serialCounter == 0) d.serialCounter = 1;
    d.currentSerial = d.serialCounter;
    return d.currentSerial;
}

bool g_loaded = false;

}  // namespace

int32_t NetDlgType_FromName(const char* name) {
    // A null, empty or unknown type name gives an OK/Cancel box.
    return FindName(kTypeNames, std::size(kTypeNames), name ? name : "", kNetDlgOkCancel);
}

// -1 means no key text; OpenRow then leaves the request's key text alone.
int32_t NetDlgKey_FromName(const char* name) { return FindName(kKeyNames, std::size(kKeyNames), name ? name : "", -1); }

// Cuts UTF-8 text to at most `max` bytes. The first byte to be dropped decides: with max 6 and a
// three-byte character at bytes 4 to 6, the end backs off from 6 to 4 and the character goes as a
// whole. One that ends exactly at `max` is kept.
std::string NetDlg_CutText(const char* text, size_t max) {
    std::string cut = text ? text : "";
    if (cut.size() <= max) return cut;
    size_t end = max;
    // Back off continuation bytes so the last character stays whole.
    while (end > 0 && (static_cast<unsigned char>(cut[end]) & 0xC0) == 0x80) --end;
    cut.resize(end);
    return cut;
}

CNetworkCommonDialog::CNetworkCommonDialog() = default;

CNetworkCommonDialog::~CNetworkCommonDialog() { display.Clear(); }

CNetworkCommonDialog& NetCommonDlg_Instance() {
    static CNetworkCommonDialog instance;
    return instance;
}

bool NetCommonDlg_LoadTable() {
    CNetworkCommonDialog& d = Dlg();
    // Emptied first, so a failed load or a shorter file leaves no cells from the table before.
    NetCommonDlg_FreeTable();
    if (!d.tableFile.Load(kNetDlgTablePath)) return false;
    CsvCellTable table(d.tableFile.Data(), d.tableFile.Size());
    const uint32_t count = std::min<uint32_t>(table.RowCount(), kNetDlgRows);
    // Cells the file lacks stay empty strings, which OpenRow takes as not given.
    for (uint32_t row = 0; row < count; ++row)
        for (uint32_t column = 0; column < kNetDlgColumns; ++column)
            if (const char* cell = table.GetCell(column, row)) d.rows[row][column] = cell;
    return true;
}

bool NetCommonDlg_LoadKeyTable() {
    CNetworkCommonDialog& d = Dlg();
    NetCommonDlg_FreeKeyTable();
    if (!d.keyFile.Load(kNetDlgKeyTablePath)) return false;
    CsvCellTable table(d.keyFile.Data(), d.keyFile.Size());
    const uint32_t count = std::min<uint32_t>(table.RowCount(), kNetDlgKeyTexts);
    for (uint32_t row = 0; row < count; ++row)
        if (const char* cell = table.GetCell(0, row)) d.keyTexts[row] = NetDlg_CutText(cell, kNetDlgKeyTextMax);
    return true;
}

void NetCommonDlg_FreeTable() {
    CNetworkCommonDialog& d = Dlg();
    d.tableFile.Free();
    for (auto& row : d.rows)
        for (std::string& cell : row) cell.clear();
}

void NetCommonDlg_FreeKeyTable() {
    CNetworkCommonDialog& d = Dlg();
    d.keyFile.Free();
    for (std::string& text : d.keyTexts) text.clear();
}

void NetCommonDlg_EnsureLoaded() {
    if (g_loaded) return;
    // Set before loading and whatever the outcome, so a failed load is not tried again here;
    // NetCommonDlg_Reload does try again.
    g_loaded = true;
    NetCommonDlg_LoadTable();
    NetCommonDlg_LoadKeyTable();
}

void NetCommonDlg_Reload() {
    // The open dialog goes before the texts it was built from are replaced.
    NetCommonDlg_CloseAndReset();
    NetCommonDlg_FreeTable();
    NetCommonDlg_FreeKeyTable();
    g_loaded = true;
    NetCommonDlg_LoadTable();
    NetCommonDlg_LoadKeyTable();
}

namespace {
// The row's dialog; a detail, when given, is a line of its own after the
// row's first.
uint16_t OpenRow(int32_t row, int32_t priority, int32_t modalLayer, const std::string& detail) {
    CNetworkCommonDialog& d = Dlg();
    // This must come before currentRow is set, because closing puts it back to 0.
    NetCommonDlg_Close();
    d.priority = priority;
    d.currentRow = row;
    const uint16_t serial = NextSerial();
    // The columns are: 0 the default button id, 1 the box type, 2 the key text name, 3 and 4 the
    // message lines.
    const auto& cells = d.rows[row];
    std::vector<std::string> lines;
    if (!cells[3].empty()) lines.push_back(cells[3]);
    if (!detail.empty()) lines.push_back(detail);
    // The second line shows only together with the first. Cells "A" and "C" with detail "B" give
    // A, B, C; with the first cell empty, only B is left.
    if (!cells[3].empty() && !cells[4].empty()) lines.push_back(cells[4]);
    d.keyIndex = NetDlgKey_FromName(cells[2].c_str());
    CompatibleDialogRequest request;
    request.buttonKind = NetDlgType_FromName(cells[1].c_str());
    request.lines = std::move(lines);
    if (d.keyIndex >= 0) request.keyText = NetDlg_CutText(d.keyTexts[d.keyIndex].c_str(), kNetDlgKeyTextMax);
    // An empty or non-numeric cell gives 0.
    request.defaultButtonId = std::atoi(cells[0].c_str());
    request.answeringPad = kAnyPlayer;
    request.inputLevel = modalLayer;
    request.layer = priority;
    d.display.Open(request);
    return serial;
}
}  // namespace

uint16_t NetCommonDlg_Open(int32_t row, int32_t priority, int32_t modalLayer) {
    // A row outside the table would read past it: nothing opens.
    if (row < 0 || row >= kNetDlgRows) return 0;
    // Asking again for the current row keeps its dialog and serial, so a caller may repeat the
    // request every frame. The row stays current until NetCommonDlg_Close, even while the box is
    // already closing.
    if (row == Dlg().currentRow) return Dlg().currentSerial;
    return OpenRow(row, priority, modalLayer, {});
}

uint16_t NetCommonDlg_OpenWithDetail(int32_t row, const std::string& detail, int32_t priority, int32_t modalLayer) {
    if (row < 0 || row >= kNetDlgRows) return 0;
    // There is no shortcut for the current row here, since the detail may differ: each call builds
    // the dialog anew under a new serial.
    return OpenRow(row, priority, modalLayer, detail);
}

uint16_t NetCommonDlg_OpenText(int32_t type, const char* text, int32_t keyIndex, int32_t defaultId, int32_t,
                               int32_t priority) {
    CNetworkCommonDialog& d = Dlg();
    NetCommonDlg_Close();
    // Set after the close, which would zero it again.
    d.currentRow = kNetDlgTextRow;
    const uint16_t serial = NextSerial();
    d.keyIndex = keyIndex;
    d.priority = priority;
    CompatibleDialogRequest request;
    request.buttonKind = type;
    // A null text becomes one empty line. The text goes in as a single string, and splitText asks
    // the display to divide it.
    request.lines = {text ? text : ""};
    request.splitText = true;
    // The caller's key text index picks the key guide as a row's key name
    // does; an index outside the key table shows none.
    if (keyIndex >= 0 && keyIndex < kNetDlgKeyTexts)
        request.keyText = NetDlg_CutText(d.keyTexts[size_t(keyIndex)].c_str(), kNetDlgKeyTextMax);
    request.defaultButtonId = defaultId;
    // Pad 0 is named here, whereas OpenRow passes kAnyPlayer.
    request.answeringPad = 0;
    request.layer = priority;
    d.display.Open(request);
    return serial;
}

bool NetCommonDlg_Update() { return Dlg().display.Update(); }

void NetCommonDlg_Draw() { Dlg().display.Draw(); }

// Meant to be called each frame: true while the dialog still runs, false once it is over. Before
// answering false it closes the dialog, which frees currentRow so that the same row can be opened
// again.
bool NetCommonDlg_Wait(int32_t minFrames) {
    CCompatibleDialog& display = Dlg().display;
    if (!display.HoldsMessage()) {
        NetCommonDlg_Close();
        return false;
    }
    // A box without buttons is stepped here, as the update steps others.
    display.Update();
    if (display.Wait(minFrames)) return true;
    NetCommonDlg_Close();
    return false;
}

// Only starts the display's closing; currentRow and the serial stay as they are until
// NetCommonDlg_Close.
void NetCommonDlg_RequestClose() { Dlg().display.StartClose(); }

// currentSerial is left alone, so the dialog just closed still counts as the current one until the
// next opening or a reset.
void NetCommonDlg_Close() {
    CNetworkCommonDialog& d = Dlg();
    d.display.Clear();
    d.currentRow = 0;
}

void NetCommonDlg_Reset() {
    CNetworkCommonDialog& d = Dlg();
    d.display.Clear();
    d.currentRow = 0;
    d.keyIndex = -1;
    // Numbering starts again at 1, so a serial must not be kept across a reset: a later dialog can
    // get the same number.
    d.serialCounter = 0;
    d.currentSerial = 0;
}

void NetCommonDlg_CloseAndReset() {
    NetCommonDlg_Close();
    NetCommonDlg_Reset();
}

bool NetCommonDlg_IsOpen() { return Dlg().display.active; }

bool NetCommonDlg_IsShown() { return Dlg().display.IsShown(); }

// Zero is ruled out because a refused opening returns it and currentSerial holds it after a reset;
// the two would otherwise match.
bool NetCommonDlg_IsCurrentSerial(uint16_t serial) { return serial != 0 && serial == Dlg().currentSerial; }

bool NetCommonDlg_IsResultNoChoice() {
    const CSceneMessageDlg* dialog = Dlg().display.MessageDialog();
    // Both are needed: the close was flagged as the program's and a result has been set. Without a
    // message dialog the answer is false.
    return dialog && dialog->programClose && dialog->result != kDlgResultNone;
}

void NetCommonDlg_SetPriority(int32_t value) {
    CNetworkCommonDialog& d = Dlg();
    // The value lasts for the current dialog only, as the next opening stores its own priority.
    d.priority = value;
    d.display.SetLayer(value);
}

void NetCommonDlg_SetSubPriority(int32_t value) {
    // Nothing is stored when there is no message dialog, so a later one does not pick the value
    // up.
    if (CSceneMessageDlg* dialog = Dlg().display.MessageDialog()) dialog->textLayer = value;
}

// Can be null, as the checks in the functions above show, so test it before use.
CSceneMessageDlg* NetCommonDlg_Scene() { return Dlg().display.MessageDialog(); }

CCompatibleDialog& NetCommonDlg_Display() { return Dlg().display; }

int32_t NetCommonDlg_CurrentRow() { return Dlg().currentRow; }

const std::string& NetCommonDlg_Cell(int32_t row, int32_t column) {
    // Static, so the returned reference outlives the call. A reference to a real cell leads into
    // the table and reads empty once NetCommonDlg_FreeTable has run.
    static const std::string empty;
    if (row < 0 || row >= kNetDlgRows || column < 0 || column >= kNetDlgColumns) return empty;
    return Dlg().rows[row][column];
}
