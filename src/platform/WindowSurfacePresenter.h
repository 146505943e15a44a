#pragma once

#include <cstdint>
#include <vector>

#include <SDL_rect.h>

struct SDL_Surface;

namespace platform {

// Shows the board in a window without a GPU: the board is scaled by nearest
// pixel straight into the window's own surface, which the window system then
// copies out, so a frame costs one pass over the picture instead of a software
// 3D pipeline.
class WindowSurfacePresenter {
public:
    // Board pixels (RGB565) scaled into Target, clipped to the surface; the rest
    // of the surface is black.
    void Present(SDL_Surface* surface, const uint16_t* pixels, int width, int height,
                 int pitchBytes, const SDL_Rect& target);
    // A movie frame (32-bit BGRA) scaled over the picture into Target.
    void ShowFrame(SDL_Surface* surface, const uint8_t* bgra, int width, int height,
                   const SDL_Rect& target);

private:
    // The colour of each RGB565 value in the surface's format, made again when
    // the format changes.
    void MatchFormat(const SDL_Surface* surface);
    // Keeps a copy of the board; false when it is the one shown last.
    bool Remember(const uint16_t* pixels, int width, int height, int pitchBytes);

    uint32_t format_ = 0;
    std::vector<uint32_t> colors_;
    std::vector<int> columns_;   // source column of each drawn surface column
    // The board as last shown: the title and many scenes show the same picture
    // frame after frame, which then needs no scaling again.
    std::vector<uint16_t> shown_;
    // The surface last blackened around the board, its size and the board's place.
    SDL_Surface* cleared_ = nullptr;
    SDL_Rect clearedSize_{0, 0, 0, 0};
    SDL_Rect clearedAround_{0, 0, 0, 0};
};

} // namespace platform
