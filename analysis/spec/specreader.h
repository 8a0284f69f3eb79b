#pragma once
// The specification line reader: file 3 (the specification file, later a
// data file) through the own text reader, "%" included files to any depth,
// comments, and the split line for the keyword handlers.
#include <string>

namespace kelvor {

struct Analysis;
struct Settings;
struct SpecState;
class TextFiles;

// Opens `path` as input file 3 and empties the include stack; `linecount` and
// the end flag start again. A failure shows "Failure opening input file: "
// and leaves error 50.
bool openspecfile(Analysis& a, const std::string& path);

// The next raw line (`readspecline`): from the innermost open included file,
// returning to the including file at its end, else from file 3. Counts every
// line in `linecount`, include lines too. A line that begins with "%" opens
// the file it names and is not returned; an empty name is error 41, a file
// that cannot be found or nested more than 100 deep error 43, a file already
// being read (a cycle) or written by the run error 37.
// At the end of file 3 the line is empty and `specend` is set.
void nextspecline(Analysis& a, std::string& text);

// The next list line: `specline` the raw line, `listline` the line without its
// ";" comment. Lines holding ";;" go whole to Table 1's comments when
// `collect` is set, else to the report. When collecting, blank lines are
// skipped; at the end of the input `listline` is empty.
void nextlistline(Analysis& a, bool collect);

// The next list line split into `fields` and `splitlast` (collecting as
// `collectcomments` says, or always when `collect` is true).
void readspecfields(Analysis& a);
void readspecfields(Analysis& a, bool collect);

// Makes sure `fields` holds a line: reads while field 0 is empty and
// `splitlast` is 0; at the end of the input the line is a single "*".
void nextspecfields(Analysis& a);
// Empties the split line and reads the next one that holds something (at the
// end of the input a "*" line); false with the error pending.
bool nextnonempty(Analysis& a);

// Closes file 3 and every included file still open; depth 0.
void closeincludes(SpecState& s, TextFiles& files);

// True once no further specification line can come: the input is exhausted,
// or the extra specifications of the command line are being read (a list
// given there ends with its own item).
bool specinputended(const SpecState& s);

// The alternative separator the settings give; byte 255, which no line
// holds, when there is none.
char altseparator(const Settings& settings);

// Splits `listline` (rewritten in place) into `fields` and `splitlast`.
void splitlistline(SpecState& s, const Settings& settings);

}  // namespace kelvor
