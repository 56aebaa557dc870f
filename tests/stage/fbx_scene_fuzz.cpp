// libFuzzer target: any block given to the scene reader is read within its
// bounds, and whatever it accepts writes and reads back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "stage/fbx_scene_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A copy of exactly the input's size, so any read past it is caught.
    const std::vector<uint8_t> block(data, data + size);
    CFbxExp_Scene scene;
    if (FbxExpScene_ReadBlock(scene, block.data(), block.size()) != FbxExpReadResult::Read) return 0;
    const std::vector<uint8_t> written = FbxExpScene_Write(scene);
    CFbxExp_Scene again;
    if (FbxExpScene_ReadBlock(again, written.data(), written.size()) != FbxExpReadResult::Read ||
        FbxExpScene_Write(again) != written)
        std::abort();
    return 0;
}
