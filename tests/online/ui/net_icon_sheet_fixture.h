// The online text tests' device with the default draw list and plain white
// icon sheets, 1024 x 1024 each, for the drawers that cut cells of the
// online icon sheet; Pieces reads back and clears what they queued.
#pragma once
#include "net_text_fixture.h"

#include <utility>
#include <vector>

#include "gfx/image_file.h"
#include "online/res/resource_record.h"
#include "support/queued_pieces.h"

class NetIconSheetTest : public NetTextTest {
protected:
    void SetUp() override {
        NetTextTest::SetUp();
        DrawList_InitDefault();
        LoadSheets();
    }
    void TearDown() override {
        for (DxTexHandle& sheet : g_NetMenuRes.texIconSheet) DxTex_Release(std::exchange(sheet, nullptr));
        DrawList_FreeDefault();
        NetTextTest::TearDown();
    }
    // Every icon sheet plain white (the ones held released first).
    static void LoadSheets() {
        ImagePixels pixels;
        pixels.width = pixels.height = 1024;
        pixels.argb.assign(size_t(1024) * 1024, kWhite);
        for (DxTexHandle& sheet : g_NetMenuRes.texIconSheet) {
            DxTex_Release(sheet);
            sheet = DxTex_CreateFromPixels(pixels);
        }
    }
    static std::vector<QueuedPiece::Place> Pieces() {
        std::vector<QueuedPiece::Place> places;
        for (const QueuedPiece& piece : QueuedPieces()) places.push_back(piece.Where());
        DrawList_Reset(nullptr);
        return places;
    }
};
