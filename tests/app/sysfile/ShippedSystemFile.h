// The shipped system file as the build's tool makes it, for the tests that
// read it: the tool itself, and the store and program start that load it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace zqt::test {

// The cipher check value the test key files carry.
inline constexpr std::uint32_t kTestCipherCheck = 0x0BADC0DE;

std::filesystem::path SystemFileTool();

// Runs the tool with the arguments (quoted by the caller), its output
// dropped; its exit code, or -1 when it did not exit.
int RunSystemFileTool(const std::string& arguments);

// Writes the shipped system file from resources/system to `file`, enciphered
// with `passphrase` and kTestCipherCheck through a key file of its own; true
// when the tool succeeded.
bool MakeShippedSystemFile(const std::filesystem::path& file, const std::string& passphrase);

}  // namespace zqt::test
