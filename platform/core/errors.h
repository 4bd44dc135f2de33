#pragma once

#include <stdexcept>
#include <string>

namespace tumble {

// Failures the runtime and the game throw to their callers. Each carries its message as what().

// A required argument was null (an empty delegate, a missing object).
class NullArgumentError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// An operation that a type declares but does not provide.
class NotImplementedError : public std::logic_error {
public:
    explicit NotImplementedError(const std::string& what = "The method or operation is not implemented.")
        : std::logic_error(what) {}
};

// A programming error: an operation used against the rules of its object (a wrong kind, a wrong state).
class InvalidOperationError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// A general failure carrying the game's own text.
class GameError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace tumble
