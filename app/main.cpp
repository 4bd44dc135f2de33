/*
 * Hands the process arguments to ParseProgramOptions and runs the program only if that succeeds;
 * otherwise the result it set becomes the exit code.
 */
#include <iostream>

#include "app/program.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv, argv + argc);
    tumble::ProgramOptions options;
    tumble::ProgramResult result = tumble::ProgramResult::Ok;
    if (!tumble::ParseProgramOptions(args, options, result, std::cout, std::cerr))
        return static_cast<int>(result);
    return static_cast<int>(tumble::RunProgram(options, std::cout, std::cerr));
}
