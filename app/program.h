#pragma once

#include <iosfwd>

#include "app/program_options.h"

namespace tumble {

// Boots the runtime on the content root, loads the start scene, plays the script (and, with a console,
// the commands read from `console`), runs the frames headless and writes the run report to `out`. Console
// answers go to `out` too (to `err` with a JSON report, so that `out` holds one document).
//
// The run ends after `frames` frames when given; otherwise once the script's entries are all done, the
// console ended (quit or end of input), no scene load or advertisement runs and nothing new happened for a
// second of unscaled time, and at the latest after ten minutes of unscaled time (logged as an error).
ProgramResult RunProgram(const ProgramOptions& options, std::ostream& out, std::ostream& err);
ProgramResult RunProgram(const ProgramOptions& options, std::istream& console, std::ostream& out,
                         std::ostream& err);

}  // namespace tumble
