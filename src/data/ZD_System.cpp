#include "ZD_System.h"

namespace {
constexpr const char* kOff = "(OFF)";
}

void TZavMusic::Describe(TCatalogFields& fields) {
    fields.String(1, FileName, WrittenWhenEmpty, kOff);
    fields.Int(2, FadeIn, 0);
    fields.Int(3, Volume, 100);
    fields.Int(4, Tempo, 100);
    fields.Int(5, Balance, 50);
}

void TZavMusic::Assign(TCatalogBaseItem& source) {
    if (auto* music = dynamic_cast<TZavMusic*>(&source)) {
        FileName = music->FileName;
        FadeIn = music->FadeIn;
        Volume = music->Volume;
        Tempo = music->Tempo;
        Balance = music->Balance;
    }
}

bool TZavMusic::Equal(const TZavMusic& other) const {
    return FileName == other.FileName && FadeIn == other.FadeIn && Volume == other.Volume &&
           Tempo == other.Tempo && Balance == other.Balance;
}

void TZavSound::Describe(TCatalogFields& fields) {
    fields.String(1, FileName, WrittenWhenEmpty, kOff);
    fields.Int(3, Volume, 100);
    fields.Int(4, Tempo, 100);
    fields.Int(5, Balance, 50);
}

void TZavSound::Assign(TCatalogBaseItem& source) {
    if (auto* sound = dynamic_cast<TZavSound*>(&source)) {
        FileName = sound->FileName;
        Volume = sound->Volume;
        Tempo = sound->Tempo;
        Balance = sound->Balance;
    }
}

bool TZavSound::Equal(const TZavSound& other) const {
    return FileName == other.FileName && Volume == other.Volume && Tempo == other.Tempo &&
           Balance == other.Balance;
}
