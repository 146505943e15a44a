// The board's blits against SDL's own 8-bit to 16-bit blitter on the same work:
// a full 320 by 240 sheet, and 300 tiles of 16 by 16 covering the same screen.
// Each side takes eight pictures in turn: drawn over and over, one picture's
// pattern of index 0 is learnt by the branch predictor, which a game (drawing
// many different sprites a frame) never sees.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <random>

#include "BlitKernels.h"
#include "OrvaneSheet.h"

namespace {

// The tile size divides both sides evenly: 20 columns by 15 rows give the 300 tiles, with no
// partial tile at an edge.
constexpr int kWidth = 320, kHeight = 240, kTile = 16, kPictures = 8;

// Pixels like a game's: shapes of colour on index 0, or scattered noise.
enum class Content { Sprites, Noise };

// The result depends only on content and seed. Both fixtures pass seeds 11 to 18, which is what
// gives our blits and SDL's the same eight pictures.
std::vector<uint8_t> MakePixels(Content content, unsigned seed) {
    std::vector<uint8_t> pixels(kWidth * kHeight, 0);
    std::mt19937 random(seed);
    if (content == Content::Noise) {
        // About three pixels in ten become index 0 with no pattern to them; the others get 1 to
        // 255.
        for (auto& p : pixels)
            p = random() % 10 < 3 ? 0 : static_cast<uint8_t>(1 + random() % 255);
        return pixels;
    }
    for (int shape = 0; shape < 120; ++shape) {
        const int cx = random() % kWidth, cy = random() % kHeight, r = 4 + random() % 18;
        const auto color = static_cast<uint8_t>(1 + random() % 255);
        // The bounds are cut to the picture, since a centre may lie nearer to an edge than its
        // radius. The test below keeps a disc: with r = 4 an offset of (3, 2) gives 13 < 16 and is
        // filled, while (4, 0) gives 16 and is not. Later discs cover earlier ones.
        for (int y = std::max(0, cy - r); y < std::min(kHeight, cy + r); ++y)
            for (int x = std::max(0, cx - r); x < std::min(kWidth, cx + r); ++x)
                if ((x - cx) * (x - cx) + (y - cy) * (y - cy) < r * r)
                    pixels[y * kWidth + x] = color;
    }
    return pixels;
}

struct Fixture {
    explicit Fixture(Content content) {
        BuildTrigTables();
        board.SetSize(kWidth, kHeight);
        for (int k = 0; k < kPictures; ++k) {
            auto& sheet = *sheets.emplace_back(std::make_unique<TOrvaneSheet>());
            sheet.SetSize(kWidth, kHeight);
            const std::vector<uint8_t> pixels = MakePixels(content, 11 + k);
            // One copy starting at row 0 fills the whole sheet, which requires its rows to follow
            // each other in order without padding.
            std::copy(pixels.begin(), pixels.end(), sheet.RowPointer(0));
            // The casts keep the low byte, so the ramps wrap: entry 40 has 280 - 256 = 24 as its
            // first component. SdlFixture repeats these formulas; change both together or the two
            // sides draw different colours.
            for (int i = 0; i < 256; ++i)
                sheet.SetPaletteEntry(i, static_cast<uint8_t>(i * 7), static_cast<uint8_t>(255 - i),
                                      static_cast<uint8_t>(i * 3));
            sheet.RebuildColors();
        }
    }
    // Goes round the eight sheets: calls 0 to 7 give each one once, and call 8 starts again at the
    // first.
    TOrvaneSheet& Next() { return *sheets[next++ % kPictures]; }

    TOrvaneBoard board;
    std::vector<std::unique_ptr<TOrvaneSheet>> sheets;
    size_t next = 0;
};

enum class Blit { Plain, Transparent, Blend, Stretch, Zoomed, Rotated, Waved };

void Run(TOrvaneBoard& board, TOrvaneSheet& sheet, Blit blit, const TRect& src, int x, int y) {
    const int w = src.Width(), h = src.Height();
    switch (blit) {
    // These three share one call. What sets them apart is the state that Prepare has put on the
    // sheets, so Prepare must run first.
    case Blit::Plain:
    case Blit::Transparent:
    case Blit::Blend:
        board.Draw(x, y, sheet, src);
        break;
    case Blit::Stretch:
        // The left half of the source widened to the whole width.
        board.StretchDraw({x, y, x + w, y + h}, sheet,
                          {src.Left, src.Top, src.Left + w / 2, src.Bottom});
        break;
    case Blit::Zoomed:
        // The point passed is the middle of the destination and w / 2, h / 2 the middle of the
        // source: a tile at x = 32 passes 40 and 8. The rotated and waved cases do the same.
        board.DrawZoomed(x + w / 2, y + h / 2, sheet, src, w / 2, h / 2, 1.25);
        break;
    case Blit::Rotated:
        board.DrawRotated(x + w / 2, y + h / 2, sheet, src, w / 2, h / 2, 20, 1.0);
        break;
    case Blit::Waved:
        board.DrawWaved(x + w / 2, y + h / 2, sheet, src, w / 2, h / 2, 4, 16, 0, 1.0);
        break;
    }
}

// Sets every sheet, as the loop goes through all of them. Only Plain draws index 0 as a colour and
// only Blend lowers the opacity; the stretched, zoomed, rotated and waved blits run transparent at
// full opacity.
void Prepare(Fixture& f, Blit blit) {
    for (auto& sheet : f.sheets) {
        sheet->Transparent = blit != Blit::Plain;
        sheet->Opacity = blit == Blit::Blend ? 160 : 255;
    }
}

// Our blits at one of the levels the processor offers.
void BM_OursFull(benchmark::State& state, BlitLevel level, Blit blit, Content content) {
    // The level is chosen by a free function and not kept in the board, so each run has to select
    // its own before it draws.
    UseBlitLevel(level);
    Fixture f(content);
    Prepare(f, blit);
    for (auto _ : state) {
        TOrvaneSheet& sheet = f.Next();
        Run(f.board, sheet, blit, sheet.BoundsRect(), 0, 0);
        benchmark::DoNotOptimize(f.board.FirstRowPointer());
    }
    // Items are the board's pixels, 76800 a pass, whatever number a blit really touches. Full,
    // tiled and SDL runs can thus be compared by items per second.
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}

void BM_OursTiles(benchmark::State& state, BlitLevel level, Blit blit, Content content) {
    UseBlitLevel(level);
    Fixture f(content);
    Prepare(f, blit);
    for (auto _ : state) {
        // One sheet serves all 300 tiles of a pass, and each tile lands where it was cut from, so
        // the pass covers the same area as a full draw.
        TOrvaneSheet& sheet = f.Next();
        for (int y = 0; y < kHeight; y += kTile)
            for (int x = 0; x < kWidth; x += kTile)
                Run(f.board, sheet, blit, {x, y, x + kTile, y + kTile}, x, y);
        benchmark::DoNotOptimize(f.board.FirstRowPointer());
    }
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}

// SDL: 8-bit palettised surfaces onto an RGB565 surface, colour key index 0.
struct SdlFixture {
    SdlFixture(Content content, bool keyed) {
        // SDL's software surfaces are plain memory, so neither SDL_Init nor a window is needed.
        target = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 16, SDL_PIXELFORMAT_RGB565);
        SDL_Color colors[256];
        for (int i = 0; i < 256; ++i)
            colors[i] = {static_cast<Uint8>(i * 7), static_cast<Uint8>(255 - i),
                         static_cast<Uint8>(i * 3), 255};
        for (int k = 0; k < kPictures; ++k) {
            SDL_Surface* source =
                SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 8, SDL_PIXELFORMAT_INDEX8);
            SDL_SetPaletteColors(source->format->palette, colors, 0, 256);
            const std::vector<uint8_t> pixels = MakePixels(content, 11 + k);
            // Copied row by row because SDL may pad a row: pitch is its length in bytes and can
            // exceed the width.
            for (int y = 0; y < kHeight; ++y)
                std::copy_n(pixels.data() + y * kWidth, kWidth,
                            static_cast<uint8_t*>(source->pixels) + y * source->pitch);
            if (keyed) SDL_SetColorKey(source, SDL_TRUE, 0);
            sources.push_back(source);
        }
    }
    // The fixture owns its surfaces through raw pointers, so they are released here, after the
    // timed loop.
    ~SdlFixture() {
        for (SDL_Surface* source : sources)
            SDL_FreeSurface(source);
        SDL_FreeSurface(target);
    }
    SDL_Surface* Next() { return sources[next++ % kPictures]; }

    std::vector<SDL_Surface*> sources;
    SDL_Surface* target;
    size_t next = 0;
};

void BM_SdlFull(benchmark::State& state, bool keyed, Content content) {
    SdlFixture f(content, keyed);
    for (auto _ : state) {
        // SDL writes the clipped rectangle back into the destination argument, so it is set afresh
        // for each blit.
        SDL_Rect to{0, 0, kWidth, kHeight};
        SDL_BlitSurface(f.Next(), nullptr, f.target, &to);
        benchmark::DoNotOptimize(f.target->pixels);
    }
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}

void BM_SdlTiles(benchmark::State& state, bool keyed, Content content) {
    SdlFixture f(content, keyed);
    for (auto _ : state) {
        SDL_Surface* source = f.Next();
        for (int y = 0; y < kHeight; y += kTile)
            for (int x = 0; x < kWidth; x += kTile) {
                SDL_Rect from{x, y, kTile, kTile}, to{x, y, kTile, kTile};
                SDL_BlitSurface(source, &from, f.target, &to);
            }
        benchmark::DoNotOptimize(f.target->pixels);
    }
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}

void BM_FillRect(benchmark::State& state) {
    TOrvaneBoard board;
    board.SetSize(kWidth, kHeight);
    for (auto _ : state) {
        board.FillRect({0, 0, kWidth, kHeight}, 0x336699);
        benchmark::DoNotOptimize(board.FirstRowPointer());
    }
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}

void BM_BoardCopy(benchmark::State& state) {
    // Both boards have the same size, so the copy needs no clipping.
    TOrvaneBoard board, other;
    board.SetSize(kWidth, kHeight);
    other.SetSize(kWidth, kHeight);
    for (auto _ : state) {
        board.CopyFrom(0, 0, other, {0, 0, kWidth, kHeight});
        benchmark::DoNotOptimize(board.FirstRowPointer());
    }
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}

void BM_RebuildColors(benchmark::State& state) {
    TOrvaneSheet sheet;
    // Set once outside the loop, so that each pass rebuilds from the same tone and palette.
    sheet.Tone1.SetAll(120, 90, 100, 60, 31, 10, 0, 8, false);
    for (auto _ : state) {
        sheet.RebuildColors();
        benchmark::DoNotOptimize(sheet.Colors.data());
    }
}

// Each of our blits at every level the processor offers, beside SDL's blit of
// the same pixels where it has one.
void RegisterAll() {
    struct Case {
        const char* name;
        Blit blit;
        Content content;
        const char* sdlName; // null: SDL has no such blit
        bool keyed;
    };
    const Case cases[] = {
        {"plain_sprites", Blit::Plain, Content::Sprites, "plain_sprites", false},
        {"transparent_sprites", Blit::Transparent, Content::Sprites, "keyed_sprites", true},
        {"transparent_noise", Blit::Transparent, Content::Noise, "keyed_noise", true},
        {"blend", Blit::Blend, Content::Sprites, nullptr, false},
        {"stretch", Blit::Stretch, Content::Sprites, nullptr, false},
        {"zoomed", Blit::Zoomed, Content::Sprites, nullptr, false},
        {"rotated", Blit::Rotated, Content::Sprites, nullptr, false},
        {"waved", Blit::Waved, Content::Sprites, nullptr, false},
    };
    // Registers 16 runs of ours for each level, 6 of SDL (three cases have a counterpart, in two
    // shapes) and the 3 below: with three levels that makes 48 + 9 = 57.
    for (bool tiles : {false, true})
        for (const Case& c : cases) {
            const std::string shape = tiles ? "Tiles/" : "Full/";
            // The levels are known only at run time, which rules out the BENCHMARK macro. The
            // library copies the name and the arguments, so the temporary string and the local
            // table may go before the runs start.
            for (BlitLevel level : AvailableBlitLevels())
                benchmark::RegisterBenchmark(
                    ("BM_Ours" + shape + c.name + "/" + std::string(BlitLevelName(level))).c_str(),
                    tiles ? BM_OursTiles : BM_OursFull, level, c.blit, c.content);
            if (c.sdlName)
                benchmark::RegisterBenchmark(("BM_Sdl" + shape + c.sdlName).c_str(),
                                             tiles ? BM_SdlTiles : BM_SdlFull, c.keyed, c.content);
        }
    benchmark::RegisterBenchmark("BM_FillRect", BM_FillRect);
    benchmark::RegisterBenchmark("BM_BoardCopy", BM_BoardCopy);
    benchmark::RegisterBenchmark("BM_RebuildColors", BM_RebuildColors);
}

} // namespace

int main(int argc, char** argv) {
    // Initialize takes the library's own flags out of argv, so whatever is left over is an unknown
    // argument and ends the program with 1. Registration must come before the run call, which sees
    // only what is registered by then.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RegisterAll();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
