/*
 * Gives a fuzz process one temporary directory that outlives each input, so a target asking for
 * the same name again gets the same path and overwrites the earlier input's file.
 */
#include "fuzz_scratch.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace fuzz {
namespace {

struct ScratchFolder
{
    std::filesystem::path path;
    ScratchFolder()
    {
        // Memory-backed when possible: the atomic saves under test flush every file they write.
        const char* base = std::getenv("TMPDIR");
        std::error_code error;
        // An empty TMPDIR counts as unset, and the error_code overload turns a failed check of
        // /dev/shm into /tmp instead of an exception.
        const std::string folder = base && *base                                      ? base
                                   : std::filesystem::is_directory("/dev/shm", error) ? "/dev/shm"
                                                                                      : "/tmp";
        std::string pattern = folder + "/orrery-fuzz.XXXXXX";
        // mkdtemp replaces the six X's in place, so pattern names the real folder only after this
        // call.
        if (!mkdtemp(pattern.data())) {
            std::perror("mkdtemp");
            std::abort();
        }
        path = pattern;
    }
    ~ScratchFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

} // namespace

std::filesystem::path ScratchFile(std::string_view name)
{
    static const ScratchFolder folder;
    // The name must be relative: operator/ drops the folder when its right side is absolute.
    return folder.path / name;
}

void WriteBytes(const std::filesystem::path& file, std::string_view bytes)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) Fail("cannot write the scratch file");
}

std::string ReadBytes(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Fail(std::string_view what)
{
    // A string_view need not end in NUL, so the precision bounds the read.
    std::fprintf(stderr, "check failed: %.*s\n", static_cast<int>(what.size()), what.data());
    std::abort();
}

} // namespace fuzz
