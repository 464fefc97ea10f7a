#pragma once

#include "buildoptions.h"
#include "resultslist.h"

#include <QString>

namespace dq {

// What lives beside the window for the whole run: the list of the current build and the values
// a build shares with the walk and with the other windows.
struct BuildState {
    ResultsList results;
    FixedBuildValues fixed;
    bool stopRequested = false; // set by a confirmed Stop, cleared when a build or export starts
    QString lastSavePath;       // folder of the results file saved last, with its separator
};

} // namespace dq
