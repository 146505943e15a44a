#pragma once

#include <cstdint>
#include <string>

#include "Catalog.h"

// One music setting. "(OFF)" as the file name means silence.
class TZavMusic : public TCatalogBaseItem {
public:
    TZavMusic() { Reset(); }
    void Describe(TCatalogFields& fields) override;
    // Copies the fields of another music; a record of another class changes nothing.
    void Assign(TCatalogBaseItem& source) override;
    bool Equal(const TZavMusic& other) const;

    std::string FileName;
    int32_t FadeIn;  // milliseconds
    int32_t Volume;  // 0..100
    int32_t Tempo;   // percent
    int32_t Balance; // 0..100, 50 the centre
};

// One sound setting: a music setting without the fade-in.
class TZavSound : public TCatalogBaseItem {
public:
    TZavSound() { Reset(); }
    void Describe(TCatalogFields& fields) override;
    void Assign(TCatalogBaseItem& source) override;
    bool Equal(const TZavSound& other) const;

    std::string FileName;
    int32_t Volume;
    int32_t Tempo;
    int32_t Balance;
};
