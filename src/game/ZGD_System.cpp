/*
 * Holds the state of a running game and keeps what is derived from it in step: the system graphic,
 * the message face sheet and the sound library's reservations. Reset and LoadFromStream fill the
 * stored fields first and rebuild the derived parts afterwards. Settings are read through getters
 * that prefer an override and fall back to the database, an empty name meaning no override.
 * Switches and variables live in byte arrays that grow on writing, while reads outside them give
 * 0. Music calls go to the sound library and are recorded in CurrentMusic and MusicStopped, which
 * decide whether the next PlayMusic starts anything.
 */
#include "ZGD_System.h"

#include <algorithm>
#include <climits>

#include "Canzovo.h"
#include "OrvaneDraw.h"
#include "RuntimeData.h"
#include "ZD_Switch.h"
#include "ZD_Variable.h"

TSingleton<TZavgSystem> ZavgSystem;

namespace {

// A file name that stands for silence: PlayMusic stops the music for it and PlaySound does
// nothing, so it is never looked up as a file there.
constexpr const char* kOff = "(OFF)";
constexpr int kFaceSize = 48;

int ToInt(int64_t value) {
    return static_cast<int>(std::clamp<int64_t>(value, INT_MIN, INT_MAX));
}

} // namespace

TZavgSystem::TZavgSystem() {
    // The sheet gets its size and transparency before Reset, which already works on it through
    // RebuildFaceSheet.
    MessageFaceSheet.SetSize(kFaceSize, kFaceSize);
    MessageFaceSheet.Transparent = true;
    Reset();
}

TZavgSystem::~TZavgSystem() = default;

const TZavSystem& TZavgSystem::Db() {
    static const TZavSystem defaults;
    return DbSystem ? *DbSystem : defaults;
}

void TZavgSystem::Describe(TCatalogFields& fields) {
    fields.Fixed(1, "SceneRequest", SceneRequest);
    fields.Int(11, "FrameCounter", FrameCounter, 0);
    fields.String(21, "SystemGraphicOverride.Name", SystemGraphicOverride.Name, SkippedWhenEmpty);
    fields.Int(22, "SystemGraphicOverride.Style", SystemGraphicOverride.Style, 0);
    fields.Int(23, "SystemGraphicOverride.Font", SystemGraphicOverride.Font, 0);
    fields.Int(31, "SwitchCount", SwitchCount, 0);
    fields.Block(32, "SwitchArray", SwitchArray, SwitchCount);
    fields.Int(33, "VariableCount", VariableCount, 0);
    // The byte size is computed in 64 bits because a count read from a file may be large:
    // 600,000,000 variables would need 2,400,000,000 bytes, more than an int32_t holds.
    fields.Block(34, "VariableArray", VariableArray, int64_t{VariableCount} * 4);
    fields.Int(41, "MessageOptions.Transparent", MessageOptions.Transparent, 0);
    fields.Int(42, "MessageOptions.Position", MessageOptions.Position, 2);
    fields.Bool(43, "MessageOptions.AvoidParty", MessageOptions.AvoidParty, 1);
    fields.Bool(44, "MessageOptions.EventsKeepMoving", MessageOptions.EventsKeepMoving, 0);
    fields.String(51, "FaceSettings.FileName", FaceSettings.FileName, SkippedWhenEmpty);
    fields.Int(52, "FaceSettings.Index", FaceSettings.Index, 0);
    fields.Int(53, "FaceSettings.Right", FaceSettings.Right, 0);
    fields.Bool(54, "FaceSettings.Mirrored", FaceSettings.Mirrored, 0);
    fields.Bool(55, "FaceAllowed", FaceAllowed, 0);
    fields.Bool(61, "MusicStopped", MusicStopped, 0);
    fields.Record(71, "TitleMusicOverride", TitleMusicOverride);
    fields.Record(72, "BattleMusicOverride", BattleMusicOverride);
    fields.Record(73, "VictoryMusicOverride", VictoryMusicOverride);
    fields.Record(74, "InnMusicOverride", InnMusicOverride);
    fields.Record(75, "CurrentMusic", CurrentMusic);
    fields.Record(76, "MusicBeforeVehicle", MusicBeforeVehicle);
    fields.Record(77, "MusicBeforeBattle", MusicBeforeBattle);
    fields.Record(78, "MemorizedMusic", MemorizedMusic);
    fields.Record(79, "BoatMusicOverride", BoatMusicOverride);
    fields.Record(80, "ShipMusicOverride", ShipMusicOverride);
    fields.Record(81, "AirshipMusicOverride", AirshipMusicOverride);
    fields.Record(82, "GameOverMusicOverride", GameOverMusicOverride);
    fields.Record(91, "CursorSoundOverride", CursorSoundOverride);
    fields.Record(92, "DecisionSoundOverride", DecisionSoundOverride);
    fields.Record(93, "CancelSoundOverride", CancelSoundOverride);
    fields.Record(94, "BuzzerSoundOverride", BuzzerSoundOverride);
    fields.Record(95, "BattleStartSoundOverride", BattleStartSoundOverride);
    fields.Record(96, "EscapeSoundOverride", EscapeSoundOverride);
    fields.Record(97, "EnemyAttackSoundOverride", EnemyAttackSoundOverride);
    fields.Record(98, "EnemyDamagedSoundOverride", EnemyDamagedSoundOverride);
    fields.Record(99, "HeroDamagedSoundOverride", HeroDamagedSoundOverride);
    fields.Record(100, "EvasionSoundOverride", EvasionSoundOverride);
    fields.Record(101, "EnemyDefeatedSoundOverride", EnemyDefeatedSoundOverride);
    fields.Record(102, "ItemUseSoundOverride", ItemUseSoundOverride);
    static const char* const kSlotNames[6] = {"TransitionSlot[0]", "TransitionSlot[1]",
                                              "TransitionSlot[2]", "TransitionSlot[3]",
                                              "TransitionSlot[4]", "TransitionSlot[5]"};
    // Chunks 111 to 116, one for each slot. The default is kUnsetTransition rather than 0, because
    // 0 can be stored as a real override.
    for (int slot = 0; slot < 6; ++slot)
        fields.Fixed(111 + slot, kSlotNames[slot], TransitionSlot[slot], kUnsetTransition);
    fields.Bool(121, "AllowTeleport", AllowTeleport, 1);
    fields.Bool(122, "AllowEscape", AllowEscape, 1);
    fields.Bool(123, "AllowSave", AllowSave, 1);
    fields.Bool(124, "AllowMenu", AllowMenu, 1);
    fields.String(125, "EncounterBackdrop", EncounterBackdrop, SkippedWhenEmpty);
    fields.Int(131, "GameSaveCount", GameSaveCount, 0);
    fields.Int(132, "LastSaveSlot", LastSaveSlot, 1);
}

void TZavgSystem::Reset() {
    TCatalogBaseItem::Reset();
    // Whatever name the base reset leaves in these records, it must be empty for the getters to
    // fall back to the database. CurrentMusic and the remembered musics are not overrides and are
    // left out.
    for (TZavMusic* music :
         {&TitleMusicOverride, &BattleMusicOverride, &VictoryMusicOverride, &InnMusicOverride,
          &BoatMusicOverride, &ShipMusicOverride, &AirshipMusicOverride, &GameOverMusicOverride})
        music->FileName.clear();
    for (TZavSound* sound :
         {&CursorSoundOverride, &DecisionSoundOverride, &CancelSoundOverride, &BuzzerSoundOverride,
          &BattleStartSoundOverride, &EscapeSoundOverride, &EnemyAttackSoundOverride,
          &EnemyDamagedSoundOverride, &HeroDamagedSoundOverride, &EvasionSoundOverride,
          &EnemyDefeatedSoundOverride, &ItemUseSoundOverride})
        sound->FileName.clear();
    ReloadSystemGraphic();
    // Needs the sound overrides cleared above, since it reserves the sounds then in effect.
    ReserveInterfaceSounds();
    RebuildFaceSheet();
}

void TZavgSystem::LoadFromStream(TByteReader& stream) {
    TCatalogBaseItem::LoadFromStream(stream);
    // Both rebuilds read fields that the stream has just filled, so they cannot run earlier.
    ReloadSystemGraphic();
    RebuildFaceSheet();
}

// ---------------------------------------------------------------- switches and variables

int32_t TZavgSystem::SwitchIdLimit() {
    // The larger of the two wins: a database with 250 switches gives a limit of 100000, one with
    // 120000 gives 120000.
    return std::max(kMinIdLimit, DbSwitch->Count());
}

int32_t TZavgSystem::VariableIdLimit() {
    return std::max(kMinIdLimit, DbVariable->Count());
}

uint8_t TZavgSystem::GetSwitch(int32_t id) const {
    // A save may hold fewer bytes than its count says.
    if (id < 1 || id > SwitchCount || static_cast<size_t>(id) > SwitchArray.size()) return 0;
    return SwitchArray[id - 1];
}

void TZavgSystem::SetSwitch(int32_t id, bool on) {
    if (id < 1 || id > SwitchIdLimit()) return;
    if (id > SwitchCount) ResizeSwitches(id);
    // Covers an array shorter than its count. With a count of 50 but only 20 bytes, writing id 30
    // skips the resize above and extends the array to 30 bytes here.
    if (static_cast<size_t>(id) > SwitchArray.size()) SwitchArray.resize(id);
    SwitchArray[id - 1] = on ? 1 : 0;
}

void TZavgSystem::ResizeSwitches(int32_t count) {
    count = std::clamp(count, 0, SwitchIdLimit());
    const size_t kept = std::clamp<int64_t>(SwitchCount, 0, count);
    SwitchArray.resize(count);
    // Resizing alone would keep bytes that lay beyond the old count. With a count of 3, an array
    // of 8 bytes and a new count of 5, the bytes at 3 and 4 are set to 0 here.
    std::fill(SwitchArray.begin() + kept, SwitchArray.end(), uint8_t{0});
    SwitchCount = count;
}

int32_t TZavgSystem::GetVariable(int32_t id) const {
    if (id < 1 || id > VariableCount) return 0;
    const size_t offset = static_cast<size_t>(id - 1) * 4;
    if (offset + 4 > VariableArray.size()) return 0;
    const uint8_t* bytes = &VariableArray[offset];
    // Built byte by byte, so the result does not depend on the machine's byte order. The bytes
    // 254, 255, 255, 255 give -2. The unsigned type keeps the top shift out of a sign bit.
    return static_cast<int32_t>(uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8 |
                                uint32_t{bytes[2]} << 16 | uint32_t{bytes[3]} << 24);
}

void TZavgSystem::SetVariable(int32_t id, int32_t value) {
    if (id < 1 || id > VariableIdLimit()) return;
    if (id > VariableCount) ResizeVariables(id);
    const size_t offset = static_cast<size_t>(id - 1) * 4;
    if (offset + 4 > VariableArray.size()) VariableArray.resize(offset + 4);
    const auto bits = static_cast<uint32_t>(value);
    // The lowest byte goes first, matching GetVariable: 300 is stored as 44, 1, 0, 0.
    for (int k = 0; k < 4; ++k)
        VariableArray[offset + k] = static_cast<uint8_t>(bits >> (8 * k));
}

void TZavgSystem::ResizeVariables(int32_t count) {
    count = std::clamp(count, 0, VariableIdLimit());
    // Counted in bytes, not entries: growing from 2 variables to 5 keeps the first 8 bytes and
    // zeroes bytes 8 to 19.
    const size_t kept = std::clamp<int64_t>(VariableCount, 0, count) * 4;
    VariableArray.resize(static_cast<size_t>(count) * 4);
    std::fill(VariableArray.begin() + kept, VariableArray.end(), uint8_t{0});
    VariableCount = count;
}

// ---------------------------------------------------------------- overrides

void TZavgSystem::SetInterfaceSound(TZavSound& override, const TZavSound& database,
                                    const TZavSound& sound) {
    // The old sound must be cancelled before the override changes, because afterwards its name can
    // no longer be found through OverrideOrDataBase. The last line then reserves whichever sound
    // is now in effect.
    CanzovoCancelSound(SoundFilePath(OverrideOrDataBase(override, database).FileName));
    SetOverride(override, database, sound);
    CanzovoReserveSound(SoundFilePath(OverrideOrDataBase(override, database).FileName));
}

const std::string& TZavgSystem::SystemGraphicName() const {
    return SystemGraphicOverride.Name.empty() ? Db().SystemGraphicName : SystemGraphicOverride.Name;
}

int32_t TZavgSystem::WindowBackgroundStyle() const {
    return SystemGraphicOverride.Name.empty() ? Db().WindowBackgroundStyle
                                              : SystemGraphicOverride.Style;
}

int32_t TZavgSystem::SystemFont() const {
    return SystemGraphicOverride.Name.empty() ? Db().SystemFont : SystemGraphicOverride.Font;
}

void TZavgSystem::SetSystemGraphic(const std::string& name, int32_t style, int32_t font) {
    const TZavSystem& db = Db();
    // One difference is enough to store all three. If only the font differs, the database's own
    // name is stored with it, and that name is what puts the override's font in force.
    if (name != db.SystemGraphicName || style != db.WindowBackgroundStyle || font != db.SystemFont)
        SystemGraphicOverride = {name, style, font};
    else
        SystemGraphicOverride = {};
    ReloadSystemGraphic();
}

// The window style is copied into the graphic, so a change to SystemGraphicOverride has no effect
// on it until this runs.
void TZavgSystem::ReloadSystemGraphic() {
    systemGraphic_->LoadGraphic(SystemGraphicName());
    systemGraphic_->WindowStyle = WindowBackgroundStyle();
    systemGraphic_->SelectFont(SystemFont());
}

// ---------------------------------------------------------------- music and sound

std::string TZavgSystem::MusicFilePath(const std::string& name) {
    return FindResourceFile(name, "Music", MusicExtensions);
}

std::string TZavgSystem::SoundFilePath(const std::string& name) {
    return FindResourceFile(name, "Sound", SoundExtensions);
}

void TZavgSystem::PlayMusic(const TZavMusic& music, bool force) {
    // The music already playing goes on without a restart when its name is given again, and only
    // volume, tempo and balance change. After a fade or a stop, MusicStopped makes the same name
    // start anew.
    if (force || MusicStopped || music.FileName != CurrentMusic.FileName) {
        if (music.FileName == kOff) {
            CanzovoStopMusic();
        } else {
            CanzovoPlayMusic(MusicFilePath(music.FileName));
            CanzovoFadeInMusic(music.FadeIn);
        }
    }
    CanzovoSetMusicVolume(music.Volume);
    CanzovoSetMusicSpeed(music.Tempo);
    CanzovoSetMusicPanpot(music.Balance);
    CurrentMusic.Assign(const_cast<TZavMusic&>(music)); // copies the fields, reads only
    // Cleared for "(OFF)" as well: CurrentMusic then holds that name, so asking for it again
    // without force does not stop the music a second time.
    MusicStopped = 0;
    // Starting a music takes time that must not count as lag.
    if (OrvaneDraw) OrvaneDraw->ResetClock();
}

void TZavgSystem::FadeOutMusic(int milliseconds) {
    // A second call does not begin another fade. The flag is set at once, while the fade may still
    // be heard, so a PlayMusic during it starts the music again.
    if (!MusicStopped) CanzovoFadeOutMusic(milliseconds);
    MusicStopped = 1;
}

void TZavgSystem::StopMusic() {
    // Not guarded by MusicStopped, so it also cuts short a fade that is still running.
    CanzovoStopMusic();
    MusicStopped = 1;
}

void TZavgSystem::PlaySound(const TZavSound& sound) {
    if (sound.FileName == kOff) return;
    CanzovoPlaySoundEx(SoundFilePath(sound.FileName), sound.Volume, sound.Tempo, sound.Balance);
}

void TZavgSystem::ReserveInterfaceSounds() {
    // The getters take overrides into account, and the paths are formed as in SetInterfaceSound,
    // which can therefore cancel these reservations later.
    for (const TZavSound* sound :
         {&CursorSound(), &DecisionSound(), &CancelSound(), &BuzzerSound()})
        CanzovoReserveSound(SoundFilePath(sound->FileName));
}

// ---------------------------------------------------------------- message face

void TZavgSystem::RebuildFaceSheet() {
    if (FaceSettings.FileName.empty()) {
        MessageFaceSheet.Clear();
        return;
    }
    // The sheet file has four faces to a row: index 6 is column 2, row 1, so its cell starts at
    // (96, 48). The wide type and ToInt keep the product for a huge stored index from overflowing.
    const int64_t index = FaceSettings.Index;
    LoadResourceImage(MessageFaceSheet, FaceSettings.FileName, "FaceSet",
                      {ToInt(index % 4 * kFaceSize), ToInt(index / 4 * kFaceSize)});
    // Mirrors the single cell after loading, so the choice of cell above is not affected.
    if (FaceSettings.Mirrored) MessageFaceSheet.MirrorHorizontal();
}
