#pragma once
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/platform/DeviceClock.h"

// Every engine test starts from an empty world and leaves one behind.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override { Engine::Reset(); }
    void TearDown() override {
        Engine::Reset();
        DeviceClock::Reset();
    }
};
