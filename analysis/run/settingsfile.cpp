/*
 * Turns settings text into Settings and back, splits editor commands and settles the work folder
 * at start-up. initialsettings reads the file through readini, readsettingstext and
 * applysettingsline, then tries one folder after another until workfolderunder accepts it.
 * applysettingsline and settingslines are two halves of one format, so a change to a key letter or
 * a value's form has to be made in both. Because a later line replaces an earlier one, appendini
 * can change a setting without rewriting the file.
 */
#include "analysis/run/settingsfile.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "analysis/core/reportsink.h"
#include "analysis/spec/quotecodes.h"
#include "analysis/state/settings.h"
#include "common/platform/leftovers.h"
#include "common/platform/process.h"
#include "common/platform/settingsfolder.h"
#include "common/platform/tempfolder.h"
#include "common/textutil.h"

namespace fs = std::filesystem;

namespace kelvor {

namespace {

std::string firstupper(const std::string& value) {
    return value.empty() ? std::string() : std::string(1, asciiupper(value[0]));
}

}  // namespace

// Only the first letter after leading blanks selects the setting, in either case, so "folder = /a"
// and "F=/a" do the same. The value may itself contain "=", as the split is at the first one.
void applysettingsline(Settings& s, const std::string& raw) {
    std::string line = ltrimblanks(raw);
    const std::size_t eq = line.find('=');
    if (line.empty() || eq == std::string::npos) return;
    const char key = asciiupper(line[0]);
    const std::string value = trimblanks(line.substr(eq + 1));
    switch (key) {
        case 'A': s.ascii = choiceof<TextForm>(firstupper(value)); break;
        case 'B': s.boxshow = choiceof<YesNo>(firstupper(value)); break;
        case 'C': s.closeonexit = choiceof<YesNoAsk>(firstupper(value)); break;
        case 'G': s.graphempirical = choiceof<YesNoAsk>(firstupper(value)); break;
        case 'H': s.hlines = choiceof<YesNo>(firstupper(value)); break;
        case 'I': s.iterationbars = choiceof<YesNo>(firstupper(value)); break;
        case 'O': s.outputask = choiceof<YesNo>(firstupper(value)); break;
        case 'E':
            // A value with a blank is quoted so that parseeditor later takes it as one path:
            // /opt/my ed becomes "/opt/my ed". A value that already starts with a quote is kept,
            // which leaves room for arguments after the closing quote.
            s.editor = (value.find(' ') != std::string::npos && value[0] != '"') ? "\"" + value + "\"" : value;
            break;
        case 'F': s.folder = value; break;
        case 'Q': s.qm = quotechar(value); break;
        // Any length other than 29 drops the whole value and selects every field.
        case 'S': s.scorefields = value.size() == 29 ? value : std::string(29, 'Y'); break;
        case 'T': s.csvalues = separatorchar(value); break;
        case 'W': {
            if (value.empty()) break;
            // The search starts at the second character, so the font part before the tab has at
            // least one character. Without a tab, or with nothing after it, the bold mark becomes
            // one blank.
            const std::size_t tab = value.find('\t', 1);
            if (tab != std::string::npos) {
                s.webpagefonts = value.substr(0, tab);
                s.webpagebold = tab + 1 < value.size() ? value.substr(tab + 1, 1) : " ";
            } else {
                s.webpagefonts = value;
                s.webpagebold = " ";
            }
            break;
        }
        case 'X': s.xtraask = choiceof<YesNo>(value.substr(0, 1)); break;
        case 'Y': {
            // Padding before the cut gives exactly 16 characters, which makes y[11] valid for any
            // input. "NN" becomes NN and fourteen Y, and then the twelfth character turns into 2:
            // NNYYYYYYYYY2YYYY.
            std::string y = (value + std::string(16, 'Y')).substr(0, 16);
            if (y[11] == 'Y') y[11] = '2';
            s.residualfields = y;
            break;
        }
        default: break;  // U, V and every other letter: not read
    }
}

void readsettingstext(Settings& s, const std::string& text) {
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        // The file is opened in binary mode, so the CR of a CR LF line end is still there.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        applysettingsline(s, line);
    }
}

void readini(Settings& s) {
    std::ifstream in(platform::settingsFilePath(), std::ios::binary);
    if (!in) return;
    std::ostringstream text;
    text << in.rdbuf();
    readsettingstext(s, text.str());
}

bool appendini(const std::string& line) {
    if (!platform::ensureFolder(platform::settingsFolder())) return false;
    std::ofstream out(platform::settingsFilePath(), std::ios::binary | std::ios::app);
    if (!out) return false;
    out << line << "\r\n";
    // Closing first flushes the buffer, so a write that fails only then still shows in fail().
    out.close();
    return !out.fail();
}

std::vector<std::string> settingslines(const Settings& s) {
    std::string editor = s.editor;
    // Drops the quotes that applysettingsline puts round a path with blanks; the next reading adds
    // them again. The size test keeps a lone quote character from counting as both ends.
    if (editor.size() >= 2 && editor.front() == '"' && editor.back() == '"')
        editor = editor.substr(1, editor.size() - 2);
    // The first letter of each text is its key when the file is read back, so it must stay unique
    // in this list; the rest of the label is free.
    return {
        "Closeonexit = " + lettertext(s.closeonexit),
        "Editor = " + editor,
        "Folder = " + s.folder,
        "Graph empirical curves = " + lettertext(s.graphempirical),
        "Heading lines on output files = " + lettertext(s.hlines),
        "Iteration bars = " + lettertext(s.iterationbars),
        "Outputask = " + lettertext(s.outputask),
        "Quotes around labels = " + quotename(s.qm),
        "Score fields = " + s.scorefields,
        "Tab-type separators = " + separatorname(s.csvalues),
        "Webpagefonts = " + s.webpagefonts + "\t" + s.webpagebold,
        "Xtraask = " + lettertext(s.xtraask),
        "ASCII = " + lettertext(s.ascii),
        "Box show = " + lettertext(s.boxshow),
        "V-UTF8encoded= " + s.utf8encoded,
        "UTF8sub= " + s.utf8sub,
        "yni selection = " + s.residualfields,
    };
}

bool writeini(const Settings& s, std::string& error) {
    const std::string path = platform::settingsFilePath();
    std::string text;
    for (const std::string& line : settingslines(s)) text += line + "\r\n";
    std::string why;
    // When the folder cannot be made, the write is not tried and `why` stays empty, so the message
    // ends with the path.
    if (!platform::ensureFolder(platform::settingsFolder()) || !platform::writeFileAtomically(path, text, &why)) {
        error = "Failure opening output file: " + path + (why.empty() ? "" : " " + why);
        return false;
    }
    return true;
}

EditorCommand parseeditor(const std::string& command) {
    EditorCommand e;
    std::string c = trimblanks(command);
    if (c.empty()) return e;
    std::string rest;
    if (c[0] == '"') {
        const std::size_t close = c.find('"', 1);
        // Without a closing quote, everything after the opening one is the program and there are
        // no arguments.
        e.program = c.substr(1, close == std::string::npos ? std::string::npos : close - 1);
        if (close != std::string::npos) rest = c.substr(close + 1);
    } else {
        std::error_code ec;
        // Tested before splitting, so an existing file /opt/my ed stays whole, while "ed -n" with
        // no file of that name gives program ed and argument -n. The error code keeps a failed
        // lookup from throwing.
        if (fs::is_regular_file(c, ec)) {
            e.program = c;
        } else {
            const std::size_t blank = c.find(' ');
            e.program = c.substr(0, blank);
            if (blank != std::string::npos) rest = c.substr(blank + 1);
        }
    }
    // Arguments split at any white space; quotes inside them do not group words.
    std::istringstream words(rest);
    for (std::string w; words >> w;) e.args.push_back(w);
    return e;
}

std::string defaulteditor() { return platform::desktopeditor(); }

bool editorfound(const std::string& command) {
    const EditorCommand e = parseeditor(command);
    return !e.program.empty() && !platform::findProgram(e.program).empty();
}

std::string temppath() {
    const char* t = std::getenv("TMPDIR");
    std::error_code ec;
    if (t != nullptr && *t != '\0' && fs::is_directory(t, ec)) return t;
    return "/tmp";
}

namespace {

// Whether the private work folder could be made below `base` itself.
bool workfolderunder(platform::TempFolder& temp, const std::string& base) {
    if (!temp.create(base)) return false;
    std::error_code ec;
    const fs::path made = fs::path(temp.path()).parent_path();
    // The folder counts only if it lies directly below `base`; otherwise it is removed again and
    // the caller goes on to its next choice. equivalent compares the file system's entries, so a
    // link or another spelling of `base` passes, and an error counts as no match.
    if (fs::equivalent(made, base, ec)) {
        // Beside ours, the work folders of earlier runs that were killed.
        platform::removeabandonedfolders(base);
        return true;
    }
    temp.removeAll();
    return false;
}

}  // namespace

WorkFolder initialsettings(Settings& s, platform::TempFolder& temp, ReportSink& report,
                           const std::function<bool()>& askchange) {
    // Cleared first, so that `fromfile` holds only what the file says and not a value left in `s`.
    s.folder.clear();
    readini(s);
    const std::string fromfile = s.folder;
    if (report.stopping()) return WorkFolder::ended;

    // The work folder: the setting, then the system's; a second failure asks
    // the user once to change the setting and tries a last time.
    bool made = !s.folder.empty() && workfolderunder(temp, s.folder);
    if (!made) {
        s.folder = temppath();
        made = workfolderunder(temp, s.folder);
        // Written only when the file named a folder that failed; a file without Folder= stays as
        // it is.
        if (!fromfile.empty() && made) appendini("Folder = " + s.folder);
    }
    if (!made) {
        if (!askchange()) return WorkFolder::ended;
        // askchange receives no argument, so the new folder must already be in `s` when it returns
        // true.
        made = !s.folder.empty() && workfolderunder(temp, s.folder);
    }
    if (!made) return WorkFolder::missing;

    if (trimblanks(s.editor).empty()) s.editor = defaulteditor();
    report.show("Editor = " + s.editor);
    return WorkFolder::made;
}

}  // namespace kelvor
