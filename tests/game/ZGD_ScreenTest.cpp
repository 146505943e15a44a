/*
 * Checks the screen's tint, flash, shake, overlay scroll, weather, map animation and saved form by
 * setting an effect, stepping Update and reading fields, pixels or stored bytes. The base fixture
 * gives each test a new screen, a black 320 by 240 board, an emptied animation table and a fake
 * target link that supplies anchors and records flashes. Drawing shows the state the last update
 * left, so tests update first and draw afterwards. Random numbers come from one shared seed, fixed
 * before the screen is built, so the pictures with particles repeat. The target and world links
 * are shared too and are cleared after each test.
 */
#include "ZGD_Screen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "../data/AnimationArt.h"
#include "Canzovo.h"
#include "DataBaseObj.h"
#include "EffectsArt.h"
#include "GoldenBoard.h"
#include "Headless.h"
#include "Records.h"
#include "RunTime.h"
#include "ZGD_ScriptLinks.h"

using namespace animation_art;
using namespace effects_art;
using namespace graphic_images;
using namespace testing_support;

namespace {

// This id starts an animation without a world link, unlike a plain event id such as 7, which is
// looked up.
constexpr int32_t kParty = 10001;

// The characters of the map as the map animation sees them: their anchors,
// and the flashes they were given.
class FakeTargets : public TZavgAnimationTargetLink {
public:
    bool ScreenPosition(int32_t target, TPoint& anchor) const override {
        // A target without an anchor counts as gone: the answer is false and the caller's point is
        // left as it was.
        const auto found = anchors.find(target);
        if (found == anchors.end()) return false;
        anchor = found->second;
        return true;
    }
    void SetFlash(int32_t target, int32_t red, int32_t green, int32_t blue, int32_t level,
                  int32_t frames) override {
        // Calls are kept in order and in the order of the arguments, so a test can compare a whole
        // flash with one list.
        flashes.push_back({target, red, green, blue, level, frames});
    }

    std::map<int32_t, TPoint> anchors;
    std::vector<std::vector<int32_t>> flashes;
};

class FakeEvent : public TZavgScriptEvent {
public:
    explicit FakeEvent(int32_t id) : id_(id) {}
    int32_t Id() const override { return id_; }
    bool Active() const override { return true; }
    bool StartRequested() const override { return false; }
    void SetStartRequested(bool) override {}
    bool ActionKeyStart() const override { return false; }
    void SetScriptRunning(bool) override {}
    int32_t PageId() const override { return 1; }
    void UpdateFacing() override {}
    // Throws so that a test fails loudly if starting an animation reaches for the event's
    // character.
    TZavgCharacter& Character() override { throw Exception("no characters here"); }

private:
    int32_t id_;
};

class FakeWorld : public TZavgWorldLink {
public:
    TZavgScriptEvent& EventById(int32_t id) override {
        if (id == event.Id()) return event;
        // Ids other than 7 get the base class's answer.
        return TZavgWorldLink::EventById(id);
    }
    FakeEvent event{7};
};

// The pixels that are not black, boxed; empty when all are.
TRect InkBox(const TOrvaneBoard& board) {
    // The box starts inside out, at (320, 240, 0, 0) for the usual board, so the first inked pixel
    // sets all four sides. Without ink it stays so, which the tests read as empty.
    TRect box{board.GetWidth(), board.GetHeight(), 0, 0};
    for (int y = 0; y < board.GetHeight(); ++y)
        for (int x = 0; x < board.GetWidth(); ++x)
            if (board.RowPointer(y)[x] != 0) {
                box.Left = std::min(box.Left, x);
                box.Top = std::min(box.Top, y);
                // Right and bottom lie one past the last inked pixel: a single pixel at (10, 20)
                // gives (10, 20, 11, 21).
                box.Right = std::max(box.Right, x + 1);
                box.Bottom = std::max(box.Bottom, y + 1);
            }
    return box;
}

class ScreenTest : public ::testing::Test {
protected:
    ScreenTest() {
        BuildTrigTables();
        // Must come before the screen is built, since its constructor already draws random places
        // for the particles.
        RandSeed = 1234;
        screen = std::make_unique<TZavgScreen>();
        board.SetSize(320, 240);
        SetAnimationTargetLink(&targets);
        table.Clear();
        // The picture that animations of the name Burst are drawn from.
        folder.WriteImage("Battle/Burst.png", AnimationImage());
    }
    ~ScreenTest() override {
        // The links outlive the test while the objects they point to do not, so a later test must
        // not find them set.
        SetAnimationTargetLink(nullptr);
        SetWorldLink(nullptr);
    }

    void Updates(int count) {
        for (int i = 0; i < count; ++i)
            screen->Update();
    }
    // Draws the landscape as a drawer of the map does: with the screen's tint
    // and flash on the sheet's second colour control.
    void DrawLandscape(const TRect& part) {
        landscape.Tone2.SetAll(screen->TintRed(), screen->TintGreen(), screen->TintBlue(),
                               screen->TintGray(), screen->FlashRed, screen->FlashGreen,
                               screen->FlashBlue, screen->FlashStrength(), true);
        // The shake is added to the destination and not to the source part, so the same piece of
        // the picture lands elsewhere.
        board.Draw(part.Left + screen->ShakeOffsetX, part.Top + screen->ShakeOffsetY, landscape,
                   part);
    }
    // Every particle dead but those given, at their places.
    void OnlyParticles(const std::vector<std::pair<int, TZavgParticle>>& alive) {
        // A new screen has particles seeded at random, which could ink the very pixels a test
        // looks at.
        for (TZavgParticle& p : screen->Particles)
            p = TZavgParticle{};
        for (const auto& [index, particle] : alive)
            screen->Particles[index] = particle;
    }

    TGameFolder folder;
    // Members are built in declared order, so the database is there before the table reference
    // below binds to what DbAnimation points to.
    TZavDataBase database;
    TZavAnimation& table = *DbAnimation;
    FakeTargets targets;
    std::unique_ptr<TZavgScreen> screen;
    TOrvaneBoard board;
    TOrvaneSheet landscape;
};

// ---------------------------------------------------------------- tint and flash

TEST_F(ScreenTest, ATintEasesLinearlyAndArrivesExactlyOnItsLastFrame) {
    screen->SetTint(0, 0, 0, 100, 30);
    // Setting a tint changes no current value yet; the first step comes with the next update.
    EXPECT_EQ(screen->TintCurrentRed, 100.0);
    screen->Update();
    EXPECT_EQ(screen->TintFrames, 29);
    // One frame of 30 covers a thirtieth of the way: 100 - 3.33 = 96.67, which reads as 97.
    EXPECT_EQ(screen->TintCurrentRed, 100.0 + (0 - 100.0) / 30);
    EXPECT_EQ(screen->TintRed(), 97);
    // That makes 15 of the 30 frames, half of the way from 100 to 0.
    Updates(14);
    EXPECT_EQ(screen->TintRed(), 50);
    Updates(15);
    // Compared without a tolerance: the last frame has to land on the target itself, with no
    // remainder from the thirtieths.
    for (const double channel :
         {screen->TintCurrentRed, screen->TintCurrentGreen, screen->TintCurrentBlue})
        EXPECT_EQ(channel, 0.0);
    // The gray's target equals its start, so it stays put while the colours move.
    EXPECT_EQ(screen->TintCurrentGray, 100.0);
    EXPECT_EQ(screen->TintFrames, 0);
}

TEST_F(ScreenTest, ATintOfNoFramesIsTakenAtOnce) {
    screen->SetTint(150, 80, 20, 0, 0);
    EXPECT_EQ(screen->TintRed(), 150);
    EXPECT_EQ(screen->TintGreen(), 80);
    EXPECT_EQ(screen->TintBlue(), 20);
    EXPECT_EQ(screen->TintGray(), 0);
}

TEST_F(ScreenTest, CurrentValuesRoundHalvesToTheEvenNeighbour) {
    screen->TintCurrentRed = 50.5;
    screen->TintCurrentGreen = 51.5;
    screen->FlashLevel = 2.5;
    // Rounding halves upward would give 51 here and 3 for the flash; only the 51.5 comes out as 52
    // either way.
    EXPECT_EQ(screen->TintRed(), 50);
    EXPECT_EQ(screen->TintGreen(), 52);
    EXPECT_EQ(screen->FlashStrength(), 2);
}

TEST_F(ScreenTest, AFlashLosesAnEvenShareOfItsLevelEachFrame) {
    // A level of 20 over 10 frames loses 2 a frame, so the first update already shows 18.
    screen->SetFlash(31, 31, 31, 20, 10);
    std::vector<int> strengths;
    for (int i = 0; i < 10; ++i) {
        screen->Update();
        strengths.push_back(screen->FlashStrength());
    }
    EXPECT_EQ(strengths, (std::vector<int>{18, 16, 14, 12, 10, 8, 6, 4, 2, 0}));
    EXPECT_EQ(screen->FlashLevel, 0.0);

    // With no frames to share the level among, the flash is gone after a single update.
    screen->SetFlash(31, 0, 0, 31, 0);
    screen->Update();
    EXPECT_EQ(screen->FlashLevel, 0.0);
}

TEST_F(ScreenTest, ATintedAndFlashingScreen) {
    LoadSheet(landscape, Landscape());
    // The left strip is drawn before the tint is set. The three strips are 107, 106 and 107 wide
    // and fill the board's 320 pixels.
    DrawLandscape(Bounds(0, 0, 107, 240));
    screen->SetTint(130, 80, 60, 70, 30);
    // Half of the 30 frames, so the middle strip shows the tint half way.
    Updates(15);
    DrawLandscape(Bounds(107, 0, 106, 240));
    screen->SetFlash(31, 20, 0, 24, 8);
    // The flash loses 24 / 8 = 3 a frame and stands at 18, while the tint moves on to frame 17 of
    // 30.
    Updates(2);
    EXPECT_EQ(screen->FlashStrength(), 18);
    DrawLandscape(Bounds(213, 0, 107, 240));
    EXPECT_TRUE(MatchesGolden(board, "game", "TintedAndFlashing"));
}

TEST_F(ScreenTest, ToneAndFlashReachAColourControlWithinThePipelinesRanges) {
    TOrvaneSheet sheet;
    // No update follows, so the flash keeps its full level although it has no frames.
    screen->SetFlash(12, 20, 31, 16, 0);
    screen->ApplyToneAndFlash(sheet.Tone2, 0, 150, 200, 99);
    EXPECT_EQ(sheet.Tone2.Red, 0);
    EXPECT_EQ(sheet.Tone2.Green, 150);
    EXPECT_EQ(sheet.Tone2.Blue, 200);
    EXPECT_EQ(sheet.Tone2.Gray, 99);
    EXPECT_EQ(sheet.Tone2.FlashRed, 12);
    EXPECT_EQ(sheet.Tone2.FlashLevel, 16);
    // Values of an edited save beyond them are held at their ends.
    screen->SetFlash(-3, 40, 2147483647, 100, 0);
    // Colours are held to 0 to 200, flash colours to 0 to 31 and the flash level to at most 32, so
    // 100 becomes 32. The lowest integer is written as a difference because 2147483648 does not
    // fit an int before its sign is applied.
    screen->ApplyToneAndFlash(sheet.Tone2, -5, 201, 2147483647, -2147483647 - 1);
    EXPECT_EQ(sheet.Tone2.Red, 0);
    EXPECT_EQ(sheet.Tone2.Green, 200);
    EXPECT_EQ(sheet.Tone2.Blue, 200);
    EXPECT_EQ(sheet.Tone2.Gray, 0);
    EXPECT_EQ(sheet.Tone2.FlashRed, 0);
    EXPECT_EQ(sheet.Tone2.FlashGreen, 31);
    EXPECT_EQ(sheet.Tone2.FlashBlue, 31);
    EXPECT_EQ(sheet.Tone2.FlashLevel, 32);
}

// ---------------------------------------------------------------- shake

TEST_F(ScreenTest, AShakeMovesTowardItsSineByAtMostItsStepAndEndsAtRest) {
    screen->ShakeOffsetX = 4;
    // Starting a shake leaves the offset where it was, so a new shake goes on from the old place
    // without a jump.
    screen->SetShake(5, 5, 60);
    EXPECT_EQ(screen->ShakeOffsetX, 4);
    // Back to rest, so the first frame's move is measured from 0.
    screen->ShakeOffsetX = 0;
    // The wave is worked out from the frames left. With 58 left, (7 x 58 x 4) mod 256 = 88, and
    // sin (88 / 128 pi) x 11 is cut to 9. The move from 3 to 9 is within the step of 7, so the
    // offset gets there at once; the move from 1 to -6 uses the whole step.
    std::vector<int32_t> offsets;
    int32_t last = 0;
    for (int frame = 1; frame <= 60; ++frame) {
        screen->Update();
        offsets.push_back(screen->ShakeOffsetX);
        EXPECT_LE(std::abs(screen->ShakeOffsetX), 11) << "frame " << frame; // 2 x 5 + 1
        EXPECT_LE(std::abs(screen->ShakeOffsetX - last), 7) << "frame " << frame;
        EXPECT_EQ(screen->ShakeOffsetY, 0);
        last = screen->ShakeOffsetX;
    }
    // (7 x 59 x 4) mod 256 = 116: Trunc (sin (116 / 128 pi) x 11) = 3; then 9, 10, 7 ...
    EXPECT_EQ(std::vector<int32_t>(offsets.begin(), offsets.begin() + 6),
              (std::vector<int32_t>{3, 9, 10, 7, 1, -6}));
    EXPECT_EQ(offsets.back(), 0);
    EXPECT_EQ(screen->ShakeFrames, 0);
}

TEST_F(ScreenTest, AShakeOfStoredExtremesStaysDefined) {
    screen->SetShake(2147483647, -2147483647 - 1, 2147483647);
    screen->ShakeOffsetX = 2147483647;
    // The offsets themselves are left open; what counts is that updating with such values does not
    // throw.
    EXPECT_NO_THROW(Updates(3));
}

// ---------------------------------------------------------------- the overlay

struct TScrollCase {
    const char* Name;
    // Pointers to the method and to the field let one test body serve all four directions.
    void (TZavgScreen::*Scroll)(int32_t);
    // Both are in sixteenths of a pixel.
    int32_t Start, N;
    int32_t TZavgScreen::*Field;
    int32_t Expected;
};

std::ostream& operator<<(std::ostream& out, const TScrollCase& c) {
    return out << c.Name;
}

// The field is 320 by 160 pixels, so the scroll runs from 0 to below 5120 across and 2560 down.
// Right and down subtract: 0 - 16 wraps to 5104. Left and up add: 5000 + 200 = 5200 wraps to 80,
// and 2528 + 40 = 2568 wraps to 8.
const TScrollCase kScrollCases[] = {
    // The view moves a pixel right: the weather one pixel left.
    {"RightFrom0", &TZavgScreen::ScrollRight, 0, 16, &TZavgScreen::OverlayScrollX, 5104},
    {"LeftBackTo0", &TZavgScreen::ScrollLeft, 5104, 16, &TZavgScreen::OverlayScrollX, 0},
    {"LeftWraps", &TZavgScreen::ScrollLeft, 5000, 200, &TZavgScreen::OverlayScrollX, 80},
    {"DownFrom0", &TZavgScreen::ScrollDown, 0, 32, &TZavgScreen::OverlayScrollY, 2528},
    {"UpWraps", &TZavgScreen::ScrollUp, 2528, 40, &TZavgScreen::OverlayScrollY, 8},
};

class OverlayScroll : public ScreenTest, public ::testing::WithParamInterface<TScrollCase> {};

TEST_P(OverlayScroll, StaysWithinTheField) {
    const TScrollCase& c = GetParam();
    (*screen).*c.Field = c.Start;
    ((*screen).*c.Scroll)(c.N);
    EXPECT_EQ((*screen).*c.Field, c.Expected);
}

INSTANTIATE_TEST_SUITE_P(Screen, OverlayScroll, ::testing::ValuesIn(kScrollCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// ---------------------------------------------------------------- weather

TEST_F(ScreenTest, ARaindropFallsFourPixelsAndDriftsOneEachFrame) {
    // Strength 0 draws only the first 20, but every particle moves.
    screen->SetWeather(TZavgScreen::wtRain, 0);
    // Number 99 is far beyond the twenty that are drawn, which shows that movement does not depend
    // on the strength.
    TZavgParticle& drop = screen->Particles[99];
    // Life, X and Y. Twelve frames use up the life, take X from 100 to 88 and Y from 50 to 50 + 4
    // x 12 = 98.
    drop = {12, 100, 50};
    Updates(12);
    EXPECT_EQ(drop.Life, 0);
    EXPECT_EQ(drop.X, 88);
    EXPECT_EQ(drop.Y, 98);
    // A dead drop is born again somewhere in the field, one chance in ten a frame.
    int frames = 0;
    // The limit ends the loop even if the drop is not born again; at one chance in ten, 1000
    // frames without a birth are all but impossible.
    while (drop.Life == 0 && frames < 1000) {
        screen->Update();
        ++frames;
    }
    // The loop stops in the frame of the birth, so the full life is seen before the drop ages.
    EXPECT_EQ(drop.Life, 12);
    EXPECT_LT(drop.X, 320);
    EXPECT_LT(drop.Y, 160);
}

TEST_F(ScreenTest, ASnowflakeFallsTwoOrThreeAndDriftsNoneOrOne) {
    screen->SetWeather(TZavgScreen::wtSnow, 0);
    screen->Particles[0] = {30, 100, 50};
    for (int frame = 0; frame < 30; ++frame) {
        // A copy, because the reference taken after the update looks into the same live array.
        const TZavgParticle before = screen->Particles[0];
        screen->Update();
        const TZavgParticle& after = screen->Particles[0];
        EXPECT_EQ(after.Life, before.Life - 1);
        // The drift is to the left, so the old X is the larger one.
        EXPECT_GE(before.X - after.X, 0);
        EXPECT_LE(before.X - after.X, 1);
        EXPECT_GE(after.Y - before.Y, 2);
        EXPECT_LE(after.Y - before.Y, 3);
    }
    int frames = 0;
    while (screen->Particles[0].Life == 0 && frames < 2000) {
        screen->Update();
        ++frames;
    }
    EXPECT_EQ(screen->Particles[0].Life, 30);
}

TEST_F(ScreenTest, WithoutWeatherParticlesStandAndDrawNothing) {
    const auto before = screen->Particles;
    const uint32_t seed = RandSeed;
    Updates(5);
    // An unchanged seed proves that no random number was drawn, so updates without weather do not
    // shift later random results.
    EXPECT_EQ(RandSeed, seed);
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(screen->Particles[i].Life, before[i].Life);
    screen->DrawWeather(board);
    EXPECT_TRUE(InkBox(board).IsEmpty());
}

struct TWeatherDrawCase {
    const char* Name;
    int32_t Type, Strength, Life;
    // Index 20 is the first one past the twenty that strength 0 draws.
    bool DrawsParticle20;
    // The value before it is held at 255; 0 means that nothing is drawn.
    int Opacity;
};

std::ostream& operator<<(std::ostream& out, const TWeatherDrawCase& c) {
    return out << c.Name;
}

// Opacity grows with life: rain has 30 at life 6 and 72 at 12, snow 70 at 10 and 270 at 30. The
// snow case of 270 goes past the limit on purpose.
const TWeatherDrawCase kWeatherDrawCases[] = {
    {"RainStrength0DrawsTwenty", TZavgScreen::wtRain, 0, 6, false, 30},
    {"RainStrength1DrawsSixty", TZavgScreen::wtRain, 1, 12, true, 72},
    {"RainDrawsNoLifePast12", TZavgScreen::wtRain, 2, 13, false, 0},
    {"SnowStrength2", TZavgScreen::wtSnow, 2, 30, true, 270},
    {"SnowStrength0", TZavgScreen::wtSnow, 0, 10, false, 70},
};

class WeatherDraw : public ScreenTest, public ::testing::WithParamInterface<TWeatherDrawCase> {};

TEST_P(WeatherDraw, TheFirstParticlesOfTheStrengthWithTheirLifeAsOpacity) {
    const TWeatherDrawCase& c = GetParam();
    screen->SetWeather(c.Type, c.Strength);
    // Particles 19 and 20 lie on either side of the limit of strength 0. They share a row but
    // stand 190 pixels apart, so each can be checked by itself.
    OnlyParticles({{19, {c.Life, 10, 20}}, {20, {c.Life, 200, 20}}});
    screen->DrawWeather(board);
    const bool drawn = c.Opacity > 0;
    // The streak's first pixel is 5 right of the particle, the flake's on it.
    const TPoint ink = c.Type == TZavgScreen::wtRain ? TPoint{5, 0} : TPoint{0, 0};
    const auto inked = [&](int x, int y) { return board.RowPointer(y + ink.Y)[x + ink.X] != 0; };
    EXPECT_EQ(inked(10, 20), drawn);
    // Particle 20 needs both a strength that reaches it and a life that can be drawn.
    EXPECT_EQ(inked(200, 20), c.DrawsParticle20 && drawn);
    // The field repeats 160 pixels lower.
    EXPECT_EQ(inked(10, 180), drawn);
    if (drawn) {
        // The sheet keeps the opacity of the last particle drawn; both have the same life, so it
        // does not matter which that was.
        EXPECT_EQ(screen->WeatherSheet.Opacity, std::min(c.Opacity, 255));
    }
    if (c.Opacity >= 255) {
        EXPECT_EQ(board.RowPointer(20)[10], 0xFFFF); // 255 and above is opaque
    }
}

INSTANTIATE_TEST_SUITE_P(Screen, WeatherDraw, ::testing::ValuesIn(kWeatherDrawCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(ScreenTest, RainOverTheLandscape) {
    LoadSheet(landscape, Landscape());
    screen->SetWeather(TZavgScreen::wtRain, 2);
    screen->SetTint(80, 85, 100, 60, 0);
    // The picture depends on the fixture's seed and on how many random numbers the updates draw,
    // so one more or one fewer in Update changes it.
    Updates(40);
    DrawLandscape(landscape.BoundsRect());
    screen->DrawWeather(board);
    EXPECT_TRUE(MatchesGolden(board, "game", "Rain"));
}

TEST_F(ScreenTest, SnowOverTheLandscapeWhileTheViewHasScrolled) {
    LoadSheet(landscape, Landscape());
    screen->SetWeather(TZavgScreen::wtSnow, 1);
    screen->SetTint(90, 95, 120, 50, 0);
    Updates(60);
    // 70 pixels right and 50 down take the overlay's scroll from 0 to 5120 - 1120 = 4000 and 2560
    // - 800 = 1760, which is 250 and 110 pixels.
    screen->ScrollRight(16 * 70);
    screen->ScrollDown(16 * 50);
    DrawLandscape(landscape.BoundsRect());
    screen->DrawWeather(board);
    EXPECT_TRUE(MatchesGolden(board, "game", "Snow"));
}

// ---------------------------------------------------------------- the map animation

class MapAnimation : public ScreenTest {
protected:
    MapAnimation() {
        LoadCanzovo(TALMOR_BUILD_DIR);
        // The files hold four bytes and no sound; the tests read the play calls from the session's
        // trace.
        for (const char* name : {"Hit", "Ring"})
            folder.dir.Write(std::string("Sound/") + name + ".wav", "RIFF");
    }
    ~MapAnimation() override { UnloadCanzovo(); }

    std::string PathOf(const std::string& relative) const {
        // The canonical form matches the full path in the trace and requires the file to exist.
        return std::filesystem::canonical(folder.dir.Path() / relative).string();
    }
    // The sounds played since the last look.
    std::vector<std::string> Sounds() {
        std::vector<std::string> calls;
        const auto& lines = session.Platform().TraceLines();
        // The position is kept from call to call, so each trace line is looked at once. The 20
        // skipped characters are the call's name with the space on either side, which leaves its
        // arguments.
        for (; seen_ < lines.size(); ++seen_)
            if (lines[seen_].find(" CanzovoPlaySoundEx ") != std::string::npos)
                calls.push_back(
                    lines[seen_].substr(lines[seen_].find(" CanzovoPlaySoundEx ") + 20));
        return calls;
    }

    HeadlessSession session;

private:
    size_t seen_ = 0;
};

TEST_F(MapAnimation, TenFramesRunTwentyUpdatesWithTheirFlashesAndSounds) {
    TZavAnimationItem& animation = Animation(table, 1, "Burst", 10);
    // A frame lasts two updates, and the sound of frame n plays at counter 2n - 1: Hit at 1 and
    // Ring at 3.
    AddTiming(animation, 1, 0, 0, "Hit");
    AddTiming(animation, 2, 0, 0, "Ring");
    AddTiming(animation, 1, 2, 12); // the screen: levels 14, 12, 10, 8, 6, 4
    TZavAnimationTimingItem& target = AddTiming(animation, 3, 1, 30);
    target.FlashGreen = 0;
    screen->StartAnimation(1, kParty, false);
    EXPECT_TRUE(screen->AnimationRunning);
    // Drops what was played up to here, so the loop sees the sounds of the updates alone.
    Sounds();

    std::vector<int> strengths;
    for (int counter = 1; counter <= 19; ++counter) {
        screen->Update();
        strengths.push_back(screen->FlashStrength());
        const std::vector<std::string> sounds = Sounds();
        if (counter == 1)
            EXPECT_EQ(sounds, std::vector<std::string>{PathOf("Sound/Hit.wav") + " 100 100 50"});
        else if (counter == 3)
            EXPECT_EQ(sounds, std::vector<std::string>{PathOf("Sound/Ring.wav") + " 100 100 50"});
        else
            EXPECT_EQ(sounds, std::vector<std::string>{}) << "counter " << counter;
        ASSERT_TRUE(screen->AnimationRunning);
    }
    // Counter 1 belongs to frame index 0, counters 2 and 3 to index 1, and so on. Each level
    // therefore shows twice except the first, and after 4 the flash is over.
    EXPECT_EQ(strengths,
              (std::vector<int>{14, 12, 12, 10, 10, 8, 8, 6, 6, 4, 4, 0, 0, 0, 0, 0, 0, 0, 0}));
    screen->Update();
    EXPECT_FALSE(screen->AnimationRunning);
    // The twentieth update ends the animation and gives the target no flash, hence 19 flashes for
    // 20 updates.
    EXPECT_EQ(screen->AnimationCounter, 20);

    // The target was given the flash of every frame: the timing at frame 3
    // from frame index 2 (counters 4 and 5) on.
    ASSERT_EQ(targets.flashes.size(), 19u);
    EXPECT_EQ(targets.flashes[2], (std::vector<int32_t>{kParty, 0, 0, 0, 0, 0}));
    // The screen's flash of 12 starts at 14 and loses 2 a frame. By the same steps 30 starts at
    // 32, which arrives here as 31, and the next frame has 30.
    EXPECT_EQ(targets.flashes[3], (std::vector<int32_t>{kParty, 31, 0, 31, 31, 0}));
    EXPECT_EQ(targets.flashes[4], (std::vector<int32_t>{kParty, 31, 0, 31, 31, 0}));
    EXPECT_EQ(targets.flashes[5], (std::vector<int32_t>{kParty, 31, 0, 31, 30, 0}));
}

TEST_F(ScreenTest, StartingAnAnimationNeedsTheRecordAndAnEventThatIsThere) {
    Animation(table, 1, "Burst", 4);
    try {
        screen->StartAnimation(2, kParty, false);
        // Reached only if the start did not throw.
        ADD_FAILURE();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message, "Invalid Name Of Battle Animation");
    }
    try {
        // No world link is set yet, so event 7 cannot be found although the animation's record
        // exists.
        screen->StartAnimation(1, 7, false);
        ADD_FAILURE();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message, "Invalid Event!");
    }
    // Neither failed start may leave the animation running.
    EXPECT_FALSE(screen->AnimationRunning);

    FakeWorld world;
    SetWorldLink(&world);
    screen->StartAnimation(1, 7, true);
    EXPECT_TRUE(screen->AnimationRunning);
    EXPECT_TRUE(screen->AnimationWholeScreen);
    // The vehicles are not looked up.
    screen->StartAnimation(1, 10004, false);
    EXPECT_EQ(screen->AnimationTarget, 10004);
    // A start while another animation runs replaces it and counts from 0 again.
    EXPECT_EQ(screen->AnimationCounter, 0);
}

struct TPlacementCase {
    const char* Name;
    // Scope 1 covers the screen and ignores the position; the other scopes tried go on the target.
    // From the anchor's Y of 150, position 0 lies 24 higher at 126, position 1 lies 12 higher at
    // 138, and position 2 on the anchor itself.
    uint8_t Scope, Position;
    TPoint Centre; // where the cell's centre lands; (-1, -1): nothing drawn
};

std::ostream& operator<<(std::ostream& out, const TPlacementCase& c) {
    return out << c.Name;
}

// The party's anchor is at (100, 150) and the screen shakes 3 pixels right.
const TPlacementCase kPlacementCases[] = {
    {"OnTheTargetsTop", 0, 0, {103, 126}},
    {"OnTheTargetsMiddle", 0, 1, {103, 138}},
    {"OnTheTargetsBottom", 0, 2, {103, 150}},
    {"ACoveringAnimationAtTheScreensCentre", 1, 2, {163, 120}},
    {"AnyOtherScopeOnTheTarget", 7, 0, {103, 126}},
};

class AnimationPlacement : public ScreenTest,
                           public ::testing::WithParamInterface<TPlacementCase> {};

TEST_P(AnimationPlacement, FollowsTheScopeAndPositionWithTheShake) {
    const TPlacementCase& c = GetParam();
    TZavAnimationItem& animation = Animation(table, 1, "Burst", 2);
    animation.Scope = c.Scope;
    animation.Position = c.Position;
    AddCell(animation, 1, 5, 0, 0).Zoom = 10; // a 10 by 10 square around the point
    targets.anchors[kParty] = {100, 150};
    screen->StartAnimation(1, kParty, false);
    screen->ShakeOffsetX = 3;
    screen->DrawAnimation(board);
    // The square reaches 5 pixels each way, so a centre of (103, 126) gives a box from (98, 121),
    // 10 by 10. Nothing else is drawn on the board, so all ink is the animation's.
    EXPECT_EQ(InkBox(board), Bounds(c.Centre.X - 5, c.Centre.Y - 5, 10, 10));
}

INSTANTIATE_TEST_SUITE_P(Screen, AnimationPlacement, ::testing::ValuesIn(kPlacementCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(ScreenTest, AnAnimationWhoseTargetIsGoneIsNotDrawnOnIt) {
    TZavAnimationItem& animation = Animation(table, 1, "Burst", 2);
    AddCell(animation, 1, 5, 0, 0);
    // No anchor was set for the party, so the target link answers that it is not there.
    screen->StartAnimation(1, kParty, false);
    screen->DrawAnimation(board);
    EXPECT_TRUE(InkBox(board).IsEmpty());
    // A covering animation is drawn all the same.
    animation.Scope = 1;
    // The scope was changed after the start, so the drawing has to read it from the record each
    // time.
    screen->DrawAnimation(board);
    EXPECT_FALSE(InkBox(board).IsEmpty());
}

TEST_F(ScreenTest, AnAnimationTiledOverTheScreenStaysWithTheMap) {
    LoadSheet(landscape, Landscape());
    TZavAnimationItem& animation = Animation(table, 1, "Burst", 2);
    // Both cells are in frame 2, which the two updates below bring up.
    AddCell(animation, 2, 0, -30, -20);
    AddCell(animation, 2, 8, 30, 20).Transparency = 40;
    screen->StartAnimation(1, kParty, true);
    Updates(2);
    // The weather field's scroll: (300, 150) pixels, and a shake of 4.
    screen->OverlayScrollX = 300 * 16 + 15;
    screen->OverlayScrollY = 150 * 16;
    screen->ShakeOffsetX = 4;
    DrawLandscape(landscape.BoundsRect());
    screen->DrawAnimation(board);
    EXPECT_TRUE(MatchesGolden(board, "game", "TiledAnimation"));
}

// ---------------------------------------------------------------- saving

TEST_F(ScreenTest, AResetScreenStoresOnlyItsEnd) {
    // Fields at their defaults are left out, so just the closing zero byte remains.
    EXPECT_BYTES(Saved(*screen), "00");
}

TEST_F(ScreenTest, EveryChangedFieldIsStoredInChunkOrder) {
    Animation(table, 1, "Burst", 10);
    screen->SetTint(0, 50, 150, 100, 30);
    screen->Update();
    // Set after the one update, so the flash is stored with its full level of 20 and all 10
    // frames.
    screen->SetFlash(31, 10, 6, 20, 10);
    screen->SetShake(5, 5, 60);
    screen->ScrollRight(16);
    screen->ScrollDown(32);
    screen->SetWeather(TZavgScreen::wtRain, 2);
    screen->StartAnimation(1, kParty, true);
    screen->AnimationCounter = 3;
    screen->ShakeOffsetX = -4;
    // The tint's gray keeps its default of 100 and so has no chunk, neither for its target nor for
    // its current value. The current colours are one frame of 30 on their way: about 96.67, 98.33
    // and 101.67.
    const Bytes expected = ChunkList()
                               .Int(1, 0)
                               .Int(2, 50)
                               .Int(3, 150)
                               .Double(11, 100.0 + (0 - 100.0) / 30)
                               .Double(12, 100.0 + (50 - 100.0) / 30)
                               .Double(13, 100.0 + (150 - 100.0) / 30)
                               .Int(15, 29)
                               .Int(21, 31)
                               .Int(22, 10)
                               .Int(23, 6)
                               .Double(24, 20)
                               .Int(25, 10)
                               .Int(31, 5)
                               .Int(32, 5)
                               .Int(33, -4)
                               .Int(35, 60)
                               .Int(41, 5104)
                               .Int(42, 2528)
                               .Int(43, 1)
                               .Int(44, kParty)
                               .Int(45, 3)
                               .Byte(46, 1)
                               .Byte(47, 1)
                               .Int(48, 1)
                               .Int(49, 2);
    EXPECT_BYTES(Saved(*screen), expected);

    // Read back, the animation plays on from its counter, and the particles
    // are seeded afresh as by a reset.
    RandSeed = 99;
    const TZavgScreen seeded;
    RandSeed = 99;
    TZavgScreen loaded;
    // Building the screen has used up random numbers, so the seed is set once more; the load then
    // draws the same places as the reference screen did.
    RandSeed = 99;
    Load(loaded, expected);
    EXPECT_BYTES(Saved(loaded), expected);
    for (size_t i = 0; i < seeded.Particles.size(); ++i)
        EXPECT_EQ(loaded.Particles[i].X, seeded.Particles[i].X);
    // The record itself is not stored; it is looked up again by the id in chunk 43.
    EXPECT_EQ(loaded.AnimationGraphic.Animation, table.FindById(1));
    loaded.Update();
    EXPECT_EQ(loaded.AnimationCounter, 4);
    EXPECT_TRUE(loaded.AnimationRunning);
}

TEST_F(ScreenTest, ASavedAnimationWhoseRecordIsGoneStops) {
    TZavgScreen loaded;
    // Chunk 43 names record 5, which the emptied table lacks, while chunk 46 says that the
    // animation was running.
    Load(loaded, ChunkList().Int(43, 5).Int(44, kParty).Byte(46, 1));
    EXPECT_FALSE(loaded.AnimationRunning);
    // Updating and drawing must still work with no record to read from.
    loaded.Update();
    loaded.DrawAnimation(board);
    EXPECT_TRUE(InkBox(board).IsEmpty());
}

} // namespace
