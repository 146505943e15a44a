#pragma once

// The base of the nine scenes. Each scene also has a non-virtual Update that
// the main loop calls once per pass while the scene's number is requested.
class TZavScene {
public:
    TZavScene() = default;
    virtual ~TZavScene() = default;
    TZavScene(const TZavScene&) = delete;
    TZavScene& operator=(const TZavScene&) = delete;

    virtual void Reset() {}
    // Paints the whole scene onto the screen board.
    virtual void Draw() = 0;
};
