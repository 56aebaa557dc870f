/*
 * Keeps the game and user folder paths behind one lock and does the folder work around them. The
 * user folder stays empty until it is first asked for; then the default is worked out from the
 * environment and kept.
 */
#include "platform/os/folders.h"

#include <cstdlib>
#include <filesystem>
#include <mutex>

#include "platform/os/file_io.h"

namespace {
std::mutex g_foldersLock;
std::string g_gameFolder = ".";
std::string g_userFolder;

std::string DefaultUserFolder() {
    // A variable that is set but empty counts as unset.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/talvorin";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/talvorin";
    return "./userdata";
}
}  // namespace

void Os_SetGameFolder(const std::string& path) {
    std::lock_guard<std::mutex> lock(g_foldersLock);
    g_gameFolder = path.empty() ? "." : path;
}

const std::string& Os_GameFolder() {
    std::lock_guard<std::mutex> lock(g_foldersLock);
    return g_gameFolder;
}

void Os_SetUserFolder(const std::string& path) {
    std::lock_guard<std::mutex> lock(g_foldersLock);
    g_userFolder = path;
}

const std::string& Os_UserFolder() {
    std::lock_guard<std::mutex> lock(g_foldersLock);
    // Setting an empty path therefore brings the default back at the next call.
    if (g_userFolder.empty()) g_userFolder = DefaultUserFolder();
    return g_userFolder;
}

bool Os_MakeFolders(const std::string& path) {
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    // create_directories also answers false for a folder that already exists, so the result comes
    // from looking again.
    return std::filesystem::is_directory(path, ec);
}

bool Os_FolderIsWritable(const std::string& path) {
    if (!Os_MakeFolders(path)) return false;
    std::string probe;
    // Only creating a real file shows that writing works; permission bits say nothing of a
    // read-only mount.
    const OsFile file = Os_CreateTemporary(path + "/.write-test", &probe);
    if (file == kOsNoFile) return false;
    Os_Close(file);
    Os_RemoveFile(probe);
    return true;
}

std::string Os_AbsolutePath(const std::string& path) {
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(path, ec);
    // Normalised as text only: links are not resolved.
    return ec ? path : absolute.lexically_normal().string();
}
