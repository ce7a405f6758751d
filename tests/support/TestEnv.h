// Test environment: every test runs with its own temporary HOME, XDG folders and
// TMPDIR, so no test ever touches the real home folder or sees another test's files.
#pragma once
#include <filesystem>
#include <functional>

namespace zqt::test {

// The temporary home folder of the running test.
std::filesystem::path TestHome();

// Hooks run before every test to put program-wide state back to its test
// defaults (locale values, message sink, ...). Register once, from static setup
// in the test support or from a test file.
void AddResetHook(std::function<void()> hook);

// Installs the per-test environment listener; called by the test mains.
void InstallTestEnvironment();

}  // namespace zqt::test
