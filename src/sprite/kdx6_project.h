// kdx6 projects: the ini-style text that names a character's data files, its
// cut-bitmap file and its pattern-animation file, and the loaders that read
// what it names. The writer produces the same text for the character tool.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "sprite/bmp_cut_file.h"
#include "sprite/kdx6_pattern.h"

inline constexpr int kKdx6MaxProjectFiles = 999;

struct Kdx6ProjectInfo {
    std::string path;
    std::string name;
    std::vector<std::string> dataFiles;
    std::vector<std::string> cutFiles;
    std::vector<std::string> paniFiles;
};

// Null when the file is missing or names no project.
std::unique_ptr<Kdx6ProjectInfo> KDX6_LoadProject(const char* path);
std::unique_ptr<Kdx6ProjectInfo> KDX6_ParseProject(const char* text, const char* path);
std::string KDX6_WriteProject(const Kdx6ProjectInfo& project);
// The path of a file the project lists: relative to the project's folder, one
// leading "../" climbing one folder.
std::string Kdx6Project_FilePath(const Kdx6ProjectInfo& project, const std::string& name);
// Every data file, the last listed first, in the pooled mode; null when the
// project lists none. Files that fail are skipped.
std::unique_ptr<Kdx6PatternList> KDX6_LoadData(const Kdx6ProjectInfo& project);
std::unique_ptr<BmpCutImageSet> BmpCut_LoadFile(const Kdx6ProjectInfo& project);
