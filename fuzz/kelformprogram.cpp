// kelform's keyword file reader: the keyword file's lines as kelform reads
// them at parse time, up to the first line it refuses.
#include <sstream>
#include <string>

#include "common/textutil.h"
#include "fuzz/entries.h"
#include "tools/kelform/controlvalues.h"
#include "tools/kelform/fields.h"
#include "tools/kelform/keywords.h"
#include "tools/kelform/loghost.h"

namespace kelvor::fuzz {

namespace {

// Drops all log output and does nothing for events, so a read needs no window or event loop.
class QuietLog : public kelform::LogHost {
public:
    void appendline(const std::string&) override {}
    void appendtext(const std::string&) override {}
    void processevents() override {}
};

}  // namespace

int kelformprogram(const std::uint8_t* data, std::size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    QuietLog log;
    kelform::KeywordFile file;
    kelform::ControlValues controlvalues = kelform::startcontrolvalues();
    // These stay outside the loop, like file and controlvalues, so that what one line leaves in
    // them is there for the next.
    std::string variablelist, raw, content;
    kelform::FieldList fields;
    int count = 0;
    for (;;) {
        kelform::nextkeyline(in, raw, content, controlvalues[kelform::kKeywordLine]);
        if (content.empty()) break;
        std::string line = content;
        // An empty result means the line was accepted; any text ends the read, here and after
        // handlekeyline.
        if (!kelform::splitkeyline(count, line, fields, false).empty()) break;
        if (fields[0].empty() && count == 0) break;
        // Only the keyword argument goes through asciiupper; fields and raw are passed on without
        // it.
        if (!kelform::handlekeyline(log, file, controlvalues, variablelist, asciiupper(fields[0]), fields, count, raw)
                 .empty())
            break;
    }
    return 0;
}

}  // namespace kelvor::fuzz
