#pragma once

#include "Exception.h"

// Data that end too soon or claim more bytes than they hold: "Stream read
// error", the one error every file reader of the program gives for that.
class EReadError : public Exception {
public:
    EReadError() : Exception("Stream read error") {}
    using Exception::Exception;
};
