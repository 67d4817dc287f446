#pragma once
#include <gtest/gtest.h>

#include "engine/core/Engine.h"

// Every engine test starts from an empty world and leaves one behind, with every global it
// changed (the clock, the input, ...) put back.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override { Engine::Reset(); }
    void TearDown() override {
        Engine::Reset();
        Engine::ResetGlobals();
    }
};
