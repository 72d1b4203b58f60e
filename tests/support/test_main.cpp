// Entry point of the test executables without Qt: the private home, then GoogleTest.
#include "tests/support/private_home.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    const PrivateHome home;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
