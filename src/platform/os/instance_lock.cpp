#include "platform/os/instance_lock.h"

#include "platform/os/folders.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

bool Os_ClaimSingleInstance(const std::string& title) {
    // The descriptor is never closed: the lock lives exactly as long as the
    // process, as a named mutex whose handle stays open would.
    static int s_fd = -1;
    if (s_fd >= 0) return true;
    const std::string folder = Os_UserFolder();
    Os_MakeFolders(folder);
    const std::string path = folder + "/" + title + ".lock";
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return true;  // an unwritable user folder must not keep the game from starting
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        close(fd);
        return false;
    }
    s_fd = fd;
    return true;
}
