#pragma once

// The sound library's exports, with C linkage, declared from the one list of
// its entry points. The player looks them up by name at run time.
#include "CanzovoEntries.h"

#define CANZOVO_EXPORT_DECLARATION(name, parameters, arguments)                                    \
    __attribute__((visibility("default"))) int Canzovo##name parameters;

extern "C" {
CANZOVO_ENTRIES(CANZOVO_EXPORT_DECLARATION, const char*)
}

#undef CANZOVO_EXPORT_DECLARATION
