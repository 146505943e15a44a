/*
 * Runs the in-game menu as a state machine: each frame one handler, chosen by MenuState, updates
 * its window and acts on the buttons pressed, and Draw paints the window of the same state.
 * Between screens the scene fades out, switches the state, opens the next window and fades in
 * again. Items and skills share their path: MenuUsedItem and MenuUsedSkill carry the choice from
 * the list to the target screen and on to payment, and MenuUsedItem is 0 when the hero's SP pays.
 * Leaving hides the windows and hands over to the field, where a journey also moves the party
 * before the field fades in.
 */
#include "ZS_Menu.h"

#include <algorithm>

#include "Exception.h"
#include "GR_System.h"
#include "GameScenes.h"
#include "MultiInput.h"
#include "OrvaneDraw.h"
#include "ZD_Animation.h"
#include "ZD_Item.h"
#include "ZD_MapTree.h"
#include "ZD_Skill.h"
#include "ZD_Status.h"
#include "ZD_Vocabulary.h"
#include "ZGD_Map.h"
#include "ZGD_PartyInfo.h"
#include "ZGD_Player.h"
#include "ZGD_System.h"
#include "ZGD_Teleport.h"

namespace {

constexpr TRect kScreen{0, 0, 320, 240};
// The status windows give each member a row of 58 pixels, the cursor 48 of them.
constexpr int32_t kMemberRow = 58;
constexpr int32_t kMemberCursorHeight = 48;
constexpr int32_t kLabelColour = 1;
constexpr int32_t kRiseColour = 2;
constexpr int32_t kDisabledColour = 3;
// Sub-screens fade by 20 a frame; leaving for a journey by 4, and the field
// comes back by 2.
constexpr double kFadeStep = 20;
constexpr double kQuickFadeStep = 4;
constexpr double kFieldFadeStep = 2;
constexpr int kEndMusicFadeMs = 400;

// True when at least one button of the mask is pressed, so ibRight | ibLeft asks for either of the
// two.
bool Pressed(uint16_t buttons) {
    return (MultiInput->Pressed & buttons) != 0;
}

void Play(const TZavSound& sound) {
    ZavgSystem->PlaySound(sound);
}
void PlayDecision() {
    Play(ZavgSystem->DecisionSound());
}
void PlayCancel() {
    Play(ZavgSystem->CancelSound());
}
void PlayBuzzer() {
    Play(ZavgSystem->BuzzerSound());
}

// A window whose cursor cells are the members' rows.
void MemberCursor(TZavWindow& window, int32_t width) {
    const int32_t members = ZavgPartyInfo->MemberCount();
    window.ContentLeft = 64;
    window.CellWidth = width;
    window.CellHeight = kMemberCursorHeight;
    window.RowHeight = kMemberRow;
    // Visible rows and items are both the party's size, so every member has a row in view and an
    // empty party leaves no cell to pick.
    window.VisibleRows = members;
    window.ItemCount = members;
}

// The faces go straight onto the board, not into the window's contents, so this has to run each
// frame after the window itself is drawn or the window would cover them. The third member's face,
// i = 2, lands 2 * 58 + 8 = 124 pixels below the window's top.
void DrawFaces(const TZavWindow& window) {
    if (!window.IsShown()) return;
    TZavgPartyInfo& party = *ZavgPartyInfo;
    for (int32_t i = 0; i < party.MemberCount(); ++i) {
        TOrvaneSheet& face = party.FaceSheet(i);
        OrvaneDraw->Board->Draw(window.WindowX + 8, window.WindowY + i * kMemberRow + 8, face,
                                face.BoundsRect());
    }
}

// Half the cost is rounded up, so 5 SP become 3 and a cost of 1 stays 1. The sum is taken in 64
// bits because adding 1 to the largest int32_t would overflow.
int32_t HalvedCost(const TZavgPlayerItem& hero, int32_t cost) {
    return hero.HalfSPCost() ? static_cast<int32_t>((int64_t{cost} + 1) / 2) : cost;
}

// Counts 6 pixels for each byte, not for each character. The cap of 1000 bytes keeps the result at
// 6000 or less, whatever the length of the text.
int32_t TextWidth(const std::string& text) {
    return 6 * static_cast<int32_t>(std::min<size_t>(text.size(), 1000));
}

} // namespace

// ---------------------------------------------------------------- the status windows

void TZavMenuStatusWindow1::Open() {
    Setup(88, 0, 232, 240, false);
    const TZavgPartyInfo& party = *ZavgPartyInfo;
    const TZavVocabulary& words = *DbVocabulary;
    for (int32_t i = 0; i < party.MemberCount(); ++i) {
        const TZavgPlayerItem& hero = *party.Member(i);
        const int32_t y0 = i * kMemberRow;
        DrawText(64, y0 + 8, hero.DisplayName(), 0, true);
        DrawText(152, y0 + 8, hero.Title(), 0, true);
        DrawText(64, y0 + 24, words.ShortLevel, kLabelColour, true);
        DrawText(64, y0 + 40, words.ShortExp, kLabelColour, true);
        DrawText(170, y0 + 24, words.ShortHP, kLabelColour, true);
        DrawText(170, y0 + 40, words.ShortSP, kLabelColour, true);
        DrawText(76, y0 + 24, FormatNumber("%2d", hero.Level), 0, true);
        DrawText(106, y0 + 24, hero.TopConditionName(), hero.TopConditionColor(), true);
        // At the highest level there is no next threshold to show. The dashes take the same 13
        // characters as two six-digit numbers with a slash, so the column keeps its width.
        const std::string exp =
            hero.Level < hero.MaxLevel()
                ? FormatNumber("%6d", hero.Exp) + FormatNumber("/%6d", hero.ExpForNextLevel())
                : "------/------";
        DrawText(76, y0 + 40, exp, 0, true);
        DrawText(182, y0 + 24, FormatNumber("%3d", hero.HP), hero.HPColor(), true);
        DrawText(182, y0 + 40, FormatNumber("%3d", hero.SP), hero.SPColor(), true);
        DrawText(200, y0 + 24, FormatNumber("/%3d", hero.MaxHP()), 0, true);
        DrawText(200, y0 + 40, FormatNumber("/%3d", hero.MaxSP()), 0, true);
    }
    MemberCursor(*this, 160);
}

void TZavMenuStatusWindow1::Draw() {
    TZavWindow::Draw();
    DrawFaces(*this);
}

// Prepares the target screen with one cursor cell per member. The two small windows stay empty
// here; WriteUseInfo fills them once the item or skill is known. CoverWholeParty and CoverOnly
// change the cells set here, so they must be called after this.
void TZavMenuStatusWindow2::Open() {
    NameWindow.Setup(0, 0, 136, 32, false);
    CountWindow.Setup(0, 32, 136, 32, false);
    Setup(136, 0, 184, 240, false);
    MemberCursor(*this, 112);
    Refresh();
}

void TZavMenuStatusWindow2::Refresh() {
    TZavWindow::Refresh();
    const TZavgPartyInfo& party = *ZavgPartyInfo;
    const TZavVocabulary& words = *DbVocabulary;
    for (int32_t i = 0; i < party.MemberCount(); ++i) {
        const TZavgPlayerItem& hero = *party.Member(i);
        const int32_t y0 = i * kMemberRow;
        DrawText(64, y0 + 8, hero.DisplayName(), 0, true);
        DrawText(64, y0 + 24, words.ShortLevel, kLabelColour, true);
        DrawText(122, y0 + 24, words.ShortHP, kLabelColour, true);
        DrawText(122, y0 + 40, words.ShortSP, kLabelColour, true);
        DrawText(76, y0 + 24, FormatNumber("%2d", hero.Level), 0, true);
        DrawText(64, y0 + 40, hero.TopConditionName(), hero.TopConditionColor(), true);
        DrawText(134, y0 + 24, FormatNumber("%3d", hero.HP), hero.HPColor(), true);
        DrawText(134, y0 + 40, FormatNumber("%3d", hero.SP), hero.SPColor(), true);
        DrawText(152, y0 + 24, FormatNumber("/%3d", hero.MaxHP()), 0, true);
        DrawText(152, y0 + 40, FormatNumber("/%3d", hero.MaxSP()), 0, true);
    }
}

// Turns the cursor into a single cell over all rows. The last row needs no gap below it, hence the
// 10 pixels off (58 - 48): three members give 3 * 58 - 10 = 164.
void TZavMenuStatusWindow2::CoverWholeParty() {
    CellHeight = ZavgPartyInfo->MemberCount() * kMemberRow - 10;
    ItemCount = 1;
}

// Pins the cursor to one member's row; member 2 starts at 2 * 58 + 8 = 124. With a single item the
// cursor index no longer tells which member is meant, so a skill on its user takes the target from
// SkillUser and not from TargetMember.
void TZavMenuStatusWindow2::CoverOnly(int32_t member) {
    ContentTop = member * kMemberRow + 8;
    ItemCount = 1;
}

void TZavMenuStatusWindow2::Hide() {
    NameWindow.Hide();
    CountWindow.Hide();
    TZavWindow::Hide();
}

void TZavMenuStatusWindow2::Draw() {
    NameWindow.Draw();
    CountWindow.Draw();
    TZavWindow::Draw();
    DrawFaces(*this);
}

// ---------------------------------------------------------------- teleport and end windows

void TZavTeleportWindow::Open() {
    Columns = 2;
    Setup(0, 160, 320, 80, false);
    // Entry 0 of ZavgTeleport is left out of the list: with 4 entries the window has 3 rows, and
    // row 0 stands for entry 1. DrawItem and UpdateTeleportList both add the 1 back, so the three
    // places must change together.
    ItemCount = ZavgTeleport->Count() - 1;
    SetActive(true);
    Refresh();
}

void TZavTeleportWindow::DrawItem(int32_t x, int32_t y, int32_t index) {
    const int32_t mapId = ZavgTeleport->ByIndex(index + 1).MapId;
    DrawText(x, y, MapTree->ById(mapId).Name, 0, false);
}

// Both windows are as wide as their text plus 8 pixels on either side, and centred on x = 160. A
// prompt of 20 bytes gives 20 * 6 + 16 = 136 pixels, starting at 160 - 68 = 92. Yes is drawn in
// the first row, and UpdateEndConfirmation relies on that order.
void TZavEndWindow::Open() {
    const TZavVocabulary& words = *DbVocabulary;
    const int32_t promptWidth = TextWidth(words.EndGamePrompt) + 16;
    PromptWindow.Setup(160 - promptWidth / 2, 72, promptWidth, 32, false);
    PromptWindow.DrawText(8, 8, words.EndGamePrompt, 0, true);
    const int32_t width = std::max(TextWidth(words.TermYes), TextWidth(words.TermNo)) + 16;
    Setup(160 - width / 2, 120, width, 48, false);
    DrawText(8, 8, words.TermYes, 0, true);
    DrawText(8, 24, words.TermNo, 0, true);
    SetActive(true);
}

void TZavEndWindow::Hide() {
    PromptWindow.Hide();
    TZavWindow::Hide();
}

void TZavEndWindow::Update() {
    PromptWindow.Update();
    TZavWindow::Update();
}

void TZavEndWindow::Draw() {
    PromptWindow.Draw();
    TZavWindow::Draw();
}

// ---------------------------------------------------------------- the equipment screen

TZavgPlayerItem& TZavEquipWindow::Hero() const {
    return ZavgPlayer->ById(EquipHero);
}

// EquipHero and the slot are set before the windows are built, because the parameter and slot
// windows read the hero through their owner when they refresh. The slot window gets the cursor
// first; the candidate list receives it only when ChooseSlot accepts a slot.
void TZavEquipWindow::Open(int32_t heroId) {
    EquipHero = heroId;
    Columns = 2;
    EquipSlotIndex = 0;
    HelpWindow.Setup(0, 0, 320, 32, false);
    ParameterWindow.SetupAndRefresh(0, 32, 124, 96, false);
    SlotWindow.SetupAndRefresh(124, 32, 196, 96, false);
    SlotWindow.SetActive(true);
    ParameterWindow.Refresh();
    SlotWindow.Refresh();
    SetupAndRefresh(0, 128, 320, 112, false);
}

int32_t TZavEquipWindow::CandidateAtCursor() const {
    return Hero().EquipCandidate(EquipSlotIndex, ItemIndex);
}

void TZavEquipWindow::DrawItem(int32_t x, int32_t y, int32_t index) {
    const int32_t itemId = Hero().EquipCandidate(EquipSlotIndex, index);
    // The last row stands for emptying the slot.
    if (itemId == 0) return;
    DrawText(x, y, DbItem->ById(itemId).Name, 0, false);
    DrawText(x + 120, y, FormatNumber(": %2d", ZavgPartyInfo->ItemQuantity(itemId)), 0, false);
}

// Refills the candidates for the current hero and slot, with the cursor back at the top. Fixed
// equipment gives an empty list, which is why UpdateHelp compares ItemIndex with ItemCount before
// it asks for a candidate.
void TZavEquipWindow::Refresh() {
    ItemIndex = 0;
    TopRow = 0;
    const TZavgPlayerItem& hero = Hero();
    ItemCount = hero.FixedEquipment() ? 0 : hero.EquipCandidateCount(EquipSlotIndex);
    TZavWindow::Refresh();
    UpdateHelp();
}

void TZavEquipWindow::UpdateHelp() {
    int32_t itemId = 0;
    // The window that holds the cursor decides what is described: the item worn in the slot, or
    // else the candidate. Id 0, an empty slot or the row that empties it, clears the help text.
    if (SlotWindow.CursorActive)
        itemId = Hero().EquipmentAt(SlotWindow.ItemIndex);
    else if (ItemIndex < ItemCount)
        itemId = CandidateAtCursor();
    HelpWindow.SetText(itemId > 0 ? DbItem->ById(itemId).Description : std::string());
}

void TZavEquipWindow::Hide() {
    HelpWindow.Hide();
    ParameterWindow.Hide();
    SlotWindow.Hide();
    TZavWindow::Hide();
}

void TZavEquipWindow::Draw() {
    TZavWindow::Draw();
    HelpWindow.Draw();
    ParameterWindow.Draw();
    SlotWindow.Draw();
}

// Puts back every slot, not just the one being tried on. SavedEquipment is filled when ChooseSlot
// hands the cursor to the candidates, so this is meaningful only from then on.
void TZavEquipWindow::RestoreSaved() {
    TZavgPlayerItem& hero = Hero();
    for (int32_t slot = 0; slot < TZavgPlayerItem::kSlots; ++slot)
        hero.SetEquipment(slot, SavedEquipment[slot]);
}

void TZavEquipWindow::Update() {
    TZavWindow::Update();
    UpdateHelp();
    SlotWindow.Update();

    // The preview really writes the candidate into the hero's slot, so that the effective values
    // can be read from the hero. The saved equipment goes back first, so each preview starts from
    // what was worn and not from the previous candidate. Until ChooseCandidate restores it, the
    // hero's slots do not show the true equipment.
    if (CursorActive && ItemIndex != PreviewIndex) {
        PreviewIndex = ItemIndex;
        RestoreSaved();
        Hero().SetEquipment(EquipSlotIndex, CandidateAtCursor());
        ParameterWindow.DrawPreview();
    }

    // Only one of the two handlers runs in a frame. Otherwise the press that opens the candidate
    // list in ChooseSlot would at once also choose its first candidate.
    if (SlotWindow.CursorActive)
        ChooseSlot();
    else if (CursorActive)
        ChooseCandidate();
}

void TZavEquipWindow::ChooseSlot() {
    TZavgSystem& system = *ZavgSystem;
    // The slot cursor has moved, so the candidates are rebuilt for the new slot before a press is
    // handled.
    if (SlotWindow.ItemIndex != EquipSlotIndex) {
        EquipSlotIndex = SlotWindow.ItemIndex;
        Refresh();
    }
    if (Pressed(ibDecision)) {
        if (Hero().FixedEquipment()) {
            PlayBuzzer();
        } else {
            PlayDecision();
            // The copy has to be taken before the first preview changes the slots, since both ways
            // out of the candidate list restore from it.
            SavedEquipment = Hero().EquipmentSlots;
            SlotWindow.SetActive(false);
            SetActive(true);
            // No row has index -1, so the next Update sees a difference and previews the first
            // candidate without waiting for the cursor to move.
            PreviewIndex = -1;
        }
    } else if (Pressed(ibCancel)) {
        PlayCancel();
        // Hiding the window is the signal to leave: the scene checks IsShown after each Update and
        // goes back to the main screen.
        Hide();
    } else if (Pressed(ibRight | ibLeft) && ZavgPartyInfo->MemberCount() >= 2) {
        Play(system.CursorSound());
        SwitchHero(Pressed(ibRight));
    }
}

// Steps through the party in a circle. Going back adds count - 1 instead of subtracting 1, which
// keeps the remainder from turning negative: with 4 members, place 0 goes to 3 % 4 = 3, and place
// 3 goes on to 4 % 4 = 0. The caller makes sure there are at least two members, so the divisor is
// never 0.
void TZavEquipWindow::SwitchHero(bool next) {
    const TZavgPartyInfo& party = *ZavgPartyInfo;
    const int32_t count = party.MemberCount();
    int32_t place = 0;
    for (int32_t i = 0; i < count; ++i)
        if (party.MemberId(i) == EquipHero) place = i;
    // The windows are rebuilt between the fades, so the change of hero is not seen halfway.
    scene_.FadeOut(kFadeStep);
    EquipHero = party.MemberId((place + (next ? 1 : count - 1)) % count);
    ParameterWindow.Refresh();
    SlotWindow.Refresh();
    Refresh();
    scene_.FadeIn(kFadeStep);
}

void TZavEquipWindow::ChooseCandidate() {
    if (Pressed(ibDecision)) {
        PlayDecision();
        // The choice is read before anything is reset, because Refresh moves ItemIndex back to 0
        // and would make this the first candidate.
        const int32_t chosen = CandidateAtCursor();
        SetCursorVisible(false);
        SlotWindow.SetActive(true);
        // The preview is undone before Equip, so that the real change starts from the equipment
        // the hero wore and not from the item tried on.
        RestoreSaved();
        Hero().Equip(EquipSlotIndex, chosen);
        Refresh();
        ParameterWindow.Refresh();
        SlotWindow.Refresh();
    } else if (Pressed(ibCancel)) {
        PlayCancel();
        SetCursorVisible(false);
        SlotWindow.SetActive(true);
        // Cancelling puts the worn equipment back. The values in Remembered still fit it, so the
        // parameter window needs only its preview column redrawn, not a full refresh.
        RestoreSaved();
        Refresh();
        ParameterWindow.DrawPreview();
    }
}

void TZavEquipSubWindow1::Refresh() {
    TZavWindow::Refresh();
    const TZavgPlayerItem& hero = owner_.Hero();
    // These values are the baseline DrawPreview compares with. Refresh must therefore run only
    // while the hero wears the real equipment; during a preview it would take the tried-on values
    // as the old ones.
    Remembered = {hero.EffectiveAttack(), hero.EffectiveDefense(), hero.EffectiveSpirit(),
                  hero.EffectiveAgility()};
    const TZavVocabulary& words = *DbVocabulary;
    DrawText(8, 8, hero.DisplayName(), 0, true);
    const std::string* labels[] = {&words.TermAttack, &words.TermDefense, &words.TermSpirit,
                                   &words.TermAgility};
    for (int32_t row = 0; row < 4; ++row) {
        const int32_t y = 24 + 16 * row;
        DrawText(8, y, *labels[row], kLabelColour, true);
        DrawText(68, y, FormatNumber("%3d", Remembered[row]), 0, true);
        DrawText(86, y, "->", kLabelColour, true);
    }
    DrawPreview();
}

// Redraws only the column of new values: 18 pixels for three digits of 6, and 64 for four rows of
// 16. The old digits are wiped from the contents and the background is copied back over them in
// the composed image, since new digits would otherwise be drawn on top of old ones. Without an
// active candidate list the column stays blank.
void TZavEquipSubWindow1::DrawPreview() {
    const TRect column{98, 24, 116, 88};
    ContentsSheet.FillRect(column, 0);
    ComposedSheet.CopyFrom(column.Left, column.Top, BackgroundSheet, column);
    if (!owner_.CursorActive) return;
    const TZavgPlayerItem& hero = owner_.Hero();
    const int32_t now[] = {hero.EffectiveAttack(), hero.EffectiveDefense(),
                           hero.EffectiveSpirit(), hero.EffectiveAgility()};
    for (int32_t row = 0; row < 4; ++row) {
        // A value above the baseline gets the rise colour, one below it the disabled colour, and
        // an equal one the normal colour: 40 against a remembered 35 counts as a rise.
        const int32_t colour = now[row] > Remembered[row]   ? kRiseColour
                               : now[row] < Remembered[row] ? kDisabledColour
                                                            : 0;
        DrawText(98, 24 + 16 * row, FormatNumber("%3d", now[row]), colour, true);
    }
}

void TZavEquipSubWindow2::Refresh() {
    TZavWindow::Refresh();
    const TZavgPlayerItem& hero = owner_.Hero();
    const TZavVocabulary& words = *DbVocabulary;
    // One label per slot, in slot order, so the table must have at least kSlots entries. For a
    // hero with two weapons the second slot is named as a weapon too instead of a shield.
    const std::string* labels[] = {&words.TermWeapon,
                                   hero.TwoWeapons() ? &words.TermWeapon : &words.TermShield,
                                   &words.TermArmor, &words.TermHelmet, &words.TermAccessory};
    for (int32_t slot = 0; slot < TZavgPlayerItem::kSlots; ++slot)
        DrawText(8, 8 + 16 * slot, *labels[slot], kLabelColour, true);
    for (int32_t slot = 0; slot < TZavgPlayerItem::kSlots; ++slot)
        if (const int32_t itemId = hero.EquipmentAt(slot))
            DrawText(68, slot * 16 + 8, DbItem->ById(itemId).Name, 0, true);
}

// ---------------------------------------------------------------- the scene

TZavMenuScene::TZavMenuScene() {
    Reset();
}

// Clearing Started makes the next Update run Start, which builds the main screen anew. It also
// stops Draw, so a scene that was left paints nothing more.
void TZavMenuScene::Reset() {
    TZavScene::Reset();
    Started = 0;
    for (TZavWindow* window :
         std::initializer_list<TZavWindow*>{&CommandWindow, &GoldWindow, &StatusWindow,
                                            &TargetWindow, &ItemWindow, &SkillWindow,
                                            &TeleportWindow, &EquipWindow, &EndWindow})
        window->Hide();
}

// Shows the bare background at once, without waiting for the next frame's Draw. The screen changes
// call it after their fade-out, before the next window is opened.
void TZavMenuScene::Clear() {
    OrvaneDraw->Board->FillRect(kScreen, SystemGraphic->BackgroundColor());
    OrvaneDraw->Present();
}

void TZavMenuScene::Start() {
    Reset();
    OrvaneDraw->Board->Clear();
    OrvaneDraw->Present();
    MenuState = msMain;
    // Set only after Reset, which clears it; otherwise every Update would start the menu again.
    Started = 1;

    const TZavVocabulary& words = *DbVocabulary;
    CommandWindow.Setup(0, 0, 88, 96, false);
    CommandWindow.DrawText(8, 8, words.CmdItem, 0, true);
    CommandWindow.DrawText(8, 24, words.CmdSkill, 0, true);
    CommandWindow.DrawText(8, 40, words.CmdEquipment, 0, true);
    CommandWindow.DrawText(8, 56, words.CmdSave, ZavgSystem->AllowSave ? 0 : kDisabledColour,
                           true);
    CommandWindow.DrawText(8, 72, words.CmdEndGame, 0, true);
    CommandWindow.SetActive(true);
    GoldWindow.SetupAndRefresh(0, 208, 88, 32, false);
    StatusWindow.Open();
    TZavSaveFileScene& save = *ZavSaveFileScene;
    // Coming back from the save screen opened here, the cursor returns to the save command. The
    // mark is used up at once, so that the next ordinary opening does not land there too.
    if (save.FromMenu) {
        CommandWindow.SetIndex(cmSave);
        save.FromMenu = 0;
    }
    FadeIn(kFadeStep);
}

void TZavMenuScene::Leave() {
    LeaveFading(kFadeStep);
}

void TZavMenuScene::QuickLeave() {
    LeaveFading(kQuickFadeStep);
}

// The order matters: the fade runs while the scene still counts as started, then the board is
// emptied, and only then does Reset hide the windows. The request for the field comes last, and a
// caller that wants another scene must overwrite it afterwards, as the save command does.
void TZavMenuScene::LeaveFading(double step) {
    FadeOut(step);
    OrvaneDraw->Board->Clear();
    OrvaneDraw->Present();
    Reset();
    ZavgSystem->SceneRequest = snField;
}

void TZavMenuScene::Draw() {
    if (!Started) return;
    OrvaneDraw->Board->FillRect(kScreen, SystemGraphic->BackgroundColor());
    switch (MenuState) {
    case msMain:
        CommandWindow.Draw();
        GoldWindow.Draw();
        StatusWindow.Draw();
        break;
    case msItemList: ItemWindow.Draw(); break;
    case msItemTarget:
    case msSkillTarget: TargetWindow.Draw(); break;
    case msSkillList: SkillWindow.Draw(); break;
    case msTeleportList: TeleportWindow.Draw(); break;
    case msEquipment: EquipWindow.Draw(); break;
    case msEndConfirmation: EndWindow.Draw(); break;
    default: break;
    }
}

void TZavMenuScene::Update() {
    if (!Started) Start();
    switch (MenuState) {
    case msMain: UpdateMain(); break;
    case msItemList: UpdateItemList(); break;
    case msSkillList: UpdateSkillList(); break;
    case msItemTarget:
    case msSkillTarget: UpdateTarget(); break;
    case msTeleportList: UpdateTeleportList(); break;
    case msEquipment:
        EquipWindow.Update();
        // The equipment window closes itself on cancel, so its visibility is the only sign that
        // the player is done.
        if (!EquipWindow.IsShown()) BackToMain();
        break;
    case msEndConfirmation: UpdateEndConfirmation(); break;
    default: break;
    }
}

// The state changes while the screen is dark. The status window is opened afresh because items,
// skills or equipment may have changed the values drawn in it. Callers hide their own window,
// except for the target window, which is hidden here.
void TZavMenuScene::BackToMain() {
    FadeOut(kFadeStep);
    MenuState = msMain;
    TargetWindow.Hide();
    StatusWindow.Open();
    FadeIn(kFadeStep);
}

// The member in the status window's cursor row. That row is kept while the skill screens are open,
// so it also tells who uses and pays for a skill. The result may be null for an empty party;
// UpdateMain refuses that case, and so the skill screens can use the pointer without a check.
TZavgPlayerItem* TZavMenuScene::PickedHero() const {
    return ZavgPartyInfo->Member(StatusWindow.ItemIndex);
}

TZavgPlayerItem* TZavMenuScene::TargetMember() const {
    return ZavgPartyInfo->Member(TargetWindow.ItemIndex);
}

// ---------------------------------------------------------------- state 0, main

void TZavMenuScene::UpdateMain() {
    CommandWindow.Update();
    StatusWindow.Update();
    if (CommandWindow.CursorActive) {
        if (Pressed(ibCancel)) {
            PlayCancel();
            Leave();
        } else if (Pressed(ibDecision)) {
            switch (CommandWindow.ItemIndex) {
            case cmItem:
                PlayDecision();
                FadeOut(kFadeStep);
                Clear();
                MenuState = msItemList;
                ItemWindow.Open(0);
                FadeIn(kFadeStep);
                break;
            case cmSkill:
            case cmEquipment:
                PlayDecision();
                // The cursor moves to the members, but the command window keeps its ItemIndex,
                // from which the branch below learns whether a hero is picked for skills or for
                // equipment.
                CommandWindow.SetActive(false);
                StatusWindow.SetIndex(0);
                StatusWindow.SetActive(true);
                break;
            case cmSave:
                if (!ZavgSystem->AllowSave) {
                    PlayBuzzer();
                    break;
                }
                PlayDecision();
                // Leave requests the field, so the save scene has to be requested after it or the
                // request would be lost.
                Leave();
                ZavgSystem->SceneRequest = snSaveFile;
                ZavSaveFileScene->SaveMode = TZavSaveFileScene::kSave;
                ZavSaveFileScene->FromMenu = 1;
                break;
            default:
                PlayDecision();
                FadeOut(kFadeStep);
                Clear();
                MenuState = msEndConfirmation;
                EndWindow.Open();
                FadeIn(kFadeStep);
                break;
            }
        }
    } else if (StatusWindow.CursorActive) {
        if (Pressed(ibDecision)) {
            TZavgPlayerItem* hero = PickedHero();
            // Only skills demand a hero who can act; the equipment of a member who can't is still
            // open to change.
            const bool skills = CommandWindow.ItemIndex == cmSkill;
            // An empty party offers nobody to pick.
            if (!hero || (skills && !hero->CanAct())) {
                PlayBuzzer();
                return;
            }
            PlayDecision();
            // The cursor goes back to the commands before the sub-screen opens, so the main screen
            // is ready for a new command when the player returns.
            CommandWindow.SetActive(true);
            StatusWindow.SetCursorVisible(false);
            FadeOut(kFadeStep);
            Clear();
            if (skills) {
                MenuState = msSkillList;
                SkillWindow.Open(hero->Id);
            } else {
                MenuState = msEquipment;
                EquipWindow.Open(hero->Id);
            }
            FadeIn(kFadeStep);
        } else if (Pressed(ibCancel)) {
            PlayCancel();
            CommandWindow.SetActive(true);
            StatusWindow.SetCursorVisible(false);
        }
    }
}

// ---------------------------------------------------------------- the item list and its target

void TZavMenuScene::OpenItemList(bool restore) {
    ItemWindow.Open(0);
    // After the last item has been used up the list may be empty, and then there is no row to
    // return to.
    if (!restore || ItemWindow.ItemCount == 0) return;
    ItemWindow.SetTopRow(ItemTopRow);
    ItemWindow.SetIndex(ItemIndex);
    ItemWindow.UpdateHelp();
}

void TZavMenuScene::OpenSkillList(bool restore) {
    SkillWindow.Open(PickedHero()->Id);
    if (!restore || SkillWindow.ItemCount == 0) return;
    SkillWindow.SetTopRow(SkillTopRow);
    SkillWindow.SetIndex(SkillIndex);
    SkillWindow.UpdateHelp();
}

void TZavMenuScene::UpdateItemList() {
    ItemWindow.Update();
    if (Pressed(ibDecision)) {
        const int32_t itemId = ItemWindow.SelectedItem();
        if (!ZavgPartyInfo->ItemUsable(itemId)) {
            PlayBuzzer();
            return;
        }
        // An id other than 0 marks that an item is in use; PaySkillCost and SkillUser read it to
        // tell an item's skill from one picked in the skill list.
        MenuUsedItem = itemId;
        PlayDecision();
        const TZavItemItem& item = DbItem->ById(itemId);
        switch (item.ItemType) {
        case itSkillItem:
            MenuUsedSkill = item.SkillId;
            // A normal skill enters the target screen directly, because UseSkillByType would open
            // it as a skill's target and not as an item's: the item's count would not be shown,
            // and cancel would lead to the skill list. The other kinds need no target and take the
            // shared path.
            if (DbSkill->ById(MenuUsedSkill).SkillType != stNormal)
                UseSkillByType();
            else
                EnterTarget(msItemTarget);
            break;
        case itSwitchItem: UseSwitchItem(); break;
        default: EnterTarget(msItemTarget); break;
        }
    } else if (Pressed(ibCancel)) {
        PlayCancel();
        ItemWindow.Hide();
        BackToMain();
    }
}

// Opens the target screen for an item or a skill. The list's scroll position and cursor are noted
// before it is hidden, so that cancel can return to the same row. The cursor's shape is set after
// TargetWindow.Open, which would reset it to one cell per member.
void TZavMenuScene::EnterTarget(State state) {
    FadeOut(kFadeStep);
    Clear();
    MenuState = state;
    if (state == msItemTarget) {
        ItemTopRow = ItemWindow.TopRow;
        ItemIndex = ItemWindow.ItemIndex;
        ItemWindow.Hide();
    } else {
        SkillTopRow = SkillWindow.TopRow;
        SkillIndex = SkillWindow.ItemIndex;
        SkillWindow.Hide();
    }
    TargetWindow.Open();
    // Null for a skill from the skill list. The skill's scope counts in that case and for an item
    // that casts a skill; medicine has a target flag of its own.
    const TZavItemItem* item = state == msItemTarget ? &DbItem->ById(MenuUsedItem) : nullptr;
    if (item && item->ItemType == itMedicine && item->TargetAll == 1)
        TargetWindow.CoverWholeParty();
    if (!item || item->ItemType == itSkillItem) {
        const uint8_t scope = DbSkill->ById(MenuUsedSkill).Scope;
        if (scope == scAllAllies) TargetWindow.CoverWholeParty();
        if (scope == scUser) TargetWindow.CoverOnly(StatusWindow.ItemIndex);
    }
    WriteUseInfo();
    FadeIn(kFadeStep);
}

// Fills the two small windows from MenuState, which must already name the target screen when this
// is called. An item shows how many are left, a skill its SP cost. It is called again after each
// successful use to keep the count current.
void TZavMenuScene::WriteUseInfo() {
    TZavWindow& name = TargetWindow.NameWindow;
    TZavWindow& count = TargetWindow.CountWindow;
    name.Refresh();
    count.Refresh();
    const TZavVocabulary& words = *DbVocabulary;
    if (MenuState == msItemTarget) {
        name.DrawText(8, 8, DbItem->ById(MenuUsedItem).Name, 0, true);
        count.DrawText(8, 8, words.ItemPossessed, kLabelColour, true);
        count.DrawText(116, 8, FormatNumber("%2d", ZavgPartyInfo->ItemQuantity(MenuUsedItem)), 0,
                       true);
    } else {
        const TZavSkillItem& skill = DbSkill->ById(MenuUsedSkill);
        name.DrawText(8, 8, skill.Name, 0, true);
        count.DrawText(8, 8, words.TermSPCost, kLabelColour, true);
        count.DrawText(110, 8, FormatNumber("%3d", skill.SPCost), 0, true);
    }
    TargetWindow.SetActive(true);
}

// A use leaves this screen open, so the player can go on with the same item or skill until cancel.
// Quantity and SP are therefore checked again at every press and not just on entry.
void TZavMenuScene::UpdateTarget() {
    TargetWindow.Update();
    const bool item = MenuState == msItemTarget;
    if (Pressed(ibDecision)) {
        if (item)
            UseItemOnTarget();
        else
            UseSkillOnTarget();
    } else if (Pressed(ibCancel)) {
        PlayCancel();
        FadeOut(kFadeStep);
        TargetWindow.Hide();
        ReturnToList(item);
        FadeIn(kFadeStep);
    }
}

void TZavMenuScene::ReturnToList(bool items) {
    MenuState = items ? msItemList : msSkillList;
    if (items)
        OpenItemList(true);
    else
        OpenSkillList(true);
}

// ---------------------------------------------------------------- the skill list and its target

void TZavMenuScene::UpdateSkillList() {
    SkillWindow.Update();
    if (Pressed(ibDecision)) {
        const int32_t skillId = SkillWindow.SelectedSkill();
        if (!PickedHero()->CanUseSkill(skillId)) {
            PlayBuzzer();
            return;
        }
        // Clears an item left from an earlier use. Otherwise the skill would be paid for with that
        // item instead of the hero's SP.
        MenuUsedItem = 0;
        MenuUsedSkill = skillId;
        PlayDecision();
        UseSkillByType();
    } else if (Pressed(ibCancel)) {
        PlayCancel();
        SkillWindow.Hide();
        BackToMain();
    }
}

// Reached from both lists. Only a normal skill goes on to a target and only a teleport to the list
// of places; escape and switch skills take effect at once and leave the menu.
void TZavMenuScene::UseSkillByType() {
    switch (DbSkill->ById(MenuUsedSkill).SkillType) {
    case stNormal: EnterTarget(msSkillTarget); break;
    case stTeleport:
        FadeOut(kFadeStep);
        Clear();
        // Either list may have led here, so both positions are noted; ReturnToList later restores
        // the one that MenuUsedItem points to.
        ItemTopRow = ItemWindow.TopRow;
        ItemIndex = ItemWindow.ItemIndex;
        SkillTopRow = SkillWindow.TopRow;
        SkillIndex = SkillWindow.ItemIndex;
        ItemWindow.Hide();
        SkillWindow.Hide();
        MenuState = msTeleportList;
        TeleportWindow.Open();
        FadeIn(kFadeStep);
        break;
    case stEscape: UseEscapeSkill(); break;
    case stSwitch: UseSwitchSkill(); break;
    default: break;
    }
}

// ---------------------------------------------------------------- the teleport list, the end

void TZavMenuScene::UpdateTeleportList() {
    TeleportWindow.Update();
    if (Pressed(ibDecision)) {
        // With no destinations the cursor stands on no row, and a press does nothing.
        if (TeleportWindow.ItemIndex < TeleportWindow.ItemCount)
            TravelToDestination(TeleportWindow.ItemIndex + 1);
    } else if (Pressed(ibCancel)) {
        PlayCancel();
        FadeOut(kFadeStep);
        TeleportWindow.Hide();
        ReturnToList(MenuUsedItem != 0);
        FadeIn(kFadeStep);
    }
}

void TZavMenuScene::UpdateEndConfirmation() {
    EndWindow.Update();
    if (Pressed(ibDecision)) {
        PlayDecision();
        // Row 0 is yes. No takes the same way back to the main screen as cancel, only with the
        // decision sound.
        if (EndWindow.ItemIndex == 0) {
            ZavgSystem->FadeOutMusic(kEndMusicFadeMs);
            QuickLeave();
            OrvaneDraw->Reset();
        }
        EndWindow.Hide();
        BackToMain();
    } else if (Pressed(ibCancel)) {
        PlayCancel();
        EndWindow.Hide();
        BackToMain();
    }
}

// ---------------------------------------------------------------- using items and skills

bool TZavMenuScene::ApplyMedicine(TZavgPlayerItem& member) {
    const TZavItemItem& item = DbItem->ById(MenuUsedItem);
    // A refusal counts as no effect: when no member is affected, the caller sounds the buzzer and
    // keeps the item.
    if (!item.UsableBy(member.Id) || (item.OnlyOnDead && member.HP > 0)) return false;
    // Remembered to notice a revival further down. The 1 taken off there is the point a revived
    // member already has: an amount of 95 adds 94 more, and an amount of 0 adds nothing.
    const int32_t hpBefore = member.HP;
    // Percentage and fixed points add up, with the fraction dropped: 30 % of 255 HP is 76, and 20
    // points make it 96. The product is formed in 64 bits and clamped to the int32_t range before
    // it is handed on.
    const int64_t hpAmount = int64_t{member.MaxHP()} * item.HPPercent / 100 + item.HPPoints;
    const auto clamp = [](int64_t value) {
        return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
    };
    bool affected = false;
    if (item.HPPercent > 0 || item.HPPoints > 0)
        affected |= member.GainHP(clamp(hpAmount)) > 0;
    if (item.SPPercent > 0 || item.SPPoints > 0)
        affected |= member.GainSP(clamp(int64_t{member.MaxSP()} * item.SPPercent / 100 +
                                        item.SPPoints)) > 0;
    for (int32_t id = 1; id <= DbStatus->Count(); ++id)
        if (item.ConditionFlag(id) && member.GetConditionTurns(id) > 0) {
            member.RemoveCondition(id);
            affected = true;
        }
    // A revived member ends with what the item heals.
    if (hpBefore == 0 && member.HP > 0) member.GainHP(clamp(std::max<int64_t>(0, hpAmount - 1)));
    return affected;
}

void TZavMenuScene::UseItemOnTarget() {
    TZavgPartyInfo& party = *ZavgPartyInfo;
    // The screen stays open after a use, so the last one may already be gone.
    if (party.ItemQuantity(MenuUsedItem) == 0) {
        PlayBuzzer();
        return;
    }
    const TZavItemItem& item = DbItem->ById(MenuUsedItem);
    TZavgPlayerItem* target = TargetMember();
    bool used = false;
    switch (item.ItemType) {
    // The skill path does its own buzzer, payment and redrawing, so this returns at once; going on
    // would charge the item a second time.
    case itSkillItem: UseSkillOnTarget(); return;
    case itMedicine:
        if (item.TargetAll == 0 && target) used = ApplyMedicine(*target);
        // The |= calls ApplyMedicine for each member even after one has been affected. A
        // short-circuiting || would stop treating the party at the first success.
        if (item.TargetAll == 1)
            for (int32_t i = 0; i < party.MemberCount(); ++i)
                used |= ApplyMedicine(*party.Member(i));
        break;
    case itSkillBook:
        if (target && item.UsableBy(target->Id) && target->HP > 0 &&
            !target->KnowsSkill(item.SkillId)) {
            target->LearnSkill(item.SkillId);
            used = true;
        }
        break;
    case itSeed:
        if (target && item.UsableBy(target->Id) && target->HP > 0) {
            // The position in this table is the parameter number ChangeBonus receives, from 0 for
            // maximum HP to 5 for agility, so the order must not change.
            const int32_t gains[] = {item.MaxHPGain,    item.MaxSPGain,   item.AttackGain,
                                     item.DefenseGain,  item.SpiritGain,  item.AgilityGain};
            for (int32_t p = 0; p < 6; ++p)
                target->ChangeBonus(p, gains[p]);
            used = true;
        }
        break;
    default: break;
    }
    // Without an effect nothing is consumed. The item is taken only past this point, after which
    // the members' values and the remaining count are drawn again.
    if (!used) {
        PlayBuzzer();
        return;
    }
    Play(ZavgSystem->ItemUseSound());
    party.UseItem(MenuUsedItem);
    TargetWindow.Refresh();
    WriteUseInfo();
}

// Finds whose abilities a skill works with. From the skill list it is the picked hero; for an item
// it is the member of the highest level who may use the item and can act. Only a higher level
// replaces the choice, so a tie goes to the one earlier in the party: of levels 12, 15 and 15 the
// second member is taken.
TZavgPlayerItem& TZavMenuScene::SkillUser() const {
    if (!MenuUsedItem) return *PickedHero();
    const TZavgPartyInfo& party = *ZavgPartyInfo;
    const TZavItemItem& item = DbItem->ById(MenuUsedItem);
    TZavgPlayerItem* user = nullptr;
    for (int32_t i = 0; i < party.MemberCount(); ++i) {
        TZavgPlayerItem& member = *party.Member(i);
        if (item.UsableBy(member.Id) && member.CanAct() && (!user || member.Level > user->Level))
            user = &member;
    }
    // The item was usable only because such a member exists.
    ASSERT_TRUE_OR_FAIL(user != nullptr);
    return *user;
}

bool TZavMenuScene::ApplySkill(TZavgPlayerItem& user, TZavgPlayerItem& member) {
    const TZavSkillItem& skill = DbSkill->ById(MenuUsedSkill);
    // The effect is worked out once, before the member changes, and the same figure then serves
    // HP, SP and a revival.
    const int32_t x = user.SkillEffect(MenuUsedSkill, member);
    const int32_t hpBefore = member.HP;
    bool affected = false;
    if (skill.AffectsHP) affected |= member.GainHP(x) > 0;
    if (skill.AffectsSP) affected |= member.GainSP(x) > 0;
    for (int32_t id = 1; id <= DbStatus->Count(); ++id)
        if (skill.ConditionFlag(id) && member.GetConditionTurns(id) > 0) {
            member.RemoveCondition(id);
            affected = true;
        }
    // Removing a condition above can bring a member back from 0 HP. For a skill that affects HP
    // the effect is in points, so 50 adds 49 to the point already there; otherwise it is a
    // percentage of the maximum, so 30 with 200 HP adds 60 - 1 = 59.
    if (hpBefore == 0 && member.HP > 0) {
        const int64_t revived =
            skill.AffectsHP ? int64_t{x} - 1 : int64_t{x} * member.MaxHP() / 100 - 1;
        member.GainHP(static_cast<int32_t>(std::clamp<int64_t>(revived, INT32_MIN, INT32_MAX)));
    }
    return affected;
}

// An item pays for the skill it casts, and nobody loses SP. Otherwise the picked hero pays, at
// half the cost when HalfSPCost holds.
void TZavMenuScene::PaySkillCost() {
    if (MenuUsedItem) {
        ZavgPartyInfo->UseItem(MenuUsedItem);
        return;
    }
    TZavgPlayerItem& user = *PickedHero();
    user.LoseSP(HalvedCost(user, DbSkill->ById(MenuUsedSkill).SPCost));
}

void TZavMenuScene::UseSkillOnTarget() {
    TZavgPlayerItem& user = SkillUser();
    // Checked at every use, because the previous one has lowered the hero's SP. For an item,
    // UseItemOnTarget has already checked the quantity.
    if (!MenuUsedItem && !user.CanUseSkill(MenuUsedSkill)) {
        PlayBuzzer();
        return;
    }
    const TZavSkillItem& skill = DbSkill->ById(MenuUsedSkill);
    const TZavgPartyInfo& party = *ZavgPartyInfo;
    bool affected = false;
    // Only a skill for one ally looks at the target cursor. With no member there, nothing is
    // affected and the buzzer sounds below.
    switch (skill.Scope) {
    case scUser: affected = ApplySkill(user, user); break;
    case scOneAlly:
        if (TZavgPlayerItem* target = TargetMember()) affected = ApplySkill(user, *target);
        break;
    case scAllAllies:
        for (int32_t i = 0; i < party.MemberCount(); ++i)
            affected |= ApplySkill(user, *party.Member(i));
        break;
    default: break;
    }
    if (!affected) {
        PlayBuzzer();
        return;
    }
    const TZavAnimationTiming& timings = DbAnimation->ById(skill.BattleAnimation).Timings;
    // Only the first sound of the battle animation is played; timings whose file name is "(OFF)"
    // are passed over. An animation without any sound leaves the use silent.
    for (int32_t i = 0; i < timings.Count(); ++i)
        if (const TZavSound& sound = timings.ItemAt(i)->Sound; sound.FileName != "(OFF)") {
            Play(sound);
            break;
        }
    // Paid only now, after the effect is certain, and before the redraw, so that the new SP or
    // item count is shown.
    PaySkillCost();
    TargetWindow.Refresh();
    WriteUseInfo();
}

void TZavMenuScene::UseSwitchItem() {
    ZavgPartyInfo->UseItem(MenuUsedItem);
    ZavgSystem->SetSwitch(DbItem->ById(MenuUsedItem).SwitchId, true);
    // The events choose their pages again after the switch is set, so the map already reflects it
    // when the field returns.
    ZavgMap->Events.RefreshPages();
    Leave();
}

void TZavMenuScene::UseSwitchSkill() {
    const TZavSkillItem& skill = DbSkill->ById(MenuUsedSkill);
    Play(skill.Sound);
    // The skill may come from an item too, so the shared payment is used. It runs before Leave
    // hides the status window, whose cursor names the hero who pays.
    PaySkillCost();
    ZavgSystem->SetSwitch(skill.SwitchId, true);
    ZavgMap->Events.RefreshPages();
    Leave();
}

void TZavMenuScene::UseEscapeSkill() {
    Play(DbSkill->ById(MenuUsedSkill).Sound);
    PaySkillCost();
    // The menu fades out first, so the party is moved in the dark. The events are then set up for
    // the new place before the field fades in, or the first frames would show them not yet
    // updated.
    QuickLeave();
    ZavgTeleport->EscapeTarget().TravelTo();
    ZavFieldScene->RefreshEvents();
    ZavFieldScene->FadeIn(kFieldFadeStep);
}

// Takes the entry's number in ZavgTeleport, not the window's row: the caller passes row 2 as 3.
// Beyond that it follows the same order as UseEscapeSkill: pay, leave, travel, refresh the events,
// fade in.
void TZavMenuScene::TravelToDestination(int32_t index) {
    Play(DbSkill->ById(MenuUsedSkill).Sound);
    PaySkillCost();
    const TZavgTeleportItem& destination = ZavgTeleport->ByIndex(index);
    QuickLeave();
    destination.TravelTo();
    ZavFieldScene->RefreshEvents();
    ZavFieldScene->FadeIn(kFieldFadeStep);
}
