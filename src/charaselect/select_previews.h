// The per-side previews of the select screen: the fighter under a side's
// cursor standing in the side's colour. A request loads the character's data
// set and palettes when the character changed (small files, read on the game
// thread as the request comes) and selects the colour; the draw shows the
// first frame of its first pattern, side 1 facing left.
#pragma once
#include <cstdint>

#include "sprite/chara_data_set.h"

constexpr int32_t kCharaSelPreviewLayer = 730;

class CharaSelPreview {
public:
    // Shows `chara` in `colour`; -1 shows nothing. A character whose data
    // cannot be read shows nothing too.
    void Request(int32_t chara, int32_t colour);
    // The fighter's foot point at (x, y), `scale` times its size.
    void Draw(int32_t x, int32_t y, float scale, bool faceLeft);
    void Release();

    int32_t Chara() const { return chara_; }
    bool Loaded() const { return loaded_; }

private:
    int32_t chara_ = -1;
    int32_t colour_ = -1;
    bool loaded_ = false;
    CCharaDataSet set_;
};
