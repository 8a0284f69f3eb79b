#pragma once
// Everything one analysis run owns. One object per run, passed to every step.
#include <string>

#include "analysis/state/arrays.h"
#include "analysis/state/datastate.h"
#include "analysis/state/estimationstate.h"
#include "analysis/state/fitstate.h"
#include "analysis/state/host.h"
#include "analysis/state/interraterstate.h"
#include "analysis/state/labelsstate.h"
#include "analysis/state/modeltablesstate.h"
#include "analysis/state/pbsstate.h"
#include "analysis/state/reportstate.h"
#include "analysis/state/runcontrol.h"
#include "analysis/state/settings.h"
#include "analysis/state/specoutputstate.h"
#include "analysis/state/specstate.h"
#include "analysis/state/storestate.h"
#include "analysis/state/tablestate.h"
#include "analysis/state/textreader.h"
#include "analysis/state/unexpectedstate.h"
#include "common/platform/process.h"
#include "common/platform/tempfolder.h"

namespace kelvor {

struct Analysis {
    explicit Analysis(Host& h) : host(h) {}
    Analysis(const Analysis&) = delete;
    Analysis& operator=(const Analysis&) = delete;

    Host& host;
    RunControl run;
    Settings settings;
    SpecState spec;
    ModelArrays arrays;
    ModelTables models;  // Models= statements, scale definitions, scale tables
    LabelsState labels;  // Labels= scratch file, labels results, Esubtotals=
    ReportState report;
    TableState tables;   // measurement and observation tables: layout, summary sets, Table 7
    SpecOutput specout;  // anchor, group-anchor and simulated data files, listings

    // End-of-run notes and run facts
    std::string constraintnote, subsetnote;
    std::string rundate;
    std::string currentfolder;
    std::string programfolder;

    TextFiles textfiles;               // files read by the own text reader, by number
    StoreState store;                  // work-file slots, the observation store and its passes
    DataState data;                    // data files, data lines and the counters of Table 2
    PointBiserial pointbiserial;       // point-biserial working sums
    InterRaterStats interratertotals;  // inter-rater agreement totals and per-rater percentages
    UnexpectedList unexpectedlist;     // Table 4's unexpected responses
    EstimationState estim;             // the estimation iterations and the subset connection
    FitState fit;                      // the fit pass, Table 5 and the graph-menu counts
    platform::TempFolder temp;
    platform::StartedProcesses startedprocesses;
};

// Whether the run is stopping: every step tests this after each call that can stop it.
inline bool stopping(const Analysis& a) { return stopping(a.run); }

}  // namespace kelvor
