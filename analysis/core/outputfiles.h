#pragma once
// Output files by number (1 the report, 4 anchor, 5 residual, 13 graph, 16
// simulated data, ...). Input files are the text reader's; these only write.
#include <cstdio>
#include <map>
#include <string>

namespace kelvor {

class OutputFiles {
public:
    OutputFiles() = default;
    OutputFiles(const OutputFiles&) = delete;
    OutputFiles& operator=(const OutputFiles&) = delete;
    ~OutputFiles();

    // Opens `path` for output as number `n`, creating or emptying it. Returns
    // 0, or the system's error number when it cannot be opened.
    int open(int n, const std::string& path);
    bool isopen(int n) const;
    const std::string& pathof(int n) const;
    // Writes the bytes as they are; `flush` hands them to the system at once.
    // False when the system refused them.
    bool write(int n, const std::string& bytes, bool flush);
    // Closes `n`; false when data still buffered could not be written.
    bool close(int n);
    // The numbers of the open files, in increasing order.
    std::map<int, std::string> openfiles() const;
    void closeall();

private:
    struct File {
        std::FILE* handle = nullptr;
        std::string path;
    };
    std::map<int, File> files_;
};

}  // namespace kelvor
