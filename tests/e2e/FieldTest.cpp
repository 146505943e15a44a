// The sample game's field, played headless from the title: New Game, a walk
// through the village to its east gate and onto the plains, the boat boarded,
// ridden and left on the far bank, and the walk round the looping plains back
// to the village, where cancel asks for the menu; and a paid night at the
// inn for a party the trainer has hurt. The trace shows the scenes, each
// map's music and the pictures presented; shots at chosen frames are
// compared with golden images.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GoldenBoard.h"
#include "SampleRoute.h"

using e2e::Keys;
using e2e::RunResult;

namespace {

// The inn's darkness comes and goes by 3 a frame: 34 frames each way.
constexpr int kInnFadeFrames = 34;

// A step onto a gate ends 7 frames after it began; the teleport's erase and
// show take 70 more.
constexpr int kTeleportFrames = 7 + 80;

using SampleField = e2e::SampleGame;

} // namespace

TEST_F(SampleField, NewGameWalksThroughTheGateRidesTheBoatAndComesBackRoundTheWorld) {
    Keys route;
    route.Tap(84, "Return"); // New Game, in test play without the logos
    int t = 200;
    route.Shot(t - 1, Shot("village_start"));
    t = route.Walk("Up", 1, t);
    t = route.Walk("Right", 10, t); // onto the east gate
    t += kTeleportFrames;
    route.Shot(t - 2, Shot("plains_arrival"));
    // Holding Ctrl in test play keeps encounters away on the way.
    route.Key(t - 4, "Left Ctrl", true);
    t = route.Walk("Up", 7, t);
    t = route.Walk("Right", 16, t); // beside the boat
    route.Key(t, "Left Ctrl", false);
    t += 4;
    const int board = t;
    route.Tap(t, "Return");
    t += 12;
    t = route.Walk("Right", 2, t + 2);
    route.Shot(t + 2, Shot("boat_riding"));
    t += 4;
    const int leave = t;
    route.Tap(t, "Return"); // onto the far bank
    t += 12;
    route.Key(t - 4, "Left Ctrl", true);
    t = route.Walk("Right", 9, t); // across the seam of the looping map
    t = route.Walk("Down", 7, t);  // onto the west gate
    route.Key(t, "Left Ctrl", false);
    t += kTeleportFrames;
    route.Shot(t, Shot("village_back"));
    // Cancel asks for the menu, which opens at the next movement update.
    const int menu = t + 2;
    route.Tap(menu, "Escape");
    const RunResult r = game.Run(route.Script(menu + 40), {"TestPlay"});

    EXPECT_EQ(r.exitCode, 0) << r.errors;
    const std::vector<std::string> scenes = r.Lines("scene");
    ASSERT_EQ(scenes.size(), 3u);
    EXPECT_EQ(scenes[0], "scene 21 6");
    EXPECT_EQ(scenes[1], "scene 189 0");
    EXPECT_EQ(scenes[2].substr(scenes[2].rfind(' ')), " 1");
    EXPECT_TRUE(r.Has("sound " + std::to_string(menu + 3) + " CanzovoPlaySoundEx Sound/Decision.wav 100 100 50"));
    // The village's tune from the new game on, the plains' (the root's) after
    // the gate, the boat's while riding, and the village's again at the end.
    EXPECT_EQ(r.FrameOf("sound 155 CanzovoPlayMusic Music/Village.mid"), 155);
    std::vector<std::string> tunes;
    for (const std::string& line : r.Lines("sound"))
        if (line.find("CanzovoPlayMusic ") != std::string::npos) tunes.push_back(line.substr(line.rfind(' ') + 1));
    EXPECT_EQ(tunes, (std::vector<std::string>{"Music/Title.mid", "Music/Village.mid", "Music/Field.mid",
                                               "Music/Sailing.mid", "Music/Field.mid", "Music/Village.mid"}));
    // Boarding and leaving act in the frame the decision key is read.
    EXPECT_EQ(r.FrameOf("sound " + std::to_string(board + 2) + " CanzovoPlayMusic Music/Sailing.mid"), board + 2);
    EXPECT_EQ(r.FrameOf("sound " + std::to_string(leave + 2) + " CanzovoPlayMusic Music/Field.mid"), leave + 2);
    for (const char* shot : {"village_start", "plains_arrival", "boat_riding", "village_back"})
        EXPECT_TRUE(MatchesGoldenShot(Shot(shot), "e2e", std::string("field_") + shot)) << shot;
}

TEST_F(SampleField, TheHurtPartyPaysTheInnkeeperAcrossTheCounterAndWakesHealed) {
    Keys keys;
    const int hurt = e2e::TheTrainersLesson(keys, e2e::TheOldWomansGift(keys, e2e::NewGame(keys)));
    keys.Tap(hurt, "Escape"); // the menu shows the wounds and the gift
    keys.Shot(hurt + 50, Shot("hurt"));
    keys.Tap(hurt + 60, "Escape");
    const int counter = keys.Walk("Left", 3, hurt + 100); // before the counter at (5, 10)
    const int talk = keys.Walk("Up", 1, counter + 6);     // turned to the keeper beyond it
    keys.Tap(talk, "Return");
    keys.Shot(talk + 38, Shot("offer"));
    const int stay = talk + 42;
    keys.Tap(stay, "Return");
    // The window closes before the night begins.
    const int dusk = stay + 9, dark = dusk + kInnFadeFrames, morning = dark + 400 + kInnFadeFrames;
    keys.Shot(dusk + 12, Shot("dusk"));
    const int menu = morning + 50;
    keys.Tap(menu, "Escape");
    keys.Shot(menu + 60, Shot("rested"));
    const RunResult r = game.Run(keys.Script(menu + 70), {"TestPlay"});

    EXPECT_EQ(r.exitCode, 0) << r.errors;
    const std::vector<std::string> scenes = r.Lines("scene");
    EXPECT_EQ(scenes, (std::vector<std::string>{"scene 21 6", "scene 187 0", "scene " + std::to_string(hurt + 13) + " 1",
                                                 "scene " + std::to_string(hurt + 67) + " 0",
                                                 "scene " + std::to_string(menu + 13) + " 1"}));
    // The decision reaches across the counter and the stay is chosen: the
    // village's tune fades, the screen darkens, the inn's tune plays through
    // once (400 frames, short of the 600 the rest waits at most), and the
    // village's tune comes back as the screen lights up again.
    EXPECT_TRUE(r.Has("sound " + std::to_string(stay + 2) + " CanzovoPlaySoundEx Sound/Decision.wav 100 100 50"));
    EXPECT_TRUE(r.Has("sound " + std::to_string(dusk) + " CanzovoFadeOutMusic 800"));
    EXPECT_TRUE(r.Has("sound " + std::to_string(dark) + " CanzovoPlayMusic Music/Inn.mid"));
    EXPECT_TRUE(r.Has("sound " + std::to_string(dark + 401) + " CanzovoPlayMusic Music/Village.mid"));
    const std::string night = r.PictureOf(dark);
    for (int frame = dark; frame <= dark + 400; ++frame) ASSERT_EQ(r.PictureOf(frame), night) << frame;
    EXPECT_NE(r.PictureOf(dark + 401), night);
    // Before the night: 100G, Alex and Brianna 30 HP short, Brianna
    // poisoned; the offer shows the gold. After it: 80G, every member at
    // full HP and the poison gone.
    EXPECT_TRUE(MatchesGoldenShot(Shot("hurt"), "e2e", "inn_hurt"));
    EXPECT_TRUE(MatchesGoldenShot(Shot("offer"), "e2e", "inn_offer"));
    EXPECT_TRUE(MatchesGoldenShot(Shot("dusk"), "e2e", "inn_dusk"));
    EXPECT_TRUE(MatchesGoldenShot(Shot("rested"), "e2e", "inn_rested"));
}
