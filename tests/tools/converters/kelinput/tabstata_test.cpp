// The Stata reader: .dta files built byte by byte in the test, in every
// binary layout and both byte orders, a file written by ReadStat, and
// damaged files that must end the reading without running past their end.
#include "tools/converters/kelinput/tabstata.h"

#include <cstring>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <readstat.h>

#include "tests/tools/converters/conversiontest.h"

namespace fs = std::filesystem;

namespace kelvor::kelinput {
namespace {

// A named function, so that EXPECT_PRED2 can call it and print both texts when the part is not
// found.
bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Appends the fields of a .dta file; numbers in the file's byte order.
class Dta {
public:
    // The byte order is fixed for the whole file; single bytes and texts are the same in both
    // orders.
    explicit Dta(bool bigendian) : big_(bigendian) {}
    // Keeps the low 8 bits, so 200 and -56 store the same byte. Returning the object lets the
    // fields be chained in file order.
    Dta& u8(int v) {
        bytes += static_cast<char>(v & 0xFF);
        return *this;
    }
    // The cast to unsigned gives a negative number its two's complement bits, of which the low two
    // bytes are written: -300 becomes 0xFED4. The range is not checked, so unsigned codes such as
    // 65527 can be written too.
    Dta& i16(long long v) { return number(static_cast<std::uint64_t>(v), 2); }
    Dta& i32(long long v) { return number(static_cast<std::uint64_t>(v), 4); }
    // memcpy takes over the bit pattern of the float without converting its value: 2.5 is
    // 0x40200000 and is written as 00 00 20 40 with the least significant byte first.
    Dta& f32(float v) {
        std::uint32_t u;
        std::memcpy(&u, &v, 4);
        return number(u, 4);
    }
    Dta& f64(double v) {
        std::uint64_t u;
        std::memcpy(&u, &v, 8);
        return number(u, 8);
    }
    // A value given by its bytes least significant first.
    Dta& value(const std::vector<int>& leastfirst) {
        // Big-endian files take the list from its end: {0, 0, 0, 0x7F} is written as 7F 00 00 00.
        // One list can thus serve both byte orders.
        for (std::size_t k = 0; k < leastfirst.size(); ++k) u8(leastfirst[big_ ? leastfirst.size() - 1 - k : k]);
        return *this;
    }
    // A text field of `width` bytes, zero-filled.
    Dta& text(const std::string& t, std::size_t width) {
        // A longer text is cut to the width, and a text that fills its width has no closing zero
        // byte. "  Ann " in 7 bytes is its 6 characters and one zero.
        std::string field = t.substr(0, width);
        field.resize(width, '\0');
        bytes += field;
        return *this;
    }
    // Public, because tests also append raw tags, note offsets and overwrite bytes already
    // written.
    std::string bytes;

private:
    Dta& number(std::uint64_t v, int width) {
        // Shifts the wanted byte to the bottom, and u8 cuts off the rest. For 0x0102 in two bytes,
        // big-endian starts with a shift of 8 and writes 01 02; little-endian starts with 0 and
        // writes 02 01.
        for (int k = 0; k < width; ++k) u8(static_cast<int>(v >> (8 * (big_ ? width - 1 - k : k))));
        return *this;
    }
    bool big_;
};

// The tests fill this by position: type, name, display format, name of the value label, variable
// label.
struct DtaVariable {
    std::string type;  // "b", "i", "l", "f", "d", or "s" followed by the text width
    std::string name, format, labelname, label;
};

// The type code: letters up to format 110, byte codes after.
int typecode(const std::string& type, int format) {
    const bool letters = format <= 110;
    // A text's code holds its width: s7 is 134 up to format 110 and 7 after it. It is handled
    // first because "s" is not among the letters below.
    if (type[0] == 's') return std::stoi(type.substr(1)) + (letters ? 127 : 0);
    const std::string all = "bilfd";
    // The position in "bilfd" is added to 251: b gives 251, i 252, l 253, f 254 and d 255.
    return letters ? type[0] : 251 + static_cast<int>(all.find(type[0]));
}

// The default expansion fields: one field of 3 bytes, then the end field.
void expansionfields(Dta& d, int format) {
    // The length of an expansion field takes 2 bytes before format 110 and 4 bytes from 110 on.
    auto length = [&](long long n) { format < 110 ? d.i16(n) : d.i32(n); };
    d.u8(1);
    length(3);
    // As many bytes as the length just written. With another number the reader would look for the
    // next field at the wrong place.
    d.text("abc", 3);
    d.u8(0);
    length(0);
}

// Puts the sections together in file order. They carry no marks of their own, so a wrong width in
// one moves everything after it. nobs is written as given, whatever records appends, which lets a
// test claim more observations than the file holds.
std::string dtabytes(int format, bool big, const std::string& datalabel, const std::string& stamp,
                     const std::vector<DtaVariable>& vars, long long nobs, const std::function<void(Dta&)>& records,
                     const std::function<void(Dta&)>& expansion = {}) {
    Dta d(big);
    const auto n = static_cast<long long>(vars.size());
    // With the 81-byte data label the header takes 109 bytes: 10 up to the observation count, 81
    // for the label and 18 for the time stamp. The damage tests rely on the offsets 4, 5 and 109.
    d.u8(format)                                                            // format byte
        .u8(big ? 1 : 2)                                                    // byte order: 1 most significant byte first
        .u8(1)                                                              // file type, not read
        .u8(0)                                                              // unused
        .i16(n)                                                             // variable count
        .i32(nobs)                                                          // observation count
        .text(datalabel, format == 105 ? 32 : 81)                           // data label
        .text(stamp, 18);                                                   // time stamp
    for (const auto& v : vars) d.u8(typecode(v.type, format));              // type list
    for (const auto& v : vars) d.text(v.name, format < 110 ? 9 : 33);       // names
    // Two bytes for each variable and two more for the end mark. Zeros mean that the data are not
    // sorted.
    d.text("", static_cast<std::size_t>(2 * (n + 1)));                      // sort list
    for (const auto& v : vars) d.text(v.format, format < 114 ? 12 : 49);    // display formats
    for (const auto& v : vars) d.text(v.labelname, format < 110 ? 9 : 33);  // value-label names
    for (const auto& v : vars) d.text(v.label, format <= 105 ? 32 : 81);    // variable labels
    // An empty function, the default, tests false here and gives the usual fields.
    if (expansion)
        expansion(d);
    else
        expansionfields(d, format);
    records(d);  // the observations
    // These 22 bytes stand for what follows the observations. The ObservationsPastTheEnd case cuts
    // off exactly 22 bytes, so change both together.
    d.text("value labels, not read", 22);
    return d.bytes;
}

// One variable of each type. surveyrecords writes its values in this order and with these widths,
// 26 bytes an observation, so the two must be changed together.
const std::vector<DtaVariable> kSurveyVariables = {
    {"b", "score", "%8.0g", "scorelbl", "Score of the person"},
    {"i", "count", "%8.0g", "", ""},
    {"l", "total", "%12.0g", "", ""},
    {"f", "weight", "%9.2f", "", ""},
    {"d", "rate", "%10.3f", "", ""},
    {"s7", "name", "%9s", "", "Name \xE9"},  // é in code page 1252
};

// Two observations of the survey variables.
void surveyrecords(Dta& d) {
    // Ordinary values, with spaces around the text to show the trimming. The second observation
    // holds the edge values.
    d.u8(7).i16(-300).i32(100000).f32(2.5f).f64(3.14159).text("  Ann ", 7);
    d.u8(200)                    // -56
        .i16(32741)              // "." from format 113 on
        .i32(2147483622)         // ".a" from format 113 on
        .value({0, 0, 0, 0x7F})  // float "."
        .f64(1.0005)             // shortest form 1.0005, half away from zero: 1.001
        .text("", 7);
}

// The same content in the layout asked for. Some damage tests cut or overwrite this file by byte
// offset.
std::string surveyfile(int format, bool big) {
    return dtabytes(format, big, "Wave one", "12 Mar 2024 10:30", kSurveyVariables, 2, surveyrecords);
}

class StataReader : public test::ConversionTest {
protected:
    // Writes the bytes and then sets the file's time, since the first output line ends in it. A
    // second call with the same name replaces the file.
    std::string writedta(const std::string& bytes, const std::string& name = "t.dta") {
        const std::string path = dir + "/" + name;
        test::writefile(path, bytes);
        settime(path);
        return path;
    }
};

// A format number from the first byte of the file and the text expected after "STATA Version:".
struct Layout {
    int format;
    const char* version;
};

class StataLayouts : public StataReader, public testing::WithParamInterface<std::tuple<Layout, bool>> {};

TEST_P(StataLayouts, EveryLayoutAndByteOrderGivesTheSameLines) {
    const auto [layout, big] = GetParam();
    fs::create_directories(dir + "/my.dir");
    // Dots in the folder and in the file name: just .dta is dropped, which leaves survey.2019.
    const std::string path = writedta(surveyfile(layout.format, big), "my.dir/survey.2019.dta");
    // From format 113 on, 32741 and 2147483622 are the missing codes "." and ".a"; before it they
    // are ordinary numbers. The float 0x7F000000 is missing in all the layouts tested.
    const bool extended = layout.format >= 113;
    const std::vector<std::string> expected = {
        ";" + path + "\tsurvey.2019\tWave one : 12 Mar 2024 10:30\tSTATA Version: " + layout.version +
            "\tCases: 2\tVariables: 6\t" + kDate,
        ";score\tcount\ttotal\tweight\trate\tname",
        ";scorelbl\t\t\t\t\t",
        ";Score of the person\t\t\t\t\tName \xC3\xA9",
        "7\t-300\t100000\t2.50\t3.142\tAnn",
        std::string("-56\t") + (extended ? ".\t.a" : "32741\t2147483622") + "\t.\t1.001\t",
    };
    EXPECT_EQ(convert("STATA", path), expected);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(err, "");
}

// Ten layouts in two byte orders make 20 tests.
INSTANTIATE_TEST_SUITE_P(Formats, StataLayouts,
                         testing::Combine(testing::Values(Layout{105, "5"}, Layout{108, "6"}, Layout{110, "7"},
                                                          Layout{111, "7SE"}, Layout{112, "Unknown"},
                                                          Layout{113, "8 or 9"}, Layout{114, "10"}, Layout{115, "12"},
                                                          Layout{116, "Unknown"}, Layout{117, "13"}),
                                          testing::Bool()));

// One variable with one observation. For a text, leastfirst holds the bytes in reading order
// instead.
struct ValueCase {
    int format;
    std::string type;
    std::vector<int> leastfirst;  // the value's bytes, least significant first
    std::string displayformat;
    std::string expected;
};

class StataValues : public StataReader, public testing::WithParamInterface<ValueCase> {};

TEST_P(StataValues, OneValueBecomesItsText) {
    const ValueCase& c = GetParam();
    // Both byte orders have to give the same text from the same list of bytes.
    for (const bool big : {false, true}) {
        const std::string path =
            writedta(dtabytes(c.format, big, "", "", {{c.type, "v", c.displayformat, "", ""}}, 1, [&](Dta& d) {
                // A text is written byte by byte in reading order, because value() would turn it
                // round in a big-endian file.
                if (c.type[0] == 's') {
                    for (int b : c.leastfirst) d.u8(b);
                } else {
                    d.value(c.leastfirst);
                }
            }));
        const std::vector<std::string> lines = convert("STATA", path);
        ASSERT_EQ(lines.size(), 5u) << err;
        EXPECT_EQ(lines[4], c.expected) << "big-endian " << big;
        EXPECT_EQ(status, 0);
    }
}

// The codes count up from ".": byte 101 is ".", 102 is ".a" and 127 is ".z", so 110, nine steps
// up, is ".i". The int 32750 lies nine above 32741 in the same way. Byte 150 is above 127 and so
// is the negative number 150 - 256 = -106.
INSTANTIATE_TEST_SUITE_P(MissingCodesAndNumbers, StataValues,
                         testing::Values(
                             // Missing codes from format 113 on.
                             ValueCase{115, "b", {110}, "%8.0g", ".i"}, ValueCase{115, "b", {101}, "%8.0g", "."},
                             ValueCase{115, "b", {102}, "%8.0g", ".a"}, ValueCase{115, "b", {127}, "%8.0g", ".z"},
                             ValueCase{115, "b", {150}, "%8.0g", "-106"}, ValueCase{115, "b", {100}, "%8.0g", "100"},
                             ValueCase{115, "i", {0xEE, 0x7F}, "%8.0g", ".i"},  // 32750
                             ValueCase{115, "i", {0xE5, 0x7F}, "%8.0g", "."},   // 32741
                             ValueCase{115, "i", {0xFF, 0x7F}, "%8.0g", ".z"},  // 32767
                             ValueCase{115, "i", {0x18, 0xFC}, "%8.0g", "-1000"},
                             ValueCase{115, "l", {0xEE, 0xFF, 0xFF, 0x7F}, "%12.0g", ".i"},  // 2147483630
                             ValueCase{115, "l", {0xE5, 0xFF, 0xFF, 0x7F}, "%12.0g", "."},   // 2147483621
                             ValueCase{115, "f", {0, 0x48, 0, 0x7F}, "%9.2f", ".i"},
                             ValueCase{115, "f", {0, 0, 0, 0x7F}, "%9.2f", "."},
                             ValueCase{115, "f", {0, 0x08, 0, 0x7F}, "%9.2f", ".a"},
                             ValueCase{115, "f", {0xE6, 0xB1, 0x61, 0x7F}, "%9.2f", ".v"},  // 3.0E+38
                             ValueCase{115, "d", {0, 0, 0, 0, 0, 0x09, 0xE0, 0x7F}, "%10.0g", ".i"},
                             ValueCase{115, "d", {0, 0, 0, 0, 0, 0, 0xE0, 0x7F}, "%10.0g", "."},
                             ValueCase{115, "d", {0, 0, 0, 0, 0, 0, 0xF0, 0x7F}, "%10.0g", "."},  // infinity: no number
                             // Before format 113 only the largest value is missing.
                             ValueCase{111, "b", {110}, "%8.0g", "110"}, ValueCase{111, "b", {127}, "%8.0g", "."},
                             ValueCase{111, "i", {0xE5, 0x7F}, "%8.0g", "32741"},
                             ValueCase{111, "i", {0xFF, 0x7F}, "%8.0g", "."},
                             ValueCase{108, "l", {0xE5, 0xFF, 0xFF, 0x7F}, "%12.0g", "2147483621"},
                             ValueCase{108, "l", {0xFF, 0xFF, 0xFF, 0x7F}, "%12.0g", "."},
                             // Numbers by the display format's picture; a date is its day number.
                             ValueCase{115, "d", {0, 0, 0, 0, 0, 0, 0xE0, 0x3F}, "%5.0f", "1"},      // 0.5
                             ValueCase{115, "d", {0, 0, 0, 0, 0, 0, 0x04, 0x40}, "%5.0f", "3"},      // 2.5
                             ValueCase{115, "d", {0, 0, 0, 0, 0, 0, 0xE0, 0xBF}, "%9.2f", "-0.50"},  // -0.5
                             ValueCase{115, "d", {0, 0, 0, 0, 0, 0x94, 0xD1, 0x40}, "%td", "18000"},
                             ValueCase{115, "f", {0xD0, 0x0F, 0x49, 0x40}, "%9.2f", "3.14"},  // 3.14159
                             // Texts: trimmed, cut at a zero byte, code page 1252.
                             ValueCase{115, "s6", {' ', 'a', 'b', ' ', ' ', ' '}, "%9s", "ab"},
                             ValueCase{115, "s6", {'a', 'b', 0, 'c', 'd', 0}, "%9s", "ab"},
                             ValueCase{115, "s6", {0x80, ' ', 0xE9, 0, 0, 0}, "%9s", "\xE2\x82\xAC \xC3\xA9"}));

// The picture is as long as the format's width: %9.2f gives 9 characters, two of them decimals.
// %3.2f is too narrow for that and still keeps one digit before the point. A minus sign in the
// format changes nothing, and a decimal comma counts as a point. %td and the empty format have no
// width and get fixed pictures.
TEST(StataPictures, DisplayFormatsBecomeNumberPictures) {
    const std::pair<const char*, const char*> cases[] = {
        {"%9.2f", "#####0.00"},  {"%10.0g", "#########0"}, {"%8.3g", "###0.000"},
        {"%-9.2f", "#####0.00"}, {"%9,2f", "#####0.00"},   {"%3.2f", "0.00"},
        {"%1.0f", "0"},          {"%td", "############0"}, {"", "############0.00"},
    };
    for (const auto& [format, expected] : cases) {
        // Declared inside the loop, so that no result of the case before can stay in it.
        std::string picture;
        formatpicture(format, picture);
        EXPECT_EQ(picture, expected) << format;
    }
}

// The # signs neither pad nor limit: 0.5 in "####0" is just 1, and 9.995 in "0.00" grows to 10.00.
// A result of zero has no minus sign, as -0.001 shows. 1e20 is beyond 64-bit integers and still
// comes out with all its digits.
TEST(StataPictures, NumbersHaveExactlyThePicturesDecimalsRoundedHalfAwayFromZero) {
    const std::tuple<double, const char*, const char*> cases[] = {
        {0.5, "####0", "1"},
        {2.5, "####0", "3"},
        {-2.5, "####0", "-3"},
        {3.14159, "#####0.00", "3.14"},
        {-0.5, "#####0.00", "-0.50"},
        {123456.789, "#####0.00", "123456.79"},
        {9.995, "0.00", "10.00"},
        {-0.001, "0.00", "0.00"},
        {1e20, "0", "100000000000000000000"},
    };
    for (const auto& [value, picture, expected] : cases) EXPECT_EQ(picturetext(value, picture), expected) << value;
}

TEST_F(StataReader, EmptyLabelOrEmptyTimeStampMakeTheDescription) {
    // One observation of the single byte variable; its value plays no part here.
    const auto one = [](Dta& d) { d.u8(1); };
    const std::vector<DtaVariable> vars = {{"b", "x", "%8.0g", "", ""}};
    const std::string stamponly = writedta(dtabytes(115, false, "", "01 Jan 2020", vars, 1, one), "a.dta");
    // Makes sure that there is a first line before [0] takes it.
    ASSERT_FALSE(convert("STATA", stamponly).empty());
    // The " : " before the time stamp stays when the label is empty. With an empty time stamp, as
    // in b.dta below, it is left out.
    EXPECT_PRED2(contains, convert("STATA", stamponly)[0], "\ta\t : 01 Jan 2020\tSTATA");
    const std::string labelonly = writedta(dtabytes(115, false, "Panel", "", vars, 1, one), "b.dta");
    ASSERT_FALSE(convert("STATA", labelonly).empty());
    EXPECT_PRED2(contains, convert("STATA", labelonly)[0], "\tb\tPanel\tSTATA");
}

TEST_F(StataReader, NoObservationsGiveTheCommentLinesOnly) {
    // The count is -3 and no observation follows. This is not treated as damage: the count appears
    // as it was read, and the minus sign takes the place of the space after "Cases:".
    const std::string path = writedta(dtabytes(115, false, "", "", {{"b", "x", "", "", ""}}, -3, [](Dta&) {}));
    const std::vector<std::string> lines = convert("STATA", path);
    ASSERT_EQ(lines.size(), 4u);
    ASSERT_FALSE(lines.empty());
    EXPECT_PRED2(contains, lines[0], "\tCases:-3\tVariables: 1\t");
    EXPECT_EQ(status, 0);
}

TEST_F(StataReader, LaterTaggedReleasesAreRefusedWithAdviceForStata13) {
    // As R haven writes version 14: format 118.
    const std::string path = std::string(KELVOR_FIXTURES) + "/haven-v14-tagged.dta";
    // The refusal comes before any output, so not even the comment lines are written.
    EXPECT_TRUE(convert("STATA", path).empty());
    // One line that names the file; the window shows the advice line by line.
    EXPECT_EQ(err, "kelinput - The Stata file " + path +
                       ": STATA 14 and later not supported. In STATA: . saveold filename13, version(13) "
                       "then in Kelvor: Data=filename13.dta\n");
    EXPECT_EQ(status, 1);
}

// R haven's files: UTF-8 text, doubles in %10.0g (general: the shortest text
// that reads back), the same data in format 115 and in Stata 13's tagged 117.
TEST_F(StataReader, HavenFilesGiveUtf8TextAndGeneralNumbersInBothLayouts) {
    // The same rows are expected from both files. 0.00001 is written out, without an exponent.
    const std::vector<std::string> rows = {"B\xC3\xB6hm\t2.5\t1", "Ana\t-0.25\t2", "Zo\xC3\xAB\t0.00001\t3",
                                           "O'Hara\t0.1\t1", "Lee\t1.5\t2"};
    for (const auto& [name, version] :
         {std::pair<std::string, std::string>{"haven-v12-utf8-general.dta", "12"}, {"haven-v13-tagged.dta", "13"}}) {
        const std::string path = std::string(KELVOR_FIXTURES) + "/" + name;
        const std::vector<std::string> lines = convert("STATA", path);
        // Four comment lines and five observations.
        ASSERT_EQ(lines.size(), 9u) << name << err;
        EXPECT_PRED2(contains, lines[0], "\tSTATA Version: " + version + "\tCases: 5\tVariables: 3\t");
        EXPECT_EQ(lines[1], ";person\trating\titem");
        EXPECT_EQ(lines[3], ";\tRating given\t");
        EXPECT_EQ(std::vector<std::string>(lines.begin() + 4, lines.end()), rows) << name;
        EXPECT_EQ(status, 0) << name;
        EXPECT_EQ(err, "");
    }
}

// Stata 13's layout built by hand: big-endian, a float in %9.0g, a strL, a
// characteristic, missing codes.
TEST_F(StataReader, TaggedLayoutWithLongTextsAndCharacteristics) {
    // Must agree with the byte order MSF named in the header below, since the numbers between the
    // tags are written through this object.
    Dta d(true);
    // Appends the text as it is, with no length and no filling; the widths and lengths between the
    // tags are written by hand.
    auto tag = [&](const std::string& t) { d.bytes += t; };
    tag("<stata_dta><header><release>117</release><byteorder>MSF</byteorder><K>");
    d.i16(3);
    tag("</K><N>");
    d.i32(2);
    tag("</N><label>");
    // One byte gives the length of the label, here the 5 letters of Panel. The time stamp has
    // length 0, so the description is the label alone.
    d.u8(5);
    tag("Panel</label><timestamp>");
    d.u8(0);
    tag("</timestamp></header><map>");
    // The place of the map is kept because the offset that belongs in it is not known until the
    // data are written.
    const std::size_t map = d.bytes.size();
    // 14 offsets of 8 bytes, all zero for now. One of them is filled in at the end; the others
    // stay zero, and the file must still be read.
    d.text("", 14 * 8);
    tag("</map><variable_types>");
    // The type codes of a float, a long text and a text of 4 bytes. The observations below follow
    // them with 4, 8 and 4 bytes.
    d.i16(65527).i16(32768).i16(4);
    tag("</variable_types><varnames>");
    for (const char* n : {"w", "note", "code"}) d.text(n, 33);
    tag("</varnames><sortlist>");
    // Two bytes for each of the 3 variables and two for the end mark.
    d.text("", 8);
    tag("</sortlist><formats>");
    for (const char* f : {"%9.0g", "%9s", "%9s"}) d.text(f, 49);
    tag("</formats><value_label_names>");
    d.text("", 3 * 33);
    tag("</value_label_names><variable_labels>");
    d.text("Weight", 81).text("", 81).text("", 81);
    tag("</variable_labels><characteristics><ch>");
    // The length of the characteristic's content, the three letters abc. The reader has to step
    // over them to reach the data.
    d.i32(3);
    tag("abc</ch></characteristics><data>");
    // The long text is not stored in the row. The pair 1, 1 points to the entry with the same pair
    // in <strls>, and the pair 0, 0 in the next row stands for no text.
    d.f32(0.1f).i32(1).i32(1).text("x1", 4);
    d.value({0, 0x08, 0, 0x7F}).i32(0).i32(0).text("\xE9", 4);  // ".a", no long text, cp1252
    tag("</data>");
    // Taken before the tag is appended, so that the offset points to the start of <strls>.
    const std::size_t strls = d.bytes.size();
    tag("<strls>GSO");
    // The pair 1, 1 is what the first observation refers to. The length 5 counts the four letters
    // of "long" and the zero byte after them.
    d.i32(1).i32(1).u8(130).i32(5);
    tag("long");
    d.u8(0);
    tag("</strls><value_labels></value_labels></stata_dta>");
    // Writes the offset of <strls> into the map's entry 10, counted from 0, which starts 80 bytes
    // into the map. The most significant byte goes first, with a shift of 56 for k = 0, as the
    // header's byte order demands.
    for (int k = 0; k < 8; ++k)
        d.bytes[map + 10 * 8 + static_cast<std::size_t>(k)] =
            static_cast<char>((static_cast<std::uint64_t>(strls) >> (8 * (7 - k))) & 0xFF);
    const std::vector<std::string> lines = convert("STATA", writedta(d.bytes));
    const std::vector<std::string> expected = {
        ";" + dir + "/t.dta\tt\tPanel\tSTATA Version: 13\tCases: 2\tVariables: 3\t" + kDate,
        ";w\tnote\tcode",
        ";\t\t",
        ";Weight\t\t",
        "0.1\tlong\tx1",
        ".a\t\t\xC3\xA9"};
    // The float 0.1 has to come out as 0.1, not with the digits it would show as a double
    // (0.100000001...).
    EXPECT_EQ(lines, expected) << err;
    EXPECT_EQ(status, 0);
}

TEST_F(StataReader, ATaggedFileCutInsideItsObservationsIsNamedInOneSentence) {
    // Records of haven's file: person (6 bytes), rating (8), item (4).
    const std::string bytes = test::readfile(std::string(KELVOR_FIXTURES) + "/haven-v13-tagged.dta");
    // Position of the first observation; 6 is the length of the tag "<data>".
    const std::size_t data = bytes.find("<data>") + 6;
    // If the tag is not found, the addition wraps round, so the comparison uses npos + 6 as well.
    ASSERT_NE(data, std::string::npos + 6);
    // An observation takes 6 + 8 + 4 = 18 bytes. The cut keeps the first one whole and 5 bytes of
    // the second.
    const std::vector<std::string> lines = convert("STATA", writedta(bytes.substr(0, data + 18 + 5)));
    // The first observation is whole, but rows of a cut file are never
    // passed on as if they were all of it.
    EXPECT_EQ(lines.size(), 0u);
    EXPECT_EQ(output, "");
    EXPECT_EQ(err, "kelinput - The Stata file " + dir +
                       "/t.dta is damaged: the file ends before its 2nd observation. Save the data again from Stata "
                       "as a .dta file of version 13 or earlier, and name that file in Data=.\n");
    EXPECT_EQ(status, 1);
}

TEST_F(StataReader, FloatsAndDoublesInGeneralFormatsAreTheShortestTextThatReadsBack) {
    const std::vector<DtaVariable> vars = {
        {"f", "x", "%9.0g", "", ""}, {"d", "y", "%10.0g", "", ""}, {"f", "z", "%9.2f", "", ""}};
    // The same float stands in x with a general format and in z with two decimals: 2.5 gives 2.5
    // and 2.50. In z, 0.125 is rounded away from zero to 0.13. The negative zero in x loses its
    // sign.
    const std::string path = writedta(dtabytes(115, false, "", "", vars, 3, [](Dta& d) {
        d.f32(2.5f).f64(-0.25).f32(2.5f);
        d.f32(1e-05f).f64(0.1).f32(0.125f);
        d.f32(-0.0f).f64(123456789.125).f32(-0.001f);
    }));
    const std::vector<std::string> lines = convert("STATA", path);
    ASSERT_EQ(lines.size(), 7u) << err;
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 4, lines.end()),
              (std::vector<std::string>{"2.5\t-0.25\t2.50", "0.00001\t0.1\t0.13", "0\t123456789.125\t0.00"}));
}

// A damaged file and the message (empty: none). It leaves no output: no
// rows read before the damage either.
struct DamageCase {
    // Becomes part of the test's name, so it may hold letters, digits and underscores but no
    // spaces.
    const char* name;
    // A function, so that the damaged file is built when its test runs and not when the list of
    // cases is set up.
    std::function<std::string()> bytes;
    // A part of the expected message. It starts at the file name, since the folder differs from
    // run to run.
    const char* message;
};

class StataDamage : public StataReader, public testing::WithParamInterface<DamageCase> {};

TEST_P(StataDamage, EndsTheReadingWithoutRunningPastTheEnd) {
    const DamageCase& c = GetParam();
    const std::string path = writedta(c.bytes());
    EXPECT_EQ(convert("STATA", path).size(), 0u);
    EXPECT_EQ(output, "");
    // An empty text is contained in any message, so a case without a message needs this exact
    // comparison.
    if (*c.message == '\0') {
        EXPECT_EQ(err, "");
    } else {
        EXPECT_PRED2(contains, err, c.message);
    }
    EXPECT_EQ(status, 1);
}

// Bytes 4 and 5 hold the variable count, least significant byte first because the file is
// little-endian. The rest of the file still describes six variables.
std::string withvariablecount(int count) {
    std::string bytes = surveyfile(115, false);
    bytes[4] = static_cast<char>(count & 0xFF);
    bytes[5] = static_cast<char>(count >> 8);
    return bytes;
}

// Format 110, so the lengths that the given function writes must have 4 bytes. The one variable
// keeps what comes before the expansion fields short.
std::string withexpansion(const std::function<void(Dta&)>& expansion) {
    return dtabytes(
        110, false, "", "", {{"b", "x", "", "", ""}}, 1, [](Dta& d) { d.u8(1); }, expansion);
}

// The cut at 50 bytes falls inside the 109-byte header. The one at 150 falls inside the second
// name: the type list ends at byte 115 and a name takes 33 bytes.
INSTANTIATE_TEST_SUITE_P(
    Files, StataDamage,
    testing::Values(
        DamageCase{"NoVariables", [] { return withvariablecount(0); },
                   "t.dta is a Stata data file (.dta) that cannot be read: it defines no variables. Save"},
        DamageCase{"VariableCountAbove32767", [] { return withvariablecount(0x8000); },
                   "t.dta is a Stata data file (.dta) that cannot be read: it defines no variables. Save"},
        DamageCase{"EmptyFile", [] { return std::string(); }, "t.dta is empty. Save"},
        DamageCase{"TruncatedHeader", [] { return surveyfile(115, false).substr(0, 50); },
                   "t.dta is damaged: its header is cut off. Save"},
        DamageCase{"TruncatedNames", [] { return surveyfile(115, false).substr(0, 150); },
                   "t.dta is damaged: its variable descriptions are cut off. Save"},
        DamageCase{"NegativeExpansionLength", [] { return withexpansion([](Dta& d) { d.u8(1).i32(-5); }); },
                   "t.dta is damaged: an expansion field has a negative length. Save"},
        DamageCase{"EndlessExpansionRun",
                   [] {
                       return withexpansion([](Dta& d) {
                                  // Fields of length 0 with no end field after them. They start at
                                  // byte 273 and take 5 bytes each, so the cut at 500 falls inside
                                  // the 46th and the reader meets the end of the file while still
                                  // looking for the end field.
                                  for (int k = 0; k < 50; ++k) d.u8(1).i32(0);
                              })
                           .substr(0, 500);
                   },
                   "t.dta is damaged: its expansion fields are cut off. Save"},
        DamageCase{"ExpansionPastTheEnd", [] { return withexpansion([](Dta& d) { d.u8(1).i32(1 << 30); }); },
                   "t.dta is damaged: its expansion fields are cut off. Save"},
        DamageCase{"ObservationsPastTheEnd",
                   [] {
                       // The header claims 5 observations and 2 are written. With the closing 22
                       // bytes removed, the file ends exactly after the second, so the third is
                       // the first one missing.
                       return dtabytes(115, false, "", "", kSurveyVariables, 5, surveyrecords)
                           .substr(0, dtabytes(115, false, "", "", kSurveyVariables, 5, surveyrecords).size() - 22);
                   },
                   "t.dta is damaged: the file ends before its 3rd observation. Save"},
        DamageCase{"LetterCodeBelow128",
                   [] {
                       std::string bytes = surveyfile(110, false);
                       // Byte 109 follows the header and is the type of the first variable. The
                       // letter x is none of the five types, and its code 120 is too low for a
                       // text, whose codes start above 127.
                       bytes[109] = 'x';
                       return bytes;
                   },
                   "t.dta is damaged: variable 1 has no known type. Save"},
        DamageCase{"DoubleMissingCodeAbove255",
                   [] {
                       // The first observation is good and the second holds the bad code, yet the
                       // test expects no output at all.
                       return dtabytes(115, false, "", "", {{"d", "x", "", "", ""}, {"b", "y", "", "", ""}}, 2,
                                       [](Dta& d) {
                                           d.f64(1).u8(1);
                                           // The byte 0xA0 puts this 160 steps above ".", far
                                           // beyond ".z", which is 26 steps above it.
                                           d.value({0, 0, 0, 0, 0, 0xA0, 0xE0, 0x7F}).u8(2);
                                       });
                   },
                   "t.dta is damaged: observation 2 holds a missing-value code Stata does not write. Save"}),
    [](const testing::TestParamInfo<DamageCase>& info) { return std::string(info.param.name); });

// A .dta written by ReadStat with the survey's first observation.
ssize_t filewriter(const void* data, size_t length, void* context) {
    // Gives ReadStat the number of bytes written, since the item size is 1; a lower number than
    // length means that the write failed.
    return static_cast<ssize_t>(std::fwrite(data, 1, length, static_cast<std::FILE*>(context)));
}

TEST_F(StataReader, AFileWrittenByReadStatGivesTheSameRowsAsTheHandBuiltOne) {
    const std::string path = dir + "/readstat.dta";
    std::FILE* out = std::fopen(path.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    readstat_writer_t* writer = readstat_writer_init();
    readstat_set_data_writer(writer, filewriter);
    // The same format as the hand-built file, so that both have the same set of missing codes.
    readstat_writer_set_file_format_version(writer, 115);
    // In the order of kSurveyVariables and with the same display formats. A different format here
    // would change the decimals and break the comparison of the rows.
    const std::pair<readstat_type_t, const char*> types[] = {
        {READSTAT_TYPE_INT8, "%8.0g"},  {READSTAT_TYPE_INT16, "%8.0g"},   {READSTAT_TYPE_INT32, "%12.0g"},
        {READSTAT_TYPE_FLOAT, "%9.2f"}, {READSTAT_TYPE_DOUBLE, "%10.3f"}, {READSTAT_TYPE_STRING, "%9s"}};
    std::vector<readstat_variable_t*> v;
    for (std::size_t i = 0; i < 6; ++i) {
        v.push_back(readstat_add_variable(writer, kSurveyVariables[i].name.c_str(), types[i].first,
                                          types[i].first == READSTAT_TYPE_STRING ? 7 : 0));
        readstat_variable_set_format(v.back(), types[i].second);
    }
    ASSERT_EQ(readstat_begin_writing_dta(writer, out, 2), READSTAT_OK);
    readstat_begin_row(writer);
    // The insert function must fit the type its variable was added with; ReadStat refuses a value
    // of another type.
    readstat_insert_int8_value(writer, v[0], 7);
    readstat_insert_int16_value(writer, v[1], -300);
    readstat_insert_int32_value(writer, v[2], 100000);
    readstat_insert_float_value(writer, v[3], 2.5f);
    readstat_insert_double_value(writer, v[4], 3.14159);
    // Has no space at the end, unlike the hand-built text. Both give Ann because the reader trims
    // texts.
    readstat_insert_string_value(writer, v[5], "  Ann");
    readstat_end_row(writer);
    readstat_begin_row(writer);
    // The same observation as the second one of surveyrecords: -56 is the byte 200 there, the
    // plain missing values are ".", and the one tagged a is ".a".
    readstat_insert_int8_value(writer, v[0], -56);
    readstat_insert_missing_value(writer, v[1]);
    readstat_insert_tagged_missing_value(writer, v[2], 'a');
    readstat_insert_missing_value(writer, v[3]);
    readstat_insert_double_value(writer, v[4], 1.0005);
    readstat_insert_string_value(writer, v[5], "");
    readstat_end_row(writer);
    ASSERT_EQ(readstat_end_writing(writer), READSTAT_OK);
    // Frees the variables in v as well. The file is closed after it and before the reader opens
    // it, so that no bytes are left in the buffer.
    readstat_writer_free(writer);
    std::fclose(out);

    const std::vector<std::string> written = convert("STATA", path);
    // Under its own name, so that the two files stand side by side in the folder.
    const std::vector<std::string> built = convert("STATA", writedta(surveyfile(115, false), "built.dta"));
    ASSERT_EQ(written.size(), 6u) << err;
    // Names and observations are compared, but not the first line, where path, description and
    // time differ, nor the label lines, since no labels were given to ReadStat.
    EXPECT_EQ(written[1], built[1]);
    EXPECT_EQ(std::vector<std::string>(written.begin() + 4, written.end()),
              std::vector<std::string>(built.begin() + 4, built.end()));
    EXPECT_EQ(status, 0);
}

}  // namespace
}  // namespace kelvor::kelinput
