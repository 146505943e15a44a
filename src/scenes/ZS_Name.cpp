/*
 * Lets the player build a hero's name from a grid of double-byte characters. The first update
 * after a reset loads the face and sets up the windows; each update then lets the windows move the
 * cursor before a key acts on the cell under it, which adds a character, swaps the page or
 * accepts. The name is held by the view window and reaches the hero on acceptance. Leaving resets
 * the scene, so hero, page and name option must be set again for the next visit.
 */
#include "ZS_Name.h"

#include <array>

#include "GR_System.h"
#include "HelperUtils.h"
#include "MultiInput.h"
#include "OrvaneDraw.h"
#include "ZGD_Player.h"
#include "ZGD_System.h"

namespace {

constexpr TRect kScreen{0, 0, 320, 240};
// The last row holds characters in columns 0 to 5 and the two labels in 6 and 8; columns 7 and 9
// stay empty, and the cursor has to step over them.
constexpr int32_t kAcceptColumn = 8, kSwitchColumn = 6, kLastRow = 8;

// The table as Shift-JIS bytes, each cell four hex digits; page 1 is page 0 in katakana.
constexpr const char* kCells[2][9] = {
    {"82a082a282a482a682a882aa82ac82ae82b082b2", "82a982ab82ad82af82b182b482b682b882ba82bc",
     "82b382b582b782b982bb82be82c082c382c582c7", "82bd82bf82c282c482c682ce82d182d482d782da",
     "82c882c982ca82cb82cc82cf82d282d582d882db", "82cd82d082d382d682d9829f82a182a382a582a7",
     "82dc82dd82de82df82e082c182e182e382e582ec", "82e282e482e682ed82f1815b8160814581818199",
     "82e782e882e982ea82eb8394"},
    {"83418343834583478349834b834d834f83518353", "834a834c834e83508352835583578359835b835d",
     "835483568358835a835c835f8361836483668368", "835e8360836383658367836f837283758378837b",
     "8369836a836b836c836d8370837383768379837c", "836e837183748377837a83408342834483468348",
     "837d837e8380838183828362838383858387838e", "838483868388838f8393815b8160814581818199",
     "8389838a838b838c838d8394"},
};

// Joins digits in pairs, high half first: "82a0" gives the bytes 0x82 and 0xA0. Other characters
// are skipped, and a digit without a partner is dropped.
std::string FromHex(std::string_view hex) {
    std::string bytes;
    int high = -1;
    for (char ch : hex) {
        int v;
        if (ch >= '0' && ch <= '9') v = ch - '0';
        else if (ch >= 'a' && ch <= 'f') v = ch - 'a' + 10;
        else continue;
        if (high < 0) high = v;
        else {
            bytes += static_cast<char>(high << 4 | v);
            high = -1;
        }
    }
    return bytes;
}

using Table = std::array<std::array<std::array<std::string, 10>, 9>, 2>;

const Table& TheTable() {
    static const Table table = [] {
        Table t;
        for (int page = 0; page < 2; ++page)
            for (int row = 0; row < 9; ++row) {
                const std::string bytes = FromHex(kCells[page][row]);
                // The last row has only 12 bytes, so c stops after 5 and the cells behind it stay
                // empty strings.
                for (size_t c = 0; c * 2 + 1 < bytes.size() && c < 10; ++c)
                    t[page][row][c] = bytes.substr(c * 2, 2);
            }
        // The page switch names the other page; the accept label follows it.
        t[0][8][kSwitchColumn] = FromHex("3c834a83693e"); // <kana> in katakana
        t[1][8][kSwitchColumn] = FromHex("3c82a982c83e"); // <kana> in hiragana
        t[0][8][kAcceptColumn] = t[1][8][kAcceptColumn] = FromHex("3c8c8892e83e"); // <decide>
        return t;
    }();
    return table;
}

} // namespace

const std::string& NameTableCell(int32_t page, int32_t column, int32_t row) {
    static const std::string empty;
    if (page < 0 || page > 1 || column < 0 || column >= 10 || row < 0 || row >= 9) return empty;
    return TheTable()[page][row][column];
}

// ---------------------------------------------------------------- the name view

void TZavNameViewWindow::SetupView() {
    Setup(96, 40, 192, 32, false);
    SetCursorVisible(true); // shown, but it takes no keys
    cursor_ = {48, 8, 60, 24};
    Name.clear();
}

void TZavNameViewWindow::Refresh() {
    TZavWindow::Refresh();
    for (size_t i = 0; i < 6; ++i) {
        // A cell needs both its bytes: a 4-byte name fills cells 0 and 1, and the other four show
        // "__".
        const std::string cell = Name.size() >= 2 * i + 2 ? Name.substr(2 * i, 2) : "__";
        DrawText(static_cast<int32_t>(48 + 16 * i), 8, cell, 0, true);
    }
}

void TZavNameViewWindow::SetName(const std::string& name) {
    Name = name;
    // Cuts the name at the first pair that does not begin with a lead byte. Stepping by two is
    // sound only while the pairs before were whole characters, hence the stop there; a name that
    // begins with a single-byte letter becomes empty.
    for (size_t i = 0; i < 6; ++i)
        if (Name.size() >= 2 * i + 2 && !IsLeadByte(static_cast<unsigned char>(Name[2 * i]))) {
            Name.resize(2 * i);
            break;
        }
    // The cursor marks the next free cell: 4 bytes put it at 48 + 16 * 2 = 80, and a full name at
    // 144, past the last cell.
    const int32_t x = static_cast<int32_t>(48 + 16 * (Name.size() / 2));
    cursor_ = {x, 8, x + 12, 24};
    // The blink runs on: the cursor shows again when its count next comes round.
    Refresh();
}

// ---------------------------------------------------------------- the character table

void TZavNameInputWindow::SetupInput() {
    Columns = kColumns;
    Setup(32, 72, 256, 160, false);
    ItemCount = kColumns * kRows;
    SetActive(true);
    Page = 0;
    SetCursor(0, 0);
}

void TZavNameInputWindow::SetPage(int32_t page) {
    Page = page;
    Refresh();
}

void TZavNameInputWindow::Refresh() {
    TZavWindow::Refresh();
    // Drawn at once with their shadow column, which lies past the cursor's cell.
    for (int32_t index = 0; index < kColumns * kRows; ++index) {
        const TRect cell = CursorRect(index);
        DrawText(cell.Left, cell.Top, NameTableCell(Page, index % kColumns, index / kColumns), 0,
                 true);
    }
}

TRect TZavNameInputWindow::CursorRect(int32_t index) const {
    const int32_t column = index % kColumns, row = index / kColumns;
    // The right five columns are shifted by 6 pixels, leaving a gap in the middle: column 4 starts
    // at 104, column 5 at 134.
    const int32_t x = 24 * column + (column < 5 ? 8 : 14), y = 16 * row + 8;
    // '<' is no Shift-JIS lead byte, so no character is mistaken for a label. Six label bytes at 6
    // pixels each make the 36.
    const bool label = NameTableCell(Page, column, row).rfind('<', 0) == 0;
    return {x, y, x + (label ? 36 : 12), y + 16};
}

void TZavNameInputWindow::SetCursor(int32_t column, int32_t row) {
    const int32_t before = ItemIndex;
    ItemIndex = row * kColumns + column;
    CursorBlink = 0;
    if (IsShown()) {
        DrawCell(before, false);
        DrawCell(ItemIndex, true);
    }
}

void TZavNameInputWindow::MoveCursor() {
    int32_t c = Column(), r = Row();
    const uint16_t keys = MultiInput->Repeated;
    if (keys & ibDown) r = (r + 1) % kRows;
    // Adding 8 modulo 9 is one step back without going negative: row 0 becomes 8. Adding 9 modulo
    // 10 does the same for columns.
    if (keys & ibUp) r = (r + 8) % kRows;
    if (keys & ibRight) c = (c + 1) % kColumns;
    if (keys & ibLeft) c = (c + 9) % kColumns;
    const auto empty = [&] { return NameTableCell(Page, c, r).empty(); };
    if (empty()) {
        // Crosses a gap in the held direction: right from column 6 meets the empty 7 and goes on
        // to 8; from 8 it meets 9 and wraps to 0.
        if (MultiInput->Held & ibRight) c = (c + 1) % kColumns;
        if (MultiInput->Held & ibLeft) c = (c + 9) % kColumns;
        // Entering column 7 or 9 of the last row from above or below falls back one column, which
        // is a label in both cases.
        if (empty()) c = (c + 9) % kColumns;
    }
    // The base update plays the cursor sound and redraws when the cell changed.
    ItemIndex = r * kColumns + c;
}

// ---------------------------------------------------------------- the scene

TZavNameScene::TZavNameScene() {
    FaceSheet.SetSize(48, 48);
    FaceSheet.Transparent = true;
    Reset();
}

void TZavNameScene::Reset() {
    TZavScene::Reset();
    Started = 0;
    FaceWindow.Hide();
    ViewWindow.Hide();
    InputWindow.Hide();
    FaceSheet.Clear();
    HeroId = 0;
    Page = 0;
    ShowCurrentName = 0;
}

void TZavNameScene::Start() {
    TZavgPlayerItem& hero = ZavgPlayer->ById(HeroId);
    if (!hero.FaceName().empty()) {
        // The face sheet has four faces of 48 pixels to a row: index 6 is cut from (96, 48).
        const int32_t index = hero.FaceIndex();
        LoadResourceImage(FaceSheet, hero.FaceName(), "FaceSet",
                          {index % 4 * 48, index / 4 * 48});
    }
    OrvaneDraw->Board->Clear();
    OrvaneDraw->Present();
    Started = 1;
    FaceWindow.Setup(32, 8, 64, 64, false);
    ViewWindow.SetupView();
    InputWindow.SetupInput();
    // Has to follow SetupInput, which puts the table back on page 0.
    InputWindow.SetPage(Page);
    ViewWindow.SetName(ShowCurrentName ? hero.Name() : "");
    FadeIn(20);
}

void TZavNameScene::Update() {
    if (!Started) Start();
    FaceWindow.Update();
    ViewWindow.Update();
    InputWindow.Update();
    TZavgSystem& system = *ZavgSystem;
    if (MultiInput->Pressed & ibDecision) {
        const int32_t c = InputWindow.Column(), r = InputWindow.Row();
        if (c == kAcceptColumn && r == kLastRow) {
            system.PlaySound(system.DecisionSound());
            TZavgPlayerItem& hero = ZavgPlayer->ById(HeroId);
            // An empty name is not accepted; the hero's present name is put back into the view
            // instead.
            if (!ViewWindow.Name.empty()) {
                hero.SetName(ViewWindow.Name);
                Leave();
                // Leave has reset HeroId and hidden the windows, so nothing below may run on them.
                return;
            }
            ViewWindow.SetName(hero.Name());
        } else if (c == kSwitchColumn && r == kLastRow) {
            system.PlaySound(system.DecisionSound());
            Page = 1 - Page;
            InputWindow.SetPage(Page);
        } else if (ViewWindow.Name.size() > 10) {
            system.PlaySound(system.BuzzerSound());
        } else {
            system.PlaySound(system.DecisionSound());
            ViewWindow.SetName(ViewWindow.Name + NameTableCell(InputWindow.Page, c, r));
            if (ViewWindow.Name.size() == TZavNameViewWindow::kMaxBytes)
                InputWindow.SetCursor(kAcceptColumn, kLastRow);
        }
    }
    if (MultiInput->Pressed & ibCancel) {
        system.PlaySound(system.CancelSound());
        if (ViewWindow.Name.size() > 1)
            ViewWindow.SetName(ViewWindow.Name.substr(0, ViewWindow.Name.size() - 2));
    }
}

void TZavNameScene::Leave() {
    FadeOut(20);
    OrvaneDraw->Board->Clear();
    OrvaneDraw->Present();
    Reset();
    ZavgSystem->SceneRequest = snField;
}

void TZavNameScene::Draw() {
    if (!Started) return;
    TOrvaneBoard& board = *OrvaneDraw->Board;
    board.FillRect(kScreen, SystemGraphic->BackgroundColor());
    FaceWindow.Draw();
    ViewWindow.Draw();
    InputWindow.Draw();
    board.Draw(40, 16, FaceSheet, FaceSheet.BoundsRect());
}
