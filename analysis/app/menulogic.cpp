/*
 * Makes the window's decisions with plain functions that keep no state between calls: they look
 * for files beside the program, build and take apart captions, links and dialog filters, and check
 * typed text. Two groups must stay in step. editmenupath undoes the caption that editmenucaption
 * builds, and addeditcaption compares those captions. settingsform turns the settings into the
 * letters and flags of the editor's controls, and applysettingsform checks the folder and the
 * editor before it turns the rest back.
 */
#include "analysis/app/menulogic.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <unistd.h>

#include "analysis/run/settingsfile.h"
#include "analysis/spec/quotecodes.h"
#include "analysis/state/settings.h"
#include "common/filekind.h"
#include "common/numbertext.h"
#include "common/platform/helplauncher.h"
#include "common/textutil.h"

#ifndef KELVOR_SOURCE_DIR
#define KELVOR_SOURCE_DIR ""
#endif

namespace fs = std::filesystem;

namespace kelvor {

std::string programname(const std::string& filename) {
    std::string name = filename;
    // std::tolower is not defined for negative values other than EOF, so the cast is needed for
    // bytes above 127, as in UTF-8 names.
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (!name.empty()) name[0] = asciiupper(name[0]);
    return name;
}

std::string kelformpath(const std::string& programfolder) {
    for (const std::string& p : {programfolder + "/kelform", programfolder + "/kelform/kelform"}) {
        std::error_code ec;
        // When "kelform" is itself a folder, the first path is no regular file and the search goes
        // on to the program inside it. A file without execute permission is passed over in the
        // same way.
        if (fs::is_regular_file(p, ec) && ::access(p.c_str(), X_OK) == 0) return p;
    }
    return {};
}

std::string kelformcaption(const std::string& programfolder, const std::string& name) {
    return kelformpath(programfolder).empty() ? "kelform not in same folder as " + name : "Kelform:";
}

std::string editmenucaption(const std::string& path, const std::string& kind) {
    return kind.empty() ? "Edit = " + path : "Edit " + kind + " = " + path;
}

bool addeditcaption(std::vector<std::string>& items, const std::string& path, const std::string& kind, bool top) {
    if (!path.empty() && path.back() == '/') return false;
    const std::string caption = editmenucaption(path, kind);
    // The whole caption is compared, so one path can stand in the list twice under different
    // kinds.
    if (std::find(items.begin(), items.end(), caption) != items.end()) return false;
    if (top)
        items.insert(items.begin(), caption);
    else
        items.push_back(caption);
    return true;
}

std::string editmenupath(const std::string& caption) {
    // The first "=" is the caption's own as long as the kind holds none, so a path may hold more
    // of them: "Edit = /a/b=c.txt" gives "/a/b=c.txt".
    const std::size_t eq = caption.find('=');
    return trimblanks(eq == std::string::npos ? caption : caption.substr(eq + 1));
}

bool editopenswithdesktop(const std::string& path) {
    // The file's own bytes decide; a file not (yet) there, or empty, goes by its name.
    const std::string head = filehead(path);
    // A zero byte is enough even when filekindof names no kind. Once there are bytes to judge, the
    // extension is not looked at: a text file named notes.xls, if no kind is found for it, gives
    // false.
    if (!head.empty()) return filekindof(head) != FileKind::none || head.find('\0') != std::string::npos;
    const std::string lower = asciilower(path);
    for (const char* extension :
         {".xls", ".xlsx", ".xlsm", ".sav", ".por", ".rda", ".rdata", ".rds", ".dta", ".sas7bdat", ".xpt"})
        if (endswith(lower, extension)) return true;
    return false;
}

// One scan with two state variables. "a=1 b=2" passes. "a=1  b=2" fails, because the second blank
// finds e already reset, and "=1" fails because s is still 0. An empty value passes, as in "a=
// b=2". Nothing is checked after the loop, so the last item may lack its "=", and empty text is
// valid.
bool extraspecvalid(const std::string& text, std::string& items) {
    items = trimblanks(text);
    bool e = false;  // the current item has its "="
    int s = 0;       // 0 item start, 1 before its "=", 2 after it
    bool valid = true;
    for (char& c : items) {
        if (c == ' ' || c == '\t') {
            c = ' ';
            // The scan goes on after a failure, so that the tabs further along still become blanks
            // in items.
            if (!e) valid = false;
            e = false;
            s = 0;
        } else if (c == '=') {
            if (s != 1 || e) valid = false;
            e = true;
        } else {
            s = e ? 2 : 1;
        }
    }
    return valid;
}

float newtonvalue(const std::string& text) {
    float v = std::fabs(static_cast<float>(leadingnumber(text)));
    // Has to come before the cap: infinity would otherwise become 1, and NaN would pass the
    // comparison unchanged. Of ordinary values, -0.5 gives 0.5 and 3 gives 1.
    if (!std::isfinite(v)) v = 0;
    return v > 1.0f ? 1.0f : v;
}

std::string newtoncaption(float value) { return "Newton-Raphson =" + numbertext(value); }

namespace {

std::string urlencode(const std::string& text) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    // Works byte by byte, so a UTF-8 letter becomes several escapes. The unsigned type keeps c >>
    // 4 within 0 to 15, the range of hex. A blank is 32, that is 2 * 16 + 0, and gives "%20".
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

bool isfile(const std::string& p) {
    std::error_code ec;
    return !p.empty() && fs::is_regular_file(p, ec);
}

}  // namespace

std::string mailtolink(const std::string& recipient, const std::string& subject, const std::string& body) {
    std::string link = recipient;
    std::string lower = recipient.substr(0, 7);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower != "mailto:") link = "mailto:" + recipient;
    // Tells whether the "?" is still to be written: without a subject the body takes it, otherwise
    // the body is joined with "&".
    bool first = true;
    if (!subject.empty()) {
        link += "?subject=" + urlencode(subject);
        first = false;
    }
    if (!body.empty()) link += std::string(first ? "?" : "&") + "body=" + urlencode(body);
    return link;
}

std::string helppage(const std::string& folder, int& context) {
    // context is a reference, so the caller's variable is changed to 1 as well.
    if (context < 0) context = 1;
    return platform::helpcontextpage(folder, context);
}

std::string templatefile(const std::string& programfolder) {
    for (const std::string& p : {programfolder + "/template.txt", programfolder + "/examples/template.txt",
                                 std::string(KELVOR_SOURCE_DIR) + "/examples/template.txt"})
        if (isfile(p)) return p;
    return {};
}

// Cuts the filter at its bars, then joins the parts in pairs. "Text (*.txt)|*.txt;*.dat|All|*"
// becomes "Text (*.txt *.dat);;All (*)".
std::string dialogfilterlist(const std::string& filter) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    // With "<=" a filter that ends in a bar still yields its last, empty part, so the name before
    // that bar keeps a partner.
    while (start <= filter.size()) {
        std::size_t bar = filter.find('|', start);
        if (bar == std::string::npos) bar = filter.size();
        parts.push_back(filter.substr(start, bar - start));
        start = bar + 1;
    }
    std::string out;
    // The test on i + 1 drops a last name that has no pattern.
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].empty()) continue;
        std::string patterns = parts[i + 1];
        std::replace(patterns.begin(), patterns.end(), ';', ' ');
        std::string name = parts[i];
        // Qt reads the patterns from the parentheses of the name.
        const std::size_t open = name.find('(');
        if (open != std::string::npos) name = trimblanks(name.substr(0, open));
        if (!out.empty()) out += ";;";
        out += name + " (" + patterns + ")";
    }
    return out;
}

std::string dialogdefaultsuffix(const std::string& filter) {
    const std::size_t bar = filter.find('|');
    if (bar == std::string::npos) return {};
    // Takes the text up to the next ";" or "|". When neither follows, npos leaves a huge count,
    // which substr cuts at the end of the string.
    std::string pattern = filter.substr(bar + 1, filter.find_first_of("|;", bar + 1) - bar - 1);
    pattern = trimblanks(pattern);
    if (pattern.size() < 3 || pattern.compare(0, 2, "*.") != 0) return {};
    pattern.erase(0, 2);
    // "*.*" leaves "*" and "*.tar.gz" leaves "tar.gz"; both are refused, since neither is one
    // plain extension.
    if (pattern.find_first_of("*?.[ ") != std::string::npos) return {};
    return pattern;
}

std::string unquote(const std::string& path) {
    std::size_t b = 0, e = path.size();
    // Blanks and both quote marks are stripped in any mixture from the two ends; those inside the
    // path stay. Text made of nothing else gives "".
    auto strip = [](char c) { return c == ' ' || c == '"' || c == '\''; };
    while (b < e && strip(path[b])) ++b;
    while (e > b && strip(path[e - 1])) --e;
    return path.substr(b, e - b);
}

SettingsForm settingsform(const Settings& s) {
    SettingsForm f;
    f.ascii = s.ascii == TextForm::drawing ? 'N' : s.ascii == TextForm::web ? 'W' : 'Y';
    f.editor = unquote(s.editor);
    f.folder = s.folder;
    f.closeonexit = s.closeonexit == YesNoAsk::ask ? 'A' : s.closeonexit == YesNoAsk::yes ? 'Y' : 'N';
    f.graphempirical = s.graphempirical == YesNoAsk::ask ? 'A' : s.graphempirical == YesNoAsk::yes ? 'Y' : 'N';
    f.outputask = s.outputask == YesNo::yes;
    f.iterationbars = s.iterationbars == YesNo::yes;
    f.boxshow = s.boxshow == YesNo::yes;
    f.extraask = s.xtraask == YesNo::yes;
    f.webpagefonts = s.webpagefonts;
    f.webpagebold = s.webpagebold == "Y";
    // The tab is tested first, so it keeps its own choice however rtrimblanks treats tabs. A value
    // of blanks alone means fixed, for which applysettingsform writes a single blank back.
    if (s.csvalues == "\t") {
        f.separator = SettingsForm::Separator::tab;
    } else if (!rtrimblanks(s.csvalues).empty()) {
        f.separator = SettingsForm::Separator::character;
        f.separatorcharacter = s.csvalues;
    } else {
        f.separator = SettingsForm::Separator::fixed;
    }
    f.headings = s.hlines == YesNo::yes;
    f.quotes = !s.qm.empty();
    if (f.quotes) f.quotecharacter = s.qm;
    return f;
}

// Creating a file in a folder takes search permission (X_OK) as well as write permission.
std::string folderproblem(const std::string& folder) {
    std::error_code ec;
    // The run writes its temporary files there: it must be a folder it may write in.
    if (!fs::is_directory(folder, ec) || ::access(folder.c_str(), W_OK | X_OK) != 0)
        return "Folder not found or not writable: " + folder + " ... please re-enter";
    return {};
}

std::string applysettingsform(const SettingsForm& f, Settings& s) {
    const std::string folder = trimblanks(f.folder);
    if (!folder.empty()) {
        if (std::string problem = folderproblem(folder); !problem.empty()) return problem;
    }
    s.folder = folder.empty() ? temppath() : folder;
    // The editor: quotes and apostrophes removed until none is left; an empty
    // box means the desktop's editor, found at start-up.
    std::string editor = trimblanks(f.editor);
    // Each round either shortens the text or leaves it equal, so the loop comes to an end.
    for (std::string next = unquote(editor); next != editor; next = unquote(editor)) editor = next;
    if (!editor.empty() && !editorfound(editor)) return "Editor not found ... please re-enter";
    s.editor = editor.empty() ? defaulteditor() : editor;
    // A plain cast, where settingsform chooses by case: the form's letters have to be the codes of
    // the TextForm values.
    s.ascii = static_cast<TextForm>(f.ascii);
    s.outputask = f.outputask ? YesNo::yes : YesNo::no;
    s.iterationbars = f.iterationbars ? YesNo::yes : YesNo::no;
    s.boxshow = f.boxshow ? YesNo::yes : YesNo::no;
    s.xtraask = f.extraask ? YesNo::yes : YesNo::no;
    // An empty box keeps the fonts already set.
    if (!f.webpagefonts.empty()) s.webpagefonts = f.webpagefonts;
    s.webpagebold = f.webpagebold ? "Y" : " ";
    auto yna = [](char c) { return c == 'A' ? YesNoAsk::ask : c == 'N' ? YesNoAsk::no : YesNoAsk::yes; };
    s.closeonexit = yna(f.closeonexit);
    s.graphempirical = yna(f.graphempirical);
    switch (f.separator) {
        case SettingsForm::Separator::tab: s.csvalues = "\t"; break;
        case SettingsForm::Separator::fixed: s.csvalues = " "; break;
        case SettingsForm::Separator::character: s.csvalues = separatorchar(f.separatorcharacter); break;
    }
    // Off is stored as unset rather than no; settingsform shows both as off.
    s.hlines = f.headings ? YesNo::yes : YesNo::unset;
    s.qm = f.quotes ? quotechar(f.quotecharacter) : "";
    return {};
}

}  // namespace kelvor
