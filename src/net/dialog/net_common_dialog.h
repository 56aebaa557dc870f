// The online part's common dialog: every message, question and error box of
// the online screens is one row of "grpdat/Network/csv/dialog.csv". A caller
// opens a row by number, steps and draws the dialog each frame until the
// player answers (NetCommonDlg_Update, or NetCommonDlg_Wait for a box
// without buttons), reads the answer from the scene dialog and closes it.
//
// What shows goes through the one compatible dialog the common dialog holds
// (online/dialogs/compatible_dialog.h): a table row opens its message form;
// the online screens may open a screen-side notice on it, which the common
// dialog then steps, waits for and draws the same way.
//
// Row layout (five cells): default button id (decimal; the button with that
// id gets the cursor), dialog type ("eDlgType_*"), key guide ("KEY_TEXT_*",
// an entry of "grpdat/Network/csv/dialog_key.csv"), first and second text
// line. Only rows 0 to 195 exist; row 0 never opens (the current row 0 means
// none), a row outside the table opens nothing and answers serial 0, and
// 196 marks a dialog with a caller's text. A key text longer than 255 bytes
// is cut at a character boundary. A missing table leaves every row empty: an
// OK/Cancel box without text.
//
// Every opened dialog gets a serial (1 to 65535, never 0); a menu keeps the
// serial of its dialog and closes the common dialog on leaving only while
// that serial is still current. One global instance, game thread only.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "files/file_text.h"
#include "online/dialogs/compatible_dialog.h"

constexpr const char* kNetDlgTablePath = "grpdat/Network/csv/dialog.csv";
constexpr const char* kNetDlgKeyTablePath = "grpdat/Network/csv/dialog_key.csv";
constexpr int32_t kNetDlgRows = 196;
constexpr int32_t kNetDlgColumns = 5;
constexpr int32_t kNetDlgTextRow = 196;
constexpr int32_t kNetDlgKeyTexts = 25;
constexpr size_t kNetDlgKeyTextMax = kDlgKeyGuideSize - 1;

enum NetDlgType : int32_t {
    kNetDlgOk = 0,
    kNetDlgCancel = 1,
    kNetDlgYesNo = 2,
    kNetDlgOkCancel = 3,
    kNetDlgNoMenu = 4,
    kNetDlgManual = 5,
};

// The type value of a type name ("eDlgType_Ok" ...; anything else OK/Cancel)
// and the key text index of a key name (-1 for none or an unknown name).
int32_t NetDlgType_FromName(const char* name);
int32_t NetDlgKey_FromName(const char* name);
// text cut to at most max bytes without splitting a UTF-8 character.
std::string NetDlg_CutText(const char* text, size_t max);

class CNetworkCommonDialog {
public:
    CNetworkCommonDialog();
    virtual ~CNetworkCommonDialog();
    CNetworkCommonDialog(const CNetworkCommonDialog&) = delete;
    CNetworkCommonDialog& operator=(const CNetworkCommonDialog&) = delete;

    CCompatibleDialog display;
    FileText tableFile;
    std::array<std::array<std::string, kNetDlgColumns>, kNetDlgRows> rows;
    FileText keyFile;
    std::array<std::string, kNetDlgKeyTexts> keyTexts;
    int32_t currentRow = 0;
    int32_t priority = 0;
    int32_t keyIndex = -1;
    uint16_t serialCounter = 0;
    uint16_t currentSerial = 0;
};

CNetworkCommonDialog& NetCommonDlg_Instance();

bool NetCommonDlg_LoadTable();
bool NetCommonDlg_LoadKeyTable();
void NetCommonDlg_FreeTable();
void NetCommonDlg_FreeKeyTable();
// Loads both tables once; later calls do nothing (the online path calls it
// before its first dialog).
void NetCommonDlg_EnsureLoaded();
// A language change: the open dialog closed, serials reset, both tables
// read again in the new language.
void NetCommonDlg_Reload();

uint16_t NetCommonDlg_Open(int32_t row, int32_t priority, int32_t modalLayer);
// The row's dialog opened again (also when it shows), with a line after its
// first that only the caller knows, such as why a service refused.
uint16_t NetCommonDlg_OpenWithDetail(int32_t row, const std::string& detail, int32_t priority, int32_t modalLayer);
uint16_t NetCommonDlg_OpenText(int32_t type, const char* text, int32_t keyIndex, int32_t defaultId, int32_t unused,
                               int32_t priority);
bool NetCommonDlg_Update();
void NetCommonDlg_Draw();
bool NetCommonDlg_Wait(int32_t minFrames);
void NetCommonDlg_RequestClose();
void NetCommonDlg_Close();
void NetCommonDlg_Reset();
void NetCommonDlg_CloseAndReset();
bool NetCommonDlg_IsOpen();
bool NetCommonDlg_IsShown();
bool NetCommonDlg_IsCurrentSerial(uint16_t serial);
// The dialog was closed by the program rather than answered.
bool NetCommonDlg_IsResultNoChoice();
void NetCommonDlg_SetPriority(int32_t value);
void NetCommonDlg_SetSubPriority(int32_t value);
// The scene dialog on screen (null when none): its result is the answer.
CSceneMessageDlg* NetCommonDlg_Scene();
// The compatible dialog itself, for the screens that open a notice on it.
CCompatibleDialog& NetCommonDlg_Display();
int32_t NetCommonDlg_CurrentRow();
// A cell of the table (empty outside it).
const std::string& NetCommonDlg_Cell(int32_t row, int32_t column);
