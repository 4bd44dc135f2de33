#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "app/program.h"

namespace tumble::testing {

// One run of the program as its command line would start it ("tumble" comes first), with what it wrote.
inline ProgramResult RunTumble(std::vector<std::string> args, std::string& out, std::string& err) {
    args.insert(args.begin(), "tumble");
    std::ostringstream o, e;
    ProgramOptions options;
    ProgramResult result = ProgramResult::Ok;
    if (ParseProgramOptions(args, options, result, o, e)) result = RunProgram(options, o, e);
    out = o.str();
    err = e.str();
    return result;
}

}  // namespace tumble::testing
