/*
 * Turns ini-style project text into a Kdx6ProjectInfo and back, and loads the data and cut images
 * it names. KDX6_LoadProject reads the file and hands its text to KDX6_ParseProject, which keeps
 * the project's path beside the listed names. The loaders resolve those names against that path
 * through Kdx6Project_FilePath, so the path must be set before they run.
 */
#include "sprite/kdx6_project.h"

#include <cstdio>
#include <cstdlib>

#include "files/dx_file.h"
#include "files/file_archiver.h"
#include "files/ini_file.h"
#include "sprite/kdx6_data_file.h"

namespace {

constexpr int kNameLength = 64;
constexpr int kFileNameLength = 256;

// A missing key and an empty value both come back as an empty string; a caller that must tell them
// apart asks GetValue itself.
std::string GetText(CIniFile& ini, const char* section, const char* key, int length) {
    std::vector<char> buffer(size_t(length), '\0');
    if (!ini.GetValue(section, key)) return {};
    ini.GetString(section, key, buffer.data(), length);
    return buffer.data();
}

int FileCount(CIniFile& ini, const char* section) {
    const char* value = ini.GetValue(section, "FileNum");
    return value ? std::atoi(value) : 0;
}

// Keys are zero-padded to the width: 7 gives File07 at width 2 and File007 at width 3. A gap in
// the numbering stays in the list as an empty name.
std::vector<std::string> ReadList(CIniFile& ini, const char* section, int count, int width) {
    std::vector<std::string> files;
    for (int i = 0; i < count; ++i) {
        char key[16];
        std::snprintf(key, sizeof key, "File%0*d", width, i);
        files.push_back(GetText(ini, section, key, kFileNameLength));
    }
    return files;
}

std::vector<uint8_t> ReadWhole(const std::string& path) {
    CDxFile file;
    if (!file.Open(path.c_str()) || !file.StartRead(nullptr, 0, 0)) return {};
    const uint32_t size = file.GetTransferred();
    auto* bytes = static_cast<uint8_t*>(file.TakeData());
    if (!bytes) return {};
    std::vector<uint8_t> data(bytes, bytes + size);
    // The taken buffer is released here, once the vector holds its own copy.
    FileArchiver_FreeData(bytes);
    return data;
}

void WriteList(std::string& out, const char* section, const std::vector<std::string>& files, int width) {
    if (files.empty()) return;
    out += "[" + std::string(section) + "]\r\nFileNum=" + std::to_string(files.size()) + "\r\n";
    for (size_t i = 0; i < files.size(); ++i) {
        char key[16];
        std::snprintf(key, sizeof key, "File%0*d", width, int(i));
        out += std::string(key) + "=" + files[i] + "\r\n";
    }
}

// Parser and writer both take the width from here, so the keys match: 99 files end at File98, 100
// files at File099.
int DataKeyWidth(size_t count) { return count >= 100 ? 3 : 2; }

}  // namespace

std::unique_ptr<Kdx6ProjectInfo> KDX6_ParseProject(const char* text, const char* path) {
    CIniFile ini;
    if (!ini.Attach(text)) return nullptr;
    auto project = std::make_unique<Kdx6ProjectInfo>();
    project->path = path;
    project->name = GetText(ini, "System", "ProjectName", kNameLength);
    if (project->name.empty()) {
        if (!ini.GetValue("Project", "File") && !ini.GetValue("System", "ProjectName")) return nullptr;
        project->name = GetText(ini, "Project", "File", kNameLength);
    }
    const int dataCount = FileCount(ini, "DataFile");
    // Above the limit no list is read and the project carries just its path and name; the cut and
    // pattern-animation counts below are clamped instead.
    if (dataCount > kKdx6MaxProjectFiles) return project;
    if (dataCount <= 0) {
        if (ini.GetValue("DataFile", "File")) project->dataFiles.push_back(GetText(ini, "DataFile", "File", kFileNameLength));
    } else {
        project->dataFiles = ReadList(ini, "DataFile", dataCount, DataKeyWidth(size_t(dataCount)));
    }
    project->cutFiles = ReadList(ini, "BmpcutFile", std::min(FileCount(ini, "BmpcutFile"), kKdx6MaxProjectFiles), 2);
    project->paniFiles = ReadList(ini, "PAniFile", std::min(FileCount(ini, "PAniFile"), kKdx6MaxProjectFiles), 2);
    return project;
}

std::unique_ptr<Kdx6ProjectInfo> KDX6_LoadProject(const char* path) {
    std::vector<uint8_t> data = ReadWhole(path);
    if (data.empty()) return nullptr;
    // The parser takes a C string, so the raw file bytes need a terminator.
    data.push_back(0);
    return KDX6_ParseProject(reinterpret_cast<const char*>(data.data()), path);
}

std::string KDX6_WriteProject(const Kdx6ProjectInfo& project) {
    std::string out = "[System]\r\nProjectName=" + project.name + "\r\n";
    WriteList(out, "DataFile", project.dataFiles, DataKeyWidth(project.dataFiles.size()));
    WriteList(out, "BmpcutFile", project.cutFiles, 2);
    WriteList(out, "PAniFile", project.paniFiles, 2);
    return out;
}

std::string Kdx6Project_FilePath(const Kdx6ProjectInfo& project, const std::string& name) {
    std::string folder;
    DxFile_GetDirectory(folder, project.path.c_str());
    std::string file = name;
    // With folder a/b/ and name ../c.dat the last slash goes, the cut keeps a/, and the result is
    // a/c.dat. A folder without a parent becomes empty.
    if (file.rfind("../", 0) == 0) {
        if (!folder.empty() && folder.back() == '/') folder.pop_back();
        const size_t cut = folder.find_last_of('/');
        folder = cut == std::string::npos ? std::string() : folder.substr(0, cut + 1);
        file = file.substr(3);
    }
    return (folder + file).substr(0, kFileNameLength - 1);
}

std::unique_ptr<Kdx6PatternList> KDX6_LoadData(const Kdx6ProjectInfo& project) {
    if (project.dataFiles.empty()) return nullptr;
    auto list = std::make_unique<Kdx6PatternList>();
    // The test comes before the decrement, so the body sees size - 1 down to 0 although the index
    // is unsigned.
    for (size_t i = project.dataFiles.size(); i-- > 0;)
        KDX6_LoadDataFile(Kdx6Project_FilePath(project, project.dataFiles[i]).c_str(), list.get(), Kdx6Load_Pooled);
    return list;
}

std::unique_ptr<BmpCutImageSet> BmpCut_LoadFile(const Kdx6ProjectInfo& project) {
    if (project.cutFiles.empty()) return nullptr;
    const std::vector<uint8_t> data = ReadWhole(Kdx6Project_FilePath(project, project.cutFiles[0]));
    return BmpCut_Convert(data.data(), data.size());
}
