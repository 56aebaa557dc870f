/*
 * Turns a character's patterns, cuts and palettes into named byte buffers in memory, leaving the
 * writing to disk to the caller.
 */
#include "chara_files.h"

#include "sprite/kdx6_data_file.h"
#include "sprite/kdx6_project.h"

std::vector<CharaFile> CharaFiles_Encode(const std::string& name, const std::string& projectFile,
                                         const Kdx6PatternList& patterns, const BmpCutImageSet& cuts,
                                         const PaletteFile& palettes) {
    Kdx6ProjectInfo project;
    project.name = name;
    // These names must equal those of the entries returned below, as the project text refers to
    // the files by name.
    project.dataFiles = {name + ".dat"};
    project.cutFiles = {name + ".bmc"};
    const std::string text = KDX6_WriteProject(project);
    return {
        {projectFile, std::vector<uint8_t>(text.begin(), text.end())},
        {name + ".dat", KDX6_WriteDataFile(patterns)},
        {name + ".bmc", BmpCut_Write(cuts)},
        {name + ".pal", PaletteFile_Write(palettes)},
    };
}
