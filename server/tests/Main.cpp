// The server tests' own main: takes --load-seconds N for the load test.
#include "server/tests/ServerFixture.h"

#include <cstring>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--load-seconds") == 0) hopisle::server::test::LoadSeconds() = std::atoi(argv[i + 1]);
    return RUN_ALL_TESTS();
}
