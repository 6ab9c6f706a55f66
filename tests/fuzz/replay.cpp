// The fuzz harnesses' own entry without libFuzzer: runs the harness once over every
// file named, or every file in a folder named, and counts them. For make test, which
// replays each seed corpus in a moment; a failing input ends the program.
#include <dirent.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/fuzz/fuzz.h"

namespace {

std::vector<uint8_t> ReadAll(const std::string& path)
{
    std::vector<uint8_t> bytes;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) {
        std::fprintf(stderr, "replay: cannot read %s\n", path.c_str());
        std::exit(2);
    }
    unsigned char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
        bytes.insert(bytes.end(), buffer, buffer + n);
    std::fclose(f);
    return bytes;
}

int Replay(const std::string& path)
{
    struct stat st;
    if (stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        int count = 0;
        DIR* dir = opendir(path.c_str());
        while (dirent* e = dir != nullptr ? readdir(dir) : nullptr)
            if (e->d_name[0] != '.')
                count += Replay(path + "/" + e->d_name);
        if (dir != nullptr)
            closedir(dir);
        return count;
    }
    const std::vector<uint8_t> bytes = ReadAll(path);
    LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
    return 1;
}

}  // namespace

int main(int argc, char** argv)
{
    int count = 0;
    for (int i = 1; i < argc; ++i)
        count += Replay(argv[i]);
    std::printf("replay: %d inputs\n", count);
    return count > 0 ? 0 : 1;
}
