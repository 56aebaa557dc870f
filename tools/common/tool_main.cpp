/*
 * Runs a tool's work, turning what it throws into one stderr line and status 1, and gives it file
 * access that throws ToolError with the path. Tool_Main stores the name Report prints, so it must
 * run first for messages to carry it. Reads and writes clear errno before they open a file,
 * because Reason looks at it afterwards.
 */
#include "tool_main.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <new>

namespace fs = std::filesystem;

namespace {

const char* g_toolName = "talvorin-tool";

void Report(const std::string& what, const fs::path& path) {
    if (path.empty())
        std::fprintf(stderr, "%s: %s\n", g_toolName, what.c_str());
    else
        std::fprintf(stderr, "%s: %s (%s)\n", g_toolName, what.c_str(), path.c_str());
}

// What the system said about the last failed call, or the fallback.
std::string Reason(const char* fallback) { return errno ? std::strerror(errno) : fallback; }

// The kind of entry at the path (not_found when there is none).
fs::file_status Look(const fs::path& path) {
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    // A missing entry also sets ec, but it is left for the callers to word; other errors, such as
    // a denied folder, throw here.
    if (ec && status.type() != fs::file_type::not_found) throw ToolError("cannot look at it: " + ec.message(), path);
    return status;
}

}  // namespace

ToolError::ToolError(const std::string& what, const fs::path& path) : std::runtime_error(what), m_path(path) {}

int Tool_Main(const char* name, int argc, char** argv, int (*run)(int argc, char** argv)) {
    g_toolName = name;
    try {
        return run(argc, argv);
    } catch (const ToolError& error) {
        // The specific types come before std::exception, which would otherwise catch them and lose
        // the path.
        Report(error.what(), error.Path());
    } catch (const fs::filesystem_error& error) {
        Report(error.code().message(), error.path1());
    } catch (const std::bad_alloc&) {
        Report("out of memory", {});
    } catch (const std::exception& error) {
        Report(error.what(), {});
    }
    return 1;
}

int Tool_Fail(const std::string& what, const fs::path& path) {
    Report(what, path);
    return 1;
}

void Tool_RequireFolder(const fs::path& path) {
    const fs::file_status status = Look(path);
    if (!fs::exists(status)) throw ToolError("no such folder", path);
    if (!fs::is_directory(status)) throw ToolError("not a folder", path);
}

std::string Tool_ReadFile(const fs::path& path) {
    const fs::file_status status = Look(path);
    if (!fs::exists(status)) throw ToolError("no such file", path);
    if (fs::is_directory(status)) throw ToolError("a folder, not a file", path);
    // Successful calls do not reset errno, so an old value could be reported as the reason.
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ToolError("cannot read: " + Reason("open failed"), path);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw ToolError("cannot read: " + Reason("read failed"), path);
    return bytes;
}

void Tool_WriteFile(const fs::path& path, const void* data, size_t size) {
    std::error_code ec;
    if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
    if (ec) throw ToolError("cannot make the folder: " + ec.message(), path.parent_path());
    fs::path temporary = path;
    // Appending keeps the temporary file in the target's folder (a.pat becomes a.pat.tmp), so the
    // rename stays on one filesystem.
    temporary += ".tmp";
    errno = 0;
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(static_cast<const char*>(data), std::streamsize(size));
        // Closing flushes the buffer, so a disk that fills up late still shows in the check below.
        out.close();
        if (!out) {
            // Taken before the removal, which may change errno.
            const std::string reason = Reason("write failed");
            fs::remove(temporary, ec);
            throw ToolError("cannot write: " + reason, path);
        }
    }
    fs::rename(temporary, path, ec);
    if (ec) {
        // Copied first, because remove overwrites ec.
        const std::string reason = ec.message();
        fs::remove(temporary, ec);
        throw ToolError("cannot write: " + reason, path);
    }
}
