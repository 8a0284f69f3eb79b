#pragma once
// What a file is by its first bytes, for refusals that tell the user what
// they gave: a data file of another package, a workbook, an R file.
#include <cstddef>
#include <string>
#include <string_view>

namespace kelvor {

// The kinds of file the first bytes show.
enum class FileKind {
    none,  // the bytes say nothing known
    spssdata,
    spssportable,
    sastransport,
    sasdataset,
    statadata,
    ziparchive,
    compounddocument,
    rworkspace,
    robject,
    compressed,
};

// The first bytes of a file that `filekindof` needs to look at.
inline constexpr std::size_t kFileKindHead = 1024;

// The kind of file the head shows.
FileKind filekindof(std::string_view head);

// The kind as a phrase that follows "is" or "looks like" ("an SPSS data
// file (.sav)"); "" for no kind.
std::string kindphrase(FileKind kind);

// The first kFileKindHead bytes of the file ("" when it cannot be read).
std::string filehead(const std::string& path);

// Text as far as the head shows: no zero byte and no control character but
// tabs, line ends and form feeds.
bool textfilehead(std::string_view head);

// What the user does with a file of `kind` so that Data= reads it, as a
// sentence: the ending that names it, or how to save it in a form that is
// read; "" for no kind.
std::string readableas(FileKind kind);
// For the kinds that no reader takes (SPSS portable, SAS transport): how to
// save such a file in a form that is read, without its full stop; "" for
// the others.
std::string notreadadvice(FileKind kind);

}  // namespace kelvor
