#pragma once
// plotmill64's engine on a hand-over file, headless: the graph data read as
// the program reads them (then changed by hand where a test says so), the
// axes built and the window's opening run for a graph-type code.
#include <functional>
#include <string>
#include <vector>

#include "tests/tools/graphs/enhanced/engine/reading.h"
#include "tools/graphs/enhanced/engine/displaystate.h"
#include "tools/graphs/enhanced/engine/exporttext.h"
#include "tools/graphs/enhanced/engine/graphengine.h"
#include "tools/graphs/enhanced/engine/startup.h"
#include "tools/graphs/enhanced/engine/windowcontrols.h"

namespace kelvor::graphtest {

struct EnginePlot {
    plotmill64::GraphData g;
    plotmill64::DisplayState s;
    plotmill64::HeadlessWindow w{s};
    plotmill64::GraphEngine e{g, s, w};

    explicit EnginePlot(const Lines& lines, std::int64_t code = 1,
                        const std::function<void(plotmill64::GraphData&)>& change = {}) {
        Reading r = readfile(lines);
        g = std::move(r.g);
        if (change) change(g);
        plotmill64::initialflags(code, s);
        e.buildaxes();
        e.opening();
    }

    // The data copy's lines without their CR LF; line 0 the heading.
    std::vector<std::string> datalines() const {
        const std::string text = plotmill64::datatext(e.chart);
        std::vector<std::string> lines;
        std::size_t from = 0;
        for (std::size_t end; (end = text.find("\r\n", from)) != std::string::npos; from = end + 2)
            lines.push_back(text.substr(from, end - from));
        return lines;
    }
    const plotmill64::LayerRecord& layer(std::int64_t k) const { return e.chart.mbsline.at(std::size_t(k)); }
    std::int64_t layers() const { return std::int64_t(e.chart.mbsline.size()) - 1; }
};

}  // namespace kelvor::graphtest
