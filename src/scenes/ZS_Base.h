#pragma once

#include <cstdint>
#include <memory>

#include "Geometry.h"
#include "OrvaneSheet.h"

// Screen transition numbers, as ShowScreen and EraseScreen take them.
enum TransitionType : uint8_t {
    ttFade = 0,
    ttRandomBlocks = 1,
    ttBlocksDown = 2,
    ttBlocksUp = 3,
    ttBlinds = 4,
    ttHorizontalStrips = 5,
    ttVerticalStrips = 6,
    ttBorderToCentre = 7,
    ttCentreToBorder = 8,
    ttScrollUp = 9,
    ttScrollDown = 10,
    ttScrollLeft = 11,
    ttScrollRight = 12,
    ttVerticalSplit = 13,
    ttHorizontalSplit = 14,
    ttQuarterSplit = 15,
    ttZoom = 16,
    ttMosaic = 17,
    ttWave = 18,
    ttInstant = 19,
    // 20 and above: 41 frames in which nothing is drawn.
};

// The base of the nine scenes: blocking frame loops that keep the picture
// alive (a frame wait, fades, the flash) and the screen transitions. The main
// loop runs a scene's Update once per pass while its number is requested.
class TZavScene {
public:
    static constexpr int kTransitionFrames = 41;

    TZavScene();
    virtual ~TZavScene() = default;
    TZavScene(const TZavScene&) = delete;
    TZavScene& operator=(const TZavScene&) = delete;

    // Clears both boards; every scene resets its own state too.
    virtual void Reset();
    // One pass of the main loop while the scene runs.
    virtual void Update() = 0;
    // Paints the whole scene onto the screen board.
    virtual void Draw() = 0;
    // Draw, while the screen board exists.
    void Paint();

    // One frame of a blocking loop: draw and present unless lagging, then wait.
    void WaitFrame();
    void FadeIn(double step);
    void FadeOut(double step);
    // The battle-start flash: 20 frames.
    void Flash();
    // Reveals the scene, or hides the screen to black.
    void ShowScreen(uint8_t type);
    void EraseScreen(uint8_t type);

protected:
    void Transition(bool show, uint8_t type);
    void CrossFade();
    void Mosaic(const TOrvaneBoard& source, int size);
    void Wave(const TOrvaneBoard& source, int amplitude);

    // During a transition: the picture that goes away and the one that comes.
    std::unique_ptr<TOrvaneBoard> BeforeBoard;
    std::unique_ptr<TOrvaneBoard> AfterBoard;

private:
    void CopyBlocks(bool show, uint8_t type, int frame, const std::vector<int>& order);
    void ComposeFrame(bool show, uint8_t type, int frame);
    void Zoom(bool show, int frame);
};

// Whether the frame clock is 10 or more frames behind (half the maximum lag):
// such a frame is not drawn.
bool FrameLags();
