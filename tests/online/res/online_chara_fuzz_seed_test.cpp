// The online character fuzz target's entry on files that are trouble for
// its three readers: faces cut short, of other depths or claiming sides the
// file cannot hold; colour-edit scripts that never end, that put other kinds
// where the table wants arrays, tables and numbers, or that name characters
// past the table; priority tables of huge numbers, signs without digits and
// more rows than ids.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gfx/image_bmp.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

std::string Face(int32_t width, int32_t height) {
    const std::vector<uint8_t> bytes =
        Bmp_Encode8(width, height, std::vector<uint8_t>(size_t(width) * size_t(height), 7), {});
    return {bytes.begin(), bytes.end()};
}

// The face with the little-endian word at `offset` replaced.
std::string Patched(std::string face, size_t offset, uint32_t value) {
    for (int i = 0; i < 4; ++i) face[offset + size_t(i)] = char(value >> (8 * i));
    return face;
}

TEST(OnlineCharaFuzzSeeds, HostileFilesAreReadInsideTheirBytes) {
    const std::string face = Face(30, 2);
    const std::vector<std::string> faces = {
        "", "BM", face, face.substr(0, face.size() - 1), face.substr(0, 1078), Patched(face, 22, 4096),
        Patched(face, 22, 0x80000000u), Patched(face, 18, 0xFFFFFFFFu), Patched(face, 18, 4097),
        Patched(face, 28, 24), Patched(face, 30, 1), Face(1, 1), Face(33, 3) + std::string(5, '\x55'),
    };
    const std::vector<std::string> scripts = {
        "", "while (true) {}", "coloreditinfo <- 5;", "coloreditinfo <- { chara00 = 5, chara01 = [5, null, \"x\"] };",
        "coloreditinfo <- { chara00 = [ {ViewNo = \"v\", List = [\"a\", null, 1.5, [2]]}, {List = 7} ] };",
        "coloreditinfo <- { chara63 = [ {ViewNo = 1, List = [1]} ], chara70 = [ {ViewNo = 1, List = [1]} ] };",
        "local a = []; for (local i = 0; i < 20; i++) a.append({ViewNo = i, List = [i, i]});"
        "coloreditinfo <- { chara05 = a, chara99 = a };",
    };
    std::string manyRows;
    for (int row = 0; row < 130; ++row) manyRows += std::to_string(row * 1000) + "\r\n";
    const std::vector<std::string> priorities = {
        "", "\r\n", "3\r\n-2\r\n\r\n7", "99999999999999999999\r\n-99999999999999999999", "-\r\n+\r\n x5,9\r\n",
        "\"4\",\"5\"\r\n\"open", manyRows,
    };
    const std::vector<std::string>* readers[] = {&faces, &scripts, &priorities};
    for (int reader = 0; reader < 3; ++reader)
        for (const std::string& file : *readers[reader]) {
            std::string input(1, char(reader));
            input += file;
            EXPECT_EQ(LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(input.data()), input.size()), 0);
        }
}

}  // namespace
