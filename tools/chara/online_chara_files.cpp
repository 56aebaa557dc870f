/*
 * Makes the files the online screens need for a numbered character, as byte buffers with paths
 * relative to the game folder, and the text listing the colour parts of the fighters. The first is
 * done per character; the text needs the parts of them all, so the caller gathers those and asks
 * for it last.
 */
#include "online_chara_files.h"

#include <cstdio>

#include "gfx/image_bmp.h"

namespace {

// The format must take exactly one int; a result over 95 characters is cut short.
std::string Numbered(const char* format, int number) {
    char text[96];
    std::snprintf(text, sizeof text, format, number);
    return text;
}

// The dot face as an 8-bit picture in colour 0, mirrored for side 2.
std::vector<uint8_t> DotFace(const CharaBuild& build, bool mirrored) {
    const IndexPicture& face = build.dotFace;
    std::vector<uint8_t> indices(face.indices.size());
    // Mirroring reads each row from its far end: in a face 32 wide, x 0 takes column 31.
    for (int y = 0; y < face.height; ++y)
        for (int x = 0; x < face.width; ++x)
            indices[size_t(y * face.width + x)] = face.At(mirrored ? face.width - 1 - x : x, y);
    std::array<uint32_t, kBmpPaletteEntries> colours{};
    // Colour 0 is the first palette, so the build must hold at least one.
    const BmpCutPalette& palette = build.palettes.palettes.front();
    // Palette bytes lie as red, green, blue, alpha and are packed with alpha on top: 10 20 30 FF
    // in hex becomes 0xFF102030.
    for (uint32_t i = 0; i < kBmpPaletteEntries; ++i) {
        const uint8_t* rgba = &palette[size_t(i) * 4];
        colours[i] = uint32_t(rgba[3]) << 24 | uint32_t(rgba[0]) << 16 | uint32_t(rgba[1]) << 8 | rgba[2];
    }
    return Bmp_Encode8(face.width, face.height, indices, colours);
}

}  // namespace

// A character without a number gets no files, since the paths are built from it.
std::vector<CharaFile> OnlineChara_Files(const CharaBuild& build) {
    if (build.number < 0) return {};
    std::vector<CharaFile> files;
    files.push_back({Numbered("data/chr%03d/", build.number) + build.name + ".pal", PaletteFile_Write(build.palettes)});
    if (build.avatarPatterns) {
        const std::string name = "ava_" + build.name;
        // The avatar wears the fighter's palettes from data/chr<nnn>, so its
        // set's own palette file is left out.
        for (CharaFile& file : CharaFiles_Encode(name, name + ".txt", *build.avatarPatterns, build.avatarCuts, {}))
            if (file.name != name + ".pal") files.push_back({"grpdat/Network/new/avater/" + file.name, std::move(file.bytes)});
    }
    if (!build.dotFace.indices.empty())
        for (int side = 1; side <= 2; ++side)
            files.push_back({Numbered("grpdat/Network/dot_face/face_chr%03d_", build.number) + std::to_string(side) +
                                 "p.bmp",
                             DotFace(build, side == 2)});
    return files;
}

// Keeps the order of the list it is given. Fighter 3 with parts {5, 6} and {9} becomes "chara03"
// with ViewNo 0 listing 5, 6 and ViewNo 1 listing 9.
std::string OnlineChara_ColourEditInfo(const std::vector<OnlineColourParts>& fighters) {
    std::string text =
        "// The colour parts of each fighter (written by talvorin-chara from the\r\n"
        "// \"colourpart\" words of its description): entry n of \"chara<number>\"\r\n"
        "// lists the palette indices of part n; the online pictures paint part p\r\n"
        "// with entry p + 1.\r\n"
        "coloreditinfo <- {\r\n";
    for (const OnlineColourParts& fighter : fighters) {
        if (fighter.parts.empty()) continue;
        text += Numbered("\tchara%02d = [\r\n", fighter.number);
        // An empty part still gets its entry, so the numbers of the later parts do not shift.
        for (size_t entry = 0; entry < fighter.parts.size(); ++entry) {
            text += "\t\t{ViewNo = " + std::to_string(entry) + ", List = [";
            for (size_t i = 0; i < fighter.parts[entry].size(); ++i)
                text += (i ? ", " : "") + std::to_string(fighter.parts[entry][i]);
            text += "]},\r\n";
        }
        text += "\t],\r\n";
    }
    return text + "};\r\n";
}
