// Runs the fuzzer's target once on each input of the folders or files named,
// as libFuzzer does when it replays a corpus, so that every input that once
// found a fault is tried again by every build: fuzz_replay PATH...
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

int main(int argc, char** argv)
{
    std::vector<std::filesystem::path> inputs;
    for ( int i = 1; i < argc; ++i )
    {
        if ( std::filesystem::is_directory(argv[i]) )
        {
            for ( const auto& entry : std::filesystem::directory_iterator(argv[i]) )
                inputs.push_back(entry.path());
        }
        else
        {
            inputs.emplace_back(argv[i]);
        }
    }
    if ( inputs.empty() )
    {
        std::fprintf(stderr, "usage: fuzz_replay PATH... (no inputs found)\n");
        return 2;
    }
    for ( const auto& path : inputs )
    {
        std::ifstream in(path, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), {});
        std::printf("%s: %zu bytes\n", path.filename().c_str(), bytes.size());
        // a fault aborts, as under libFuzzer
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    }
    std::printf("%zu inputs replayed\n", inputs.size());
    return 0;
}
