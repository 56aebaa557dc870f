/*
 * Keeps the player's id, language and name in a small text file of key=value lines and serves them
 * under one mutex. The id is cached after its first use, and a language once it is set; the name
 * is read from the file at each call. The file helpers take no lock: the public functions hold it
 * around them.
 */
#include "platform/store/store_user.h"

#include <pwd.h>
#include <unistd.h>

#include <cinttypes>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <mutex>
#include <random>
#include <sstream>

#include "platform/os/folders.h"

namespace {

std::mutex g_lock;
uint64_t g_id = 0;
std::string g_language;

std::string UserFile() { return Os_UserFolder() + "/store_user.txt"; }

// The "key=value" lines of the user file.
std::string ReadKey(const std::string& text, const std::string& key) {
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        // A file saved with CRLF line ends would otherwise leave a '\r' at the end of the value.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // The comparison includes the '=', so "id" does not match a line "idx=5". The first
        // matching line wins.
        if (line.compare(0, key.size() + 1, key + "=") == 0) return line.substr(key.size() + 1);
    }
    return {};
}

std::string ReadUserFile() {
    // A missing file yields an empty text, which the callers treat as having no keys.
    std::ifstream in(UserFile(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

uint64_t NewId() {
    std::random_device device;
    uint64_t id = 0;
    while (id == 0) id = (uint64_t(device()) << 32) ^ uint64_t(device());
    return id;
}

// Keeps the file whole: written under a temporary name, then renamed. The
// name line the player wrote stays.
void WriteUserFile(uint64_t id, const std::string& language, const std::string& name) {
    if (!Os_MakeFolders(Os_UserFolder())) return;
    const std::string target = UserFile();
    // The process id keeps two processes from writing the same temporary file.
    const std::string temporary = target + ".tmp." + std::to_string(getpid());
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << "id=" << id << "\n";
        if (!language.empty()) out << "language=" << language << "\n";
        if (!name.empty()) out << "name=" << name << "\n";
        // Write errors must show before the rename, or a cut-off file would replace the good one.
        if (!out.flush()) {
            std::remove(temporary.c_str());
            return;
        }
    }
    if (std::rename(temporary.c_str(), target.c_str()) != 0) std::remove(temporary.c_str());
}

}  // namespace

uint64_t StoreUser_Id() {
    std::lock_guard<std::mutex> lock(g_lock);
    if (g_id != 0) return g_id;
    const std::string text = ReadUserFile();
    uint64_t id = 0;
    // A missing, unreadable or zero id leads to a new one; language and name are carried over
    // because the file is rewritten from scratch.
    if (std::sscanf(ReadKey(text, "id").c_str(), "%" SCNu64, &id) != 1 || id == 0) {
        id = NewId();
        WriteUserFile(id, ReadKey(text, "language"), ReadKey(text, "name"));
    }
    g_id = id;
    return g_id;
}

void StoreUser_Reset() {
    std::lock_guard<std::mutex> lock(g_lock);
    g_id = 0;
    g_language.clear();
}

int64_t StoreUser_ServerTime() { return int64_t(std::time(nullptr)); }

std::string StoreUser_Language() {
    std::lock_guard<std::mutex> lock(g_lock);
    if (!g_language.empty()) return g_language;
    const std::string fromFile = ReadKey(ReadUserFile(), "language");
    return fromFile.empty() ? "english" : fromFile;
}

void StoreUser_SetLanguage(const std::string& language) {
    std::lock_guard<std::mutex> lock(g_lock);
    // Held in memory, not written to the file; an empty language makes the getter read the file
    // again.
    g_language = language;
}

std::string StoreUser_PersonaName() {
    std::lock_guard<std::mutex> lock(g_lock);
    if (std::string name = ReadKey(ReadUserFile(), "name"); !name.empty()) return name;
    passwd entry{};
    passwd* found = nullptr;
    char buffer[1024];
    // getpwuid_r also returns 0 when the account does not exist, so found has to be checked as
    // well.
    if (getpwuid_r(getuid(), &entry, buffer, sizeof buffer, &found) == 0 && found && found->pw_name) return found->pw_name;
    return {};
}
