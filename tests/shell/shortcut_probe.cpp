// The program a test shortcut starts: it records the path it was started by and its working folder
// in the file named by ORRERY_PROBE_OUT, as "<argv[0]>\0<cwd>\0" (paths may hold line breaks).
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

int main(int, char** argv)
{
    const char* out = std::getenv("ORRERY_PROBE_OUT");
    char cwd[4096];
    if (!out || !getcwd(cwd, sizeof cwd)) return 2;
    const std::string partial = std::string(out) + ".part";
    std::FILE* f = std::fopen(partial.c_str(), "wb");
    if (!f) return 3;
    std::fwrite(argv[0], 1, std::string(argv[0]).size() + 1, f);
    std::fwrite(cwd, 1, std::string(cwd).size() + 1, f);
    if (std::fclose(f) != 0) return 4;
    return std::rename(partial.c_str(), out) == 0 ? 0 : 5; // the test never sees half a record
}
