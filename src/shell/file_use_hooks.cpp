/*
 * Hands file reports straight back, and separately offers a duplicate-free list append and the
 * derivation of a pack name from a path.
 */
#include "shell/file_use_hooks.h"

#include <algorithm>

#include "files/dx_file.h"

namespace {
constexpr const char* kPackPrefix = "PackFile/talk/";
}  // namespace

const char* FileUse_Report(const char* path) { return path; }
const char* FileUse_ReportMusic(const char* path) { return path; }
int32_t FileUse_ReportPattern(int32_t flag, const char*) { return flag; }
void* FileUse_ReportPair(const char*, void* buffer, int32_t*) { return buffer; }
void FileUse_Pause(int32_t) {}
bool FileUse_RecorderExists() { return false; }
void FileUse_Release() {}

int32_t FileUse_AddToList(std::vector<std::string>& list, const char* text) {
    if (std::find(list.begin(), list.end(), text) != list.end()) return 0;
    list.emplace_back(text);
    return 1;
}

std::string FileUse_PackName(const char* path) {
    std::string normal;
    DxFile_NormalizePath(normal, path);
    const size_t slash = normal.find_last_of('/');
    const size_t dot = normal.find_last_of('.');
    // Only a dot after the last slash starts an extension, so a normalised "a.b/c" stays whole and
    // "a.b/c.txt" gives "PackFile/talk/a.b/c.pac".
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) normal.erase(dot);
    return kPackPrefix + normal + ".pac";
}
