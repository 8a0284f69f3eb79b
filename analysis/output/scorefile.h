#pragma once
// The score file: one line per element of a facet with the statistics the
// 29 field flags (`scorefields`) select, in the fixed form (10-character
// fields, CSV= a blank) or the separated form. The Scorefile= setting of the
// end of the run is in runwriters.h.
#include <cstdint>
#include <string>
#include <vector>

namespace kelvor {

struct SpecFileOut;
struct ModelArrays;
struct Settings;

inline constexpr int kScoreFile = 7;

// The fields 1..28 in line order: the element number (25) first when flag 29
// is not "Y", then the others selected in number order.
std::vector<int> scorecolumns(const std::string& scorefields);
// The heading name of field 1..28 of facet `facet`.
std::string scoreheading(const Settings& s, const ModelArrays& m, std::int16_t facet, int field);
// Whether element index e is listed: it has responses, or unobserved
// elements are shown (Omit unobserved = N).
bool scorelisted(const Settings& s, const ModelArrays& m, std::int32_t e);
// The value of numeric field `field` of element e (labels and the element
// number give 0). Field 14 first holds the element's displacement to
// -10..10 logits for good.
float scorevalue(const Settings& s, ModelArrays& m, std::int16_t facet, std::int32_t e, int field);
// The number text of field `field` of element e as the output-field
// formatters give it for `separator` (a blank: right-aligned in 10), or for
// the labels (26, 28) the label itself. Field 14 first holds the element's
// displacement to -10..10 logits for good.
std::string scorefield(const Settings& s, ModelArrays& m, std::int16_t facet, std::int32_t e, int field,
                       const std::string& separator);
// The heading lines (when Heading lines = Y or the kind is "Rstat"; no facet
// line for "Rstat") and the element lines of facet `facet`. `separator`,
// when not empty, is used instead of CSV=.
std::vector<std::string> scorelines(const Settings& s, ModelArrays& m, std::int16_t facet, const std::string& kind,
                                    const std::string& separator);
// Writes the lines to the output file (7, opened by the caller) and closes
// it, or in screen mode to the report.
void scoresout(const Settings& s, ModelArrays& m, const SpecFileOut& out, std::int16_t facet, const std::string& kind,
               const std::string& separator);

}  // namespace kelvor
