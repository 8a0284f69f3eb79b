#pragma once
// The order of the bias terms in one Table 13 arrangement: one fixed-length
// text key per listed term from the code letters (N n term number, A a
// labels, M m size, F f Z z T t the t statistic), then the term number and
// its sequence number; the keys sort as texts.
#include <cstdint>
#include <string>
#include <vector>

#include "analysis/bias/biasstate.h"

namespace kelvor {

class FailureSink;
struct ModelArrays;
struct RunControl;
struct Settings;

// Fills `keys` 1..count with the keys of the listed terms (status not 0) in
// ascending order and returns count; `keylength` gets the common key length
// (0 when no term is listed). Keys of unequal length are a failure (count
// 0); a stop or a pending error leaves the keys made so far unsorted.
std::int32_t biasarrange(const BiasState& b, const ModelArrays& m, const Settings& settings, const RunControl& run,
                         FailureSink& failures, const std::string& codes, std::vector<std::string>& keys,
                         std::int32_t& keylength);

// The term and sequence numbers at the end of a key.
std::int32_t keyterm(FailureSink& failures, const std::string& key);
std::int32_t keysequence(FailureSink& failures, const std::string& key);

// A label as fixed-width 16-bit code units, two characters each, most
// significant byte first, cut or blank-padded to `width` units; with
// `inverted` every unit u becomes (255 - u) modulo 65536. Text that is not
// UTF-8 counts one unit per byte.
std::string labelunits(const std::string& label, std::int32_t width, bool inverted, const std::string& utf8encoded);

}  // namespace kelvor
