#pragma once
#include <gtest/gtest.h>

#include <string>

#include "tests/support/TempDataDir.h"

// A fresh data directory for one scenario, removed afterwards.
class ScenarioTest : public ::testing::Test {
protected:
    TempDataDir data{"scenario"};
    std::string dataDir = data.String();
};
