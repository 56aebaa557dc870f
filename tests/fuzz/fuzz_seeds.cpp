// fuzz_seeds TARGET FOLDER: writes the seed inputs of one libFuzzer target
// into FOLDER, so that fuzzing starts from well-formed files and mutates its
// way into the formats instead of stopping at the first size or magic check.
// Binary formats come from the game's own writers, texts and scripts from the
// sample game and the script tests. scripts/fuzz runs it before each target.
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "chara_description.h"
#include "files/base64.h"
#include "gfx/image_bmp.h"
#include "gfx/image_pixels.h"
#include "lesson_recording_listing.h"
#include "net/join_channel.h"
#include "net/lobby/lobby_wire.h"
#include "net/net_channel.h"
#include "net/net_record_codec.h"
#include "net/online_record_fixture.h"
#include "net/rooms/room_setting.h"
#include "pat_description.h"
#include "platform/store/peer_datagram.h"
#include "replay/save/net_save_block.h"
#include "replay_slot_samples.h"
#include "uploaded_replay_samples.h"
#include "replay_synthetic.h"
#include "replay/save/save_records.h"
#include "replay/save/system_save.h"
#include "rollback/network/input_codec.h"
#include "rollback/network/rollback_msg.h"
#include "rollback/network/tunnel_fragment.h"
#include "script/squirrel_host.h"
#include "services/game_session_requests.h"
#include "sprite/bmp_cut_file.h"
#include "sprite/kdx/kdx_fixture.h"
#include "sprite/kdx6_data_file.h"
#include "sprite/kdx6_project.h"
#include "sprite/palette_file.h"
#include "sprite/pat_writer.h"
#include "sprite/sprite_fixture.h"
#include "playercard/record/player_result.h"
#include "playercard/record/player_result_snapshot.h"
#include "stage/scene_fixtures.h"
#include "support/battle_harness.h"
#include "tutorial/ex_string_keys.h"
#include "tutorial/lesson_recording_file.h"
#include "tutorial/lesson_script_values.h"

namespace fs = std::filesystem;

namespace {

const fs::path kSource = TALVORIN_SOURCE_DIR;

// A seed missing from a run would only show as a target that never gets far,
// so every failure ends the program.
[[noreturn]] void Fail(const std::string& what, const fs::path& path) {
    std::fprintf(stderr, "fuzz_seeds: %s (%s)\n", what.c_str(), path.c_str());
    std::exit(1);
}

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) Fail("cannot read", path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class SeedFolder {
public:
    explicit SeedFolder(fs::path folder) : m_folder(std::move(folder)) {}

    void Add(const std::string& name, const void* data, size_t size) {
        std::ofstream out(m_folder / name, std::ios::binary | std::ios::trunc);
        out.write(static_cast<const char*>(data), std::streamsize(size));
        if (!out) Fail("cannot write", m_folder / name);
    }
    void Add(const std::string& name, const std::vector<uint8_t>& bytes) { Add(name, bytes.data(), bytes.size()); }
    void Add(const std::string& name, const std::string& text) { Add(name, text.data(), text.size()); }

private:
    fs::path m_folder;
};

// Every file below the folder whose extension is listed.
std::vector<fs::path> SourceFiles(const fs::path& folder, std::initializer_list<const char*> extensions) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        for (const char* extension : extensions)
            if (entry.path().extension() == extension) files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

// A source file's path in the tree as a file name: "data_game_Bgm_bgm.txt".
std::string SeedName(const fs::path& file) {
    std::string name = fs::relative(file, kSource).generic_string();
    std::replace(name.begin(), name.end(), '/', '_');
    return name;
}

// The sample menu piece, its 256-pixel page cropped to the corner its parts
// cut from, so the file stays small.
PatFileDesc MenuSample() {
    const fs::path description = kSource / "data/pat/grpdat/Menu/menu_sample.txt";
    PatFileDesc desc;
    std::string error;
    if (!PatDescription_Parse(ReadText(description), description.parent_path().string(), &desc, &error))
        Fail(error, description);
    for (PatPageDesc& page : desc.pages) {
        const int32_t width = std::min(page.width, 64), height = std::min(page.height, 32);
        std::vector<uint8_t> cropped;
        for (int32_t y = 0; y < height; ++y) {
            const auto row = page.bgra.begin() + std::ptrdiff_t(y) * page.width * 4;
            cropped.insert(cropped.end(), row, row + width * 4);
        }
        page.width = width;
        page.height = height;
        page.bgra = std::move(cropped);
    }
    return desc;
}

// A small file with every record kind: a raw page, a run-length wrapped
// image page, parts with shapes and palette entries, and refs using every
// option.
PatFileDesc EveryPatRecord() {
    PatFileDesc desc;
    desc.pages.push_back(SolidPage(0x80FF4020, 8));
    PatPageDesc image;
    image.number = 1;
    image.name = "image";
    image.pageWord = 0x00020002;
    ImagePixels pixels;
    pixels.width = pixels.height = 4;
    pixels.argb.assign(16, 0xFF00FF00u);
    Png_Encode(pixels, &image.image, true);
    image.width = image.height = 4;
    image.runLength = true;
    desc.pages.push_back(image);
    PAniPart cut = MakePart(0, 0, 0, 8, 8);
    cut.centreX = 4;
    cut.ppa = 3;
    desc.parts.push_back({0, cut, 0});
    desc.parts.push_back({1, MakePart(1, 0, 0, 4, 4), 1});
    desc.parts.push_back({2, MakePart(0, 4, 4, 4, 4), 2});
    PAniPartRef ref = MakeRef(0, -3, 9);
    ref.priority = 2;
    ref.zoomX = 0.5f;
    ref.rot3[0] = 0.25f;
    ref.rotation = 0.125f;
    ref.colour = 0x80FF0000;
    ref.specular = 0x00010203;
    ref.blendMode = 1;
    ref.flag = 1;
    ref.reverse = 1;
    ref.pras[0] = 2;
    desc.patterns.push_back({0, "first", {{0, ref}, {1, MakeRef(1, 4, 4)}}});
    desc.patterns.push_back({1, "second", {{0, MakeRef(2)}, {79, MakeRef(0, -8, 0)}}});
    desc.rects = {PAniRect{1}, PAniRect{2, 0, 0, 16, 16}, PAniRect{3, 0, 0, 40, 8, 12, 10000},
                  PAniRect{4, 0, 0, 30, 20, 8}, PAniRect{5, 0, 0, 20, 12}, PAniRect{6, 0, 0, 20, 30, 6}};
    desc.rectNames = {"image", "rectangle", "ring", "donut", "sphere", "cone"};
    return desc;
}

// One image of each pixel kind, one grid unit square each.
BmpCutImageSet EveryCutKind() {
    BmpCutImageSet set;
    set.gridUnit = 16;
    set.pageCount = 1;
    for (int32_t kind = BmpCutKind_SetIndices; kind <= BmpCutKind_SetIndexAlpha; ++kind) {
        set.imageIndex[size_t(kind)] = int32_t(set.images.size());
        BmpCutImage& image = set.images.emplace_back();
        image.SetName(("kind" + std::to_string(kind)).c_str());
        Le_WriteU32(image.head.data() + 32, uint32_t(kind));
        image.SetBounds({120, 208, 135, 223});
        image.firstCell = int32_t(set.cells.size());
        image.cellCount = 1;
        image.pixelMarker = 0;
        set.cells.push_back({-8, -16, kind, 1, 0});
        const int entries = kind == BmpCutKind_OwnIndices || kind == BmpCutKind_OwnIndexAlpha ? 256
                            : kind == BmpCutKind_AlphaMask                                   ? 1
                                                                                               : 0;
        if (entries > 0) {
            image.palettePosition = int32_t(set.palettePool.size() / 4);
            for (int i = 0; i < entries * 4; ++i) set.palettePool.push_back(uint8_t(i));
        }
        std::vector<uint8_t>& pixels = set.pixels[size_t(kind)];
        for (int i = 0; i < BmpCut_CellBytes(kind, 16, 16); ++i) pixels.push_back(uint8_t(i * 7));
        set.imagePixelSize[size_t(kind)] = int32_t(pixels.size());
    }
    set.imageCount = int32_t(set.images.size());
    set.loaded = true;
    return set;
}

// The sample fighter's patterns: frames, boxes and attack records.
void Kdx6Seeds(SeedFolder& out) {
    const fs::path description = kSource / "data/chara/sample.txt";
    CharaBuild sample;
    std::string error;
    if (!CharaDescription_Build(ReadText(description), &sample, &error)) Fail(error, description);
    out.Add("sample.dat", KDX6_WriteDataFile(*sample.patterns));
}

// The sample fighter's project, and the same with every kind of file listed.
void ProjectSeeds(SeedFolder& out) {
    Kdx6ProjectInfo project;
    project.name = "sample";
    project.dataFiles = {"sample.dat", "../common/extra.dat"};
    project.cutFiles = {"sample.bmc"};
    out.Add("sample.kdx6", KDX6_WriteProject(project));
    project.paniFiles = {"sample.pat"};
    out.Add("every_kind.kdx6", KDX6_WriteProject(project));
}

// A plain and an extended palette file.
void PaletteSeeds(SeedFolder& out) {
    PaletteFile file;
    file.palettes.assign(2, BmpCut_GreyRamp());
    out.Add("plain.pal", PaletteFile_Write(file));
    file.extended = true;
    file.split = 0;
    out.Add("extended.pal", PaletteFile_Write(file));
}

// The reader takes its own format only; the fuzzer starts from nothing.
void NoSeeds(SeedFolder&) {}

void PatSeeds(SeedFolder& out) {
    out.Add("menu_sample.pat", PatFile_Write(MenuSample()));
    out.Add("every_record.pat", PatFile_Write(EveryPatRecord()));
    out.Add("empty.pat", PatFile_Write({}));
}

void CutSeeds(SeedFolder& out) {
    out.Add("fixture.bmc", BmpCut_Write(KdxTest_SampleCutSet()));
    out.Add("every_kind.bmc", BmpCut_Write(EveryCutKind()));
}

// The first byte picks the code-page kind the texts are read in.
void TextSeeds(SeedFolder& out) {
    int kind = 0;
    for (const fs::path& file : SourceFiles(kSource / "data/game", {".csv", ".ini", ".txt"})) {
        if (file.parent_path().filename() == "script") continue;
        out.Add(SeedName(file), std::string(1, char(kind++ % 10)) + ReadText(file));
    }
    // Words and numbers the fuzz target's word lists hold, in the sections
    // its key lists read.
    out.Add("word_lists.ini", std::string(1, '\0') +
                                  "[data]\r\n000=bad AB 1234\r\n001=\x82\x60\x83\x4A\x83\x5E\r\n[a]\r\nx=34\r\n");
}

// The first byte picks which of the 24 online tables the rest is: each gets
// rows with a quoted comma and line break, an empty cell and a blank row.
void OnlineCsvSeeds(SeedFolder& out) {
    for (int table = 0; table < 24; ++table)
        out.Add("table_" + std::to_string(table) + ".csv",
                std::string(1, char(table)) + "T0_0,\"a,b\r\nc\",,T0_3\r\n\r\nT2_0,T2_1\r\nT3_0");
}

// The menu-info text source's inputs: the table byte, a kind, a row and an
// entry (little-endian) and a small table with a commented first cell, an
// empty one and a one-slash text, for each of the seven tables.
void MenuInfoTextSeeds(SeedFolder& out) {
    const auto word = [](int32_t value) {
        std::string bytes;
        for (int shift = 0; shift < 32; shift += 8) bytes += char(uint32_t(value) >> shift & 0xFF);
        return bytes;
    };
    const std::string table = "Help,a,b\r\n//Time,30 s,60 s\r\n,first,second\r\n/\r\n";
    for (int which = 0; which < 7; ++which)
        out.Add("menu_info_" + std::to_string(which) + ".bin",
                std::string(1, char(which)) + word(which % 6) + word(1) + word(1) + table);
}

// The online character files, each after the byte that picks its reader: a
// dot face from the BMP writer, a colour-edit script of two fighters and
// the sample draw-priority table.
void OnlineCharaSeeds(SeedFolder& out) {
    std::vector<uint8_t> indices(30 * 28);
    for (size_t i = 0; i < indices.size(); ++i) indices[i] = uint8_t(i % 7);
    std::array<uint32_t, kBmpPaletteEntries> colours{};
    for (uint32_t i = 0; i < kBmpPaletteEntries; ++i) colours[i] = 0xFF000000u | i * 0x010203u;
    std::vector<uint8_t> face{0};
    const std::vector<uint8_t> bmp = Bmp_Encode8(30, 28, indices, colours);
    face.insert(face.end(), bmp.begin(), bmp.end());
    out.Add("face.bin", face);
    out.Add("coloreditinfo.txt", std::string(1, '\1') +
                                     "coloreditinfo <- {\r\n"
                                     "\tchara00 = [ {ViewNo = 0, List = [4, 5, 6]}, {ViewNo = 1, List = [7, 8]} ],\r\n"
                                     "\tchara01 = [ {ViewNo = null, List = []}, {ViewNo = 1} ],\r\n"
                                     "};\r\n");
    out.Add("AvaterDrawPriorityOffset.csv",
            std::string(1, '\2') + ReadText(kSource / "data/game/grpdat/Network/new/avater/AvaterDrawPriorityOffset.csv"));
}

// The online music list and the battle-activity table, each after the byte
// that picks its reader: the sample's bgmselect.txt and activity rows with
// the figure's template.
void MusicDataSeeds(SeedFolder& out) {
    out.Add("bgmselect.txt", std::string(1, '\0') + ReadText(kSource / "data/game/grpdat/CSel/bgmselect.txt"));
    out.Add("battle_activity.csv", std::string(1, '\1') +
                                       "Wins,%NUM% wins,Victories\r\nWin rate,%NUM%%%,\"Wins, per battle\"\r\n"
                                       "Label only\r\n");
}

// A room's setting as another machine publishes it: the wire form's parts
// without their flags word, for the rules and for the room name.
std::vector<uint8_t> RoomPart(const NetRoomSetting& room, uint16_t part) {
    std::vector<uint8_t> wire;
    room.Encode(part, &wire);
    return std::vector<uint8_t>(wire.begin() + std::min<size_t>(2, wire.size()), wire.end());
}

NetRoomSetting SeedRoom(const char* name) {
    NetRoomSetting room;
    room.SetName(name, "");
    room.rule18 = 1;
    return room;
}

// The two custom-data texts; the first byte gives the first text's length
// in sixteens, so the rooms' first texts stand cut at that length.
void CustomDataSeeds(SeedFolder& out) {
    for (const char* name : {"Room 1", "", "A longer room name with spaces"}) {
        const NetRoomSetting room = SeedRoom(name);
        const std::vector<uint8_t> rules = RoomPart(room, kRoomSettingRules);
        const std::vector<uint8_t> title = RoomPart(room, kRoomSettingName);
        const std::string hex1 = Session_HexText(rules.data(), rules.size());
        const std::string hex2 = Session_HexText(title.data(), title.size());
        const size_t cut = std::min<size_t>(hex1.size() / 16, 255);
        out.Add("room_" + std::to_string(std::string(name).size()) + ".txt",
                std::string(1, char(cut)) + hex1.substr(0, cut * 16) + hex2);
    }
}

// Player-session answers: the flags word and the parts it names.
void PlayerSessionAnswerSeeds(SeedFolder& out) {
    const NetRoomSetting room = SeedRoom("Room 1");
    for (const uint16_t flags : {uint16_t(kRoomSettingRules | kRoomSettingName), kRoomSettingRules, kRoomSettingName}) {
        std::vector<uint8_t> answer;
        room.Encode(flags, &answer);
        out.Add("answer_" + std::to_string(flags) + ".bin", answer);
    }
}

void ScriptSeeds(SeedFolder& out) {
    for (const fs::path& folder : {kSource / "tests/squirrel", kSource / "data/game/script"})
        for (const fs::path& file : SourceFiles(folder, {".nut", ".txt"})) out.Add(SeedName(file), ReadText(file));
}

// The sample fighters' command scripts (first byte 0, their table renamed to
// the one the target reads) and CPU tables (first byte 1).
void FighterTableSeeds(SeedFolder& out) {
    for (const fs::path& file : SourceFiles(kSource / "data/game/data", {".txt"})) {
        const std::string stem = file.stem().string();
        if (stem.ends_with("_cmd_0")) {
            std::string text = ReadText(file);
            const size_t table = text.find("_CommandTable <-");
            if (table == std::string::npos) Fail("no command table", file);
            const size_t line = text.rfind('\n', table) + 1;
            text.replace(line, table - line, "FUZZ");
            out.Add(SeedName(file), std::string(1, '\0') + text);
        } else if (stem.ends_with("_com_0")) {
            out.Add(SeedName(file), std::string(1, '\1') + ReadText(file));
        }
    }
}

// The sample talk scripts of both languages and small scripts with every
// escape and flow tag, behind the target's picking byte (a text table, a
// branch value and the speaker-name table, in turn).
void TalkScriptSeeds(SeedFolder& out) {
    uint8_t pick = 0;
    auto add = [&out, &pick](const std::string& name, const std::string& script) {
        out.Add(name, std::string(1, char(pick)) + script);
        pick = uint8_t((pick + 5) & 15);
    };
    for (const char* language : {"jp", "en"})
        for (const fs::path& file : SourceFiles(kSource / "data/game" / language / "BattleRes/talk/script", {".txt"}))
            add(SeedName(file), ReadText(file));
    const char* scripts[] = {
        "Rio\r\nHello\\w<30> there\r\n\r\nNext\\k",
        "A/* x /* y */ z */B // c\r\n\\{hidden\\}$\\k\x83\x5Ck\\p\\aw\\awx1\\bgmw2\\vpw1\\spw0\\sqw<4>\\wk<5>\\e",
        ":\"L\"\\@IF_GOTO@<0,\"L\">\\@IF_GOTO@<1,\"kesra\",\"L\",\"M\",-1>\\@IF_GOTO@<3,\"L\",\"M\">",
        "\\@JUMP@<0,\"x\">\\@JUMP@<-2,\"f\",\"L\">\\@GO_SUB@<\"L\">\\@RETURN@<>\\@JUNCTION@<2,\"Yes\",\"No\">",
        "\\@TEXT_ID@<1>\r\nOriginal\r\n\\k\\@EMG_PRINT_TEXT@<1,2,3>\r\n\\@TEXT_ID@<2>\r\nFree\r\n\\k",
        "\\@FONT_SIZE_CHANGE@<>Big\\nline\\@FONT_SIZE_RESTORE@<>\\@SYSTEM@<1001>\\@GET@<0,7>\\@TITLE@<\"a\">",
        "[\"Ann\"]\r\n\\@RUBY_S@<0,0>ruby\\@RUBY_E@<>base\\@RUBY_D@<0> \\@TXE_S@<0,\"*\">mark\\@TXE_E@<>\\'-'",
    };
    int n = 0;
    for (const char* script : scripts) add("talk_" + std::to_string(n++), script);
}

// The sample demonstrations as the build writes them, and an empty recording.
void LessonRecordingSeeds(SeedFolder& out) {
    for (const fs::path& file : SourceFiles(kSource / "data/lesson", {".txt"})) {
        TutorialDummyData data;
        std::string problem;
        if (!LessonListing_Read(ReadText(file), data, problem)) Fail(problem, file);
        std::vector<uint8_t> bytes;
        TutorialDummy_Write(data, bytes);
        out.Add(SeedName(file), bytes);
    }
    std::vector<uint8_t> empty;
    TutorialDummy_Write(TutorialDummyData{}, empty);
    out.Add("empty_recording", empty);
}

// The sample tutorial's talks as its lesson file builds them (first byte:
// Japanese code page, a string key present), and a few hand-made ones.
void TutorialTalkSeeds(SeedFolder& out) {
    const fs::path folder = kSource / "data/game/grpdat/tutorial";
    CSquirrel vm;
    Tutorial_RegisterScriptFuncs(vm.GetVM());
    for (const fs::path& file : {folder / "define/tutorial_define.txt", folder / "_tutorial/_info.txt"}) {
        const std::string text = ReadText(file);
        if (!vm.LoadScriptBuffer(text.c_str(), int32_t(text.size()), file.filename().c_str())) Fail("does not run", file);
    }
    const sqbind::Object list = LessonScript_RootSlot(vm.GetVM(), "Table").GetSlot("list");
    for (int32_t i = 0; i < LessonScript_Size(list); ++i) {
        for (const char* key : {"start", "end"}) {
            const std::string talk = LessonScript_Text(LessonScript_At(list, i), key);
            if (!talk.empty()) out.Add("tutorial_" + std::to_string(i) + "_" + key, std::string(1, '\x02') + talk);
        }
    }
    out.Add("talk_hand_0", std::string("\x01") + "\\\\@MESSAGE@\r\nAB\r\nCD\\k\\\\@BOXVIEW@<1,0,100,200>//x\r\n");
    out.Add("talk_hand_1", std::string(1, '\0') + "\\\\@VOICE_PLAY@<0, name ,0>\\\\@WAIT@30>\\\\@TALK@\x95\\\\k");
}

// The first byte is the output capacity the target decodes into.
void Base64Seeds(SeedFolder& out) {
    const std::string blocks[] = {"", "a", "ab", "abc", std::string("\0\xff\x10\x80record", 10)};
    int n = 0;
    for (const std::string& block : blocks) {
        std::vector<char> text(Base64_EncodedLength(block.size()) + 1);
        size_t length = 0;
        Base64_Encode(reinterpret_cast<const uint8_t*>(block.data()), block.size(), text.data(), text.size(), &length);
        out.Add("block" + std::to_string(n++) + ".b64", std::string(1, char(block.size() + 1)) + text.data());
    }
}

void IconLayoutSeeds(SeedFolder& out) {
    out.Add("full.ini",
            "[000]\r\nicon=card_a\r\nhidden_icon=lock\r\nposition_x=-12\r\nposition_y=40\r\ndelay=3\r\n"
            "on_1p=p1\r\non_2p=p2\r\non_1p_2p=both\r\ncursor_left_icon=2\r\ncursor_right_icon=1\r\n"
            "cursor_up_icon=5\r\ncursor_down_icon=6\r\nicon_animation_allpattern=8\r\n"
            "[001]\r\nicon=card_b // shared texts carry over\r\n[099]\r\nicon=back\r\n");
    out.Add("gaps.ini", "[000]\nicon=a\n[005]\nicon=b\n[127]\n");
}

// The first byte is the input size the link expects; the messages come from
// the endpoint's own writer, with inputs from its own encoder.
void RollbackMsgSeeds(SeedFolder& out) {
    auto add = [&out](const std::string& name, uint8_t input_size, const UdpMsg& msg) {
        std::vector<uint8_t> bytes(1 + kUdpMsgMaxBytes);
        bytes[0] = uint8_t(input_size - 1);
        bytes.resize(1 + UdpMsg_Write(msg, bytes.data() + 1, kUdpMsgMaxBytes));
        out.Add(name, bytes);
    };
    UdpMsg request(UdpMsgType::SyncRequest);
    request.hdr = {0x1234, 1, uint8_t(UdpMsgType::SyncRequest)};
    request.sync_request.random_request = 0xBEEF;
    add("sync_request", 4, request);
    UdpMsg reply(UdpMsgType::SyncReply);
    reply.sync_reply.random_reply = 0xBEEF;
    add("sync_reply", 4, reply);
    UdpMsg report(UdpMsgType::QualityReport);
    report.quality_report.frame_advantage = -3;
    report.quality_report.ping = 123456;
    add("quality_report", 4, report);
    UdpMsg ack(UdpMsgType::InputAck);
    ack.input_ack.ack_frame = 77;
    add("input_ack", 4, ack);
    add("keep_alive", 4, UdpMsg(UdpMsgType::KeepAlive));
    for (uint8_t input_size : {uint8_t(4), uint8_t(16), uint8_t(32)}) {
        UdpMsg input(UdpMsgType::Input);
        input.input.peer_connect_status[1] = {true, 41};
        input.input.start_frame = 100;
        input.input.ack_frame = 98;
        input.input.input_size = input_size;
        InputEncoder encoder(input.input.bits, kUdpMsgMaxCompressedBits);
        GameInput previous, next;
        previous.Init(0, nullptr, input_size);
        next = previous;
        for (int frame = 0; frame < 12; ++frame) {
            next.Set((frame * 5) % (input_size * 8));
            if (frame % 3 == 0) next.Clear((frame * 11) % (input_size * 8));
            encoder.AddFrame(previous, next);
            previous = next;
        }
        input.input.num_bits = uint16_t(encoder.BitCount());
        add("input_" + std::to_string(input_size), input_size, input);
    }
}

// Steps of the tunnel's fuzz target (step byte, then its bytes), with the
// fragments and acknowledgements of the tunnel's own writers: a three-part
// message arriving out of order with a repeat, acknowledged and handed out.
void TunnelSeeds(SeedFolder& out) {
    std::vector<uint8_t> steps;
    auto fragment = [&steps](uint32_t sequence, uint32_t index, uint32_t length, uint32_t message_length) {
        TunnelFragment wire;
        wire.sequence = sequence;
        wire.index = index;
        wire.length = length;
        wire.message_length = message_length;
        for (uint32_t i = 0; i < length; ++i) wire.data[i] = uint8_t(index * 31 + i);
        uint8_t bytes[kTunnelDataDatagramBytes];
        TunnelFragment_Write(wire, bytes);
        steps.push_back(0);
        steps.insert(steps.end(), bytes, bytes + sizeof bytes);
    };
    auto ack = [&steps](uint32_t sequence, uint32_t index) {
        uint8_t bytes[kTunnelAckDatagramBytes];
        TunnelAck_Write({sequence, index}, bytes);
        steps.push_back(1);
        steps.insert(steps.end(), bytes, bytes + sizeof bytes);
    };
    fragment(0, 0, 52, 52);
    steps.push_back(3);
    steps.push_back(2);
    out.Add("input_message", steps);
    steps.clear();
    fragment(1, 2, 50, 450);
    fragment(1, 0, 200, 450);
    fragment(1, 0, 200, 450);
    fragment(1, 1, 200, 450);
    ack(0, 0);
    steps.push_back(3);
    steps.push_back(2);
    fragment(0, 0, 10, 10);
    steps.push_back(3);
    steps.push_back(2);
    out.Add("three_fragments", steps);
}

// Datagrams of the peer-message layer: each kind as its writer makes it.
void PeerDatagramSeeds(SeedFolder& out) {
    auto add = [&out](const std::string& name, const PeerDatagramHeader& header, size_t message_length) {
        std::vector<uint8_t> bytes(kPeerDatagramHeaderBytes + message_length);
        PeerDatagram_WriteHeader(header, bytes.data(), bytes.size());
        for (size_t i = kPeerDatagramHeaderBytes; i < bytes.size(); ++i) bytes[i] = uint8_t(i);
        out.Add(name, bytes);
    };
    add("unreliable", {4, PeerDatagramKind::Unreliable, 0x0110000100000002ull, 0, 0}, 222);
    add("reliable", {2, PeerDatagramKind::Reliable, 0x0110000100000002ull, 41, 17}, 4);
    add("ack", {2, PeerDatagramKind::Ack, 0x0110000100000002ull, 41, 42}, 0);
}

// Scenes from the scene tests' fixtures and the sample stage, written by the
// game's writer.
void SceneSeeds(SeedFolder& out) {
    out.Add("two_mesh_tree.fbx.bin", FileFrom(kTwoMeshTree));
    out.Add("empty_mesh.fbx.bin", FileFrom(kEmptyMesh));
    out.Add("seven_indices.fbx.bin", SevenIndexFile());
    const fs::path sample = kSource / "data/scene/sample3d.txt";
    CFbxExp_Scene scene;
    std::string error;
    if (!SceneDescription_Parse(ReadText(sample), &scene, &error)) Fail(error, sample);
    out.Add("sample3d.fbx.bin", FbxExpScene_Write(scene));
}

// Save files as the game writes them, behind the fuzz target's two picking
// bytes: each record file, the network block of the current version, and
// the start of a SYS-DATA laid over a good file at its own place.
void SaveDataSeeds(SeedFolder& out) {
    SaveDataFiles_Reset();
    auto add = [&out](const std::string& name, uint8_t pick, uint8_t detail, const uint8_t* bytes, size_t size) {
        std::vector<uint8_t> seed = {pick, detail};
        seed.insert(seed.end(), bytes, bytes + size);
        out.Add(name, seed);
    };
    for (int32_t id = 0; id < kSaveRecordCount; ++id)
        add("record_" + std::to_string(id), 0, uint8_t(id), SaveRecord_Block(SaveRecordId(id)),
            SaveRecord_Format(SaveRecordId(id)).fileSize);
    std::vector<uint8_t> block(kNetSaveBlockBytes);
    NetSaveData_Write(block.data());
    add("network_block", 1, 26, block.data(), block.size());
    // Every language's player-match texts filled to their last byte, with no
    // terminator left.
    for (NetLanguageEntry& entry : g_NetSaveData.languages) {
        std::memset(entry.textA, 'A', kNetTextBytes);
        std::memset(entry.textB, 'B', kNetTextBytes);
        std::memset(entry.textC, 'C', kNetTextBytes);
    }
    NetSaveData_Write(block.data());
    NetSaveData_Reset();
    add("network_block_full_texts", 1, 26, block.data(), block.size());
    std::vector<uint8_t> image(kSystemSaveBytes);
    SystemSave_Build(image.data());
    add("sys_data_head", 2, 0, image.data(), 65536);
    add("sys_data_network", 2, uint8_t(kSystemNetBlockOffset / (kSystemSaveBytes / 256)),
        image.data() + (kSystemNetBlockOffset / (kSystemSaveBytes / 256)) * (kSystemSaveBytes / 256), 16384);
}

// A player-result block as a save leaves it (for the start-up file and a
// named user's file), a user ini with every key, and both snapshot sides.
void PlayerResultSeeds(SeedFolder& out) {
    PlayerResult_InitAll();
    PlayerResultRecord record;
    record.loaded = 1;
    PlayerResult_Reset(record);
    PlayerResult_SetTitle(record, "Seed Title");
    PlayerResult_SetRating(record, 3, 720000);
    PlayerResult_AddMatchup(record, 3, 5, true);
    std::vector<uint8_t> seed = {0};
    seed.insert(seed.end(), record.block.begin(), record.block.end());
    out.Add("main_block", seed);
    seed[0] = 1;
    out.Add("user_block", seed);
    std::string ini = "\x02[data]\r\nplayername=Seed\r\ntitle=Title\r\nguild=Guild\r\ncomment=Comment\r\n";
    for (int32_t chara = 0; chara < kPlayerResultCharas; ++chara) ini += "RIP_" + std::string(chara < 10 ? "0" : "") + std::to_string(chara) + "=" + std::to_string(60000 * chara) + "\r\n";
    out.Add("user_ini", ini.data(), ini.size());
    PlayerResult_Prepare(g_PlayerResultSides[0], true);
    g_PlayerResultSides[0].block = record.block;
    std::vector<uint8_t> sides(1 + 2 * kPlayerResultSnapshotSideBytes, 3);
    PlayerResultSides_Save(sides.data() + 1, sides.size() - 1);
    out.Add("snapshot_sides", sides);
}

// The sample game's card tables, each behind the byte that picks its reader.
void CardTableSeeds(SeedFolder& out) {
    const char* const files[] = {"FrameData.csv", "PanelData.csv", "CharaData.csv", "BaseData.csv",
                                 "PlateData.csv", "PlatetData.csv", "TitleList.csv", "CustomizePlayerInfoItemText.csv"};
    for (uint8_t pick = 0; pick < 8; ++pick) {
        std::ifstream in(fs::path(TALVORIN_SOURCE_DIR) / "data" / "game" / "en" / "System" / "str_jp" / files[pick], std::ios::binary);
        std::vector<uint8_t> seed{pick};
        seed.insert(seed.end(), std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        out.Add(files[pick], seed);
    }
}

// The sample game's customize item tables, scene texts and menu files, each
// behind the byte that picks it.
void CustomizeTableSeeds(SeedFolder& out) {
    const char* const files[] = {"FrameData.csv",     "PanelData.csv",         "CharaData.csv",
                                 "BaseData.csv",      "CustomizeText.csv",     "CustomizeMenuText.csv",
                                 "CustomizePlayerInfoMenuText.csv"};
    for (uint8_t pick = 0; pick < 7; ++pick) {
        std::ifstream in(fs::path(TALVORIN_SOURCE_DIR) / "data" / "game" / "en" / "System" / "str_jp" / files[pick], std::ios::binary);
        std::vector<uint8_t> seed{pick};
        seed.insert(seed.end(), std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        out.Add(files[pick], seed);
    }
}

// Snapshots of a CPU-versus-CPU battle of the sample fighters: one of the
// round's opening and one of the fight the fuzz target plays (the target
// loads its own snapshot of that frame back after each input).
void BtlStateSeeds(SeedFolder& out) {
    BattleHarnessOptions options;
    options.chara[1] = 1;
    BattleHarness battle{options};
    if (!battle.Ready()) Fail(battle.Error(), "battle");
    std::vector<uint8_t> snapshot;
    battle.Step();
    if (!battle.Save(snapshot)) Fail("the opening's state does not fit", "battle");
    out.Add("round_opening", snapshot.data(), snapshot.size());
    if (!battle.StepIntoFight(240) || !battle.Save(snapshot)) Fail("the battle does not reach the fight", "battle");
    out.Add("fight", snapshot.data(), snapshot.size());
}

// Replays as the game writes them: 0, 1 and 3 rounds, with and without the
// state hashes after the rounds.
void ReplaySeeds(SeedFolder& out) {
    for (int32_t rounds : {0, 1, 3})
        for (bool hashes : {false, true}) {
            ReplaySyntheticOptions options;
            options.rounds = rounds;
            options.framesPerRound = 60 * 20;
            options.stateHashes = hashes;
            out.Add("replay_" + std::to_string(rounds) + (hashes ? "_hashes" : ""), ReplaySynthetic_Make(options).WriteAll());
        }
}

// The first two slots of sample slot files: offline and online kinds, locked,
// of the older and the newer format.
void ReplaySlotSeeds(SeedFolder& out) {
    struct Sample {
        const char* name;
        ReplaySlotSampleOptions options;
    };
    const Sample samples[] = {
        {"slots_plain", {2, 0, -1, -1, false, 120}},
        {"slots_locked_online", {2, 1, -1, -1, true, 120}},
        {"slots_old_newer", {2, 0, 0, 1, false, 120}},
    };
    for (const Sample& sample : samples) {
        ReplaySlots slots;
        ReplaySlotSample_Fill(slots, sample.options);
        out.Add(sample.name, slots.Data(), 2 * kReplaySlotBytes);
    }
}

// Uploaded replays as the writer makes them: of this version and an older
// one, and damaged the ways the reader refuses.
void UploadedReplaySeeds(SeedFolder& out) {
    out.Add("uploaded_v5", UploadedReplaySample_Make(5, UploadedSampleDamage::kNone));
    out.Add("uploaded_v4", UploadedReplaySample_Make(4, UploadedSampleDamage::kNone));
    out.Add("uploaded_short", UploadedReplaySample_Make(5, UploadedSampleDamage::kShort));
    out.Add("uploaded_past_end", UploadedReplaySample_Make(5, UploadedSampleDamage::kBodyPastEnd));
}

// What a peer's channels send, written by the channels themselves: each
// datagram behind the fuzz target's step byte (0 for the channel set, 1 for
// the join channel) and its two length bytes, with frames of resends and
// takes between them.
void ChannelSeeds(SeedFolder& out) {
    struct Recorder : NetDatagramLink {
        std::vector<uint8_t> steps;
        uint8_t step = 0;
        uint64_t LocalId() const override { return 2; }
        void Send(const NetPeerAddress&, const uint8_t* data, size_t size) override {
            steps.insert(steps.end(), {step, uint8_t(size >> 8), uint8_t(size)});
            steps.insert(steps.end(), data, data + size);
        }
    };
    Recorder peer;
    NetRoomState room;
    NetChannelSet channels(peer, room);
    channels.Init();
    channels.match.Reset(NetPeerAddress{1});
    channels.members[0].Reset(NetPeerAddress{1});
    const uint8_t message[100] = {1, 2, 3};
    channels.match.SendReliable(message, 12);
    channels.match.SendReliable(message, sizeof message);
    channels.members[0].SendReliable(message, 40);
    peer.steps.insert(peer.steps.end(), {2, 3});
    out.Add("channel_messages", peer.steps);
    peer.steps.clear();
    peer.step = 1;
    NetJoinChannel join(peer);
    join.SetInterval();
    join.SetPeer(NetPeerAddress{1});
    join.PrepareSend();
    join.StartSend();
    join.Step();
    NetRecvDatagram progress;
    const uint8_t answer[21] = {kNetJoinChannelAnswer, 0, 0, 0, 0, 0, 0, 0, 1};
    NetDatagram_Load(&progress, PeerMessage{1, uint8_t(kNetPeerChannel), std::vector<uint8_t>(answer, answer + 21)});
    join.OnAnswer(progress);
    peer.steps.push_back(2);
    out.Add("join_query_and_first_chunk", peer.steps);
}

// The online records as this game writes them, behind the fuzz target's
// picking byte: a populated member exchange and public profile, saved
// online data, the snapshot block of three populated records, session words.
void OnlineRecordSeeds(SeedFolder& out) {
    auto add = [&out](const std::string& name, uint8_t pick, const std::vector<uint8_t>& bytes) {
        std::vector<uint8_t> seed = {pick};
        seed.insert(seed.end(), bytes.begin(), bytes.end());
        out.Add(name, seed);
    };
    NetOnlineData record = PopulatedRecord(1);
    std::vector<uint8_t> exchange(kNetMemberExchangeBytes);
    NetMemberExchange_Write(record, false, true, exchange.data(), exchange.size());
    add("member_exchange", 0, exchange);
    add("public_profile", 1, std::vector<uint8_t>(exchange.begin(), exchange.begin() + kNetPublicProfileBytes));
    std::vector<uint8_t> image(kNetSaveImageBytes);
    NetOnlineData_SaveWrite(record, image.data());
    add("saved_online_data", 2, image);
    g_NetOnlineLocal = record;
    g_NetOnlineSide[0] = PopulatedRecord(2);
    g_NetOnlineSide[1] = PopulatedRecord(3);
    std::vector<uint8_t> snapshot(kNetOnlineSnapshotBytes);
    NetOnlineData_SaveState(snapshot.data(), snapshot.size());
    add("snapshot", 3, snapshot);
    std::vector<uint8_t> words(kNetSessionWordsBytes);
    NetSessionWords_Write(NetSessionWords{{1, 2}, {3, 4, 5}}, words.data(), words.size());
    add("session_words", 4, words);
}

// A client's requests as the lobby client frames them, one stream per seed.
void LobbyRequestSeeds(SeedFolder& out) {
    const uint64_t lobby = kLobbyIdBase | 1, user = kLobbyUserIdBase | 1;
    std::vector<uint8_t> session;
    for (const LobbyWriter& request :
         {LobbyWriter().U8(uint8_t(LobbyKind::SignIn)).U32(1).U64(user).Str(std::string(kLobbySecretBytes, 's')).Str("me")
              .U32(0).U16(47001).Str("local"),
          LobbyWriter().U8(uint8_t(LobbyKind::CreateLobby)).U32(2).U8(2).U32(4),
          LobbyWriter().U8(uint8_t(LobbyKind::SetLobbyData)).U32(3).U64(lobby).Str("mode").Str("ranked"),
          LobbyWriter().U8(uint8_t(LobbyKind::SetMemberData)).U32(4).U64(lobby).U64(user).Str("ready").Str("1"),
          LobbyWriter().U8(uint8_t(LobbyKind::ListLobbies)).U32(5).U16(2).U8(1).Str("rank").I64(3).I8(2).U8(0)
              .Str("mode").Str("ranked").I8(0).U32(10),
          LobbyWriter().U8(uint8_t(LobbyKind::SendChat)).U32(6).U64(lobby).Str(std::string(24, '\x01')),
          LobbyWriter().U8(uint8_t(LobbyKind::GetUser)).U32(7).U64(user)}) {
        const std::vector<uint8_t> frame = request.Frame();
        session.insert(session.end(), frame.begin(), frame.end());
    }
    out.Add("lobby_session", session);
}

struct Target {
    const char* name;
    void (*write)(SeedFolder&);
};

const Target kTargets[] = {
    {"pat_fuzz", PatSeeds},
    {"bmp_cut_fuzz", CutSeeds},
    {"kdx6_data_fuzz", Kdx6Seeds},
    {"kdx6_project_fuzz", ProjectSeeds},
    {"palette_fuzz", PaletteSeeds},
    {"raw_image_fuzz", NoSeeds},
    {"text_readers_fuzz", TextSeeds},
    {"fuzz_squirrel_compiler", ScriptSeeds},
    {"fuzz_squirrel_vm", ScriptSeeds},
    {"base64_fuzz", Base64Seeds},
    {"icon_layout_fuzz", IconLayoutSeeds},
    {"rollback_msg_fuzz", RollbackMsgSeeds},
    {"tunnel_fragment_fuzz", TunnelSeeds},
    {"peer_datagram_fuzz", PeerDatagramSeeds},
    {"peer_message_fuzz", NoSeeds},
    {"channel_fuzz", ChannelSeeds},
    {"lobby_request_fuzz", LobbyRequestSeeds},
    {"online_record_fuzz", OnlineRecordSeeds},
    {"fbx_scene_fuzz", SceneSeeds},
    {"save_data_fuzz", SaveDataSeeds},
    {"btl_state_fuzz", BtlStateSeeds},
    {"fighter_tables_fuzz", FighterTableSeeds},
    {"replay_file_fuzz", ReplaySeeds},
    {"replay_slots_fuzz", ReplaySlotSeeds},
    {"uploaded_replay_fuzz", UploadedReplaySeeds},
    {"talk_script_fuzz", TalkScriptSeeds},
    {"lesson_recording_fuzz", LessonRecordingSeeds},
    {"tutorial_talk_fuzz", TutorialTalkSeeds},
    {"online_text_fuzz", NoSeeds},
    {"online_csv_fuzz", OnlineCsvSeeds},
    {"menu_info_text_fuzz", MenuInfoTextSeeds},
    {"online_chara_fuzz", OnlineCharaSeeds},
    {"online_music_data_fuzz", MusicDataSeeds},
    {"player_result_fuzz", PlayerResultSeeds},
    {"card_tables_fuzz", CardTableSeeds},
    {"customize_tables_fuzz", CustomizeTableSeeds},
    {"online_custom_data_fuzz", CustomDataSeeds},
    {"online_player_session_answer_fuzz", PlayerSessionAnswerSeeds},
};

}  // namespace

int main(int argc, char** argv) {
    const std::string name = argc == 3 ? argv[1] : "";
    for (const Target& target : kTargets) {
        if (name != target.name) continue;
        std::error_code ec;
        fs::create_directories(argv[2], ec);
        SeedFolder out(argv[2]);
        target.write(out);
        return 0;
    }
    // A target with no seeds of its own starts from an empty corpus; its
    // seed tests (the *_fuzz_seed_test.cpp files beside it) hold its known inputs.
    if (argc == 3) {
        std::error_code ec;
        fs::create_directories(argv[2], ec);
        std::fprintf(stderr, "fuzz_seeds: %s has no seeds here; it starts from an empty corpus\n", argv[1]);
        return ec ? 1 : 0;
    }
    std::fprintf(stderr, "usage: fuzz_seeds TARGET FOLDER\ntargets with seeds:");
    for (const Target& target : kTargets) std::fprintf(stderr, " %s", target.name);
    std::fprintf(stderr, "\n");
    return 2;
}
