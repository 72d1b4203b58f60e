// A private scratch folder for the targets whose code under test reads and writes real files.
#pragma once

#include <filesystem>
#include <string_view>

namespace fuzz {

// A file name inside a folder of this process's own, created on first use and removed at exit.
std::filesystem::path ScratchFile(std::string_view name);

// Replaces the file's contents with the bytes.
void WriteBytes(const std::filesystem::path& file, std::string_view bytes);

std::string ReadBytes(const std::filesystem::path& file);

// Ends the run with a message on standard error; libFuzzer records the input as a crash.
[[noreturn]] void Fail(std::string_view what);

} // namespace fuzz
