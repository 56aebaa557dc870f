/*
 * Keeps one layer number in step across the dialog record, the open dialog object and the
 * connection check's messages.
 */
#include "net/net_dialog_layer.h"

NetCommonDialog g_NetCommonDialog;
int32_t g_NetConnectCheckMessageLayer = 0;
NetFontScaleRecord g_NetFontScale;

void NetCommonDlg_SetLayer(int32_t layer) {
    NetCommonDialog& dialog = g_NetCommonDialog;
    dialog.layer = layer;
    // The kind picks which pointer is followed; when that pointer is null, only the stored layer
    // changes.
    if (dialog.kind == kNetCommonDlgMessage && dialog.message) {
        dialog.message->layer = layer;
        dialog.message->textLayer = layer;
    } else if (dialog.kind == kNetCommonDlgList && dialog.list) {
        dialog.list->layer = layer;
    }
}

int32_t SysDialog_SetParam(int32_t layer) {
    g_NetConnectCheckMessageLayer = layer;
    NetCommonDlg_SetLayer(layer);
    return layer;
}

int32_t ReplayList_DateColumnX() {
    g_NetFontScale = NetFontScaleRecord{};
    return kReplayListDateColumnX;
}
