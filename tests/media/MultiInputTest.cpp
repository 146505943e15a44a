/*
 * Checks how keys, mouse buttons and joystick readings become the button masks, direction and
 * repeat signal of TMultiInput. Apart from the key map check, each test sets device state on a
 * headless platform, advances its virtual clock so that the sampler runs, then calls Update and
 * reads the results. The order matters: the samples taken while the clock moves are what the next
 * Update turns into Pressed, Held and Repeated. The joystick test installs a platform of its own
 * instead of using the fixture's session.
 */
#include "MultiInput.h"

#include <gtest/gtest.h>

#include "Headless.h"

namespace {

// A headless back end with a joystick whose axes run 0..65535.
class JoystickPlatform : public platform::HeadlessPlatform {
public:
    JoystickPlatform() : HeadlessPlatform({}) {}
    bool GetJoystickCaps(platform::JoystickCaps& caps) override {
        caps = {0, 65535, 0, 65535};
        return true;
    }
    bool ReadJoystick(platform::JoystickPos& pos) override {
        pos = joystick;
        return true;
    }
    // Starts at the centre, 65535 / 2 rounded down, with no button down. The test assigns it
    // directly, and the next sample reads the new value.
    platform::JoystickPos joystick{32767, 32767, {false, false, false}};
};

struct InputFixture : ::testing::Test {
    testing_support::HeadlessSession session;
    TMultiInput input;

    platform::HeadlessPlatform& P() { return session.Platform(); }
    // One frame of the main loop: time passes (the sampler runs), then the update.
    void NextFrame(int ms = 17) {
        P().AdvanceClock(static_cast<uint64_t>(ms));
        input.Update();
    }
};

} // namespace

TEST_F(InputFixture, HeldButtonIsPressedOnceAndRepeatsAfter23FramesThenEvery4) {
    P().PressKey(vk::Space);
    std::vector<int> pressedFrames, repeatedFrames;
    for (int frame = 1; frame <= 40; ++frame) {
        NextFrame();
        EXPECT_EQ(input.Held, ibDecision);
        if (input.Pressed & ibDecision) pressedFrames.push_back(frame);
        if (input.Repeated == ibDecision) repeatedFrames.push_back(frame);
    }
    EXPECT_EQ(pressedFrames, std::vector<int>{1});
    // The press itself counts as the first repeat. The second comes 23 frames later at 24, then 24
    // + 4 = 28 and so on up to 40, the last frame of the loop.
    EXPECT_EQ(repeatedFrames, (std::vector<int>{1, 24, 28, 32, 36, 40}));

    P().ReleaseKey(vk::Space);
    NextFrame();
    EXPECT_EQ(input.Held, 0);
    EXPECT_EQ(input.Repeated, 0);
    EXPECT_EQ(input.RepeatCounter(), 41); // kept until the next press
}

TEST_F(InputFixture, ATapShorterThanASampleStillCountsAsAPress) {
    P().PressKey(vk::LetterA + ('Z' - 'A'));
    P().AdvanceClock(2);
    P().ReleaseKey(vk::LetterA + ('Z' - 'A'));
    NextFrame(25); // two samples: the latched press, then the key up
    EXPECT_EQ(input.Pressed, ibDecision);
    EXPECT_EQ(input.Held, 0);
    EXPECT_EQ(input.Repeated, 0); // repeating needs the button held
}

TEST_F(InputFixture, AltSilencesTheKeyboardButNotShiftCtrlOrTheMouse) {
    P().PressKey(vk::Menu);
    P().PressKey(vk::LetterA + ('Z' - 'A'));
    P().PressKey(vk::Down);
    P().PressKey(vk::Shift);
    P().PressKey(vk::LButton);
    NextFrame();
    EXPECT_EQ(input.Held, ibShift | ibMouseLeft);
    EXPECT_EQ(input.Direction, 0);

    // A key tapped while Alt was held does not count once Alt comes up.
    P().ReleaseKey(vk::Down);
    P().ReleaseKey(vk::LetterA + ('Z' - 'A'));
    NextFrame();
    P().ReleaseKey(vk::Menu);
    NextFrame();
    EXPECT_EQ(input.Pressed, 0);
}

TEST_F(InputFixture, DirectionFollowsTheAxisThatJoinedLast) {
    P().PressKey(vk::Right);
    NextFrame();
    EXPECT_EQ(input.Direction, 6);
    P().PressKey(vk::Up);
    NextFrame();
    EXPECT_EQ(input.Direction, 8);
    P().ReleaseKey(vk::Up);
    NextFrame();
    EXPECT_EQ(input.Direction, 6);
    P().PressKey(vk::Left);
    NextFrame();
    EXPECT_EQ(input.Direction, 0); // left and right cancel
    // Left and right are both still down and cancel, so the vertical axis alone decides: 2, as on
    // the numeric keypad.
    P().PressKey(vk::Numpad0 + 2);
    NextFrame();
    EXPECT_EQ(input.Direction, 2);
}

TEST_F(InputFixture, CancelWinsTheRepeatOverDecisionPressedTogether) {
    P().PressKey(vk::Return);
    P().PressKey(vk::Escape);
    NextFrame();
    EXPECT_EQ(input.Pressed, ibDecision | ibCancel);
    // Pressed reports both bits, but Repeated carries a single button, so code that compares it by
    // equality sees just the cancel.
    EXPECT_EQ(input.Repeated, ibCancel);
}

TEST_F(InputFixture, FlushDropsPressesAndLosingTheFocusClearsEverything) {
    P().PressKey(vk::LetterA + ('X' - 'A'));
    P().AdvanceClock(30);
    input.Flush();
    EXPECT_EQ(input.Pressed, 0);
    EXPECT_EQ(input.Repeated, 0);
    // Flush discards the press yet still takes in the key state, so X shows up in Held without a
    // new press.
    EXPECT_EQ(input.Held, ibCancel);

    P().PressKey(vk::Space);
    P().SetActive(false);
    NextFrame();
    EXPECT_EQ(input.Held, 0);
    EXPECT_EQ(input.Pressed, 0);
}

TEST(MultiInputJoystick, AQuarterOfTheHalfRangeIsTheDeadZone) {
    JoystickPlatform p;
    platform::Install(&p);
    TApplication app;
    TMultiInput input;
    // The half range is about 32768 and a quarter of it 8192, so from the centre at 32767 an axis
    // counts from 24575 down and from 40959 up. The cases sit on both sides of these limits: 24576
    // and 40958 give nothing, one step further gives a direction.
    const struct {
        uint32_t x, y;
        uint16_t held;
    } cases[] = {
        {32767, 32767, 0},      {24576, 40958, 0},      {24575, 32767, ibLeft},
        {40959, 32767, ibRight}, {32767, 24575, ibUp},   {32767, 40959, ibDown},
        {0, 65535, ibLeft | ibDown},
    };
    for (const auto& c : cases) {
        p.joystick = {c.x, c.y, {false, false, false}};
        p.AdvanceClock(10);
        input.Update();
        EXPECT_EQ(input.Held, c.held) << c.x << "," << c.y;
    }
    p.joystick = {32767, 32767, {false, true, false}};
    p.AdvanceClock(10);
    input.Update();
    EXPECT_EQ(input.Held, ibCancel);
    p.joystick = {32767, 32767, {true, false, true}};
    p.AdvanceClock(10);
    input.Update();
    EXPECT_EQ(input.Held, ibDecision);
    platform::Install(nullptr);
}

TEST(MultiInputKeys, DefaultKeyMap) {
    testing_support::HeadlessSession session;
    TMultiInput input;
    EXPECT_EQ(input.KeyMap[0][0], 0x28);
    EXPECT_EQ(input.KeyMap[4][2], 0);
    EXPECT_EQ(input.KeyMap[4][3], 0x5A);
    EXPECT_EQ(input.KeyMap[5][7], 0x4E);
    EXPECT_EQ(input.KeyMap[6][0], 0);
}
