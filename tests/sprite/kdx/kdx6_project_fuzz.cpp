// libFuzzer entry: any bytes as a kdx6 project text. The reader names the
// project's files or refuses it; the file paths it gives stay strings.
#include <cstddef>
#include <cstdint>
#include <string>

#include "sprite/kdx6_project.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto project = KDX6_ParseProject(text.c_str(), "./data/fuzz/fuzz.kdx6");
    if (!project) return 0;
    for (const auto* names : {&project->dataFiles, &project->cutFiles, &project->paniFiles})
        for (const std::string& name : *names) Kdx6Project_FilePath(*project, name);
    KDX6_ParseProject(KDX6_WriteProject(*project).c_str(), "./data/fuzz/fuzz.kdx6");
    return 0;
}
