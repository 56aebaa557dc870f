// Start-up and error handling shared by the data tools. Each tool's main hands
// its work to Tool_Main, so that a file or folder that is missing, unreadable
// or unwritable ends the run with one line on stderr,
//     talvorin-xxx: <what> (<path>)
// and status 1, never with an uncaught exception.
#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

// A failure that ends the tool's run: what went wrong, with which path.
class ToolError : public std::runtime_error {
public:
    ToolError(const std::string& what, const std::filesystem::path& path);
    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

// Runs run(argc, argv) as the tool called name: its status, or 1 once the
// message for an error it raised is printed.
int Tool_Main(const char* name, int argc, char** argv, int (*run)(int argc, char** argv));

// Prints "<tool>: <what> (<path>)" and answers 1, for a failure the tool
// reports and goes on after (one bad description among many).
int Tool_Fail(const std::string& what, const std::filesystem::path& path);

// Raise a ToolError unless the path is a folder / a readable file.
void Tool_RequireFolder(const std::filesystem::path& path);
std::string Tool_ReadFile(const std::filesystem::path& path);

// Writes the file whole: its folder is made, the bytes go to a temporary name
// that is then renamed, so a failed run never leaves half a file.
void Tool_WriteFile(const std::filesystem::path& path, const void* data, size_t size);
inline void Tool_WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    Tool_WriteFile(path, bytes.data(), bytes.size());
}
