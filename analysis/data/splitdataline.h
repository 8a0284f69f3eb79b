#pragma once
// The data-line splitter: commas, blanks, tabs, the alternative separator and
// "=" separate fields; quoted labels stay together; a leading replication
// field gives the line its weight; Dvalues= values are put in at their
// positions.
#include <cstdint>
#include <functional>
#include <string>

namespace kelvor {

class Host;
class PassControl;
struct DataState;
struct ModelArrays;
struct Settings;
struct SpecState;

// The largest weight a replication field may give: the largest whole number
// that a single holds exactly.
inline constexpr double kLargestWeight = 16777216.0;

// Splits `listline` into `fields` (0 the replication field or empty, then the
// line's fields and the Dvalues= values) and `splitlast`; sets `curweight`,
// and `weightinvalid` for a weight that is not a usable number. Returns
// 67 for more than 32,000 fields, else 0. A weight of 0 is shown by the
// Query= display when it is on (its lines and key poll on `control`, the
// menu's answer from `host`).
std::int32_t splitdataline(SpecState& s, DataState& d, Settings& settings, const ModelArrays& m, PassControl& control,
                           Host& host);
// The split itself: `zeroweight` is called when the replication field gives
// a weight of 0, and the split ends there when it returns false. Returns 67
// for more than 32,000 fields, else 0.
std::int32_t splitdataline(SpecState& s, DataState& d, const Settings& settings, const ModelArrays& m,
                           const std::function<bool()>& zeroweight);

// The weight a replication field's number text gives: digits with at most one
// decimal point, read whole. False when the text stops early.
bool replicationweight(const std::string& text, double& weight);

}  // namespace kelvor
