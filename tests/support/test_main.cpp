// The main function of every test binary, GoogleTest's own. It is compiled
// once in the tree (tests/CMakeLists.txt), and the test files reuse the
// headers precompiled with it.
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
