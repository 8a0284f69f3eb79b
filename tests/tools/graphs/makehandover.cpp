// makehandover <folder>: writes the graph hand-over fixtures, each as
// <name>.txt with CR LF line ends as the analysis program writes them, and
// lists the files written.
#include <exception>
#include <filesystem>
#include <iostream>

#include "tests/tools/graphs/lib/handoverfixtures.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: makehandover <folder>\n";
        return 2;
    }
    try {
        std::filesystem::create_directories(argv[1]);
        for (const auto& file : kelvor::graphtest::allfiles()) {
            const std::string path = std::string(argv[1]) + "/" + file.name + ".txt";
            kelvor::graphtest::writehandover(path, file.lines);
            std::cout << path << '\n';
        }
    } catch (const std::exception& e) {
        std::cerr << "makehandover: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
