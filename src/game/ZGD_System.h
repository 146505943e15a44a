#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "Catalog.h"
#include "GR_System.h"
#include "OrvaneSheet.h"
#include "ZD_System.h"
#include "Singleton.h"

// The scene that runs, as the system state keeps it in SceneRequest. Other
// numbers name no scene: the main loop then runs nothing.
enum SceneNumber : uint8_t {
    snField = 0,
    snMenu = 1,
    snBattle = 2,
    snShop = 3,
    snName = 4,
    snSaveFile = 5,
    snTitle = 6,
    snGameOver = 7,
    snDebug = 8,
};
constexpr int kSceneCount = 9;

// The system state of a game in progress: the scene that runs, the frame
// counter, the switches and variables, the message options and face, the music
// and system sounds, the run-time overrides of the database's system settings,
// four permissions, the backdrop of random encounters and the save counters.
// Stored as chunk 101 of a save file. It owns the system graphic.
class TZavgSystem : public TCatalogBaseItem {
public:
    TZavgSystem();
    ~TZavgSystem() override;

    void Describe(TCatalogFields& fields) override;
    // A new game: every field at its default and every override unset, then
    // the system graphic reloaded, the interface sounds reserved and the face
    // sheet cleared.
    void Reset() override;
    // Reset, the stored chunks, then the system graphic and the face sheet
    // rebuilt from what was read.
    void LoadFromStream(TByteReader& stream) override;

    // --- switches and variables: ids from 1; outside the arrays off and 0 ---

    // Scripts write switches and variables by ids they compute. A write past
    // the limit is ignored, so that no script can grow the arrays without end;
    // the database's own counts always fit.
    static constexpr int32_t kMinIdLimit = 100000;
    static int32_t SwitchIdLimit();
    static int32_t VariableIdLimit();

    uint8_t GetSwitch(int32_t id) const;
    // An id past the count grows the array to it first.
    void SetSwitch(int32_t id, bool on);
    // Entries past the old count become off; the count is kept within 0..SwitchIdLimit().
    void ResizeSwitches(int32_t count);
    int32_t GetVariable(int32_t id) const;
    // The value as given: the commands that compute it keep it within the game's limits.
    void SetVariable(int32_t id, int32_t value);
    void ResizeVariables(int32_t count);

    // --- the database's system settings, or their overrides while set ---
    // A setter given the database's own setting unsets the override.

    const TZavMusic& TitleMusic() const {
        return OverrideOrDataBase(TitleMusicOverride, Db().TitleMusic);
    }
    const TZavMusic& BattleMusic() const {
        return OverrideOrDataBase(BattleMusicOverride, Db().BattleMusic);
    }
    const TZavMusic& VictoryMusic() const {
        return OverrideOrDataBase(VictoryMusicOverride, Db().VictoryMusic);
    }
    const TZavMusic& InnMusic() const {
        return OverrideOrDataBase(InnMusicOverride, Db().InnMusic);
    }
    const TZavMusic& BoatMusic() const {
        return OverrideOrDataBase(BoatMusicOverride, Db().BoatMusic);
    }
    const TZavMusic& ShipMusic() const {
        return OverrideOrDataBase(ShipMusicOverride, Db().ShipMusic);
    }
    const TZavMusic& AirshipMusic() const {
        return OverrideOrDataBase(AirshipMusicOverride, Db().AirshipMusic);
    }
    const TZavMusic& GameOverMusic() const {
        return OverrideOrDataBase(GameOverMusicOverride, Db().GameOverMusic);
    }
    void SetBattleMusic(const TZavMusic& m) {
        SetOverride(BattleMusicOverride, Db().BattleMusic, m);
    }
    void SetVictoryMusic(const TZavMusic& m) {
        SetOverride(VictoryMusicOverride, Db().VictoryMusic, m);
    }
    void SetInnMusic(const TZavMusic& m) { SetOverride(InnMusicOverride, Db().InnMusic, m); }
    void SetBoatMusic(const TZavMusic& m) { SetOverride(BoatMusicOverride, Db().BoatMusic, m); }
    void SetShipMusic(const TZavMusic& m) { SetOverride(ShipMusicOverride, Db().ShipMusic, m); }
    void SetAirshipMusic(const TZavMusic& m) {
        SetOverride(AirshipMusicOverride, Db().AirshipMusic, m);
    }
    void SetGameOverMusic(const TZavMusic& m) {
        SetOverride(GameOverMusicOverride, Db().GameOverMusic, m);
    }

    const TZavSound& CursorSound() const {
        return OverrideOrDataBase(CursorSoundOverride, Db().CursorSound);
    }
    const TZavSound& DecisionSound() const {
        return OverrideOrDataBase(DecisionSoundOverride, Db().DecisionSound);
    }
    const TZavSound& CancelSound() const {
        return OverrideOrDataBase(CancelSoundOverride, Db().CancelSound);
    }
    const TZavSound& BuzzerSound() const {
        return OverrideOrDataBase(BuzzerSoundOverride, Db().BuzzerSound);
    }
    const TZavSound& BattleStartSound() const {
        return OverrideOrDataBase(BattleStartSoundOverride, Db().BattleStartSound);
    }
    const TZavSound& EscapeSound() const {
        return OverrideOrDataBase(EscapeSoundOverride, Db().EscapeSound);
    }
    const TZavSound& EnemyAttackSound() const {
        return OverrideOrDataBase(EnemyAttackSoundOverride, Db().EnemyAttackSound);
    }
    const TZavSound& EnemyDamagedSound() const {
        return OverrideOrDataBase(EnemyDamagedSoundOverride, Db().EnemyDamagedSound);
    }
    const TZavSound& HeroDamagedSound() const {
        return OverrideOrDataBase(HeroDamagedSoundOverride, Db().HeroDamagedSound);
    }
    const TZavSound& EvasionSound() const {
        return OverrideOrDataBase(EvasionSoundOverride, Db().EvasionSound);
    }
    const TZavSound& EnemyDefeatedSound() const {
        return OverrideOrDataBase(EnemyDefeatedSoundOverride, Db().EnemyDefeatedSound);
    }
    const TZavSound& ItemUseSound() const {
        return OverrideOrDataBase(ItemUseSoundOverride, Db().ItemUseSound);
    }
    // The four interface sounds also move the sound library's reservation.
    void SetCursorSound(const TZavSound& s) {
        SetInterfaceSound(CursorSoundOverride, Db().CursorSound, s);
    }
    void SetDecisionSound(const TZavSound& s) {
        SetInterfaceSound(DecisionSoundOverride, Db().DecisionSound, s);
    }
    void SetCancelSound(const TZavSound& s) {
        SetInterfaceSound(CancelSoundOverride, Db().CancelSound, s);
    }
    void SetBuzzerSound(const TZavSound& s) {
        SetInterfaceSound(BuzzerSoundOverride, Db().BuzzerSound, s);
    }
    void SetBattleStartSound(const TZavSound& s) {
        SetOverride(BattleStartSoundOverride, Db().BattleStartSound, s);
    }
    void SetEscapeSound(const TZavSound& s) {
        SetOverride(EscapeSoundOverride, Db().EscapeSound, s);
    }
    void SetEnemyAttackSound(const TZavSound& s) {
        SetOverride(EnemyAttackSoundOverride, Db().EnemyAttackSound, s);
    }
    void SetEnemyDamagedSound(const TZavSound& s) {
        SetOverride(EnemyDamagedSoundOverride, Db().EnemyDamagedSound, s);
    }
    void SetHeroDamagedSound(const TZavSound& s) {
        SetOverride(HeroDamagedSoundOverride, Db().HeroDamagedSound, s);
    }
    void SetEvasionSound(const TZavSound& s) {
        SetOverride(EvasionSoundOverride, Db().EvasionSound, s);
    }
    void SetEnemyDefeatedSound(const TZavSound& s) {
        SetOverride(EnemyDefeatedSoundOverride, Db().EnemyDefeatedSound, s);
    }
    void SetItemUseSound(const TZavSound& s) {
        SetOverride(ItemUseSoundOverride, Db().ItemUseSound, s);
    }

    uint8_t TeleportEraseTransition() const {
        return TransitionOrDataBase(0, Db().TeleportEraseTransition);
    }
    uint8_t TeleportShowTransition() const {
        return TransitionOrDataBase(1, Db().TeleportShowTransition);
    }
    uint8_t BattleStartEraseTransition() const {
        return TransitionOrDataBase(2, Db().BattleStartEraseTransition);
    }
    uint8_t BattleStartShowTransition() const {
        return TransitionOrDataBase(3, Db().BattleStartShowTransition);
    }
    uint8_t BattleEndEraseTransition() const {
        return TransitionOrDataBase(4, Db().BattleEndEraseTransition);
    }
    uint8_t BattleEndShowTransition() const {
        return TransitionOrDataBase(5, Db().BattleEndShowTransition);
    }
    void SetTeleportEraseTransition(uint8_t t) {
        SetTransition(0, Db().TeleportEraseTransition, t);
    }
    void SetTeleportShowTransition(uint8_t t) { SetTransition(1, Db().TeleportShowTransition, t); }
    void SetBattleStartEraseTransition(uint8_t t) {
        SetTransition(2, Db().BattleStartEraseTransition, t);
    }
    void SetBattleStartShowTransition(uint8_t t) {
        SetTransition(3, Db().BattleStartShowTransition, t);
    }
    void SetBattleEndEraseTransition(uint8_t t) {
        SetTransition(4, Db().BattleEndEraseTransition, t);
    }
    void SetBattleEndShowTransition(uint8_t t) {
        SetTransition(5, Db().BattleEndShowTransition, t);
    }

    // Style and font come from the override only while its name is set.
    const std::string& SystemGraphicName() const;
    int32_t WindowBackgroundStyle() const;
    int32_t SystemFont() const;
    // Stores the three as the override unless all equal the database's, then
    // reloads the system graphic.
    void SetSystemGraphic(const std::string& name, int32_t style, int32_t font);

    // --- music and sound ---

    // The file found in "Music" or "Sound" of the game or package folder; a name
    // found nowhere comes back unchanged.
    static std::string MusicFilePath(const std::string& name);
    static std::string SoundFilePath(const std::string& name);
    // Starts the music unless it is the one playing (same name, not forced, not
    // stopped); its volume, tempo and balance are taken in every case. "(OFF)"
    // stops the music.
    void PlayMusic(const TZavMusic& music, bool force);
    void FadeOutMusic(int milliseconds);
    void StopMusic();
    // Nothing for "(OFF)".
    void PlaySound(const TZavSound& sound);
    // Keeps the cursor, decision, cancel and buzzer sounds in effect loaded.
    void ReserveInterfaceSounds();

    // --- message face ---

    bool FaceVisible() const { return !FaceSettings.FileName.empty() && FaceAllowed != 0; }
    // The face's 48 by 48 cell into MessageFaceSheet (mirrored when asked), or
    // the sheet cleared without a face file; errors raised.
    void RebuildFaceSheet();

    // --- the stored fields, in chunk order ---

    // The scene that runs, a SceneNumber; kept as stored, whatever its value.
    uint8_t SceneRequest = snField;
    // Counts the passes of the main loop.
    int32_t FrameCounter = 0;
    struct {
        std::string Name; // empty: the database's system graphic
        int32_t Style = 0;
        int32_t Font = 0;
    } SystemGraphicOverride;
    int32_t SwitchCount = 0;
    TBytes SwitchArray; // one byte a switch, id 1 first
    int32_t VariableCount = 0;
    TBytes VariableArray; // signed 32-bit little-endian values, id 1 first
    struct {
        int32_t Transparent = 0;
        int32_t Position = 2; // 0 top, 1 middle, 2 bottom
        uint8_t AvoidParty = 1;
        uint8_t EventsKeepMoving = 0;
    } MessageOptions;
    struct {
        std::string FileName; // in "FaceSet"; empty: no face
        int32_t Index = 0;    // 0..15: cell (index mod 4, index div 4)
        int32_t Right = 0;
        uint8_t Mirrored = 0;
    } FaceSettings;
    uint8_t FaceAllowed = 0;
    uint8_t MusicStopped = 0;
    // Overrides are unset while their name is empty.
    TZavMusic TitleMusicOverride;
    TZavMusic BattleMusicOverride;
    TZavMusic VictoryMusicOverride;
    TZavMusic InnMusicOverride;
    TZavMusic CurrentMusic; // the music last started
    TZavMusic MusicBeforeVehicle;
    TZavMusic MusicBeforeBattle;
    TZavMusic MemorizedMusic;
    TZavMusic BoatMusicOverride;
    TZavMusic ShipMusicOverride;
    TZavMusic AirshipMusicOverride;
    TZavMusic GameOverMusicOverride;
    TZavSound CursorSoundOverride;
    TZavSound DecisionSoundOverride;
    TZavSound CancelSoundOverride;
    TZavSound BuzzerSoundOverride;
    TZavSound BattleStartSoundOverride;
    TZavSound EscapeSoundOverride;
    TZavSound EnemyAttackSoundOverride;
    TZavSound EnemyDamagedSoundOverride;
    TZavSound HeroDamagedSoundOverride;
    TZavSound EvasionSoundOverride;
    TZavSound EnemyDefeatedSoundOverride;
    TZavSound ItemUseSoundOverride;
    // Teleport erase and show, battle start erase and show, battle end erase
    // and show: transition numbers, kUnsetTransition for the database's.
    static constexpr uint8_t kUnsetTransition = 255;
    std::array<uint8_t, 6> TransitionSlot{};
    uint8_t AllowTeleport = 1;
    uint8_t AllowEscape = 1;
    uint8_t AllowSave = 1;
    uint8_t AllowMenu = 1;
    std::string EncounterBackdrop; // empty: the terrain's
    int32_t GameSaveCount = 0;
    int32_t LastSaveSlot = 1;

    // Not stored: rebuilt after loading.
    TOrvaneSheet MessageFaceSheet;

private:
    // The database's system record; before a database is loaded, one at its defaults.
    static const TZavSystem& Db();

    template <class T> static const T& OverrideOrDataBase(const T& override, const T& database) {
        return override.FileName.empty() ? database : override;
    }
    template <class T> static void SetOverride(T& override, const T& database, const T& value) {
        if (value.Equal(database)) {
            override.FileName.clear();
            return;
        }
        // Assign copies the fields and only reads its source.
        override.Assign(const_cast<T&>(value));
    }
    void SetInterfaceSound(TZavSound& override, const TZavSound& database, const TZavSound& sound);
    uint8_t TransitionOrDataBase(int slot, uint8_t database) const {
        return TransitionSlot[slot] != kUnsetTransition ? TransitionSlot[slot] : database;
    }
    void SetTransition(int slot, uint8_t database, uint8_t value) {
        TransitionSlot[slot] = value == database ? kUnsetTransition : value;
    }
    void ReloadSystemGraphic();

    // Held in the SystemGraphic global while the system state lives.
    TOwned<TZavSystemGraphic> systemGraphic_{SystemGraphic};
};

extern TSingleton<TZavgSystem> ZavgSystem;
