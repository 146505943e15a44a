#pragma once

#include <array>
#include <cstdint>

#include "ZGD_Character.h"
#include "Singleton.h"

class TZavgShip;

// The party's character on the map: it walks by the direction keys, starts
// events by touch and by the decision key, asks for the menu on the cancel
// key, boards and leaves the three vehicles, meets damage floors and random
// encounters, and carries the camera: the view follows its steps, and event
// commands pan the camera away and back. Changing its map loads that map and
// applies the map tree's music, permissions and battle background. Its
// graphic is the party leader's. Stored as chunk 104 of a save.
class TZavgParty : public TZavgCharacter {
public:
    // Pan distance per frame in 1/16 pixel, by pan speed 1..6.
    static constexpr std::array<int32_t, 6> PanSpeedTable = {4, 8, 16, 32, 64, 128};
    // Where the party stands on the screen: 9 tiles from the left, 7 from the top.
    static constexpr int32_t kCameraOffsetX = 2304;
    static constexpr int32_t kCameraOffsetY = 1792;

    explicit TZavgParty(int32_t id = 0);

    void Describe(TCatalogFields& fields) override;
    // The character's defaults with speed 4, then the party's.
    void Reset() override;
    // The character, then the map of its position set up afresh, so that the
    // map state read after it finds its map file.
    void LoadFromStream(TByteReader& stream) override;
    // The stamps of the loaded map file and the database, then the chunks.
    void SaveToStream(TByteWriter& stream) override;
    // Never with the airship.
    bool CollidesWith(const TZavgCharacter& other, bool partyLayerToo) const override;
    // While riding, the vehicle decides.
    bool Passable(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY) override;
    // A step onto a damage floor hurts or heals the members.
    void Move(int32_t direction) override;
    // The camera follows the step; the cell reached is touched.
    void AdvanceStep(int32_t distance) override;
    // Input, touches, the menu, encounters and the airship's altitude.
    void UpdateMovement() override;
    // While a vehicle is boarded or ridden, the vehicle's graphic changes.
    void SetGraphic(const std::string& name, int32_t index) override;
    // Another map is loaded and set up from the map tree.
    void SetPosition(int32_t mapId, int32_t x, int32_t y) override;
    // The character's update, then boarding and leaving, the parked vehicle,
    // the pan and the menu key.
    void Update() override;
    // Not while riding or hidden.
    void Draw() override;

    // The party leader's walking graphic; none with an empty party.
    void RefreshGraphic();
    // The walking animation back to its standing pattern.
    void ResetAnimation();
    // Events on the party's own cell (not on its layer) with the trigger start.
    bool CheckTouchHere(uint8_t trigger, bool actionKey);
    // Events on the party's layer in front start; the action key reaches
    // across up to three counter tiles.
    bool CheckTouchFront(uint8_t trigger, bool actionKey);
    // The decision key by a vehicle: boards, lands or leaves; false when nothing happened.
    bool BoardOrLeave();
    // Leaves any vehicle at once where it stands.
    void ForceLeaveVehicle();
    // The airship may come down on the party's cell.
    bool CanLand() const;
    // The airship's rise or descent goes on; true while it does.
    bool UpdateAirshipAltitude();
    // After each step: the encounter counter grows and a battle may be due.
    void CheckEncounter();
    // A troop of the map or the area meets the party, if one allows the terrain.
    void StartEncounter();
    // Direction 0 up, 1 right, 2 down, 3 left; distance in tiles; speed 1..6.
    void StartPan(int32_t direction, int32_t distance, int32_t speed);
    void ReturnPan(int32_t speed);
    // Frames the pan still needs.
    int32_t PanFrames() const;
    // The current offset and the pan target at once.
    void SetCameraOffsetX(int32_t offset);
    void SetCameraOffsetY(int32_t offset);
    // The vehicle of RiddenVehicle, or null.
    TZavgShip* Ridden() const;

    // --- stored after the character's fields ---

    uint8_t Boarding = 0; // stepping onto a boat or ship
    uint8_t InVehicle = 0;
    int32_t RiddenVehicle = 0; // 0 none, 1 boat, 2 ship, 3 airship
    uint8_t Leaving = 0;       // stepping off a boat or ship
    int32_t SpeedBeforeVehicle = 4;
    uint8_t MenuRequested = 0;
    uint8_t CameraFollows = 1;
    // Party column x 256 minus the view's x, in 1/16 pixel.
    int32_t CameraOffsetX = kCameraOffsetX;
    int32_t CameraOffsetY = kCameraOffsetY;
    int32_t PanTargetX = kCameraOffsetX;
    int32_t PanTargetY = kCameraOffsetY;
    int32_t PanSpeed = 16;
    int32_t EncounterCounter = 0; // the terrains' encounter rates since the last battle
    uint8_t EncounterPending = 0;
    int32_t MapStamp = 0;      // the map file's save counter when the game was saved
    int32_t DataBaseStamp = 0; // the database's

private:
    // Hurts or heals the members by the terrain under the party.
    void TerrainDamage();
    // Leaving the vehicle: the music from before it plays again from its start.
    void ResumeMusicBeforeVehicle();
    // The view follows the party by the step's distance on each axis the step takes.
    void FollowStep(int32_t distance);
    // The map tree's music, permissions and battle background for a new map.
    void ApplyMapTree();
};

// The party character; the save data creates and frees it.
extern TSingleton<TZavgParty> ZavgParty;
