#pragma once
// A kelinput conversion run in the test's own process: a work file for one
// package, the exit status, the messages (unattended, on standard error) and
// the output's lines.
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "tests/support/scratch.h"
#include "tools/converters/kelinput/startup.h"

namespace kelvor::test {

class ConversionTest : public ScratchFolderTest {
protected:
    void SetUp() override {
        ScratchFolderTest::SetUp();
        ::setenv("KELVOR_UNATTENDED", "1", 1);
        work = dir + "/work.txt";
    }
    // Converts `data` as `package`; the output's CR LF lines.
    std::vector<std::string> convert(const std::string& package, const std::string& data,
                                     const std::string& worksheet = "1") {
        writefile(work, package + "\r\n" + data + "\r\n\r\n" + worksheet + "\r\n");
        kelinput::KelinputState s;
        testing::internal::CaptureStderr();
        status = kelinput::Main(s, {work});
        err = testing::internal::GetCapturedStderr();
        output = readfile(work);
        std::vector<std::string> lines;
        std::size_t from = 0;
        for (std::size_t end; (end = output.find("\r\n", from)) != std::string::npos; from = end + 2)
            lines.push_back(output.substr(from, end - from));
        if (crlflines) {
            EXPECT_EQ(from, output.size()) << "every line ends in CR LF";
        }
        return lines;
    }
    // Sets the file's last change to 2024-03-05 14:07:09 local time.
    static void settime(const std::string& path) {
        std::tm t{};
        t.tm_year = 124;
        t.tm_mon = 2;
        t.tm_mday = 5;
        t.tm_hour = 14;
        t.tm_min = 7;
        t.tm_sec = 9;
        t.tm_isdst = -1;
        const timespec times[2] = {{std::mktime(&t), 0}, {std::mktime(&t), 0}};
        ::utimensat(AT_FDCWD, path.c_str(), times, 0);
    }
    static constexpr const char* kDate = "Date created or last modified: 2024-03-05 14:07:09";
    std::string work, err, output;
    bool crlflines = true;  // R's own table ends its lines in LF
    int status = -1;
};

}  // namespace kelvor::test
