#pragma once
// A finished analysis made by hand, for the writers of files in
// specification form: two facets (persons 1-2, items 1), one Models=
// statement "?,?,Attitude" on the definition "Attitude,R4" whose category 2
// was not observed, and the measures below.
#include <cstdint>
#include <string>
#include <vector>

#include "analysis/core/files.h"
#include "analysis/spec/modeltables.h"
#include "tests/analysis/core/reportfixture.h"

namespace kelvor::test {

struct SpecOutputFixture : ReportFixture {
    SpecOutputFixture() {
        a.temp.create(dir);
        ModelArrays& m = a.arrays;
        m.nfacets = 2;
        sizefacets(m);
        m.datafacets = 2;
        m.activepositions = 2;
        m.scalefield = 3, m.weightfield = 4, m.lastfield = 5;
        m.activefacet = {0, 1, 2};
        m.positionfacet = {0, 1, 2};

        // Element slots: 1 Ann, 2 Bob (persons 1, 2), 3 Item 1 (items 1).
        m.elemslots = 3;
        m.facetlow = {0, 1, 3};
        m.facethigh = {0, 2, 3};
        m.facetlabel = {"", "Persons", "Items"};
        m.facetcodes = {"", " ", " "};
        m.elemnumber = {0, 1, 2, 1};
        m.elemlabel = {"", "Ann", "Bob", "Item 1"};
        m.elemmeasure = {0, 1.25f, -0.5f, 0.75f};
        m.elemgroup = {0, 0, 0, -2};
        m.elemstatus = {0, -1, -1, -1};
        m.elemsubsetflag = {0, 0, 0, 0};

        // The statement and its definition.
        m.nmodels = 0;
        m.modelfields = {{"R4"}, {"?"}, {"?"}, {"Attitude"}, {"1"}, {""}};
        m.modeldefinition = {0};
        m.modelinstance = {0};
        m.modeltype = {ScaleKind::ratingscale};
        m.modelweight = {1};
        m.nratingscales = 0;
        a.arrays.ratingscales.assign(1, {});
        auto& d = a.arrays.ratingscales[0];
        d[kScaleName] = "ATTITUDE";
        d[kScaleCode] = "R4";
        d[kScaleOptions] = "G,O";
        d[kScaleCategories] = ",,,,low,,,,";

        // One instance on scale 0, codes 0..4, category 2 unobserved and kept.
        m.ninstances = 0;
        m.instancemodel = {0};
        m.instancescale = {0};
        m.instanceterms.assign(3, 0);
        m.nscales = 0;
        m.scalemodel = {0};
        m.scaleinstance = {0};
        m.scaletop = {4};
        m.scaleoffset = {0};
        m.scaleorderlist = {0, 0};
        a.models.scaleinuse = 1;
        m.maxdatacode = 4;
        m.maxcatcode = 4;
        m.maxcategory = 4;
        m.catmap = {{0, 1, 2, 3, 4}};
        m.catstatus = {{0, 0, -3, 0, 0}};
        m.scaleparam = {{1.0f, -1.5f, 0.0f, 0.5f, 1.0f}};
        m.catdatacount = {{5, 3, 0, 4, 2}};
    }

    // Opens `name` in the scratch folder as output file n.
    std::string openfile(const std::string& name, int n) {
        const std::string p = path(name);
        RunFiles(a).open(p, n);
        return p;
    }

    // The lines of a file written with CR LF line ends.
    static std::vector<std::string> filelines(const std::string& file) {
        const std::string text = readfile(file);
        std::vector<std::string> lines;
        std::size_t start = 0;
        while (start < text.size()) {
            std::size_t end = text.find("\r\n", start);
            if (end == std::string::npos) end = text.size();
            lines.push_back(text.substr(start, end - start));
            start = end + 2;
        }
        return lines;
    }
};

}  // namespace kelvor::test
