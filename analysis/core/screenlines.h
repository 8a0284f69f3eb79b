#pragma once
// The report box of the main window (standard output and standard error in a
// batch run), under the run's status, red and progress lines (RunReport).
// These let the window handle its events but never poll the keys: the passes
// that call them do. Once the run stops they write nothing.
#include <cstdint>
#include <string>

namespace kelvor {

struct Analysis;

// Colours as the report box takes them (red in the low byte).
inline constexpr std::uint32_t kBlack = 0x000000;
inline constexpr std::uint32_t kRed = 0x0000FF;
inline constexpr std::uint32_t kBlue = 0xFF0000;
inline constexpr std::uint32_t kMagenta = 0xFF00FF;

// The one routine that appends to the report box.
void appendreportbox(Analysis& a, const std::string& text, std::uint32_t colour, bool bold, bool lineend);
// A black line with box codes shown as ASCII; also in screen mode.
void screenline(Analysis& a, std::string& text);

// The colour that follows `colour` in the cycle.
std::uint32_t nextcolour(std::uint32_t colour);

}  // namespace kelvor
