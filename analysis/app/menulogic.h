#pragma once
// The main window's rules that need no window: captions, the Edit-menu lists,
// restart commands, the extra-specification check, the Newton-Raphson value,
// the settings editor's OK, help pages and the mail link. Tested without Qt.
#include <string>
#include <vector>

namespace kelvor {

struct Settings;

// "minikel" -> "Minikel": first letter upper case, the rest lower case.
std::string programname(const std::string& filename);
// The data formatter beside the program ("" when absent): the folder's
// kelform, else its kelform/kelform.
std::string kelformpath(const std::string& programfolder);
// "Kelform:" when present, else "kelform not in same folder as " + name.
std::string kelformcaption(const std::string& programfolder, const std::string& name);

// Edit-menu captions: "Edit = " + path, or "Edit " + kind + " = " + path.
std::string editmenucaption(const std::string& path, const std::string& kind);
// Adds an entry to an Edit-menu list: a folder path (ending in "/") and a
// caption already listed are skipped; `top` puts it first. True when added.
bool addeditcaption(std::vector<std::string>& items, const std::string& path, const std::string& kind, bool top);
// The path of an Edit-menu caption: the trimmed text after its first "=".
std::string editmenupath(const std::string& caption);
// Whether an Edit-menu file is one for another program, opened with the
// desktop's program for it rather than the text editor: a workbook, an SPSS,
// R, Stata or SAS file, or any file holding bytes no text holds. Its first
// bytes decide; a file that is not there, or empty, goes by its extension.
bool editopenswithdesktop(const std::string& path);

// The extra-specification prompt's OK check: items separated by exactly one
// blank or tab, every item but the last with one "=" that has text before
// it. `items` gets the trimmed text with tabs made blanks.
bool extraspecvalid(const std::string& text, std::string& items);

// The Newton-Raphson dialog's value: the size of the leading number, at most 1;
// text that is no number gives 0.
float newtonvalue(const std::string& text);
// "Newton-Raphson =" + the value with its leading blank ("Newton-Raphson = .5").
std::string newtoncaption(float value);

// A mail link with subject and body, both URL-encoded.
std::string mailtolink(const std::string& recipient, const std::string& subject, const std::string& body);

// The page for a help context: <n>.html, else index.html; "" when neither
// exists. A negative context becomes 1.
std::string helppage(const std::string& folder, int& context);
// The specification template: template.txt beside the program, else
// examples/template.txt there, else in the source tree; "" when none.
std::string templatefile(const std::string& programfolder);

// A "Name|pattern|Name|pattern" dialog filter as Qt writes it ("Name;;Name").
std::string dialogfilterlist(const std::string& filter);
// The extension a Save dialog adds to a name typed without one: that of the
// filter's first pattern ("txt" for "Text Files|*.txt|..."), "" when the
// first pattern names no single extension.
std::string dialogdefaultsuffix(const std::string& filter);

// The settings editor's values, as its controls hold them.
struct SettingsForm {
    std::string editor, folder;
    bool outputask = true, extraask = true, iterationbars = true, boxshow = true;
    char closeonexit = 'A', graphempirical = 'A';  // 'Y', 'N' or 'A'
    bool headings = true;
    enum class Separator { tab, character, fixed } separator = Separator::fixed;
    std::string separatorcharacter = ",";
    bool quotes = false;
    std::string quotecharacter = "\"";
    char ascii = 'Y';  // 'N', 'Y' or 'W'
    std::string webpagefonts;
    bool webpagebold = false;
};
// The form filled from the current settings (the editor's Load).
SettingsForm settingsform(const Settings& s);
// The editor's OK: takes the form over into the settings. Returns "" or the
// red text: "Folder not found or not writable: " + the folder + " ... please
// re-enter" (nothing is taken over), or "Editor not found ... please
// re-enter" (the folder is taken over already then, the rest is not).
std::string applysettingsform(const SettingsForm& f, Settings& s);
// The temporary folder's problem for that text, "" when it is a folder the
// run may write in.
std::string folderproblem(const std::string& folder);
// Leading and trailing blanks, double quotes and apostrophes removed.
std::string unquote(const std::string& path);

}  // namespace kelvor
