#pragma once

// What the routes through the sample game share: the fixture that builds the
// game, and the stretches of play several routes begin with.

#include <gtest/gtest.h>

#include <string>

#include "PlayerRun.h"

namespace e2e {

// New Game in test play (without the logos); the frame from which the party
// walks.
inline int NewGame(Keys& keys) {
    keys.Tap(82, "Return");
    return 200;
}

// From the start at (9, 8): up to the path and east along it to (17, 7),
// turned to the old woman above, who gives 100G and two potions and turns
// the gift switch on. Starts at the frame New Game returns; returns the frame
// by which her last words have closed.
inline int TheOldWomansGift(Keys& keys, int start) {
    int t = keys.Walk("Right", 8, keys.Walk("Up", 1, start));
    keys.Walk("Up", 1, t); // only turns: she stands there
    t += 8;
    for (int words = 0; words < 3; ++words, t += 40) keys.Tap(t, "Return");
    return t - 32;
}

// From (17, 7): west along the path and south to (8, 11), before the
// trainer, and his lesson: every member loses 30 HP, Brianna is poisoned,
// Alex's sword goes into the bag beside two potions and Alex gains a level.
// Returns the frame by which the level-up line has closed.
inline int TheTrainersLesson(Keys& keys, int start) {
    const int t = keys.Walk("Down", 4, keys.Walk("Left", 9, start));
    keys.Tap(t + 6, "Return");
    keys.Tap(t + 66, "Return"); // the level-up line
    return t + 90;
}

// A folder holding the sample game and its player; shots are written beside it.
struct SampleGame : ::testing::Test {
    GameFolder game;
    SampleGame() { game.BuildSample(); }
    std::string Shot(const std::string& name) const { return (game.Path() / (name + ".png")).string(); }
};

} // namespace e2e
