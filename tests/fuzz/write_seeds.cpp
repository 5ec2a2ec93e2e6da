// Writes every fuzz target's valid inputs into FOLDER/<target>/, as libFuzzer's first corpus.
//   fuzz_seeds FOLDER

#include "tests/fuzz/fuzz_targets.h"

#include <filesystem>
#include <fstream>
#include <iostream>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: fuzz_seeds FOLDER\n";
        return 2;
    }
    for (const velkor::fuzz::FuzzTarget& target : velkor::fuzz::fuzzTargets()) {
        const std::filesystem::path folder = std::filesystem::path(argv[1]) / target.name;
        // Makes missing parent folders too and accepts one that is already there, so the program
        // can run again into the same place.
        std::filesystem::create_directories(folder);
        for (std::size_t i = 0; i < target.seeds.size(); ++i) {
            // Binary mode keeps newline bytes in a seed as they are; a file of the same number
            // from an earlier run is overwritten.
            std::ofstream out(folder / ("seed_" + std::to_string(i)), std::ios::binary);
            out.write(reinterpret_cast<const char*>(target.seeds[i].data()),
                      static_cast<std::streamsize>(target.seeds[i].size()));
        }
    }
    return 0;
}
