#pragma once
// Everything one analysis run owns. One object per run, passed to every step.
#include <string>

#include "analysis/core/arrays.h"
#include "analysis/core/datastate.h"
#include "analysis/core/estimationstate.h"
#include "analysis/core/fitstate.h"
#include "analysis/core/host.h"
#include "analysis/core/interraterstate.h"
#include "analysis/core/labelsstate.h"
#include "analysis/core/modeltablesstate.h"
#include "analysis/core/pbsstate.h"
#include "analysis/core/reportstate.h"
#include "analysis/core/runcontrol.h"
#include "analysis/core/settings.h"
#include "analysis/core/specoutputstate.h"
#include "analysis/core/specstate.h"
#include "analysis/core/storestate.h"
#include "analysis/core/tablestate.h"
#include "analysis/core/textreader.h"
#include "analysis/core/unexpectedstate.h"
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
    TableState tables;  // measurement and observation tables: layout, summary sets, Table 7
    SpecOutput specout;  // anchor, group-anchor and simulated data files, listings

    // End-of-run notes and run facts
    std::string constraintnote, subsetnote;
    std::string rundate;
    std::string currentfolder;
    std::string programfolder;

    TextFiles textfiles;  // files read by the own text reader, by number
    ObservationStore store;  // work-file slots, the observation store and its passes
    DataState data;          // data files, data lines and the counters of Table 2
    PointBiserial pbs;       // point-biserial working sums
    InterRaterStats irstats; // inter-rater agreement totals and per-rater percentages
    UnexpectedList unexpectedlist;  // Table 4's unexpected responses
    EstimationState estim;   // the estimation iterations and the subset connection
    FitState fit;            // the fit pass, Table 5 and the graph-menu counts
    platform::TempFolder temp;
    platform::StartedProcesses startedprocesses;
};

// Whether the run is stopping: every step tests this after each call that can stop it.
inline bool stopping(const Analysis& a) { return stopping(a.run); }

}  // namespace kelvor
