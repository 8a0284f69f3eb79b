/*
 * Writes each fuzz input to disk for readers that want a path, in one temporary folder shared by
 * all calls in the process.
 */
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "fuzz/entries.h"

namespace kelvor::fuzz {

namespace {

// Made once; removed when the process ends normally.
struct Folder {
    Folder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "kelvorfuzz-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) path = pattern;
    }
    ~Folder() {
        // With an error code, a failed removal does not throw a filesystem error out of the
        // destructor.
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
    std::string path;
};

}  // namespace

std::string inputfile(const std::uint8_t* data, std::size_t size, const std::string& name) {
    static Folder folder;
    const std::string path = folder.path + "/" + name;
    // Truncating leaves no tail of a longer earlier input under the same name.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return path;
}

}  // namespace kelvor::fuzz
