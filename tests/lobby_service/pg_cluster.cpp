/*
 * Finds PostgreSQL's programs, creates a cluster in a fresh temporary folder and starts its
 * server; the destructor stops the server and deletes the folder. Start fills the members step by
 * step and the destructor acts on whichever are set, so a Start that fails halfway still cleans
 * up. The programs run through the shell, with their output kept in logs inside the folder that
 * become the error text.
 */
#include "pg_cluster.h"

#include <pwd.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// The newest server programs: /usr/lib/postgresql/<version>/bin on Debian,
// or on the PATH.
std::string FindServerPrograms() {
    std::string best;
    int bestVersion = -1;
    // With an error code, a missing folder gives an empty loop instead of an exception, and the
    // search goes on to the PATH.
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator("/usr/lib/postgresql", ignored)) {
        // Versions compare as numbers, so 10 beats 9, which a comparison of the names as text
        // would reverse.
        const int version = std::atoi(entry.path().filename().c_str());
        if (version > bestVersion && std::filesystem::exists(entry.path() / "bin" / "initdb") &&
            std::filesystem::exists(entry.path() / "bin" / "pg_ctl")) {
            bestVersion = version;
            best = (entry.path() / "bin").string();
        }
    }
    if (!best.empty()) return best;
    std::istringstream path(std::getenv("PATH") ? std::getenv("PATH") : "");
    std::string folder;
    while (std::getline(path, folder, ':'))
        if (!folder.empty() && std::filesystem::exists(folder + "/initdb") && std::filesystem::exists(folder + "/pg_ctl"))
            return folder;
    return {};
}

std::string ReadLog(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

bool PgCluster::Start(std::string* error, bool* missing) {
    *missing = false;
    bin_ = FindServerPrograms();
    if (bin_.empty()) {
        *missing = true;
        *error = "PostgreSQL's server programs (initdb, pg_ctl) are not installed";
        return false;
    }
    // Under root the server runs as another user, who must reach the folder:
    // /tmp, whatever TMPDIR says.
    const std::filesystem::path base = geteuid() == 0 ? std::filesystem::path("/tmp") : std::filesystem::temp_directory_path();
    std::string pattern = (base / "talvorin-pg-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        *error = "cannot make a temporary folder";
        return false;
    }
    // Set only once mkdtemp has made the folder, because the destructor deletes whatever folder_
    // names.
    folder_ = pattern;
    if (geteuid() == 0) {
        const passwd* user = getpwnam("postgres");
        if (!user) user = getpwnam("nobody");
        // mkdtemp makes the folder accessible to its owner alone, so without the chown the other
        // user could not enter it.
        if (!user || chown(folder_.c_str(), user->pw_uid, user->pw_gid) != 0) {
            *error = "running as root and no user to run PostgreSQL as";
            return false;
        }
        runAs_ = "setpriv --reuid=" + std::to_string(user->pw_uid) + " --regid=" + std::to_string(user->pw_gid) +
                 " --clear-groups ";
    }
    // The folder's name comes from mkdtemp (letters and digits only).
    const std::string log = folder_ + "/log";
    const std::string init = runAs_ + bin_ + "/initdb -D " + folder_ + "/data -U talvorin -A trust -E UTF8 --no-locale --no-sync >" +
                             log + " 2>&1";
    // -w waits until the server accepts connections, so the connection string is usable when Start
    // returns. With no TCP address, port 5432 only names the socket file in this folder, and
    // clusters running side by side do not collide. -F skips syncing to disk, as the data is
    // thrown away.
    const std::string start = runAs_ + bin_ + "/pg_ctl -D " + folder_ + "/data -l " + folder_ + "/server.log -w -o \"-k " +
                              folder_ + " -c listen_addresses='' -p 5432 -F\" start >>" + log + " 2>&1";
    if (std::system(init.c_str()) != 0 || std::system(start.c_str()) != 0) {
        *error = "the cluster did not start:\n" + ReadLog(log) + ReadLog(folder_ + "/server.log");
        return false;
    }
    running_ = true;
    // libpq takes a host that begins with a slash as the folder of a Unix socket.
    connection_ = "host=" + folder_ + " port=5432 user=talvorin dbname=postgres";
    return true;
}

PgCluster::~PgCluster() {
    // The server must stop before its files are deleted. Immediate mode skips an orderly shutdown,
    // which data about to be removed does not need.
    if (running_) {
        const std::string stop = runAs_ + bin_ + "/pg_ctl -D " + folder_ + "/data -m immediate -w stop >/dev/null 2>&1";
        (void)std::system(stop.c_str());
    }
    if (!folder_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
}
