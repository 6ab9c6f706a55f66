// What the fuzz harnesses share: their entry point, and an input cut into arguments
// at its zero bytes. Each harness is one program, run by libFuzzer (make fuzz) or by
// replay.cpp over its seed corpus (make test).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

// The input's fields between zero bytes, at most limit of them, and an argv over them
// (with a null after the last) whose first element is program.
struct ArgumentsOf {
    std::vector<std::string> fields;
    std::vector<char*> argv;
    ArgumentsOf(const char* program, const uint8_t* data, size_t size, size_t limit = 64)
    {
        fields.emplace_back(program);
        std::string field;
        for (size_t i = 0; i < size && fields.size() <= limit; ++i) {
            if (data[i] == 0) {
                fields.push_back(field);
                field.clear();
            } else {
                field += static_cast<char>(data[i]);
            }
        }
        if (fields.size() <= limit)
            fields.push_back(field);
        for (std::string& f : fields)
            argv.push_back(&f[0]);
        argv.push_back(nullptr);
    }
    int argc() const { return static_cast<int>(fields.size()); }
};

// Ends the harness with a message: the crash that libFuzzer reports, and the end of
// the replay.
[[noreturn]] inline void FuzzFailure(const char* what)
{
    std::fprintf(stderr, "fuzz harness: %s\n", what);
    std::abort();
}
