#pragma once
// The run's report and output files, opened once the specification is read.
#include <string>

namespace kelvor {

struct Analysis;

// The report and the output files named so far, once the specification has
// been read. `datainspec`: the data lines follow in the specification.
// Failures leave `errornumber` pending with the place in `outputline`.
void openoutputfiles(Analysis& a, bool datainspec);
// The report file's name when none is given: spec.txt and spec give
// spec.out.txt ("htm" in place of "txt" for web pages).
std::string defaultreportname(const std::string& specfile, const std::string& ascii);

}  // namespace kelvor
