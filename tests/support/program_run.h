#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "app/program.h"

namespace tumble::testing {

// One run of the program as its command line would start it ("tumble" comes first), with what it wrote;
// `console` is what its console reads (with --console).
inline ProgramResult RunTumble(std::vector<std::string> args, std::string& out, std::string& err,
                               const std::string& console = "") {
    args.insert(args.begin(), "tumble");
    std::ostringstream o, e;
    std::istringstream in(console);
    ProgramOptions options;
    ProgramResult result = ProgramResult::Ok;
    if (ParseProgramOptions(args, options, result, o, e)) result = RunProgram(options, in, o, e);
    out = o.str();
    err = e.str();
    return result;
}

}  // namespace tumble::testing
