#include "GameWindows.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "Exception.h"
#include "GR_System.h"
#include "GameDataUnit.h"
#include "HelperUtils.h"
#include "IniFile.h"
#include "MultiInput.h"
#include "OrvaneDraw.h"
#include "ZD_Item.h"
#include "ZD_Skill.h"
#include "ZD_Vocabulary.h"
#include "ZGD_Party.h"
#include "ZGD_PartyInfo.h"
#include "ZGD_Player.h"
#include "ZGD_System.h"

namespace {

// Item rows are 16 pixels high and the ring's rows start 8 pixels down.
constexpr int32_t kRowHeight = 16;
constexpr int32_t kRingTop = 8;
// A scroll moves 4 pixels an update: a row takes 4 updates.
constexpr int32_t kScrollStep = 4;
// The cursor's picture changes every 10 frames, the arrows' every 20.
constexpr int32_t kCursorPhaseFrames = 10;
constexpr int32_t kArrowPhaseFrames = 20;

// Every pixel of a sheet of the same size, index 0 included.
void CopyPixels(TOrvaneSheet& target, const TOrvaneSheet& source) {
    for (int y = 0; y < source.GetHeight(); ++y)
        std::memcpy(target.RowPointer(y), source.RowPointer(y),
                    static_cast<size_t>(source.GetWidth()));
}

int32_t PartyGold() {
    return ZavgPartyInfo->Gold;
}

} // namespace

// ---------------------------------------------------------------- the window base

TZavWindow::TZavWindow() = default;

TRect TZavWindow::CursorRect(int32_t index) const {
    const int32_t row = index / Columns, column = index % Columns;
    const int32_t left = column * ColumnWidth + ContentLeft - 4;
    const int32_t top = (row - TopRow) * RowHeight + ContentTop;
    return {left, top, left + CellWidth + 8, top + CellHeight};
}

TRect TZavWindow::ItemRect(int32_t index) const {
    const int32_t row = index / Columns, column = index % Columns;
    const int32_t left = column * ColumnWidth + ContentLeft - 4;
    const int32_t top = row % (VisibleRows + 1) * RowHeight + ContentTop;
    return {left, top, left + CellWidth + 8, top + CellHeight};
}

void TZavWindow::DrawItemInRing(int32_t index) {
    if (!HasItem(index)) return;
    const TRect place = ItemRect(index);
    DrawItem(place.Left + 4, place.Top, index);
}

void TZavWindow::ScrollDown() {
    for (int32_t c = 0; c < Columns; ++c) {
        const int32_t index = (TopRow + VisibleRows) * Columns + c;
        ContentsSheet.FillRect(ItemRect(index), 0);
        DrawItemInRing(index);
    }
    TopRow += 1;
    ScrollOffset = -kRowHeight;
}

void TZavWindow::ScrollUp() {
    for (int32_t c = 0; c < Columns; ++c) {
        const int32_t index = (TopRow - 1) * Columns + c;
        ContentsSheet.FillRect(ItemRect(index), 0);
        DrawItemInRing(index);
    }
    TopRow -= 1;
    ScrollOffset = kRowHeight;
}

void TZavWindow::MoveCursor() {
    // An empty list has nothing to move over (and nothing to wrap by).
    if (ItemCount <= 0) return;
    const uint16_t keys = MultiInput->Repeated;
    if (Columns == 1) {
        if (ItemCount <= VisibleRows) {
            // All items fit: the cursor wraps.
            if (keys & ibDown) ItemIndex = (ItemIndex + 1) % ItemCount;
            if (keys & ibUp) ItemIndex = (ItemIndex + ItemCount - 1) % ItemCount;
        } else {
            if (keys & ibDown) ItemIndex = std::min(ItemCount - 1, ItemIndex + 1);
            if (keys & ibUp) ItemIndex = std::max(0, ItemIndex - 1);
        }
    } else {
        if ((keys & ibDown) && (ItemIndex < ItemCount - Columns || RowsBelow()))
            ItemIndex = std::min(ItemCount - 1, ItemIndex + Columns);
        if ((keys & ibUp) && ItemIndex >= Columns) ItemIndex = std::max(0, ItemIndex - Columns);
        if (keys & ibRight) ItemIndex = std::min(ItemCount - 1, ItemIndex + 1);
        if (keys & ibLeft) ItemIndex = std::max(0, ItemIndex - 1);
    }
    if (ItemIndex < 0) ItemIndex = 0;
    if (ItemIndex < TopRow * Columns) ScrollUp();
    if (ItemIndex >= (TopRow + VisibleRows) * Columns) ScrollDown();
}

void TZavWindow::ComposeScrolled() {
    CopyPixels(ComposedSheet, BackgroundSheet);
    const int32_t slot = TopRow % (VisibleRows + 1);
    // Where the view begins in the ring. It is not wrapped back: while a
    // scroll down brings the top row to the ring's first slot, the start lies
    // above the ring and the row leaving at the top shows as bare skin.
    const int32_t start = slot * kRowHeight + ScrollOffset;
    const int32_t first =
        std::min((VisibleRows + 1 - slot) * kRowHeight - ScrollOffset, VisibleRows * kRowHeight);
    ComposedSheet.CopyFrom(0, kRingTop, ContentsSheet,
                           Bounds(0, kRingTop + start, WindowWidth, first));
    // The rest of the view wraps to the ring's start.
    ComposedSheet.CopyFrom(0, kRingTop + first, ContentsSheet,
                           Bounds(0, kRingTop, WindowWidth, start - kRowHeight));
}

void TZavWindow::Refresh() {
    CopyPixels(ComposedSheet, BackgroundSheet);
    ContentsSheet.FillRect(ContentsSheet.BoundsRect(), 0);
    ContentsSheet.Transparent = true;
    for (int32_t k = 0; k < VisibleRows * Columns; ++k) {
        const int32_t index = TopRow * Columns + k;
        DrawItemInRing(index);
        DrawCell(index, false);
    }
}

void TZavWindow::Hide() {
    SetCursorVisible(false);
    OpenState = 0;
    Closing = 0;
    ComposedSheet.FreePixels();
    BackgroundSheet.FreePixels();
    ContentsSheet.FreePixels();
}

void TZavWindow::Close() {
    if (!IsShown()) return;
    Refresh();
    SetCursorVisible(false);
    OpenState = 0;
    Closing = 1;
}

void TZavWindow::Update() {
    ArrowBlink += 1;
    if (Closing >= 1 && Closing <= kCloseEnd)
        Closing += 1;
    else if (OpenState >= 1 && OpenState < kOpen)
        OpenState += 1;
    if (Closing == kCloseEnd) {
        // A window set up again while it closed goes on opening instead.
        if (OpenState == 0) Hide();
        Closing = 0;
    }
    if (!IsOpen() || !CursorVisible) return;

    if (ScrollOffset == 0) {
        if (CursorActive) {
            const int32_t before = ItemIndex;
            MoveCursor();
            if (ItemIndex != before) {
                ZavgSystem->PlaySound(ZavgSystem->CursorSound());
                DrawCell(before, false);
                CursorBlink = 0;
            }
        }
        if (CursorBlink % kCursorPhaseFrames == 0) DrawCell(ItemIndex, true);
        CursorBlink += 1;
    }
    // A scroll begun just now moves at once; no key is read until it ends.
    if (ScrollOffset != 0) {
        ScrollOffset = ScrollOffset < 0 ? std::min(0, ScrollOffset + kScrollStep)
                                        : std::max(0, ScrollOffset - kScrollStep);
        if (ScrollOffset == 0) {
            ComposeScrolled();
            CursorBlink = 0;
            // The next update draws the cursor.
            DrawCell(ItemIndex, false);
        }
    }
}

double TZavWindow::Squeeze() const {
    if (Closing == kCloseEnd) return 0.5;
    if (Closing >= 1 && Closing < kCloseEnd) return Closing / 7.0 / 2.0;
    if (OpenState >= 1) return (1.0 - (OpenState - 1) / 7.0) / 2.0;
    return 0.5;
}

void TZavWindow::Draw() {
    if (!IsShown()) return;
    if (ScrollOffset != 0) ComposeScrolled();
    // In double precision the cut is the exact quotient for every height.
    const auto cut = static_cast<int32_t>(WindowHeight * Squeeze());
    OrvaneDraw->Board->StretchDraw(
        Rect(WindowX, WindowY + cut, WindowX + WindowWidth, WindowY + WindowHeight - cut),
        ComposedSheet, ComposedSheet.BoundsRect());

    if (ArrowBlink / kArrowPhaseFrames % 2 != 0) return;
    const int32_t arrowX = WindowX + WindowWidth / 2 - 8;
    if (TopRow > 0) SystemGraphic->DrawUpArrow(arrowX, WindowY);
    if (RowsBelow()) SystemGraphic->DrawDownArrow(arrowX, WindowY + WindowHeight - 8);
}

void TZavWindow::DrawText(int32_t x, int32_t y, std::string_view text, int32_t colour,
                          bool immediate) {
    SystemGraphic->DrawText(ContentsSheet, x, y, text, colour);
    if (!immediate || TopRow != 0) return;
    // 6 pixels a byte and one of shadow; what lies past the sheet's edge is cut
    // anyway, so a long text cannot make the width overflow.
    const int64_t width = std::min<int64_t>(6 * static_cast<int64_t>(text.size()) + 1,
                                            int64_t{ContentsSheet.GetWidth()} - x);
    ComposedSheet.CopyFrom(x, y + 2, ContentsSheet,
                           Bounds(x, y + 2, static_cast<int32_t>(width), 13));
}

void TZavWindow::Setup(int32_t x, int32_t y, int32_t width, int32_t height, bool animate) {
    WindowX = x;
    WindowY = y;
    WindowWidth = width;
    WindowHeight = height;
    ColumnWidth = width / Columns;
    RowHeight = kRowHeight;
    VisibleRows = (height - 16) / 16;
    ContentLeft = 8;
    ContentTop = 8;
    CellWidth = ColumnWidth - 16;
    CellHeight = 16;
    ItemCount = VisibleRows;
    ItemIndex = 0;
    TopRow = 0;
    // A scroll left over from before would shift the new list.
    ScrollOffset = 0;
    CursorBlink = 0;
    ArrowBlink = 0;
    CursorVisible = false;
    CursorActive = false;

    ComposedSheet.SetSize(width, height);
    BackgroundSheet.SetSize(width, height);
    ContentsSheet.SetSize(width, height + kRowHeight);

    ComposedSheet.Palette = SystemGraphic->Sheet.Palette;
    ComposedSheet.RebuildColors();
    SystemGraphic->DrawWindow(ComposedSheet, 0, 0, width, height);
    CopyPixels(BackgroundSheet, ComposedSheet);

    ContentsSheet.FillRect(ContentsSheet.BoundsRect(), 0);
    ContentsSheet.Transparent = true;

    OpenState = animate ? 1 : kOpen;
    // A close begun in this very frame is called off; an older one runs out first.
    if (Closing == 1) Closing = 0;
}

void TZavWindow::SetupAndRefresh(int32_t x, int32_t y, int32_t width, int32_t height,
                                 bool animate) {
    Setup(x, y, width, height, animate);
    Refresh();
}

bool TZavWindow::IsShown() const {
    return ComposedSheet.GetWidth() > 0 && ComposedSheet.GetHeight() > 0;
}

bool TZavWindow::IsOpen() const {
    return IsShown() && Closing == 0 && OpenState == kOpen;
}

bool TZavWindow::IsOpenOpaque() const {
    return IsOpen() && !ComposedSheet.Transparent;
}

void TZavWindow::DrawCell(int32_t index, bool withCursor) {
    const TRect cell = CursorRect(index);
    ComposedSheet.CopyFrom(cell.Left, cell.Top, BackgroundSheet, cell);
    if (CursorVisible && withCursor) {
        const int phase = CursorActive ? CursorBlink / kCursorPhaseFrames % 2 : 1;
        SystemGraphic->DrawCursor(ComposedSheet, cell, phase);
    }
    // ContentsSheet is transparent: the text lies above the cursor.
    ComposedSheet.CopyFrom(cell.Left, cell.Top, ContentsSheet, ItemRect(index));
}

void TZavWindow::SetIndex(int32_t index) {
    DrawCell(ItemIndex, false);
    // Kept to the items, and never below the first: a negative index would put
    // the top row above the list.
    ItemIndex = std::max(0, std::min(index, ItemCount - 1));
    const int32_t row = ItemIndex / Columns;
    if (row < TopRow)
        SetTopRow(row);
    else if (row >= TopRow + VisibleRows)
        SetTopRow(row - VisibleRows + 1);
}

void TZavWindow::SetTopRow(int32_t row) {
    TopRow = row;
    Refresh();
}

void TZavWindow::SetCursorVisible(bool value) {
    CursorVisible = value;
    if (!value) CursorActive = false;
    CursorBlink = 0;
    DrawCell(ItemIndex, true);
}

void TZavWindow::SetActive(bool value) {
    CursorActive = value;
    if (value) CursorVisible = true;
    CursorBlink = 0;
    DrawCell(ItemIndex, true);
}

// ---------------------------------------------------------------- small windows and lists

namespace {

constexpr int32_t kMenuScene = snMenu;
// The disabled text colour, and the label colour.
constexpr int32_t kDisabledColour = 3;
constexpr int32_t kLabelColour = 1;
// The count or cost stands this far right of a list item's name.
constexpr int32_t kFigureOffset = 120;

bool InMenu() {
    return ZavgSystem->SceneRequest == kMenuScene;
}

int32_t ByteWidth(const std::string& text) {
    return 6 * static_cast<int32_t>(text.size());
}

} // namespace

std::string FormatNumber(const char* pattern, int32_t value) {
    char text[32];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

void TZavGoldWindow::Refresh() {
    TZavWindow::Refresh();
    if (!IsOpen()) return;
    const std::string& currency = DbVocabulary->Currency;
    const int32_t c = ByteWidth(currency);
    DrawText(WindowWidth - c - 44, 8, FormatNumber("%6d", ZavgPartyInfo->Gold), 0, true);
    DrawText(WindowWidth - c - 8, 8, currency, kLabelColour, true);
}

void TZavGoldWindow::Update() {
    const bool wasOpen = IsOpen();
    TZavWindow::Update();
    if (IsOpen() != wasOpen) Refresh();
}

void TZavHelpWindow::SetText(std::string_view text) {
    std::string line;
    for (size_t i = 0; i < text.size(); ++i) {
        if (IsLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size()) {
            line.append(text.substr(i, 2));
            ++i;
        } else {
            line += text[i] == ' ' ? '\x01' : text[i];
        }
    }
    if (line == HelpText) return;
    HelpText = std::move(line);
    Refresh();
}

void TZavHelpWindow::Refresh() {
    TZavWindow::Refresh();
    DrawText(8, 8, HelpText, 0, true);
}

void TZavHelpWindow::Hide() {
    HelpText.clear();
    TZavWindow::Hide();
}

void TZavHelpedListWindow::Hide() {
    HelpWindow.Hide();
    TZavWindow::Hide();
}

void TZavHelpedListWindow::Update() {
    TZavWindow::Update();
    if (IsOpen()) UpdateHelp();
}

void TZavHelpedListWindow::Draw() {
    TZavWindow::Draw();
    HelpWindow.Draw();
}

void TZavItemWindow::Open(int32_t actorId) {
    ActorId = actorId;
    Columns = 2;
    HelpWindow.Setup(0, 0, 320, 32, false);
    if (InMenu())
        Setup(0, 32, 320, 208, false);
    else
        Setup(0, 160, 320, 80, false);
    ItemCount = ZavgPartyInfo->InventoryCount();
    SetActive(true);
    Refresh();
    UpdateHelp();
}

void TZavItemWindow::DrawItem(int32_t x, int32_t y, int32_t index) {
    const TZavgPartyInfo& party = *ZavgPartyInfo;
    const int32_t itemId = party.InventoryItemAt(index);
    const bool usable =
        ActorId <= 0 ? party.ItemUsable(itemId) : ZavgPlayer->ById(ActorId).CanUseItem(itemId);
    const int32_t colour = usable ? 0 : kDisabledColour;
    DrawText(x, y, DbItem->ById(itemId).Name, colour, false);
    DrawText(x + kFigureOffset, y, FormatNumber(": %2d", party.InventoryQuantityAt(index)), colour,
             false);
}

int32_t TZavItemWindow::SelectedItem() const {
    return ZavgPartyInfo->InventoryItemAt(ItemIndex);
}

void TZavItemWindow::UpdateHelp() {
    const int32_t itemId = ItemIndex < ItemCount ? SelectedItem() : 0;
    HelpWindow.SetText(itemId > 0 ? DbItem->ById(itemId).Description : std::string());
}

void TZavSkillWindow::Open(int32_t actorId) {
    ActorId = actorId;
    Columns = 2;
    HelpWindow.Setup(0, 0, 320, 32, false);
    const TZavgPlayerItem& hero = ZavgPlayer->ById(actorId);
    if (InMenu()) {
        StatusWindow.Setup(0, 32, 320, 32, false);
        Setup(0, 64, 320, 176, false);
        const TZavVocabulary& words = *DbVocabulary;
        StatusWindow.DrawText(8, 8, hero.Name(), 0, true);
        StatusWindow.DrawText(88, 8, words.ShortLevel, kLabelColour, true);
        StatusWindow.DrawText(100, 8, FormatNumber("%2d", hero.Level), 0, true);
        StatusWindow.DrawText(132, 8, hero.TopConditionName(), hero.TopConditionColor(), true);
        StatusWindow.DrawText(192, 8, words.ShortHP, kLabelColour, true);
        StatusWindow.DrawText(204, 8, FormatNumber("%3d", hero.HP), hero.HPColor(), true);
        StatusWindow.DrawText(222, 8, FormatNumber("/%3d", hero.MaxHP()), 0, true);
        StatusWindow.DrawText(258, 8, words.ShortSP, kLabelColour, true);
        StatusWindow.DrawText(270, 8, FormatNumber("%3d", hero.SP), hero.SPColor(), true);
        StatusWindow.DrawText(288, 8, FormatNumber("/%3d", hero.MaxSP()), 0, true);
    } else {
        Setup(0, 160, 320, 80, false);
    }
    ItemCount = hero.SkillCount();
    SetActive(true);
    Refresh();
    UpdateHelp();
}

void TZavSkillWindow::DrawItem(int32_t x, int32_t y, int32_t index) {
    const TZavgPlayerItem& hero = ZavgPlayer->ById(ActorId);
    const int32_t skillId = hero.SkillAt(index);
    const TZavSkillItem& skill = DbSkill->ById(skillId);
    const int32_t cost = hero.HalfSPCost() ? static_cast<int32_t>((int64_t{skill.SPCost} + 1) / 2)
                                           : skill.SPCost;
    const int32_t colour = hero.CanUseSkill(skillId) ? 0 : kDisabledColour;
    DrawText(x, y, skill.Name, colour, false);
    DrawText(x + kFigureOffset, y, FormatNumber("-%3d", cost), colour, false);
}

int32_t TZavSkillWindow::SelectedSkill() const {
    return ZavgPlayer->ById(ActorId).SkillAt(ItemIndex);
}

void TZavSkillWindow::SelectSkill(int32_t skillId) {
    const TZavgPlayerItem& hero = ZavgPlayer->ById(ActorId);
    for (int32_t i = 0; i < hero.SkillCount(); ++i)
        if (hero.SkillAt(i) == skillId) SetIndex(i);
}

void TZavSkillWindow::UpdateHelp() {
    const int32_t skillId = ItemIndex < ItemCount ? SelectedSkill() : 0;
    HelpWindow.SetText(skillId > 0 ? DbSkill->ById(skillId).Description : std::string());
}

void TZavSkillWindow::Hide() {
    StatusWindow.Hide();
    TZavHelpedListWindow::Hide();
}

void TZavSkillWindow::Draw() {
    TZavHelpedListWindow::Draw();
    StatusWindow.Draw();
}

// ---------------------------------------------------------------- the message window

TSingleton<TZavMessagePool> ZavMessagePool;
TSingleton<TZavMessageWindow> ZavMessageWindow;

namespace {

constexpr int32_t kScreenWidth = 320;
constexpr int32_t kMessageHeight = 80;
// Text colours 0 to 19, typing speeds 1 to 20.
constexpr int32_t kTextColours = 20;
constexpr int32_t kSlowestSpeed = 20;
// The pauses of \. and \|.
constexpr int32_t kShortPauseFrames = 15;
constexpr int32_t kLongPauseFrames = 60;
// The party character's screen y that sends a message to the bottom, or to the top.
constexpr int32_t kPartyHighY = 112;
constexpr int32_t kPartyLowY = 152;

uint8_t ToUpper(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 'a' && byte <= 'z' ? byte - ('a' - 'A') : byte;
}

bool NewlyPressed(uint16_t buttons) {
    return (MultiInput->Pressed & buttons) != 0;
}

// Test play types each line at once while Shift is held.
bool ShiftTypesAtOnce() {
    return IsTestPlay && (MultiInput->Held & ibShift) != 0;
}

void PlaySystemSound(const TZavSound& sound) {
    ZavgSystem->PlaySound(sound);
}

// The hero's name at run time, as the name command and the name scene left
// it; "Invalid Hero" for an unknown id.
std::string HeroName(int32_t id) {
    return ZavgPlayer->ById(id).Name();
}

// \N[0] names the party's leader while there is one.
std::string NamedHero(int32_t id) {
    const TZavgPlayerItem* leader = id == 0 ? ZavgPartyInfo->Member(0) : nullptr;
    return leader ? leader->Name() : HeroName(id);
}

// The number of a bracket: each longer start of it is converted in turn and
// the last one that converts counts. A start that converts ends in a digit
// (hexadecimal letters count), or in spaces that leave the shorter start's
// number; and once a start ending in a digit fails, no longer start converts.
// So the number is that of the last start ending in a digit before the first
// one that fails, found by halving so that a bracket of any length costs
// little; -1 when none converts.
int32_t LastConvertingStart(const std::string& content) {
    std::vector<size_t> digitEnds;
    for (size_t i = 0; i < content.size(); ++i)
        if (std::isxdigit(static_cast<unsigned char>(content[i]))) digitEnds.push_back(i + 1);
    int value = 0;
    const auto converts = [&](size_t length) {
        return ParseInteger(content.substr(0, length), value);
    };
    const auto failing = std::partition_point(digitEnds.begin(), digitEnds.end(), converts);
    if (failing == digitEnds.begin()) return -1;
    converts(*std::prev(failing));
    return value;
}

// A stored message position outside top, middle and bottom would put the
// window off the screen: the nearest of the three.
int32_t ScreenPosition(int32_t position) {
    return std::clamp(position, 0, 2);
}

// The unit typed next at Pos: at speed 1 one double-byte character, two
// single-byte ones, a "$" glyph or "$$"; at slower speeds a single-byte
// character alone. A backslash and a "$" that begins a glyph start units of
// their own.
std::string_view NextUnit(std::string_view line, size_t pos, int32_t speed) {
    if (pos >= line.size()) return {};
    std::string_view unit = line.substr(pos, 2);
    if (unit.size() < 2 || IsLeadByte(unit[0])) return unit;
    const char second = unit[1];
    if (speed > 1 || IsLeadByte(second) || second == '\\' || (second == '$' && unit != "$$"))
        unit = unit.substr(0, 1);
    return unit;
}

// 6 pixels a byte; "$$" is one dollar sign and byte 1 a 3-pixel space.
int32_t UnitAdvance(std::string_view unit) {
    int32_t advance = 6 * static_cast<int32_t>(unit.size());
    if (unit == "$$") advance -= 6;
    advance -= 3 * static_cast<int32_t>(std::count(unit.begin(), unit.end(), '\x01'));
    return advance;
}

} // namespace

TZavMessageWindow::TZavMessageWindow(const TZavgSystem& system) {
    MessagePosition = ScreenPosition(system.MessageOptions.Position);
}

int32_t TZavMessageWindow::AvoidingPosition(int32_t position, int32_t partyScreenY) {
    if (partyScreenY <= kPartyHighY) return 2;
    if (partyScreenY >= kPartyLowY) return 0;
    return position;
}

bool TZavMessageWindow::FaceOnLeft() const {
    return ZavgSystem->FaceVisible() && ZavgSystem->FaceSettings.Right == 0;
}

bool TZavMessageWindow::FaceOnRight() const {
    return ZavgSystem->FaceVisible() && ZavgSystem->FaceSettings.Right != 0;
}

void TZavMessageWindow::BeginMessage() {
    const auto& options = ZavgSystem->MessageOptions;
    if (ZavgSystem->SceneRequest != snField) {
        MessagePosition = 2;
        Setup(0, 2 * kMessageHeight, kScreenWidth, kMessageHeight, false);
    } else {
        MessagePosition = ScreenPosition(options.Position);
        if (options.AvoidParty)
            MessagePosition = AvoidingPosition(MessagePosition, ZavgParty->ScreenY());
        Setup(0, MessagePosition * kMessageHeight, kScreenWidth, kMessageHeight, !WindowWasOpen);
        WindowWasOpen = true;
        if (options.Transparent != 0) {
            // Only the text, the cursor and the face show.
            ComposedSheet.FillRect(ComposedSheet.BoundsRect(), 0);
            BackgroundSheet.FillRect(BackgroundSheet.BoundsRect(), 0);
            ComposedSheet.Transparent = true;
        }
    }
    Lines.clear();
    Columns = 1;
    ItemCount = 0;
    ContentLeft = 14;
    CellWidth = WindowWidth - 28;
    LineIndex = 0;
    CharPos = 0;
    TextX = 0;
    TextColour = 0;
    WaitFrames = 0;
    TypeSpeed = 1;
    WaitKey = false;
    NoKeyClose = false;
    ChoiceCancelValue = 0;
    ChoiceResultTarget.reset();
    NumberValue = 0;
    NumberDigits = 0;
    NumberVariable = 0;
    InnPending = false;
}

int32_t TZavMessageWindow::ReadBracketNumber(const std::string& text, size_t& pos) {
    if (pos >= text.size() || text[pos] != '[') return -1;
    ++pos;
    const size_t close = std::min(text.find(']', pos), text.size());
    const std::string content = text.substr(pos, close - pos);
    pos = close + 1;
    return LastConvertingStart(content);
}

void TZavMessageWindow::AddLine(const std::string& text) {
    if (LineCount() >= kMaxLines) return;
    if (Lines.empty() && text.starts_with("\\$")) ShowGold();
    std::string line;
    size_t pos = 0;
    while (pos < text.size()) {
        if (text[pos] == '\\' && pos + 1 < text.size()) {
            switch (ToUpper(text[pos + 1])) {
            case mcHeroName:
                pos += 2;
                line += NamedHero(ReadBracketNumber(text, pos));
                continue;
            case mcVariable:
                pos += 2;
                line += std::to_string(ZavgSystem->GetVariable(ReadBracketNumber(text, pos)));
                continue;
            case mcBackslash:
                // Both stay: typing shows the second one.
                line += "\\\\";
                pos += 2;
                continue;
            case mcHalfSpace:
                line += '\x01';
                pos += 2;
                continue;
            default:
                // Typing acts on the others.
                break;
            }
        }
        const size_t bytes = IsLeadByte(static_cast<unsigned char>(text[pos])) ? 2 : 1;
        line.append(text, pos, bytes);
        pos += bytes;
    }
    Lines.push_back(std::move(line));
}

void TZavMessageWindow::AddChoice(const std::string& text) {
    // The cursor rows begin at the line of the first choice.
    if (ItemCount == 0) ContentTop = LineCount() * kRowHeight + kRingTop;
    AddLine("  " + text);
    ItemCount += 1;
}

void TZavMessageWindow::ShowGold() {
    if (ZavgSystem->SceneRequest != snField) return;
    if (GoldWindow.IsShown() && GoldWindow.Closing == 0) return;
    // A close begun in this very frame is undone without a new opening.
    const bool closingNow = GoldWindow.Closing == 1;
    if (closingNow) GoldWindow.Hide();
    GoldWindow.SetupAndRefresh(232, MessagePosition == 0 ? 208 : 0, 88, 32, !closingNow);
}

void TZavMessageWindow::Hide() {
    Lines.clear();
    GoldWindow.Hide();
    WindowWasOpen = false;
    TZavWindow::Hide();
}

void TZavMessageWindow::Close() {
    GoldWindow.Close();
    TZavWindow::Close();
    if (ZavgSystem->SceneRequest == snBattle) Hide();
}

void TZavMessageWindow::Update() {
    TZavWindow::Update();
    GoldWindow.Update();
    if (OpenState < kOpen) return;
    if (WaitFrames > 0) {
        WaitFrames -= 1;
        return;
    }
    if (WaitKey) {
        if (!NewlyPressed(ibDecision | ibCancel)) return;
        WaitKey = false;
    }
    if (LineIndex < LineCount())
        TypeText();
    else
        AwaitAnswer();
}

bool TZavMessageWindow::TypeCodes(const std::string& line, size_t& pos, bool& instant) {
    while (pos < line.size() && line[pos] == '\\') {
        const uint8_t code = pos + 1 < line.size() ? ToUpper(line[pos + 1]) : 0;
        switch (code) {
        case mcColour: {
            pos += 2;
            const int32_t colour = ReadBracketNumber(line, pos);
            if (colour >= 0 && colour < kTextColours) TextColour = colour;
            break;
        }
        case mcSpeed:
            pos += 2;
            TypeSpeed = std::max(1, std::min(kSlowestSpeed, ReadBracketNumber(line, pos)));
            break;
        case mcBackslash:
            // The second backslash is typed as text.
            pos += 1;
            return false;
        default:
            ActOnCode(code, instant);
            if (WaitKey) ArrowBlink = 0;
            pos += 2;
            if (!instant) {
                WaitFrames = std::max(WaitFrames, TypeSpeed - 1);
                return true;
            }
            break;
        }
    }
    return false;
}

void TZavMessageWindow::ActOnCode(uint8_t code, bool& instant) {
    switch (code) {
    case mcWaitKey:
        WaitKey = true;
        break;
    case mcGold:
        ShowGold();
        break;
    case mcShortPause:
        if (!instant) WaitFrames = kShortPauseFrames;
        break;
    case mcLongPause:
        if (!instant) WaitFrames = kLongPauseFrames;
        break;
    case mcInstantOn:
        instant = true;
        break;
    case mcInstantOff:
        instant = false;
        break;
    case mcNoKeyClose:
        NoKeyClose = true;
        break;
    default:
        // An unknown code is consumed without effect.
        break;
    }
}

void TZavMessageWindow::TypeText() {
    bool instant = ShiftTypesAtOnce();
    while (LineIndex < LineCount()) {
        const std::string& line = Lines[LineIndex];
        if (CharPos == 0) instant = ShiftTypesAtOnce();
        size_t pos = static_cast<size_t>(CharPos);
        const bool codeEndsFrame = TypeCodes(line, pos, instant);
        CharPos = static_cast<int32_t>(pos);
        if (codeEndsFrame) return;

        const std::string_view unit = NextUnit(line, pos, TypeSpeed);
        // Text past the right edge of the text area is consumed but not drawn.
        const bool face = ZavgSystem->FaceVisible();
        if (!unit.empty() && TextX <= (face ? 226 : 298))
            DrawText(TextX + (FaceOnLeft() ? 80 : 8), LineIndex * kRowHeight + kRingTop, unit,
                     TextColour, true);
        CharPos += static_cast<int32_t>(unit.size());
        TextX += UnitAdvance(unit);
        if (static_cast<size_t>(CharPos) >= line.size()) {
            CharPos = 0;
            TextX = 0;
            LineIndex += 1;
        }

        if (LineIndex >= LineCount()) {
            ArrowBlink = 0;
            if (ItemCount > 0) {
                if (face) {
                    CellWidth = WindowWidth - 100;
                    ContentLeft = FaceOnLeft() ? 86 : 14;
                }
                SetActive(true);
            }
            WaitFrames = 1;
            return;
        }
        if (instant) continue;
        if (TypeSpeed >= 2)
            WaitFrames = std::max(WaitFrames, static_cast<int32_t>(unit.size()) * TypeSpeed / 2);
        return;
    }
}

void TZavMessageWindow::AwaitAnswer() {
    if (!CursorActive && NumberDigits > 0) {
        NumberDigits = std::min(NumberDigits, kMaxNumberDigits);
        Columns = NumberDigits;
        ItemCount = NumberDigits;
        ContentLeft = FaceOnLeft() ? 92 : 20;
        ContentTop = LineCount() * kRowHeight + kRingTop;
        CellWidth = 6;
        ColumnWidth = 12;
        SetActive(true);
    }
    if (NumberInputActive()) {
        UpdateNumberInput();
        if (NewlyPressed(ibDecision)) {
            PlaySystemSound(ZavgSystem->DecisionSound());
            ZavgSystem->SetVariable(NumberVariable, NumberValue);
            Close();
        }
    } else if (CursorActive) {
        AnswerChoice();
    } else if (NoKeyClose || NewlyPressed(ibDecision | ibCancel)) {
        Close();
    }
}

void TZavMessageWindow::WriteChoice(int32_t value) {
    // Every command that offers choices names the byte that takes the answer.
    ASSERT_TRUE_OR_FAIL(ChoiceResultTarget.has_value());
    ChoiceResultTarget->Write(static_cast<uint8_t>(value));
}

void TZavMessageWindow::AnswerChoice() {
    if (NewlyPressed(ibDecision)) {
        if (InnPending && ItemIndex == 0 && PartyGold() < InnPrice) {
            PlaySystemSound(ZavgSystem->BuzzerSound());
        } else {
            PlaySystemSound(ZavgSystem->DecisionSound());
            WriteChoice(ItemIndex);
            Close();
        }
    }
    if (NewlyPressed(ibCancel) && ChoiceCancelValue != 0) {
        PlaySystemSound(ZavgSystem->CancelSound());
        WriteChoice(ChoiceCancelValue - 1);
        Close();
    }
}

std::string TZavMessageWindow::NumberText() const {
    std::string digits = std::to_string(NumberValue);
    if (static_cast<int32_t>(digits.size()) < NumberDigits)
        digits.insert(0, static_cast<size_t>(NumberDigits) - digits.size(), '0');
    return digits;
}

void TZavMessageWindow::UpdateNumberInput() {
    if (!IsShown()) return;
    std::string digits = NumberText();
    if (ItemIndex < 0 || static_cast<size_t>(ItemIndex) >= digits.size()) return;
    char& digit = digits[static_cast<size_t>(ItemIndex)];
    const int d = digit - '0';
    if (MultiInput->Repeated & ibDown) {
        PlaySystemSound(ZavgSystem->CursorSound());
        digit = static_cast<char>('0' + (d + 9) % 10);
    }
    if (MultiInput->Repeated & ibUp) {
        PlaySystemSound(ZavgSystem->CursorSound());
        digit = static_cast<char>('0' + (d + 1) % 10);
    }
    // At most 9 digits: the number always converts.
    ParseInteger(digits, NumberValue);
}

void TZavMessageWindow::Draw() {
    if (NumberInputActive()) {
        const std::string digits = NumberText();
        DrawCell(ItemIndex, true);
        for (int32_t i = 0; i < NumberDigits; ++i) {
            ContentsSheet.FillRect(CursorRect(i), 0);
            DrawText(12 * i + ContentLeft, LineIndex * kRowHeight + kRingTop,
                     std::string_view(digits).substr(static_cast<size_t>(i), 1), 0, true);
        }
    }
    TZavWindow::Draw();
    if (IsShown() && OpenState == kOpen) {
        if (ZavgSystem->FaceVisible()) {
            TOrvaneSheet& face = ZavgSystem->MessageFaceSheet;
            OrvaneDraw->Board->Draw(WindowX + (FaceOnRight() ? 256 : 16), WindowY + 16, face,
                                    face.BoundsRect());
        }
        // The arrow asks for the key that goes on or closes the window.
        const bool closesOnKey = !CursorActive && NumberDigits <= 0 && !NoKeyClose;
        const bool waiting = WaitKey || LineIndex >= LineCount();
        if (closesOnKey && waiting && ArrowBlink / kArrowPhaseFrames % 2 == 0)
            SystemGraphic->DrawDownArrow(WindowX + WindowWidth / 2 - 8, WindowY + WindowHeight - 8);
    }
    GoldWindow.Draw();
}

// ---------------------------------------------------------------- the message pool

std::string TZavMessagePool::Take() {
    if (Lines.empty()) return {};
    std::string line = std::move(Lines.front());
    Lines.pop_front();
    return line;
}
