#pragma once
// Variables as text, one a line under their own names, so that two readings
// can be compared line by line and a reader's result looked at by hand:
// "name = value", "name[bound] = elements 0..bound", and a two-index array as
// "name[rows, columns]" followed by one line per row. Numbers take their
// shortest exact text in their own precision.
#include <charconv>
#include <cstdint>
#include <string>
#include <vector>

namespace kelvor::graphtest {

// A number as its shortest exact text ("0.1", "-4.269653", "1e+300").
std::string exact(double value);
std::string exact(float value);

// A value as a dump shows it: numbers exact, flags "true"/"false", texts in
// double quotes.
inline std::string valuetext(double v) { return exact(v); }
inline std::string valuetext(float v) { return exact(v); }
inline std::string valuetext(std::int64_t v) { return std::to_string(v); }
inline std::string valuetext(std::int32_t v) { return std::to_string(v); }
inline std::string valuetext(bool v) { return v ? "true" : "false"; }
inline std::string valuetext(const std::string& v) { return "\"" + v + "\""; }

class DumpLines {
public:
    template <typename T>
    void scalar(const std::string& name, const T& value) {
        out.push_back(name + " = " + valuetext(value));
    }
    template <typename L>
    void list(const std::string& name, const L& l) {
        std::string line = name + "[" + std::to_string(l.bound()) + "] =";
        for (std::int64_t i = 0; i <= l.bound(); ++i) line += " " + valuetext(l[i]);
        out.push_back(line);
    }
    template <typename G>
    void grid(const std::string& name, const G& g) {
        out.push_back(name + "[" + std::to_string(g.rows()) + ", " + std::to_string(g.columns()) + "]");
        for (std::int64_t r = 0; r <= g.rows(); ++r) {
            std::string line = name + "(" + std::to_string(r) + ") =";
            for (std::int64_t c = 0; c <= g.columns(); ++c) line += " " + valuetext(g(r, c));
            out.push_back(line);
        }
    }
    // The first and last rows of each (item, class) pair that occurs:
    // "name[items, classes, 1] = (a,b)=first..last ...".
    template <typename Map>
    void places(const std::string& name, long long items, long long classes, const Map& rows) {
        std::string line = name + "[" + std::to_string(items) + ", " + std::to_string(classes) + ", 1] =";
        for (const auto& [key, range] : rows)
            line += " (" + std::to_string(key.first) + "," + std::to_string(key.second) +
                    ")=" + std::to_string(range.first) + ".." + std::to_string(range.second);
        out.push_back(line);
    }
    std::vector<std::string> out;
};

// The curve flags and the graph data up to the category labels, which both
// graph programs keep under the same names.
template <typename Flags>
void curveflags(DumpLines& d, const Flags& s) {
    d.scalar("expectedcurve", s.expectedcurve);
    d.scalar("empiricalcurve", s.empiricalcurve);
    d.scalar("bands", s.bands);
    d.scalar("zones", s.zones);
    d.scalar("optioncurve", s.optioncurve);
    d.scalar("xabsolutebutton", s.xabsolutebutton);
}
template <typename Data>
void itemdata(DumpLines& d, const Data& g) {
    d.scalar("umeanSj", g.usermean);
    d.scalar("uscaleSj", g.userscale);
    d.scalar("maxexpSj", g.largestexponent);
    d.scalar("byitem", g.byitem);
    d.scalar("rlowvalueRel", g.rlowvalueRel);
    d.scalar("rhighvalueRel", g.rhighvalueRel);
    d.scalar("rlowvalueAbs", g.rlowvalueAbs);
    d.scalar("rhighvalueAbs", g.rhighvalueAbs);
    d.list("modeltypeIj", g.modeltypes);
    d.list("cratemij", g.itemgroups);
    d.list("dlogit", g.dlogit);
    d.list("catmaxIj", g.topcategories);
    d.list("Catbottomj", g.bottomcategories);
    d.list("descCj", g.descriptions);
    d.grid("catlogitSj", g.thresholds);
    d.grid("catanchorIj", g.anchors);
    d.grid("catnamesj", g.categorylabels);
}

}  // namespace kelvor::graphtest
