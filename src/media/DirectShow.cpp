/*
 * Turns failed movie results into exceptions: CheckDirectShow lets a success code through and
 * raises the rest, with a message built from the name that DirectShowResultName finds in the
 * table.
 */
#include "DirectShow.h"

#include <new>

namespace {

struct ResultName {
    uint32_t code;
    const char* name;
};

// The codes the movie layer can give, by the original framework's names.
constexpr ResultName kNames[] = {
    {0x80040200, "INVALIDMEDIATYPE"},  {0x80040216, "NOT_FOUND"},
    {0x80040218, "CANNOT_RENDER"},     {0x80040240, "UNKNOWN_FILE_TYPE"},
    {0x80040241, "CANNOT_LOAD_SOURCE_FILTER"}, {0x80040255, "NO_DECOMPRESSOR"},
    {0x80040256, "NO_AUDIO_HARDWARE"}, {0x800403F2, "BAD_KEY"},
};

constexpr uint32_t kOutOfMemory = 0x8007000E;
constexpr const char* kGeneralFailure = "Unspecified error";

} // namespace

std::string DirectShowResultName(uint32_t result) {
    for (const auto& n : kNames)
        if (n.code == result) return std::string("VFW_E_") + n.name;
    return kGeneralFailure;
}

void CheckDirectShow(uint32_t result) {
    // As a signed number a failure is negative: 0x80040216 goes on to raise, while 0 or 1 returns
    // here.
    if (static_cast<int32_t>(result) >= 0) return;
    if (result == kOutOfMemory) throw std::bad_alloc();
    throw EDirectShowError("DirectShow Error(" + DirectShowResultName(result) + ")", result);
}
