// A clean shell for each test: a store in memory, packaged files from a
// temporary folder, the log captured, a headless screen on a virtual clock,
// and every app-wide singleton back at its first state.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "scene/Headless.h"
#include "services/Log.h"

// Puts every app-wide singleton of the shell back at its first state.
void resetShellState();

class ShellTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Writes a packaged file under the test's packaged folder.
    void writePackaged(const std::string& name, const std::string& content);

    std::filesystem::path packagedDir;
    std::unique_ptr<stage::LogCapture> log;
    std::unique_ptr<stage::Headless> screen;
};
