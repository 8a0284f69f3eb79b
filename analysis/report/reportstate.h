#pragma once
// State of the report output of one run.
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace kelvor {

struct ReportState {
    std::string reporton = "Y";        // "N": report lines are dropped
    std::string reportdefault = "Y";
    std::string outputline;            // the line being built
    std::string tablehead;
    std::vector<std::string> messages{std::string()};  // warnings held for Table 1, from 1
    bool messagesout = false;          // set once the held warnings were written
    std::string reportpath;            // the open report file (file 1), "" when closed
    std::ofstream reportfile;
    std::string residualtext, changetext, sharetext;  // pending iteration messages
};

}  // namespace kelvor
