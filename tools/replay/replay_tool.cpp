// talvorin-replay: writes synthetic replays and dumps replay files with the
// game's own replay reader and writer.
//   talvorin-replay write FILE [ROUNDS [SECONDS [SEED [hashes]]]]
//       a match of ROUNDS rounds (1) of SECONDS seconds each (99) of made-up
//       inputs; "hashes" adds made-up state hashes after the rounds
//   talvorin-replay upload FILE [VERSION [short|past|oversize]]
//       a short online ranked match as the boards carry it, with the given
//       format version (5); "short" cuts it to 621 bytes, "past" makes its
//       body length one more than the data, "oversize" makes it 31,745 bytes
//   talvorin-replay dump FILE
//       the header, each round's seeds, frames and runs, and whether the
//       game would take the file
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "replay/replay_file.h"
#include "replay_synthetic.h"
#include "uploaded_replay_samples.h"
#include "tool_main.h"

namespace {

int32_t Argument(int argc, char** argv, int index, int32_t fallback) {
    return argc > index ? int32_t(std::strtol(argv[index], nullptr, 10)) : fallback;
}

int Write(int argc, char** argv) {
    ReplaySyntheticOptions options;
    options.rounds = Argument(argc, argv, 3, 1);
    options.framesPerRound = Argument(argc, argv, 4, 99) * 60;
    options.seed = uint32_t(Argument(argc, argv, 5, 1));
    options.stateHashes = argc > 6 && std::strcmp(argv[6], "hashes") == 0;
    if (options.rounds < 0 || options.rounds > 99 || options.framesPerRound < 0 || options.framesPerRound > 60 * 600)
        throw ToolError("rounds must be 0-99 and seconds 0-600", argv[2]);
    Tool_WriteFile(argv[2], ReplaySynthetic_Make(options).WriteAll());
    return 0;
}

int Upload(int argc, char** argv) {
    const uint32_t version = uint32_t(Argument(argc, argv, 3, 5));
    UploadedSampleDamage damage = UploadedSampleDamage::kNone;
    if (argc > 4) {
        const std::string how = argv[4];
        if (how == "short") damage = UploadedSampleDamage::kShort;
        else if (how == "past") damage = UploadedSampleDamage::kBodyPastEnd;
        else if (how == "oversize") damage = UploadedSampleDamage::kOversize;
        else throw ToolError("the damage must be short, past or oversize", argv[4]);
    }
    Tool_WriteFile(argv[2], UploadedReplaySample_Make(version, damage));
    return 0;
}

void DumpSide(int32_t side, const ReplayFileSide& s) {
    std::printf("side %dP: cpu %u, character %u, colour 0x%08X, description", side + 1, s.cpu, s.chara, s.colour);
    for (int32_t i = 0; i < 8; ++i) std::printf(" %u", s.colourDesc[i]);
    std::printf("\n");
}

int Dump(const char* path) {
    const std::string bytes = Tool_ReadFile(path);
    std::printf("header check: %d (1 a replay of this version, -2 another magic, -3 another version)\n",
                ReplayFile_CheckHeader(path));
    CReplayFile replay;
    replay.fileName = path;
    if (!replay.ReadAll(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size())) {
        std::printf("refused: %s\n", replay.errorText.c_str());
        return 1;
    }
    const ReplayFileHeader& h = replay.header;
    std::printf("version 0x%08X, saved %04u-%02u-%02u %02u:%02u:%02u, winner %d\n", h.version, h.date[0], h.date[1],
                h.date[2], h.date[3], h.date[4], h.date[5], h.winner);
    std::printf("rule: level %u, damage %u, rounds to win %u, time kind %u; settings A %u, B %u\n", h.rule[0],
                h.rule[1], h.rule[2], h.rule[3], h.settingA, h.settingB);
    for (int32_t side = 0; side < kReplaySides; ++side) DumpSide(side, h.sides[side]);
    std::printf("%zu rounds\n", replay.rounds.size());
    for (size_t n = 0; n < replay.rounds.size(); ++n) {
        ReplayInputSet& round = replay.rounds[n];
        std::printf("round %zu: seed 0x%08X, round flag %u, state hashes %zu\n", n, round.words[0],
                    round.state.roundFlag, round.stateHashes.size());
        for (int32_t slot = 0; slot < kReplaySlots; ++slot) {
            ReplayInputStream& stream = round.streams[slot];
            std::printf("  slot %d: %d frames in %zu runs\n", slot, ReplayInputStream_TotalFrames(stream),
                        stream.runs.size());
        }
    }
    return 0;
}

int Run(int argc, char** argv) {
    if (argc >= 3 && argc <= 7 && std::strcmp(argv[1], "write") == 0) return Write(argc, argv);
    if (argc >= 3 && argc <= 5 && std::strcmp(argv[1], "upload") == 0) return Upload(argc, argv);
    if (argc == 3 && std::strcmp(argv[1], "dump") == 0) return Dump(argv[2]);
    std::fprintf(stderr, "usage: talvorin-replay write FILE [ROUNDS [SECONDS [SEED [hashes]]]] | upload FILE [VERSION [short|past|oversize]] | dump FILE\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) { return Tool_Main("talvorin-replay", argc, argv, Run); }
