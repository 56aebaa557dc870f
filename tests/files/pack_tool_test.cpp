/*
 * Runs the pack tool as a child process and judges it by exit code and standard output. Source
 * trees are written under root, built into a pack folder, and read back with list and cat. The
 * index and file classes of the game then open the same folder, so both sides must agree on the
 * format.
 */
#include <cstdio>

#include "files/file_test_support.h"

namespace {

class PackToolTest : public FileLayerTest {
protected:
    // Runs the tool; its standard output into output.
    int Run(const std::string& arguments, std::string& output) {
        // The command passes through the shell, which splits the arguments at spaces and
        // interprets backslashes.
        const std::string command = std::string(TALVORIN_PACK_TOOL) + " " + arguments + " 2>/dev/null";
        FILE* pipe = popen(command.c_str(), "r");
        if (!pipe) return -1;
        output.clear();
        char buffer[4096];
        size_t got;
        while ((got = std::fread(buffer, 1, sizeof(buffer), pipe)) > 0) output.append(buffer, got);
        const int status = pclose(pipe);
        // An exit status exists only after a normal exit; any other end becomes -1, so it cannot
        // pass for 0.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
};

TEST_F(PackToolTest, BuildListAndCatRoundTrip) {
    // The length is given because the data starts with a zero byte, which would otherwise end the
    // string at once.
    const std::string binary("\x00\x01\xff\r\n", 5);
    WriteDiskFile(root / "src/System/str_jp/text.csv", "a,b\r\n");
    WriteDiskFile(root / "src/grpdat/bin.dat", binary);
    WriteDiskFile(root / "src/top.txt", "");
    const std::string src = (root / "src").string();
    const std::string out = (root / "out").string();
    std::string output;
    ASSERT_EQ(Run("build " + src + " " + out, output), 0);

    ASSERT_EQ(Run("list " + out, output), 0);
    EXPECT_NE(output.find("\tSystem\\str_jp\\text.csv\t5\t"), std::string::npos) << output;
    EXPECT_NE(output.find("\tgrpdat\\bin.dat\t5\t"), std::string::npos) << output;
    EXPECT_NE(output.find("\ttop.txt\t0\t"), std::string::npos) << output;

    ASSERT_EQ(Run("cat " + out + " system/STR_JP/text.csv", output), 0);
    EXPECT_EQ(output, "a,b\r\n");
    // The four backslashes are two in the string, and the shell reduces those to one.
    ASSERT_EQ(Run("cat " + out + " ./grpdat\\\\bin.dat", output), 0);
    EXPECT_EQ(output, binary);
    ASSERT_EQ(Run("cat " + out + " top.txt", output), 0);
    EXPECT_EQ(output, "");
    EXPECT_NE(Run("cat " + out + " missing.txt", output), 0);

    // The game reads what the tool wrote.
    std::filesystem::rename(root / "out", gameFolder / "d");
    ASSERT_TRUE(PackFolder_Register("d"));
    CDxFile file;
    ASSERT_EQ(file.Open("grpdat/bin.dat"), 1);
    EXPECT_TRUE(file.IsPackBacked());
    EXPECT_EQ(file.GetSize(), 5u);
}

TEST_F(PackToolTest, RefusesBrokenInputs) {
    std::string output;
    EXPECT_NE(Run("", output), 0);
    EXPECT_NE(Run("build " + (root / "none").string() + " " + (root / "out").string(), output), 0);
    EXPECT_NE(Run("list " + (root / "none").string(), output), 0);
    WriteDiskFile(root / "clash/Data/a.txt", "1");
    WriteDiskFile(root / "clash/data/b.txt", "2");
    EXPECT_NE(Run("build " + (root / "clash").string() + " " + (root / "out").string(), output), 0);

    WriteDiskFile(root / "src/cut.txt", "0123456789");
    ASSERT_EQ(Run("build " + (root / "src").string() + " " + (root / "out").string(), output), 0);
    // Registered in the test process only to learn which data file holds cut.txt.
    PackFolder_Register((root / "out").string());
    const std::filesystem::path dataFile = root / "out" / [] {
        PackFileLocation location;
        PackIndex_LookupFile("cut.txt", &location);
        return std::string(location.dataFileName);
    }();
    // The index still promises 10 bytes while 3 remain, so cat must fail instead of passing off a
    // partial file as whole.
    std::filesystem::resize_file(dataFile, 3);
    EXPECT_NE(Run("cat " + (root / "out").string() + " cut.txt", output), 0);
}

}  // namespace
