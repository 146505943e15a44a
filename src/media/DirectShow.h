#pragma once

#include <cstdint>
#include <string>

#include "Exception.h"

// A failed movie call, with its result code.
class EDirectShowError : public Exception {
public:
    EDirectShowError(std::string message, uint32_t code) : Exception(std::move(message)), ErrorCode(code) {}
    uint32_t ErrorCode;
};

// "VFW_E_" and the name of a known result code; the general failure text otherwise.
std::string DirectShowResultName(uint32_t result);
// Raises for a failed result ("DirectShow Error(%s)"); an out-of-memory result
// raises the out-of-memory failure.
void CheckDirectShow(uint32_t result);
