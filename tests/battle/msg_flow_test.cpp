// The message sequence flow: what each kind shows, how the dialog's answer
// moves the sequence on, a short message list, and the list file's language
// sections.
#include "battle/messages/msg_flow.h"

#include <gtest/gtest.h>

#include <string>

#include "scene/sys_string.h"
#include "files/code_page.h"
#include "scene/scene_message_dlg.h"
#include "script/script_test_support.h"
#include "support/temp_folder.h"

namespace {

// Drives one message sequence whose state lives in the global g_MsgFlow: the text list, the
// current and next kinds, an active flag and the dialog. A test opens a message through Start,
// which writes that state and calls MsgFlow_Enter, then reads the outcome from the dialog. To
// answer a message, a test plants a result in the dialog and calls MsgFlow_Update, which enters
// another kind, ends the sequence or leaves it alone. MsgFlow_Init has to run first, and the
// dialog can be read only until MsgFlow_Release.
class MsgFlowTest : public ScriptHostTest {
protected:
    void SetUp() override {
        ScriptHostTest::SetUp();
        MsgFlow_Init();
        // Each text carries its own index, so a shown text tells which entry a kind picked.
        for (int32_t i = 0; i < kMsgFlowEntries; ++i) g_MsgFlow.messages.push_back("entry " + std::to_string(i));
    }
    void TearDown() override {
        // WithoutADialogNothingHappens has already released the flow by this point, so
        // MsgFlow_Release must stand being called twice in a row.
        MsgFlow_Release();
        ScriptHostTest::TearDown();
    }
    static CSceneMessageDlg& Dialog() { return *g_MsgFlow.dialog; }
    // A starter's first message: active, its kind current, then shown.
    static void Start(int32_t kind, int32_t next = kMsgFlowNone) {
        g_MsgFlow.active = 1;
        g_MsgFlow.currentKind = kind;
        g_MsgFlow.nextKind = next;
        MsgFlow_Enter(kind);
    }
    // Gives an empty string both for a dialog without lines and for one whose first line is empty,
    // so callers can't tell the two apart.
    static std::string Shown() { return Dialog().lines.empty() ? std::string() : Dialog().lines[0]; }
};

TEST_F(MsgFlowTest, EachKindShowsItsEntryWithItsButtonsAndInput) {
    struct Case {
        int32_t kind;
        const char* entry;
        int32_t buttons;
        uint32_t players;
    };
    // A kind is not an index into the list: kinds 1 to 5 show the entry one higher, kind 6 goes
    // back to entry 1, and 0 and 7 to 10 match their entry. Kind 8 has no buttons yet still
    // accepts every player, unlike the other buttonless kinds.
    const Case cases[] = {
        {0, "entry 0", 2, kDlgAllPlayers}, {1, "entry 2", 0, 0},  {2, "entry 3", 0, 0},
        {3, "entry 4", 1, kDlgAllPlayers}, {4, "entry 5", 0, 0},  {5, "entry 6", 1, kDlgAllPlayers},
        {6, "entry 1", 1, kDlgAllPlayers}, {7, "entry 7", 1, kDlgAllPlayers}, {8, "entry 8", 0, kDlgAllPlayers},
        {9, "entry 9", 0, 0},              {10, "entry 10", 1, kDlgAllPlayers},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        Start(c.kind);
        EXPECT_EQ(Shown(), c.entry);
        EXPECT_EQ(Dialog().lines.size(), 1u) << "each message replaces the one before";
        EXPECT_EQ(Dialog().ButtonCount(), c.buttons);
        EXPECT_EQ(Dialog().acceptedPlayers, c.players);
        EXPECT_EQ(Dialog().visible, 1);
        EXPECT_EQ(Dialog().phase, kDlgPhaseFadeIn);
    }
    std::string guide;
    // The dialog holds its guide in the Japanese code page, so the UTF-8 literal is converted
    // before the bytes are compared.
    ASSERT_TRUE(CodePage_FromUtf8(CodePage_Japanese, "%CANCEL%キャンセル", guide));
    Start(2);
    EXPECT_EQ(std::string(Dialog().keyGuide), guide) << "the cancel wait shows the cancel key guide";
    // Entered straight after kind 2, so this also proves that the earlier guide is cleared and not
    // merely left unset.
    Start(1);
    EXPECT_STREQ(Dialog().keyGuide, "") << "the other wait shows none";
}

TEST_F(MsgFlowTest, AnswersMoveTheSequenceOn) {
    struct Case {
        const char* name;
        int32_t kind;
        int32_t next;
        int32_t result;
        int32_t active;
        int32_t current;
        const char* shown;  // null: the dialog's text is left alone
    };
    const Case cases[] = {
        {"question accepted: the first wait message", 0, kMsgFlowNone, kDlgResultAccepted, 1, 1, "entry 2"},
        {"question declined: the sequence ends", 0, kMsgFlowNone, kDlgResultDeclined, 0, 0, nullptr},
        {"buttonless question accepted", 8, kMsgFlowNone, kDlgResultAccepted, 1, 9, "entry 9"},
        {"buttonless question declined", 8, kMsgFlowNone, kDlgResultDeclined, 0, 8, nullptr},
        {"wait message closes into the stored kind", 2, 5, kDlgResultDeclined, 1, 5, "entry 6"},
        {"wait message closes with no kind stored", 1, kMsgFlowNone, kDlgResultDeclined, 1, kMsgFlowNone, nullptr},
        {"closing message answered", 3, kMsgFlowNone, kDlgResultAccepted, 0, kMsgFlowNone, nullptr},
        {"closing message closed by the program", 10, kMsgFlowNone, kDlgResultDeclined, 0, kMsgFlowNone, nullptr},
        {"no answer yet", 0, kMsgFlowNone, kDlgResultNone, 1, 0, "entry 0"},
        {"open-as-is kind never moves", kMsgFlowOpenAsIs, kMsgFlowNone, kDlgResultAccepted, 1, kMsgFlowOpenAsIs,
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start(c.kind, c.next);
        // Planted after Start, so the answer belongs to the message just opened. With kind 2 and
        // next 5, a declined result makes MsgFlow_Update enter kind 5, which shows "entry 6".
        Dialog().result = c.result;
        MsgFlow_Update();
        EXPECT_EQ(g_MsgFlow.active, c.active);
        EXPECT_EQ(g_MsgFlow.currentKind, c.current);
        if (c.shown) {
            EXPECT_EQ(Shown(), c.shown);
        }
        // Only rows that moved on to a new message are checked here; the "no answer yet" row keeps
        // its kind and has nothing to reset.
        if (c.shown && c.current != c.kind) {
            EXPECT_EQ(Dialog().result, kDlgResultNone) << "the new message waits for its own answer";
        }
    }
    // The flow is active and an accepted answer is waiting, so the missing kind alone has to hold
    // the sequence still.
    g_MsgFlow.currentKind = kMsgFlowNone;
    g_MsgFlow.active = 1;
    Dialog().result = kDlgResultAccepted;
    MsgFlow_Update();
    EXPECT_EQ(g_MsgFlow.currentKind, kMsgFlowNone) << "no kind: nothing moves";
    EXPECT_EQ(g_MsgFlow.active, 1);
}

TEST_F(MsgFlowTest, AnEntryTheListLacksShowsAnEmptyMessage) {
    // Entries 0 to 4 remain, so kind 7, which wants entry 7, reads past the end. The later clear
    // makes even index 0 out of range.
    g_MsgFlow.messages.resize(5);
    Start(7);
    EXPECT_EQ(Shown(), "");
    EXPECT_EQ(Dialog().visible, 1) << "the message still opens";
    g_MsgFlow.messages.clear();
    Start(0);
    EXPECT_EQ(Shown(), "");
}

TEST_F(MsgFlowTest, WithoutADialogNothingHappens) {
    MsgFlow_Release();
    Start(0);
    MsgFlow_Update();
    MsgFlow_Draw();
    EXPECT_EQ(g_MsgFlow.currentKind, 0);
}

TEST_F(MsgFlowTest, TheListComesFromTheLanguagesSection) {
    // A language code in the first column opens a section and an empty first column continues it.
    // Quotes keep the comma inside "J2, quoted", and the closing -1 line adds no text.
    WriteGameFile(kMsgFlowTextPath, "jp,J0\r\n,J1\r\n,\"J2, quoted\"\r\nus,U0\r\n,U1\r\n-1\r\n");
    struct Case {
        int32_t language;
        std::vector<std::string> texts;
        std::string guide;
    };
    // The cancel wait's key guide speaks the messages' language: Japanese,
    // or the system word for cancelling.
    const TempFolder temp("talvorin-msgflow-words");
    ASSERT_EQ(SysString_Load(temp.Write("sysstring.ini", "[SysString]\r\nNum = 5\r\n3 = Cancel\r\n").string().c_str()), 1);
    std::string japanese;
    ASSERT_TRUE(CodePage_FromUtf8(CodePage_Japanese, "%CANCEL%キャンセル", japanese));
    const Case cases[] = {
        {0, {"J0", "J1", "J2, quoted"}, japanese},
        {1, {"U0", "U1"}, "%CANCEL%Cancel"},
        {4, {"J0", "J1", "J2, quoted"}, japanese},  // no Korean section: the Japanese one
    };
    for (const Case& c : cases) {
        // Each load replaces the list: the second row expects two texts although the first left
        // three.
        EXPECT_TRUE(MsgFlow_LoadMessages(c.language));
        EXPECT_EQ(g_MsgFlow.messages, c.texts) << c.language;
        Start(2);
        EXPECT_EQ(std::string(Dialog().keyGuide), c.guide) << c.language;
    }
    SysString_Load("/nonexistent/sysstring.ini");
    WriteGameFile(kMsgFlowTextPath, "us,U0\r\n");
    EXPECT_FALSE(MsgFlow_LoadMessages(5)) << "neither the French nor the Japanese section";
    // A failed load must not keep the three texts of the last row above.
    EXPECT_TRUE(g_MsgFlow.messages.empty());
}

}  // namespace
