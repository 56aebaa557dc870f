#include "services/store_browse.h"

#include "platform/os/log.h"

bool StoreCategoryBrowse::Open(int32_t) {
    if (state_ != kStoreBrowseIdle) {
        closed_ = true;
        return false;
    }
    closed_ = false;
    state_ = kStoreBrowseOpened;
    return true;
}

bool StoreCategoryBrowse::Update() {
    if (state_ != kStoreBrowseOpened) {
        closed_ = true;
        return false;
    }
    state_ = kStoreBrowseReady;
    return true;
}

bool StoreCategoryBrowse::OpenStoreOverlay() {
    // Only a browse that is ready has the bit of value 4 in its state.
    if (!closed_ && (state_ & 4))
        Log_Line("store: no store overlay on this platform; store page %u (flags %d) not shown", kStorePageAppId,
                 kStorePageAddToCartAndShow);
    return false;
}
