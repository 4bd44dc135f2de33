#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "app/program.h"
#include "platform/core/static_state.h"

namespace tumble::testing {

// One run of the program as its command line would start it ("tumble" comes first), with what it wrote;
// `console` is what its console reads (with --console). Class-level state is reset first, as a new process
// has it: a second run in one test (a restart) finds only what the first one stored.
inline ProgramResult RunTumble(std::vector<std::string> args, std::string& out, std::string& err,
                               const std::string& console = "") {
    detail::ResetStaticState();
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
