// Points the online font's text and number channels at one draw list (a
// render texture's while it is painted) and puts the previous lists back
// when the scope ends.
#pragma once
#include "online/ui/net_font.h"

class NetProfileDrawTarget {
public:
    explicit NetProfileDrawTarget(DxDrawList* list)
        : text_(g_NetFontState.textDrawList), number_(g_NetFontState.numberDrawList) {
        NetFont_SetDrawList(list);
        NetFont_SetNumberDrawList(list);
    }
    ~NetProfileDrawTarget() {
        g_NetFontState.textDrawList = text_;
        g_NetFontState.numberDrawList = number_;
    }
    NetProfileDrawTarget(const NetProfileDrawTarget&) = delete;
    NetProfileDrawTarget& operator=(const NetProfileDrawTarget&) = delete;

private:
    DxDrawList* text_;
    DxDrawList* number_;
};
