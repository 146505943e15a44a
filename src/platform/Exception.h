#pragma once

#include <exception>
#include <string>

// The root of every failure the program raises: it carries the text that the
// application's exception handler shows in its message box.
class Exception : public std::exception {
public:
    Exception() = default;
    explicit Exception(std::string message) : Message(std::move(message)) {}
    const char* what() const noexcept override { return Message.c_str(); }

    std::string Message;
};

// A silent failure: unwinds without a message box.
class EAbort : public Exception {
public:
    using Exception::Exception;
};

// Data that end early or claim more bytes than they hold: every reader of
// files and stored records raises this one class.
class EReadError : public Exception {
public:
    EReadError() : Exception("Stream read error") {}
    using Exception::Exception;
};

// Raised by Assert: "Assertion failure" with the source file and line.
[[noreturn]] void AssertionFailure(const char* file, int line);

#define ASSERT_TRUE_OR_FAIL(condition)                                                             \
    do {                                                                                           \
        if (!(condition)) AssertionFailure(__FILE__, __LINE__);                                    \
    } while (false)
