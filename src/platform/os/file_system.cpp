/*
 * Asks stat what a path is and readdir what a folder holds, turning failures into empty answers.
 */
#include "platform/os/file_system.h"

#include <dirent.h>
#include <sys/stat.h>

OsPathInfo Os_PathInfo(const std::string& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) return {};
    // Whatever is not a folder counts as File, devices and pipes included.
    return {S_ISDIR(info.st_mode) ? OsPathKind::Folder : OsPathKind::File,
            int64_t(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec};
}

std::vector<std::string> Os_ListFolder(const std::string& path) {
    std::vector<std::string> names;
    if (DIR* dir = opendir(path.c_str())) {
        while (const dirent* entry = readdir(dir)) names.emplace_back(entry->d_name);
        closedir(dir);
    }
    return names;
}
