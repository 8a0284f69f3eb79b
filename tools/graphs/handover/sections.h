#pragma once
// The markers that open the sections of a graph hand-over file, in the order
// they stand in it. A reader asks only that the line begin with the marker;
// the writer puts a few words after it. Shared by the analysis, which writes
// the file, and both graph programs, which read it, so they cannot drift.
namespace kelvor::graphs::sections {

inline constexpr char kModels[] = "3*";           // items and their models
inline constexpr char kDifficulties[] = "3B*";    // each item's difficulty
inline constexpr char kTopCategories[] = "4*";    // each item's top category
inline constexpr char kThresholds[] = "5*";       // Rasch-Andrich thresholds
inline constexpr char kAnchors[] = "6*";          // threshold anchoring
inline constexpr char kCategoryOrder[] = "7*";    // each scale's offset
inline constexpr char kDescriptions[] = "8*";     // item names
inline constexpr char kTestCurves[] = "9*";       // test score and information
inline constexpr char kCategoryLabels[] = "10*";  // category labels
inline constexpr char kEmpiricalIcc[] = "11*";    // empirical ICC bins
inline constexpr char kEmpiricalEnd[] = "12*";    // after the last item's bins
inline constexpr char kCategoryCounts[] = "13*";  // category frequencies
inline constexpr char kOptionCounts[] = "14*";    // option frequencies
inline constexpr char kTestRandomness[] = "15*";  // test randomness bins
inline constexpr char kRandomnessEnd[] = "16*";   // after the last of them
inline constexpr char kDifClasses[] = "17*";      // DIF classes
inline constexpr char kDifBins[] = "18*";         // DIF rows
inline constexpr char kUniformDif[] = "19*";      // uniform DIF values
inline constexpr char kDifEnd[] = "20*";          // after the last of them
// Closes one item's or one row's list of bins.
inline constexpr char kListEnd[] = "*";

}  // namespace kelvor::graphs::sections
