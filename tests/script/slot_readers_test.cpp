#include "script_test_support.h"

namespace {

struct Gauge {
    int32_t level = 0;
};

}  // namespace

TEST_F(ScriptHostTest, SlotReadersGiveDefaultsForAbsentNullAndOtherTypes) {
    CSquirrel host;
    HSQUIRRELVM v = host.GetVM();
    const std::string build = "Table_Test <- { up = 2.9, down = -2.9, whole = 7, wide = 70000, text = \"word\", "
                              "nothing = null, data000 = 10, data002 = 12 }";
    ASSERT_EQ(host.LoadScriptBuffer(build.c_str(), int32_t(build.size()), "Table_Test"), 1);
    const SQInteger top = sq_gettop(v);
    const sqbind::Object table = sqbind::RootTable(v).GetSlot("Table_Test");

    EXPECT_EQ(Sqrat_GetIntSlot(table, "up", -1), 2);
    EXPECT_EQ(Sqrat_GetIntSlot(table, "down", -1), -2);
    EXPECT_EQ(Sqrat_GetIntSlot(table, "whole", -1), 7);
    EXPECT_EQ(Sqrat_GetIntSlot(table, "missing", -7654321), -7654321);
    EXPECT_EQ(Sqrat_GetIntSlot(table, "nothing", 5), 5);
    EXPECT_EQ(Sqrat_GetIntSlot(table, "text", 5), 5);
    EXPECT_EQ(Sqrat_GetShortSlot(table, "wide", 0), int16_t(70000 & 0xFFFF));
    EXPECT_EQ(Sqrat_GetShortSlot(table, "missing", 3), 3);
    EXPECT_STREQ(Sqrat_GetStringSlot(table, "text"), "word");
    EXPECT_EQ(Sqrat_GetStringSlot(table, "nothing"), nullptr);
    EXPECT_EQ(Sqrat_GetStringSlot(table, "missing"), nullptr);
    EXPECT_EQ(Sqrat_GetStringSlot(table, "whole"), nullptr);

    // Numbered entries by formatted name, the way data readers walk them.
    int32_t sum = 0;
    for (int i = 0; i < 100; ++i) sum += Sqrat_GetIntSlot(table, Sq_FormatString("data%03d", i).c_str(), 0);
    EXPECT_EQ(sum, 22);

    // Reading a slot of something that is not a table gives the default.
    EXPECT_EQ(Sqrat_GetIntSlot(sqbind::Object(), "up", 9), 9);
    EXPECT_EQ(sq_gettop(v), top);
}

TEST_F(ScriptHostTest, ArrayViewsReadLengthsOnceAndRefuseOutOfRange) {
    CSquirrel host;
    HSQUIRRELVM v = host.GetVM();
    const std::string build = "list <- [10, 20, 30]\nnumber <- 4\ntable <- { a = 1, b = 2 }\ntext <- \"abcde\"";
    ASSERT_EQ(host.LoadScriptBuffer(build.c_str(), int32_t(build.size()), "views"), 1);
    const SQInteger top = sq_gettop(v);
    sqbind::RootTable rootTable(v);

    SQ_ObjectArray list(rootTable.GetSlot("list"));
    sqbind::Object out;
    EXPECT_EQ(list.Length(), 3);
    EXPECT_EQ(list.GetAt(out, 1), 1);
    EXPECT_EQ(out.ToInt(), 20);
    EXPECT_EQ(list.GetAt(out, 3), 0);
    EXPECT_EQ(list.GetAt(out, -1), 0);
    EXPECT_EQ(out.ToInt(), 20);  // unchanged by the refused reads

    SQ_ObjectArray number(rootTable.GetSlot("number"));
    EXPECT_EQ(number.Length(), SQ_ObjectArray::kUnknownLength);
    EXPECT_EQ(number.GetAt(out, 0), 0);

    EXPECT_EQ(SQ_ObjectArray(rootTable.GetSlot("table")).Length(), 2);
    EXPECT_EQ(SQ_ObjectArray(rootTable.GetSlot("text")).Length(), 5);
    EXPECT_EQ(SQ_ObjectArray(rootTable.GetSlot("absent")).Length(), SQ_ObjectArray::kUnknownLength);

    // The length is read once: growing the array later does not change it.
    RunAndRead(host, "list.append(40)");
    EXPECT_EQ(list.Length(), 3);
    EXPECT_EQ(sq_gettop(v), top);
}

TEST_F(ScriptHostTest, UnboundMembersOfABoundClassRaiseAnError) {
    CSquirrel host;
    HSQUIRRELVM v = host.GetVM();
    sqbind::RootTable(v).Bind("Gauge", sqbind::Class<Gauge>(v).Var("level", &Gauge::level));

    EXPECT_EQ(RunAndRead(host, "local g = Gauge(); g.level = 4; result <- g.level"), 4);
    // The binding raises "Member Variable not found" from the class's _get
    // and _set; the engine, like the 2.2 VM, reports any failed lookup
    // through a metamethod as its own index error.
    printed().clear();
    EXPECT_EQ(RunAndRead(host, "result <- Gauge().power"), 4);
    EXPECT_NE(printed().find("the index 'power' does not exist"), std::string::npos) << printed();
    printed().clear();
    RunAndRead(host, "Gauge().power = 1");
    EXPECT_NE(printed().find("the index 'power' does not exist"), std::string::npos) << printed();
    EXPECT_EQ(RunAndRead(host, "local caught = 0; try { Gauge().power } catch (e) { caught = 1 } result <- caught"),
              1);
}
