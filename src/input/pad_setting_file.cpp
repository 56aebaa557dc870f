/*
 * Converts the 64 entries to and from little-endian bytes and passes those bytes through the file
 * layer. Loading reads into a fixed buffer and parses just the bytes that arrived; saving encodes
 * the full image first, then makes the folder and hands the image over in one write.
 */
#include "input/pad_setting_file.h"

#include <algorithm>

#include "files/byte_reader.h"
#include "files/byte_writer.h"
#include "files/dx_file.h"
#include "files/disk_file.h"
#include "files/disk_path.h"
#include "platform/os/log.h"

int32_t PadSettingFile_Parse(const uint8_t* image, size_t size, int32_t out[kPadSettingFileEntries]) {
    std::fill_n(out, kPadSettingFileEntries, 0);
    ByteReader reader(image, size);
    // A tail of fewer than 4 bytes is dropped: an image of 10 bytes gives a count of 2 and leaves
    // out[2] to out[63] at 0.
    int32_t count = 0;
    while (count < kPadSettingFileEntries && reader.Remaining() >= 4) out[count++] = reader.LeI32();
    return count;
}

std::vector<uint8_t> PadSettingFile_Encode(const int32_t entries[kPadSettingFileEntries]) {
    std::vector<uint8_t> image;
    ByteWriter writer(image);
    for (int32_t i = 0; i < kPadSettingFileEntries; ++i) writer.LeI32(entries[i]);
    return image;
}

bool PadSettingFile_Load(const char* path, int32_t out[kPadSettingFileEntries]) {
    // No file is the defaults, as on every first run: nothing to tell.
    if (!DxFile_Exists(path)) return false;
    CDxFile file;
    if (!file.Open(path)) return false;
    // Never more than the 64 entries the format holds.
    uint8_t image[kPadSettingFileEntries * 4] = {};
    const uint32_t whole = file.GetSize();
    const uint32_t size = std::min<uint32_t>(whole, sizeof image);
    file.Read(image, sizeof image, size);
    // The read can deliver less than was asked for, so the smaller of the two sizes bounds the
    // parse.
    PadSettingFile_Parse(image, std::min<uint32_t>(file.GetTransferred(), size), out);
    if (whole != sizeof image)
        Log_Line("talvorin: the pad setting file \"%s\" is broken: %u bytes where %zu were expected; %s", path, whole,
                 sizeof image, whole < sizeof image ? "the entries it lacks read 0" : "the bytes past them are ignored");
    return true;
}

bool PadSettingFile_Save(const char* path, const int32_t entries[kPadSettingFileEntries]) {
    const std::vector<uint8_t> image = PadSettingFile_Encode(entries);
    std::string folder;
    DxFile_GetDirectory(folder, path);
    if (!folder.empty()) DxFile_MakeDirectories(folder.c_str());
    return DiskFile_WriteWhole(DiskPath_Locate(path, DiskPathUse::Write), image.data(), image.size());
}
