#pragma once

#include <filesystem>

namespace velkor::test {

// The content generator built beside the test and benchmark programs (<build>/tools).
std::filesystem::path contentGeneratorPath();

// Runs the generator into `folder` with its output silenced; returns its exit status, or -1
// when it could not be started or did not exit normally.
int runContentGenerator(const std::filesystem::path& folder);

}  // namespace velkor::test
