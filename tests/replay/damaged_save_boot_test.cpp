// The game binary started headless, as an unattended demo, over a user
// folder whose SYS-DATA and REP-DATA are damaged: cut to nothing, cut short,
// one byte short, random bytes, a version no save has. Each run goes on to
// the main menu (no question is tried again for ever), says in its log what
// it could not read and why, keeps each damaged file as a .bak, and leaves
// the damaged file itself as it was.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "files/byte_order.h"
#include "replay/replay_slots.h"
#include "replay/save/system_save.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

std::vector<uint8_t> ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

std::string ReadText(const fs::path& path) {
    const std::vector<uint8_t> bytes = ReadBytes(path);
    return {bytes.begin(), bytes.end()};
}

// A few hundred frames without drawing: the logos, the start-up questions
// and the title, into the main menu.
int RunGame(const fs::path& user, int frames) {
    fs::create_directories(user);
    const std::string command = std::string("'") + TALVORIN_GAME_BINARY + "' --headless --no-draw --seed 7 --frames " +
                                std::to_string(frames) + " --game-dir '" + TALVORIN_GAME_DIR + "' --user-dir '" +
                                user.string() + "' > '" + (user / "out.txt").string() + "' 2>&1";
    return std::system(command.c_str());
}

// The folder that holds SYS-DATA (its name carries the store's user id).
fs::path SaveFolder(const fs::path& user) {
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(user / "Save"))
        if (entry.path().filename() == "SYS-DATA") return entry.path().parent_path();
    return {};
}

std::vector<uint8_t> RandomBytes(size_t size, uint32_t seed) {
    std::vector<uint8_t> bytes(size);
    for (uint8_t& b : bytes) b = uint8_t((seed = seed * 1103515245u + 12345u) >> 24);
    return bytes;
}

TEST(DamagedSaveBoot, AnUnattendedRunGoesOnToTheMainMenuAndKeepsEachDamagedFile) {
    TempFolder temp{"talvorin-damaged-boot"};
    const fs::path primed = temp / "primed";
    // A first run makes both files (it answers the questions for missing ones).
    ASSERT_EQ(RunGame(primed, 200), 0) << ReadText(primed / "out.txt");
    const fs::path saves = SaveFolder(primed);
    ASSERT_FALSE(saves.empty()) << ReadText(primed / "talvorin.log");
    const fs::path relative = fs::relative(saves, primed);
    const std::vector<uint8_t> sysData = ReadBytes(saves / "SYS-DATA");
    const std::vector<uint8_t> repData = ReadBytes(saves / "REP-DATA");
    ASSERT_EQ(sysData.size(), kSystemSaveBytes);
    ASSERT_EQ(repData.size(), kReplaySlotFileBytes);

    std::vector<uint8_t> version27 = sysData;
    Le_WriteU32(version27.data() + kSysHeaderVersion, 27);
    struct Case {
        const char* what;
        std::vector<uint8_t> sys;
        const char* sysWhy;
        std::vector<uint8_t> rep;  // empty with repKept false: REP-DATA left whole
        bool repKept;              // the start-up check keeps it as a .bak
    };
    const Case cases[] = {
        {"empty files", {}, "it is not a whole save file", {}, true},
        {"cut files", std::vector<uint8_t>(sysData.begin(), sysData.begin() + 1000), "it is not a whole save file",
         std::vector<uint8_t>(repData.begin(), repData.begin() + 31368 * 3), true},
        {"one byte short", std::vector<uint8_t>(sysData.begin(), sysData.end() - 1), "it is not a whole save file",
         std::vector<uint8_t>(repData.begin(), repData.end() - 1), true},
        {"random bytes", RandomBytes(kSystemSaveBytes, 5), "it does not start with a save marker",
         RandomBytes(kReplaySlotFileBytes, 6), false},
        {"version 27", version27, "its version 27 is not one this game knows", repData, false},
    };
    std::vector<std::unique_ptr<TempFolder>> folders;
    std::vector<std::future<int>> runs;
    for (const Case& c : cases) {
        folders.push_back(std::make_unique<TempFolder>("talvorin-damaged-run"));
        const fs::path user = folders.back()->Path();
        fs::copy(primed, user, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        WriteBytes(user / relative / "SYS-DATA", c.sys);
        WriteBytes(user / relative / "REP-DATA", c.rep);
        runs.push_back(std::async(std::launch::async, [user] { return RunGame(user, 600); }));
    }
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.what);
        const fs::path user = folders[i]->Path();
        const fs::path saved = user / relative;
        EXPECT_EQ(runs[i].get(), 0) << ReadText(user / "out.txt");
        const std::string log = ReadText(user / "talvorin.log");
        EXPECT_NE(log.find("demo: the main menu"), std::string::npos) << log;
        EXPECT_NE(log.find("SYS-DATA could not be read: " + std::string(c.sysWhy)), std::string::npos) << log;
        EXPECT_EQ(ReadBytes(saved / "SYS-DATA.bak"), c.sys);
        EXPECT_EQ(ReadBytes(saved / "SYS-DATA"), c.sys) << "the damaged file stays as it was";
        EXPECT_EQ(ReadBytes(saved / "REP-DATA"), c.rep);
        EXPECT_EQ(fs::exists(saved / "REP-DATA.bak"), c.repKept);
        if (c.repKept) {
            EXPECT_EQ(ReadBytes(saved / "REP-DATA.bak"), c.rep);
            EXPECT_NE(log.find("REP-DATA could not be read: it holds " + std::to_string(c.rep.size()) + " bytes"),
                      std::string::npos)
                << log;
        }
    }
}

// What the save tool says of the copies the game kept: each is read as the
// file it is a copy of, and a slot no game wrote is named as damaged.
TEST(DamagedSaveBoot, TheSaveToolReadsAKeptCopyAsTheFileItKeeps) {
    TempFolder temp{"talvorin-dump"};
    const auto dump = [&](const fs::path& file, int status = 0) {
        const fs::path out = temp / "dump.txt";
        const std::string command =
            std::string("'") + TALVORIN_SAVE_TOOL + "' dump '" + file.string() + "' > '" + out.string() + "' 2>&1";
        const int raw = std::system(command.c_str());
        EXPECT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, status) << ReadText(out);
        return ReadText(out);
    };
    const std::string write = std::string("'") + TALVORIN_SAVE_TOOL + "' rep-data '" + (temp / "REP-DATA.bak").string() +
                              "' 3 > /dev/null";
    ASSERT_EQ(std::system(write.c_str()), 0);
    std::vector<uint8_t> slots = ReadBytes(temp / "REP-DATA.bak");
    ASSERT_EQ(slots.size(), kReplaySlotFileBytes);
    Le_WriteU16(slots.data() + kReplaySlotBytes + kSlotDateAt + 2, 13);
    WriteBytes(temp / "REP-DATA.bak", slots);
    const std::string rep = dump(temp / "REP-DATA.bak");
    EXPECT_NE(rep.find("REP-DATA.bak (the copy kept of a damaged REP-DATA), 12547200 bytes"), std::string::npos) << rep;
    EXPECT_NE(rep.find("  1  damaged: a header no game wrote"), std::string::npos) << rep;
    EXPECT_NE(rep.find("0 locked, 1 damaged"), std::string::npos) << rep;

    WriteBytes(temp / "SYS-DATA.bak", std::vector<uint8_t>(100, 7));
    const std::string sys = dump(temp / "SYS-DATA.bak");
    EXPECT_NE(sys.find("SYS-DATA.bak (the copy kept of a damaged SYS-DATA), 100 bytes"), std::string::npos) << sys;

    WriteBytes(temp / "notes.bin", std::vector<uint8_t>(100, 7));
    const std::string other = dump(temp / "notes.bin", 1);
    EXPECT_NE(other.find("neither named nor sized as a save file"), std::string::npos) << other;
}

}  // namespace
