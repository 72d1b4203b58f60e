// Entry point of the test executables without Qt: the private home, then GoogleTest.
#include "tests/support/private_home.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    const std::optional<PrivateHome> home = MainPrivateHome(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
