#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "Catalog.h"
#include "Geometry.h"
#include "ZD_MoveRoute.h"

// The move-route command codes.
enum MoveCommand : int32_t {
    mcMoveUp = 0,
    mcMoveRight = 1,
    mcMoveDown = 2,
    mcMoveLeft = 3,
    mcMoveUpRight = 4,
    mcMoveDownRight = 5,
    mcMoveDownLeft = 6,
    mcMoveUpLeft = 7,
    mcMoveRandom = 8,
    mcMoveTowardParty = 9,
    mcMoveAwayFromParty = 10,
    mcMoveForward = 11,
    mcFaceUp = 12,
    mcFaceRight = 13,
    mcFaceDown = 14,
    mcFaceLeft = 15,
    mcTurnRight = 16,
    mcTurnLeft = 17,
    mcTurnAround = 18,
    mcTurnRandomSide = 19,
    mcFaceRandom = 20,
    mcFaceParty = 21,
    mcFaceAwayFromParty = 22,
    mcPause = 23,
    mcBeginJump = 24,
    mcEndJump = 25,
    mcFixFacing = 26,
    mcReleaseFacing = 27,
    mcSpeedUp = 28,
    mcSpeedDown = 29,
    mcFrequencyUp = 30,
    mcFrequencyDown = 31,
    mcSwitchOn = 32,
    mcSwitchOff = 33,
    mcChangeGraphic = 34,
    mcPlaySound = 35,
    mcThroughOn = 36,
    mcThroughOff = 37,
    mcStopAnimation = 38,
    mcResumeAnimation = 39,
    mcTransparencyUp = 40,
    mcTransparencyDown = 41,
};

// A character standing on the current map: the party, a map event or a
// vehicle. It keeps a tile position with the step in progress (256 a tile),
// the direction it moves in and the one it shows, a jump, the walking
// animation, the forced move route that event commands give it, a flash and
// its graphic (a charset cell, or an upper tile while the charset name is
// empty). It decides whether a step can be made, runs move routes and draws
// itself. Stored inside the save chunks of the party, the vehicles and the
// map's events.
class TZavgCharacter : public TCatalogItem {
public:
    // A Passable origin of this column means there is none.
    static constexpr int32_t kNoOrigin = 2147483647;
    static constexpr int32_t kTile = 256;

    // Indexed by MoveSpeed 1..6 and MoveFrequency 1..8. A stored value outside
    // those ranges is kept but reads the nearest entry.
    static int32_t StepDistance(int32_t speed);
    static int32_t JumpDistance(int32_t speed);
    static int32_t StepAnimFrames(int32_t speed);
    static int32_t IdleAnimFrames(int32_t speed);
    static int32_t SpinFrames(int32_t speed);
    static int32_t MoveIntervalTable(int32_t frequency);

    // The concrete classes end their constructors with Reset().
    explicit TZavgCharacter(int32_t id) : TCatalogItem(id) {}

    void Describe(TCatalogFields& fields) override;
    // Every field at its default and an empty forced route.
    void Reset() override;
    // Reset, the chunks; the frequency to restore when a loaded forced route
    // ends is the one in force, as it was not stored.
    void LoadFromStream(TByteReader& stream) override;

    virtual bool IsOnScreen() const;
    // Whether the other character stands in the way. With partyLayerToo, one on
    // the party's level (priority 1) does as well.
    virtual bool CollidesWith(const TZavgCharacter& other, bool partyLayerToo) const;
    // Whether a step from the origin to the target can be made; fromX kNoOrigin
    // asks only whether the target can be entered. Characters standing on the
    // target are updated first, so that they can step away in this frame.
    virtual bool Passable(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY);
    // Turns, and starts a step of one tile when it can be made.
    virtual void Move(int32_t direction);
    virtual void AdvanceStep(int32_t distance);
    virtual void UpdateAnimation();
    // The character's own movement; called only while it stands.
    virtual void UpdateMovement() = 0;
    // Facing from MoveDirection.
    virtual void UpdateFacing();
    virtual void SetGraphic(const std::string& name, int32_t index);
    virtual void SetPosition(int32_t mapId, int32_t x, int32_t y);
    // Once a frame: movement, flash, step and animation.
    virtual void Update();
    // Onto the screen board.
    virtual void Draw();

    void SetFlash(int32_t red, int32_t green, int32_t blue, int32_t level, int32_t frames);
    void SetHidden(bool hidden);

    // --- move routes ---

    // A forced route of packed move commands, run at this frequency.
    void StartMoveRoute(std::span<const uint8_t> packed, int32_t frequency, bool repeat,
                        bool skipIfBlocked);
    void CancelMoveRoute();
    // Runs as many commands of the route from `position` as this frame allows.
    // Forced: the route is MoveRoute and ends the forced route when done.
    void RunMoveRoute(const TZavMoveRoute& route, int32_t& position, bool forced);

    // --- screen position of the anchor, the bottom centre of the cell ---

    int32_t ScreenX() const;
    int32_t ScreenY() const;
    // Pixels a jump lifts the character.
    int32_t JumpHeight() const;

    // --- terrain ---

    int32_t TerrainId() const;
    // How the terrain shows the character: 0 normal, 1 and 2 the lower rows
    // covered, 3 translucent.
    uint8_t TerrainDisplayMode() const;

    // --- directions ---

    // The neighbour cell in MoveDirection (diagonals in both axes), wrapped.
    TPoint FrontCell() const;
    // Same cell, and neither is stepping.
    bool SameCellAs(const TZavgCharacter& other) const;
    void FaceToward(int32_t x, int32_t y);
    void TurnLeft();
    void TurnRight();
    void TurnAround();
    void TurnRandomSide();
    void FaceRandom();
    void FaceParty();
    void FaceAwayFromParty();
    void JumpTo(int32_t x, int32_t y);
    // The passage bit of a one-cell move: 0 down, 1 left, 2 right, 3 up, 4 none
    // in particular (no move, or a diagonal one).
    static int32_t DirectionBetween(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY);

    // --- the stored fields, in chunk order ---

    uint8_t Active = 1;
    int32_t MapId = 0;
    int32_t X = 0;
    int32_t Y = 0;
    // 0 up, 1 right, 2 down, 3 left, 4 up-right, 5 down-right, 6 down-left, 7 up-left.
    uint8_t MoveDirection = 2;
    uint8_t Facing = 2; // 0 up, 1 right, 2 down, 3 left
    int32_t AnimationPattern = 1;
    int32_t Transparency = 0; // 0..7
    int32_t StepProgress = 0; // distance still to go, 256 a tile
    int32_t MoveFrequency = 2;
    uint8_t Priority = 1; // 0 below the party, 1 on its level, 2 above
    uint8_t ForbidOverlap = 0;
    // 0 walk when moving, 1 walk always, 2 and 3 the same with fixed facing,
    // 4 fixed graphic, 5 spin.
    uint8_t AnimationType = 0;
    uint8_t FixedFacing = 0;
    int32_t MoveSpeed = 3;
    TZavMoveRoute MoveRoute; // the forced route
    uint8_t RouteActive = 0;
    int32_t RoutePosition = 0;
    uint8_t RouteDone = 0; // a repeating forced route completed a pass
    uint8_t Hidden = 0;
    uint8_t RouteThrough = 0;
    uint8_t AnimationStopped = 0;
    uint8_t Through = 0; // no passability test and no collision
    int32_t MoveCounter = 0;
    int32_t AnimationCounter = 0;
    int32_t MoveInterval = 0;
    uint8_t Jumping = 0;
    int32_t JumpStartX = 0; // relative to the landing cell's wrapped coordinates
    int32_t JumpStartY = 0;
    uint8_t ScriptRunning = 0; // the event's script runs in the main interpreter
    uint8_t Flying = 0;
    std::string CharSetName; // empty: the graphic is the upper tile 10000 + CharSetIndex
    int32_t CharSetIndex = 0;
    uint8_t Updated = 0; // Update already ran in this frame
    int32_t FlashRed = 100;
    int32_t FlashGreen = 100;
    int32_t FlashBlue = 100;
    double FlashLevel = 0;
    int32_t FlashFrames = 0;

    // Not stored: the frequency in force before the forced route.
    int32_t SavedFrequency = 0;

protected:
    // The main interpreter runs a script and the message options do not let
    // the map's characters keep moving meanwhile.
    static bool InterpreterHoldsMap();
    // Standing, the character counts toward its next move only from 0 to 1:
    // its own script runs, or the interpreter holds the map.
    bool Paused() const;

private:
    // False when the route is to stop for this frame.
    bool RunMoveCommand(const TZavMoveRoute& route, int32_t& position);
    // From the begin-jump command: the direction commands up to the end-jump
    // command move the landing cell; false when the route ends first.
    bool RunJump(const TZavMoveRoute& route, int32_t& position, uint8_t direction, uint8_t facing);
    // The MoveDirection of a turn or face command (codes 12 to 22).
    void Turn(int32_t code);
    // The MoveDirection of a move command (codes 0 to 11).
    void AimMove(int32_t code);
    void DrawCharSet(int32_t x, int32_t y);
};
