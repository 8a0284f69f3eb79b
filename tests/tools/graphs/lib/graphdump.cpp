#include "tests/tools/graphs/lib/graphdump.h"

#include "tests/tools/graphs/lib/dumplines.h"

#include "tools/graphs/enhanced/engine/displaystate.h"
#include "tools/graphs/enhanced/engine/graphdata.h"

namespace kelvor::graphtest {

using namespace plotmill64;

std::vector<std::string> dumpgraphdata(const DisplayState& s, const GraphData& g) {
    DumpLines d;
    d.scalar("actiontype", s.actiontype);
    curveflags(d, s);

    itemdata(d, g);
    d.list("eSj", g.eSj);
    d.grid("tgraphdataj", g.tgraphdataj);
    d.list("tgraphlow", g.tgraphlow);
    d.list("tgraphhigh", g.tgraphhigh);
    d.scalar("maxtinfo", g.maxtinfo);
    d.grid("edata1j", g.edata1j);
    d.grid("edata2j", g.edata2j);
    d.grid("edata3j", g.edata3j);
    d.grid("edata4j", g.edata4j);
    d.grid("edata4j1", g.edata4j1);
    d.grid("edata4j2", g.edata4j2);
    d.scalar("maxrinfo", g.maxrinfo);
    d.scalar("hideButton7EmpRan", g.hideButton7EmpRan);
    d.scalar("allcats", g.allcats);
    d.grid("empcatmeas", g.empcatmeas);
    d.grid("empcatcnt", g.empcatcnt);
    d.scalar("categs", g.categs);
    d.list("catcodes", g.catcodes);
    d.list("alloptref", g.alloptref);
    d.grid("empoptmeas", g.empoptmeas);
    d.grid("empoptcnt", g.empoptcnt);
    d.list("trdata1j", g.trdata1j);
    d.list("trdata3j", g.trdata3j);
    d.list("trdata4j", g.trdata4j);
    d.list("trdata4j1", g.trdata4j1);
    d.list("trdata4j2", g.trdata4j2);
    d.scalar("trmaxrinfo", g.trmaxrinfo);
    d.scalar("difnumber", g.difnumber);
    d.scalar("difmodel", g.difmodel);
    d.scalar("difempiricalall", g.difempiricalall);
    d.list("difcode", g.difcode);
    d.list("diflabel", g.diflabel);
    d.list("difcurveselect", g.difcurveselect);
    d.list("difcurvetype", g.difcurvetype);
    d.scalar("pdif", g.pdif);
    d.scalar("bdmin", g.bdmin);
    d.scalar("bdslot", g.bdslot);
    d.list("bdmeas", g.bdmeas);
    d.list("bdcount", g.bdcount);
    d.list("bdscore", g.bdscore);
    d.places("bdplace", g.bdplaceitems, g.bdplaceclasses, g.bdplacerows);
    d.grid("uniformdif", g.uniformdif);
    return d.out;
}

}  // namespace kelvor::graphtest
