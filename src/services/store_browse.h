// The store entry's browse: opened, updated, then asked to show the game's
// own store page, closed and deleted, over two frames. Game thread only.
//
// States: 0 idle, 1 opened, 7 ready to show the store. A second Open
// without Close, or an Update in any state but 1, is refused and marks the
// browse closed, after which OpenStoreOverlay shows nothing.
//
// This platform has no store to show: the page request is written to the
// log with the page's id, and nothing is opened.
#pragma once
#include <cstdint>

enum StoreBrowseState : int32_t {
    kStoreBrowseIdle = 0,
    kStoreBrowseOpened = 1,
    kStoreBrowseReady = 7,
};

// The game's own store page.
constexpr uint32_t kStorePageAppId = 1;
// Add to cart and show the store.
constexpr int32_t kStorePageAddToCartAndShow = 2;

class StoreCategoryBrowse {
public:
    StoreCategoryBrowse() = default;
    ~StoreCategoryBrowse() { state_ = kStoreBrowseIdle; }
    StoreCategoryBrowse(const StoreCategoryBrowse&) = delete;
    StoreCategoryBrowse& operator=(const StoreCategoryBrowse&) = delete;

    bool Open(int32_t unused);
    bool Update();
    // Asks for the store page once the browse is ready; always false.
    bool OpenStoreOverlay();
    void Close() { state_ = kStoreBrowseIdle; }

    bool Closed() const { return closed_; }
    int32_t State() const { return state_; }

private:
    bool closed_ = false;
    int32_t state_ = kStoreBrowseIdle;
};
