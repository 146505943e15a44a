#pragma once

// Owns the state of a game in progress: creates every game-state singleton,
// resets them together for a new game, and frees them.
class TZavgSaveData {
public:
    TZavgSaveData();
    ~TZavgSaveData();
    TZavgSaveData(const TZavgSaveData&) = delete;
    TZavgSaveData& operator=(const TZavgSaveData&) = delete;

    void ResetAll();
};

extern TZavgSaveData* ZavgSaveData;
