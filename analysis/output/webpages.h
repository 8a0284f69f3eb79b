#pragma once
// Sortable webpages: the curve data, one row per observation, and one row
// per element of a facet. Each is one table whose column headings sort it
// when clicked (the script of `webresources`). Stored markup writes "^" for a
// double quote (`htmlquotes`); every text from the user (title, labels,
// cells) is written with & < > " escaped, so it always reads as text.
#include <cstdint>
#include <string>

namespace kelvor {

class FileSink;
class ReportSink;
struct ModelArrays;
struct ModelTables;
struct Settings;
struct StorePass;

inline constexpr int kWebPageFile = 7;

// The page style text and the page script text, compiled in.
void webresources(std::string& style, std::string& script);
// `text` with & < > and " written as character references.
std::string htmltext(const std::string& text);
// A page to write: its path, the style and script it carries, and the
// sinks it goes through (file 7 of `files`; the report's side says when the
// run stops and takes the failures).
struct WebPage {
    const std::string& path;
    const std::string& style;
    const std::string& script;
    ReportSink& report;
    FileSink& files;
};

// The curve data page (4 decimals): the rows of the curve data file.
void graphwebpage(const ModelArrays& m, const ModelTables& models, const Settings& s, const WebPage& page);
// The observations page: `selection` 1 responses not used for estimation, 3
// all, any other the used ones; columns as `residualfields` says, after "Seq".
void residualwebpage(const StorePass& pass, std::int32_t selection, const WebPage& page);
// The page of the elements of facet `facet`, with the score file's fields.
void scorewebpage(const Settings& s, ModelArrays& m, std::int16_t facet, const WebPage& page);

}  // namespace kelvor
