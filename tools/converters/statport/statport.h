#pragma once
// statport: Minikel's SPSS work file (the target name, names, labels, types,
// a file label, then one line per case) written as an SPSS data file.
#include <string>
#include <vector>

namespace kelvor::statport {

// What statport shows and opens; a box has an OK button and no caption.
class StatportHost {
public:
    virtual ~StatportHost() = default;
    virtual void message(const std::string& text) = 0;
    // A box only for someone at the screen (a failure that `failure` tells
    // on standard error): nothing when nobody is there.
    virtual void screenbox(const std::string& text) { message(text); }
    virtual void open(const std::string& path) = 0;
    // The one line that says which file was not written and why, when the
    // run ends with status 1 for it: on standard error, whoever is there.
    virtual void failure(const std::string& line) = 0;
};

// One run; the exit status is 0 when the data file is complete, else 1 and
// no data file is left.
int Main(const std::vector<std::string>& args, StatportHost& host);

}  // namespace kelvor::statport
