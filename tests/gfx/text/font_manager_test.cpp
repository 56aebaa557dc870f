// The text-texture font manager and its tags on the recording device, with
// fonts whose every glyph steps the pen by 24 pixels (20 for 'a'): where each
// character is drawn, in which colour, what is recorded, and what the tags,
// markers and escapes do to the walk.
#include "../gfx_fixture.h"
#include "../fonts/font_test_support.h"

#include <cstring>
#include <string>
#include <vector>

#include "files/code_page.h"
#include "gfx/bm_font.h"
#include "gfx/font_manager_tags.h"
#include "gfx/tex_tile_set.h"

namespace {
// Feeds tagged texts to a font manager and checks pen positions, colours, recorded text and draw
// counts. The fixture builds two small fonts, puts them in the font slots and creates a
// ProbeManager, whose overrides note each character before it is drawn and each ruby run before it
// is placed. Draw wraps a text in BeginTarget and EndTarget, without which nothing is drawn or
// recorded. Notes pile up in the probe from one text to the next, so loops that look at them clear
// them first. Emphasis, too, lasts from one text to the next.
constexpr int32_t kPixel = 24;
constexpr int32_t kShiftJisSlot = 0;
constexpr int32_t kLatinSlot = 1;

// Unicode ids of the test glyphs; the font maps them to its code page.
constexpr uint32_t kGlyphIds[] = {'A', 'B', 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'x', 'y', 'n', '@', '#',
                                  '>', '-', '1', '$', '\\', ' ', '*', 'E', 'I', 'K', 'M', 'N', 'O', 'U', 'W',
                                  0x3042, 0x3044, 0x3046, 0x3000, 0x2015, 0x300A, 0xFF1C, 0xFF1E, 0x25CF};

std::unique_ptr<CBMFont> TestFont(int32_t kind) {
    BMFontFileData data;
    data.lineHeight = kPixel;
    data.base = 20;
    data.scaleW = data.scaleH = 256;
    data.pages = {"none.png"};
    // The last argument is the advance, one less than the step seen in the tests: 19 makes 'a'
    // step 20 and 23 makes the others step 24. The odd width of 'a' shows that steps come from the
    // glyph and not from a fixed cell.
    for (const uint32_t id : kGlyphIds) data.glyphs.push_back(TestGlyph(id, 0, 10, 20, 0, 2, id == 'a' ? 19 : 23));
    auto font = std::make_unique<CBMFont>();
    font->kind = kind;
    // The font is written to bytes and parsed back, so the tests use glyphs that went through the
    // real reader. The page image does not exist, hence the loaded flag is set by hand.
    const std::vector<uint8_t> bytes = BMFontFile_Write(data);
    EXPECT_TRUE(font->Parse(bytes.data(), uint32_t(bytes.size())));
    font->loaded = true;
    return font;
}

// Shift-JIS bytes of a UTF-8 text.
std::string Sjis(const char* utf8) {
    std::string out;
    EXPECT_TRUE(CodePage_FromUtf8(0, utf8, out)) << utf8;
    return out;
}

struct Drawn {
    uint32_t code;
    int32_t x, y;
    uint32_t colour;
};

// Notes every drawn character and every ruby about to be drawn.
class ProbeManager : public CD3DXFontManageEx {
public:
    using CD3DXFontManageEx::CD3DXFontManageEx;
    std::vector<Drawn> drawn;
    std::vector<RubyRun> rubies;

protected:
    // Called with the pen still at the character's left edge. Ruby letters do not pass through
    // here, so they are absent from drawn.
    void BeforeDraw(GlyphCursor& cursor) override {
        drawn.push_back({cursor.code, cursor.penX, cursor.penY, GlyphDrawer_Colour(&drawer)});
    }
    // The run is copied, because the manager goes on to reuse its own for the next ruby.
    void OnRubyDraw() override { rubies.push_back(ruby_); }
};

class FontManagerTest : public RecordingDeviceTest {
protected:
    void SetUp() override {
        RecordingDeviceTest::SetUp();
        sjis = TestFont(0);
        latin = TestFont(5);
        // The slots hold plain pointers; the fixture owns the fonts. TearDown therefore drops the
        // manager and the glyph list first and then empties the slots, before the fonts are
        // destroyed.
        BMFontSlots[kShiftJisSlot] = sjis.get();
        BMFontSlots[kLatinSlot] = latin.get();
        GlyphList_Build();
        FontCreateDesc desc;
        desc.textureWidth = 512;
        desc.textureHeight = 128;
        desc.font.height = kPixel;
        manager = std::make_unique<ProbeManager>(desc);
        // Ruby and emphasis marks are 12 pixels, half a glyph, which the placement numbers below
        // rely on.
        manager->rubyDrawer.pixelSize = 12;
        manager->emphasisDrawer.pixelSize = 12;
    }
    void TearDown() override {
        manager.reset();
        GlyphList_Free();
        IconTable_Clear();
        BMFontSlots[kShiftJisSlot] = BMFontSlots[kLatinSlot] = nullptr;
        RecordingDeviceTest::TearDown();
    }

    // Draws the text between BeginTarget and EndTarget; the text as the
    // manager left it.
    std::string Draw(const std::string& text, int32_t x = 0, int32_t y = 0, uint32_t flags = 0,
                     uint32_t colour = 0xFFFFFFFFu) {
        // DrawText takes a writable text and may change it, so it gets a copy with its own
        // terminator. The copy is returned at the original length, which lets a test see the
        // change.
        std::vector<char> buffer(text.begin(), text.end());
        buffer.push_back(0);
        manager->BeginTarget();
        manager->DrawText(x, y, buffer.data(), colour, flags);
        manager->EndTarget();
        return std::string(buffer.data(), text.size());
    }
    std::vector<std::pair<uint32_t, int32_t>> CodesAndX() const {
        std::vector<std::pair<uint32_t, int32_t>> out;
        for (const Drawn& d : manager->drawn) out.emplace_back(d.code, d.x);
        return out;
    }
    int64_t GlyphDraws(const std::string& text) {
        // Forgetting earlier events limits the count to this text. Ruby and emphasis marks are
        // counted with the characters, so tests compare the count with that of a plain text.
        gpu.Forget();
        Draw(text);
        int64_t draws = 0;
        for (const GpuEvent& event : gpu.events) draws += event.kind == GpuEventKind::DrawIndexed;
        return draws;
    }

    std::unique_ptr<CBMFont> sjis, latin;
    std::unique_ptr<ProbeManager> manager;
};

using Codes = std::vector<std::pair<uint32_t, int32_t>>;

TEST_F(FontManagerTest, CharactersStepThePenAndEscapesDrawWhatTheyStandFor) {
    struct Case {
        std::string text;
        int32_t slot;
        Codes expected;
    };
    // The four characters \'-' become one bar glyph of 24 pixels. A $ draws the next character as
    // plain text, but is drawn itself at the end of a text. A warning left open swallows the rest.
    // A known tag is skipped up to its '>', even without '<', while an unknown one loses just its
    // backslash. The letter q is not in the font and still takes 24 pixels. Ruby text takes no
    // room on the line, so its base starts at 0.
    const Case cases[] = {
        {"\\'-'x", kShiftJisSlot, {{0x815C, 0}, {'x', 24}}},
        {"$\\n", kShiftJisSlot, {{'\\', 0}, {'n', 24}}},
        {"x$", kShiftJisSlot, {{'x', 0}, {'$', 24}}},
        {"ab\\@WARNING@cd", kShiftJisSlot, {{'a', 0}, {'b', 20}}},
        {"a\\@WARNING@b\\@WARNING_END@c", kShiftJisSlot, {{'a', 0}, {'c', 20}}},
        {"\\@TXE_E@x>y", kShiftJisSlot, {{'y', 0}}},
        {"\\@MINE@", kShiftJisSlot, {{'@', 0}, {'M', 24}, {'I', 48}, {'N', 72}, {'E', 96}, {'@', 120}}},
        {"\\qx", kShiftJisSlot, {{'q', 0}, {'x', 24}}},
        {"\\@CG_IMAGE@<1,3>x", kShiftJisSlot, {{'x', 0}}},
        {"\\sf001x", kShiftJisSlot, {{'x', 0}}},
        {"\\@RUBY_S@<5>ab\\@RUBY_E@<>cd\\@RUBY_D@<>e", kShiftJisSlot, {{'c', 0}, {'d', 24}, {'e', 48}}},
        // A ruby left open is dropped when the next one starts.
        {"\\@RUBY_S@<>ab\\@RUBY_S@<>cd\\@RUBY_E@<>ef\\@RUBY_D@<>gh", kShiftJisSlot,
         {{'e', 0}, {'f', 24}, {'g', 48}, {'h', 72}}},
        {Sjis("《あ＜い＞う"), kShiftJisSlot, {{0x82A0, 0}, {0x82A4, 24}}},
        {Sjis("＄《x＞＜"), kShiftJisSlot, {{0x8173, 0}, {'x', 24}, {0x8184, 48}, {0x8183, 72}}},
        {"#>1ab#>3c#>4d", kLatinSlot, {{'a', 0}, {'b', 20}, {'d', 44}}},
        {"#>0#>1x", kLatinSlot, {{'#', 0}, {'>', 24}, {'1', 48}, {'x', 72}}},
        {"#>-", kLatinSlot, {{'#', 0}, {'>', 24}, {'-', 48}}},
        {"#>0\\nx", kLatinSlot, {{'\\', 0}, {'n', 24}, {'x', 48}}},
    };
    for (const Case& c : cases) {
        // In the Latin slot #>0 makes the next marker plain text: "#>0#>1x" draws #, >, 1 and x.
        // In "#>1ab#>3c#>4d" the c is ruby, so d follows b at 20 + 24 = 44.
        manager->drawer.fontIndex = c.slot;
        manager->drawn.clear();
        Draw(c.text);
        EXPECT_EQ(CodesAndX(), c.expected) << c.text;
    }
}

TEST_F(FontManagerTest, TextsCutAnywhereNeverReadPastTheirEnd) {
    // Every prefix of a line full of tags and markers, in a buffer of exactly
    // its size: the walk stops at the terminator whatever it was reading.
    const std::string line = Sjis(
        "\\@RUBY_S@<1,2>い\\@RUBY_E@<>あ\\@RUBY_D@<1,3>《あ＜い＞●＜う＞＄《\\@TXE_S@<3,12,2,\"＊\">a"
        "\\@TXE_E@<>\\@COLOR@<1,2,3,4>\\@CG_IMAGE@<0,1>\\sf001\\'-'$x\\@WARNING@b\\@WARNING_END@\\n");
    // With pictures and icons available, the walk also goes through the branches that draw them.
    CD3DXFontManageCgImageFontData images;
    manager->SetImageFont(&images);
    IconTable_Set();
    for (const int32_t slot : {kShiftJisSlot, kLatinSlot}) {
        manager->drawer.fontIndex = slot;
        // The cut moves by bytes, so it also splits two-byte characters and leaves a lead byte
        // directly before the terminator.
        for (size_t cut = 0; cut <= line.size(); ++cut) {
            // The buffer ends right at the terminator, so a read beyond it leaves the allocation,
            // where a memory checker can catch it.
            std::unique_ptr<char[]> text(new char[cut + 1]);
            std::memcpy(text.get(), line.data(), cut);
            text[cut] = 0;
            manager->BeginTarget();
            manager->DrawText(0, 0, text.get(), 0xFFFFFFFFu, 1);
            manager->EndTarget();
        }
    }
    // Shows that the loop did draw, as a manager that drew nothing would pass it too.
    EXPECT_FALSE(manager->drawn.empty());
}

TEST_F(FontManagerTest, NewLinesCentringRecordingAndTheLongBar) {
    // A new line returns the pen to the starting x of 10 and moves it down one line height, from
    // 20 to 44.
    Draw("A\\nB", 10, 20);
    ASSERT_EQ(manager->drawn.size(), 2u);
    EXPECT_EQ(manager->drawn[1].x, 10);
    EXPECT_EQ(manager->drawn[1].y, 44);
    // The recording includes the terminator, so the expected string is built with an explicit
    // length of 4.
    EXPECT_EQ(manager->RecordedText(), std::string("A\nB\0", 4));
    // Three bytes hold two characters and a terminator, so the copy is cut after the line break.
    char copy[3];
    manager->CopyRecordedText(copy, sizeof copy);
    EXPECT_STREQ(copy, "A\n");

    manager->drawn.clear();
    // With flag 1 the x argument is the width to centre in: (200 - 80) / 2 = 60. The second line,
    // just 20 wide, starts at the same 60, as the first line alone sets the margin.
    Draw("aaaa\\na", 200, 0, 1);
    ASSERT_EQ(manager->drawn.size(), 5u);
    EXPECT_EQ(manager->drawn[0].x, 60) << "a first line of 80 centred in 200";
    EXPECT_EQ(manager->drawn[4].x, 60);
    EXPECT_EQ(manager->drawn[4].y, kPixel);

    // The two bytes of the bar overwrite the -' in place, so the text keeps its length. An
    // incomplete escape is left unchanged.
    EXPECT_EQ(Draw("\\'-'x"), "\\'\x81\x5Cx") << "the bar stays in the caller's text";
    EXPECT_EQ(Draw("\\'x"), "\\'x");

    const std::string tagged = Sjis("\\@RUBY_S@<>い\\@RUBY_E@<>あ\\@RUBY_D@<>《あ＜い＞\\sf001");
    Draw(tagged);
    EXPECT_EQ(manager->RecordedText(), tagged + '\0') << "tags and markers are recorded whole";
}

TEST_F(FontManagerTest, WithoutBeginTargetNothingIsDrawnOrRecorded) {
    char text[] = "ab";
    // DrawText is called directly because the Draw helper would open the target first.
    manager->DrawText(0, 0, text, 0xFFFFFFFFu, 0);
    EXPECT_TRUE(manager->drawn.empty());
    EXPECT_TRUE(manager->RecordedText().empty());
}

TEST_F(FontManagerTest, ColourTagsSetTheColourOfWhatFollows) {
    struct Case {
        const char* text;
        uint32_t colour;
    };
    // The numbers are red, green, blue and alpha. A missing alpha counts as 0; blanks are skipped
    // even inside a number, so "1 2" is 12 or 0x0C; 300 is held to 255 and -5 to 0. Without '<'
    // the tag is skipped and the caller's colour stays.
    const Case cases[] = {
        {"\\@COLOR@<255,0,0,255>x", 0xFFFF0000u},
        {"\\@COLOR@<255,0,0>x", 0x00FF0000u},
        {"\\@COLOR@< 0 , 1 2 ,3,128>x", 0x80000C03u},
        {"\\@COLOR@<300,-5,0,255>x", 0xFFFF0000u},
        {"\\@COLOR@x>x", 0xFF123456u},
    };
    for (const Case& c : cases) {
        manager->drawn.clear();
        Draw(c.text, 0, 0, 0, 0xFF123456u);
        ASSERT_EQ(manager->drawn.size(), 1u) << c.text;
        EXPECT_EQ(manager->drawn[0].colour, c.colour) << c.text;
    }
}

TEST_F(FontManagerTest, RubyTagsCollectRubyAndBaseAndMissingNumbersCountZero) {
    Draw("\\@RUBY_S@<5>ab\\@RUBY_E@<>cde\\@RUBY_D@<>x");
    ASSERT_EQ(manager->rubies.size(), 1u);
    // This reference holds until the next Draw, which adds to rubies and may move its elements.
    const RubyRun& run = manager->rubies[0];
    EXPECT_EQ(run.offsetX, 5);
    EXPECT_EQ(run.offsetY, 0);
    ASSERT_EQ(run.rubyCount, 2);
    EXPECT_EQ(run.ruby[1].code, uint32_t('b'));
    ASSERT_EQ(run.baseCount, 3);
    EXPECT_EQ(run.base[2].x, 48);
    // The three base glyphs and x make 4 * 24 = 96.
    EXPECT_EQ(manager->WidestLine(), 96) << "base and x; the ruby lies within";

    // Holding the offsets to 1 << 20 keeps later sums with pen positions far from integer
    // overflow.
    Draw("\\@RUBY_S@<2147483647,-2147483647>ab\\@RUBY_E@<>c\\@RUBY_D@<1,2147483647>");
    EXPECT_EQ(manager->rubies.back().offsetX, 1 << 20) << "numbers far outside any texture are held in";

    std::string many = "\\@RUBY_S@<>";
    many.append(70, 'a');
    Draw(many + "\\@RUBY_E@<>b\\@RUBY_D@<>");
    EXPECT_EQ(manager->rubies.back().rubyCount, kRubyMaxGlyphs) << "the ruby past 64 glyphs is not kept";
}

TEST_F(FontManagerTest, RubyGlyphsArePlacedOverTheirBase) {
    // Two ruby glyphs of 12 over a base of 4 * 24 = 96 get slots of 48 each. Centred in its slot a
    // glyph starts at (48 - 12) / 2 = 18, the next at 48 + 18 = 66, both 12 pixels above the line.
    RubyRun fourBase;
    fourBase.rubyCount = 2;
    fourBase.ruby[0].advance = fourBase.ruby[1].advance = 12;
    fourBase.rubyAdvance = 24;
    fourBase.baseCount = 4;
    for (int32_t i = 0; i < 4; ++i) fourBase.base[i] = {i * 24, 24};
    // This run is 48 wide, more than its base, which reaches from 10 to the pen.
    RubyRun wide;
    wide.baseStartX = 10;
    wide.baseStartY = 40;
    wide.rubyCount = 4;
    for (int32_t i = 0; i < 4; ++i) wide.ruby[i].advance = 12;
    wide.rubyAdvance = 48;

    struct Case {
        const char* what;
        RubyRun run;
        int32_t penX, lineStartX, lineStartY, targetWidth, mode, count, offsetX, offsetY;
        std::vector<int32_t> xs;
        int32_t y;
    };
    // Over a base from 10 to 50 the wide run centres at 10 + (40 - 48) / 2 = 6; mode 1 with a
    // count of 2 adds two half glyphs of 6, giving 18. A target 50 wide lets the run start no
    // further right than 50 - 48 = 2. Its height is 40 - 12 = 28; an offset of -20 lifts it to 8
    // in mode 0, while mode 2 holds it at 28.
    const Case cases[] = {
        {"two ruby over four base glyphs: two 48-pixel slots", fourBase, 96, 0, 0, 512, 0, 0, 0, 0, {18, 66}, -12},
        {"offsets move the slots", fourBase, 96, 0, 0, 512, 0, 0, 3, -2, {21, 69}, -14},
        {"wider than its base at the line start", wide, 34, 10, 40, 512, 0, 0, 0, 0, {10, 22, 34, 46}, 28},
        {"mode 1 moves right by count half glyphs", wide, 50, 10, 40, 512, 1, 2, 0, 0, {18, 30, 42, 54}, 28},
        {"limited by the target's right edge", wide, 50, 10, 40, 50, 0, 0, 0, 0, {2, 14, 26, 38}, 28},
        {"mode 2 keeps below the line above", wide, 34, 10, 40, 512, 2, 0, 0, -20, {10, 22, 34, 46}, 28},
        {"other modes only keep inside the target", wide, 34, 10, 40, 512, 0, 0, 0, -20, {10, 22, 34, 46}, 8},
    };
    for (const Case& c : cases) {
        RubyRun run = c.run;
        run.offsetX = c.offsetX;
        run.offsetY = c.offsetY;
        RubyFrame frame;
        frame.penX = c.penX;
        frame.lineStartX = c.lineStartX;
        frame.lineStartY = c.lineStartY;
        frame.targetWidth = c.targetWidth;
        frame.targetHeight = 128;
        frame.pixelSize = 12;
        frame.mode = c.mode;
        frame.count = c.count;
        int32_t xs[kRubyMaxGlyphs] = {};
        const int32_t y = Ruby_Place(run, frame, xs);
        // Ruby_Place fills as many positions as there are ruby glyphs; the rest of the array is
        // not compared.
        EXPECT_EQ(std::vector<int32_t>(xs, xs + run.rubyCount), c.xs) << c.what;
        EXPECT_EQ(y, c.y) << c.what;
    }
}

TEST_F(FontManagerTest, EmphasisMarksGoOnEveryDrawnCharacterButBlanks) {
    const std::string text = Sjis("あ い　う");
    // Three letters, a plain space and a full-width space make five draws. Blanks are drawn but
    // get no mark, so emphasis adds three.
    const int64_t plain = GlyphDraws(text);
    EXPECT_EQ(plain, 5);
    const int64_t marked = GlyphDraws("\\@TXE_S@<1,\"*\">" + text + "\\@TXE_E@<>");
    EXPECT_EQ(marked - plain, 3);
    EXPECT_FALSE(manager->EmphasisOn());
    EXPECT_EQ(GlyphDraws(Sjis("●＜あ い＞う")) - GlyphDraws(Sjis("あ いう")), 2)
        << "the marker run ends at its end marker";
    // Emphasis lasts across texts until it is ended.
    GlyphDraws("\\@TXE_S@<0,\"*\">");
    // Two letters and two marks, although this text holds no tag of its own.
    EXPECT_EQ(GlyphDraws("ab"), 4);
    GlyphDraws("\\@TXE_E@<>");
    EXPECT_EQ(GlyphDraws("ab"), 2);
}

TEST_F(FontManagerTest, PicturesAndIconsTakeAGlyphCellWhenTheyAreDrawn) {
    CD3DXFontManageCgImageFontData images;
    images.cellWidth = images.cellHeight = 32;
    struct Case {
        const char* text;
        bool imageData;
        bool iconTable;
        int32_t xAfter;
    };
    // Picture 0 and the icon move x by 24, the glyph size, not by the 32 of the picture's cell.
    // Picture 1, or a missing picture source or icon table, takes no room. "\sf0x1" lacks three
    // digits, so s, f, 0, x and 1 are drawn as text and the last x stands at 5 * 24 = 120.
    const Case cases[] = {
        {"\\@CG_IMAGE@<0,3>x", true, false, 24},
        {"\\@CG_IMAGE@<1,3>x", true, false, 0},
        {"\\@CG_IMAGE@<0,3>x", false, false, 0},
        {"\\sf001x", false, true, 24},
        {"\\sf001x", false, false, 0},
        {"\\sf0x1x", false, true, 120},
    };
    for (const Case& c : cases) {
        manager->SetImageFont(c.imageData ? &images : nullptr);
        if (c.iconTable)
            IconTable_Set();
        else
            IconTable_Clear();
        manager->drawn.clear();
        Draw(c.text);
        ASSERT_FALSE(manager->drawn.empty()) << c.text;
        // The last character is checked, since a malformed icon escape draws its letters first.
        EXPECT_EQ(manager->drawn.back().code, uint32_t('x')) << c.text;
        EXPECT_EQ(manager->drawn.back().x, c.xAfter) << c.text;
        EXPECT_EQ(manager->WidestLine(), c.xAfter + 24) << c.text << ": a picture counts in the line's width";
    }
}

TEST_F(FontManagerTest, UnknownTagsGoToTheCallerBeforeBeingDrawn) {
    // The position handed over stands just after the backslash. Returning 0 with the position
    // untouched declines the tag; to accept it the callback moves past the tag's six characters
    // and returns 1, and the walk goes on from there.
    const auto callback = [](void* userData, CD3DXFontManageEx*, GlyphCursor&, char** position) {
        if (std::strncmp(*position, "@MINE@", 6) != 0) return 0;
        ++*static_cast<int*>(userData);
        *position += 6;
        return 1;
    };
    int calls = 0;
    manager->SetTagCallback(callback, &calls);
    // The second tag is declined, so it is drawn as text from its '@' on.
    Draw("\\@MINE@x\\@THEIRS@");
    EXPECT_EQ(calls, 1);
    ASSERT_GE(manager->drawn.size(), 2u);
    EXPECT_EQ(manager->drawn[0].code, uint32_t('x'));
    EXPECT_EQ(manager->drawn[1].code, uint32_t('@'));
    // A tag handled by the caller is still recorded whole.
    EXPECT_EQ(manager->RecordedText().substr(0, 8), "\\@MINE@x");
}

TEST_F(FontManagerTest, OnlyTheManagersOwnTargetIsFreedByIt) {
    // Counts are compared with this starting size, as the registry may already hold entries of the
    // fixture.
    const size_t before = DxLostRes_GetRegistry().size();
    FontCreateDesc desc;
    desc.textureWidth = 64;
    desc.textureHeight = 32;
    {
        CD3DXFontManage own(desc);
        EXPECT_NE(own.Target(), nullptr);
        EXPECT_EQ(own.TargetWidth(), 64);
        EXPECT_EQ(DxLostRes_GetRegistry().size(), before + 1);
    }
    EXPECT_EQ(DxLostRes_GetRegistry().size(), before) << "a target the manager made is freed with it";

    // A managed texture needs no restoring and is not in the registry.
    DxTexHandle callers = DxTex_CreateManaged(64, 32, kDxFmtA8R8G8B8);
    ASSERT_NE(callers, nullptr);
    {
        CD3DXFontManage borrowed;
        borrowed.SetTarget(callers);
        EXPECT_EQ(DxLostRes_GetRegistry().size(), before + 1) << "a staging target for a texture it cannot draw into";
        borrowed.Release();
        EXPECT_EQ(DxLostRes_GetRegistry().size(), before);
        // Set once more after the explicit release, so that the destructor also has to let go of a
        // texture it does not own.
        borrowed.SetTarget(callers);
    }
    EXPECT_NE(DxTex_GetTexture(callers), nullptr) << "the caller's texture lives on";
    DxTex_Release(callers);
}
}  // namespace
