// The draw layer of the online menus' common dialogs and of the system
// messages the connection check shows, so that a screen can put them above
// or below its own drawing, and the online font's drawing scale that the
// replay list's date column resets.
#pragma once
#include <cstdint>

enum NetCommonDlgKind : int32_t {
    kNetCommonDlgNone = -1,
    kNetCommonDlgMessage = 0,
    kNetCommonDlgList = 1,
};

struct NetMessageDialog {
    int32_t layer = 0;
    int32_t textLayer = 0;
};
struct NetListDialog {
    int32_t layer = 0;
};

// The open common dialog (its kind and objects belong to the online menus).
struct NetCommonDialog {
    int32_t kind = kNetCommonDlgNone;
    int32_t layer = 0;
    NetMessageDialog* message = nullptr;
    NetListDialog* list = nullptr;
};
extern NetCommonDialog g_NetCommonDialog;
// The layer the connection check's system messages draw on (0 once reset).
extern int32_t g_NetConnectCheckMessageLayer;

// The online font's drawing scale, x and y in percent.
struct NetFontScaleRecord {
    int32_t x = 100;
    int32_t y = 100;
};
extern NetFontScaleRecord g_NetFontScale;

constexpr int32_t kReplayListDateColumnX = 829;

// Stores the layer for the next dialog and moves the open one to it.
void NetCommonDlg_SetLayer(int32_t layer);
// The common dialogs and the connection check's messages to this layer;
// the layer.
int32_t SysDialog_SetParam(int32_t layer);
// The replay list's date column: the online font back to 100 %, then 829.
int32_t ReplayList_DateColumnX();
