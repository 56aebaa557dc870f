// The data tools on a missing or unwritable file or folder: one line saying
// what and where, and status 1, never an abort. The online table writer on
// sources it must refuse says which line is wrong, and writes what a good
// source holds in CP932 with CR LF.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/file_bytes.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// What one tool run left behind. The defaults stand when the tool cannot be started, so a status
// check for 0 or 1 fails then too.
struct ToolRun {
    int status = -1;  // the exit status, -1 when the tool did not exit by itself
    std::string output;
};

// Runs the command with standard error folded into the output.
ToolRun RunTool(const std::string& command) {
    ToolRun run;
    // popen hands the line to the shell, which splits it into arguments and applies the
    // redirection. Without "2>&1" the pipe would carry standard output only and error lines would
    // be lost.
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    // Reading goes on until end of file before pclose, so a tool with much to say never blocks on
    // a full pipe or writes into a closed one.
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof(buffer), pipe)) > 0) run.output.append(buffer, got);
    // pclose waits for the command and returns a wait status, not the exit code, so it must be
    // unpacked. An abort shows as -1, or as 134 (128 + 6) when the shell reports it, and a binary
    // that is not found as 127; none passes for 1.
    const int status = pclose(pipe);
    if (WIFEXITED(status)) run.status = WEXITSTATUS(status);
    return run;
}

class ToolErrorsTest : public testing::Test {
protected:
    // A plain file blocks the making of a folder at or below its path for every user, where
    // permission bits would not stop root.
    void SetUp() override { temp.Write("file", "a file where a folder should be"); }

    // Must be declared before root, which is bound to its path: members are initialised in the
    // order of declaration.
    const TempFolder temp{"talvorin-tool-errors"};
    const fs::path& root = temp.Path();
};

// Each row runs one tool on one bad path. The message must open with the tool's name and the
// reason and close with the path in brackets; the text between is left free.
TEST_F(ToolErrorsTest, MissingOrUnwritablePathsEndWithOneLine) {
    // {M}: a path that does not exist; {F}: a file standing where a folder
    // must be made; {O}: an output folder that can be made.
    struct Case {
        const char* tool;
        const char* binary;
        const char* arguments;
        // Only the start of the reason; more may follow it before the path.
        const char* what;
        // The path the tool must name, which can lie deeper than the argument: given {F}, a tool
        // may fail on making {F}/Bgm.
        const char* path;
    };
    const Case cases[] = {
        {"talvorin-pat", TALVORIN_PAT, "build {M}/a.txt {O}/a.pat", "no such file", "{M}/a.txt"},
        {"talvorin-pat", TALVORIN_PAT, "tree {M} {O}", "no such folder", "{M}"},
        {"talvorin-chara", TALVORIN_CHARA, "build {M}/a.txt {O}", "no such file", "{M}/a.txt"},
        {"talvorin-chara", TALVORIN_CHARA, "tree {M} {O}", "no such folder", "{M}"},
        {"talvorin-pack", TALVORIN_PACK, "build {M} {O}", "no such folder", "{M}"},
        {"talvorin-pack", TALVORIN_PACK, "list {M}", "no such folder", "{M}"},
        {"talvorin-pack", TALVORIN_PACK, "cat {F} a.txt", "not a folder", "{F}"},
        {"talvorin-sq", TALVORIN_SQ, "{M}/a.nut", "no such file", "{M}/a.nut"},
        {"talvorin-sq", TALVORIN_SQ, "{O}", "a folder, not a file", "{O}"},
        {"talvorin-bmfont", TALVORIN_BMFONT, "{FACE} 16 {O} font {M}", "no such file", "{M}"},
        {"talvorin-bmfont", TALVORIN_BMFONT, "{M}/face.ttf 16 {O} font", "cannot open the face", "{M}/face.ttf"},
        {"talvorin-bmfont", TALVORIN_BMFONT, "{FACE} 16 {F} font", "cannot make the folder", "{F}"},
        {"talvorin-sound-data", TALVORIN_SOUND_DATA, "{F}", "cannot make the folder", "{F}/Bgm"},
        {"talvorin-syswin", TALVORIN_SYSWIN, "{M}/face.ttf {O}", "cannot open the face", "{M}/face.ttf"},
        {"talvorin-syswin", TALVORIN_SYSWIN, "{FACE} {F}", "cannot make the folder", "{F}/grpdat/System"},
        {"talvorin-glyph-sheet", TALVORIN_GLYPH_SHEET, "{M}/face.ttf {O}", "cannot open the face", "{M}/face.ttf"},
        {"talvorin-glyph-sheet", TALVORIN_GLYPH_SHEET, "{FACE} {F}", "cannot make the folder",
         "{F}/grpdat/System"},
        {"talvorin-cockpit-art", TALVORIN_COCKPIT_ART, "{F}", "cannot make the folder", "{F}/grpdat/Cockpit"},
        {"talvorin-combo-art", TALVORIN_COMBO_ART, "{F}", "cannot make the folder", "{F}/grpdat/System"},
        {"talvorin-stage-art", TALVORIN_STAGE_ART, "{O} {M}/a.txt", "no such file", "{M}/a.txt"},
        {"talvorin-scene", TALVORIN_SCENE, "{M}/a.txt {O}/a.fbx.bin", "no such file", "{M}/a.txt"},
        {"talvorin-lesson-recording", TALVORIN_LESSON_RECORDING, "{M}/a.txt {O}/a.dat", "no such file", "{M}/a.txt"},
        {"talvorin-scene-art", TALVORIN_SCENE_ART, "{F}/bg", "cannot make the folder", "{F}/bg"},
        {"talvorin-effect-art", TALVORIN_EFFECT_ART, "{F}", "cannot make the folder", "{F}/data"},
        {"talvorin-announce-art", TALVORIN_ANNOUNCE_ART, "{F}", "cannot make the folder", "{F}/grpdat/Announce"},
        {"talvorin-menu-art", TALVORIN_MENU_ART, "{M}/face.ttf {O}", "cannot open the face", "{M}/face.ttf"},
        {"talvorin-menu-art", TALVORIN_MENU_ART, "{FACE} {F}", "cannot make the folder", "{F}/jp/grpdat/MainMenuCS"},
        {"talvorin-gallery-art", TALVORIN_GALLERY_ART, "{M}/face.ttf {O}", "cannot open the face", "{M}/face.ttf"},
        {"talvorin-gallery-art", TALVORIN_GALLERY_ART, "{FACE} {F}", "cannot make the folder", "{F}/grpdat/Gallery"},
        {"talvorin-online-csv", TALVORIN_ONLINE_CSV, "{M}/a.txt {O}", "no such file", "{M}/a.txt"},
    };
    // Made beforehand because the row that passes {O} as a source file needs a real folder there.
    // "missing" must never be created.
    fs::create_directories(root / "out");
    const auto fill = [&](std::string text) {
        const std::pair<std::string, std::string> marks[] = {
            {"{M}", (root / "missing").string()},
            {"{F}", (root / "file").string()},
            {"{O}", (root / "out").string()},
            {"{FACE}", TALVORIN_FACE},
        };
        // Each search starts again from the front until the mark is gone, so no value may contain
        // its own mark. {F} includes its closing brace and so does not match inside {FACE}.
        for (const auto& [mark, value] : marks)
            for (size_t at; (at = text.find(mark)) != std::string::npos;) text.replace(at, mark.size(), value);
        return text;
    };
    for (const Case& c : cases) {
        // Keeps the marks unfilled, so a failure names the row rather than a temporary path.
        const std::string label = std::string(c.tool) + " " + c.arguments;
        const ToolRun run = RunTool(std::string(c.binary) + " " + fill(c.arguments));
        EXPECT_EQ(run.status, 1) << label << "\n" << run.output;
        const std::string head = std::string(c.tool) + ": " + c.what;
        const std::string tail = " (" + fill(c.path) + ")\n";
        // The first newline must also be the last character, which makes it exactly one line.
        // Empty output already fails at starts_with.
        EXPECT_TRUE(run.output.starts_with(head) && run.output.ends_with(tail) &&
                    run.output.find('\n') == run.output.size() - 1)
            << label << "\nexpected " << head << " ..." << tail << "got      " << run.output;
    }
}

// Broken sources first, each compared with the whole message, then a good one whose two output
// files are compared byte for byte.
TEST_F(ToolErrorsTest, TheOnlineTableWriterNamesTheLineOfABrokenSource) {
    const struct {
        const char* source;
        // The full text between the tool's name and the path. A row left open at the end of the
        // source has no line number to give.
        const char* what;
    } cases[] = {
        {"en A\njp B\n", "line 1: a row before the first table"},
        {"[t.csv]\njp B\n", "line 2: a row must start with \"en\""},
        {"[t.csv]\nen A\n[u.csv]\n", "line 3: the row before has no Japanese line"},
        {"[t.csv]\nen A\nen B\n", "line 3: an \"en\" row must be followed by its \"jp\" row"},
        {"[t.csv\n", "line 1: a table's name must stand in brackets"},
        {"[t.csv]\nen A\n", "the last row has no Japanese line"},
        {"[t.csv]\nen A\njp \xE2\x98\x83\n", "line 3 holds a character CP932 does not have"},
    };
    for (const auto& c : cases) {
        temp.Write("source.txt", c.source);
        const ToolRun run = RunTool(std::string(TALVORIN_ONLINE_CSV) + " " + (root / "source.txt").string() + " " +
                                    (root / "out").string());
        EXPECT_EQ(run.status, 1) << c.source;
        EXPECT_EQ(run.output, std::string("talvorin-online-csv: ") + c.what + " (" + (root / "source.txt").string() +
                                  ")\n");
    }

    // The comment and blank line yield no rows, while a bare "en" and "jp" make an empty one. The
    // quoted comma must pass through unchanged.
    temp.Write("source.txt", "# a comment\n\n[grpdat/t.csv]\nen Rank,\"a,b\"\njp \xE3\x83\xA9\xE3\x83\xB3\nen\njp\n");
    const ToolRun run = RunTool(std::string(TALVORIN_ONLINE_CSV) + " " + (root / "source.txt").string() + " " +
                                (root / "out").string());
    // Stops here on failure, since the files read below would not be there to compare.
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(ReadFileBytes(root / "out/en/grpdat/t.csv"), "Rank,\"a,b\"\r\n\r\n");
    // Two characters of three UTF-8 bytes each become two CP932 bytes each, 6 bytes to 4. The
    // second CR LF is the empty row.
    EXPECT_EQ(ReadFileBytes(root / "out/jp/grpdat/t.csv"), "\x83\x89\x83\x93\r\n\r\n");
}

}  // namespace
