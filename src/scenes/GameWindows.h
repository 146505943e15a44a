#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Geometry.h"
#include "OrvaneSheet.h"
#include "Singleton.h"
#include "ZGD_Scripter.h"
#include "ZGD_System.h"

// ---------------------------------------------------------------- the window base

// The base of every game window: a rectangle drawn with the skin of the system
// graphic, holding items in one or more columns with a blinking cursor,
// scrolling by whole rows, and opening and closing with a vertical squeeze.
// Subclasses supply the items (DrawItem). Windows draw into their own 8-bit
// sheets; only Draw touches the screen board.
//
// The owner calls Update in its update and Draw in its draw, sets the window up
// with Setup or SetupAndRefresh (Columns before, ItemCount after), reads
// ItemIndex on a decision and ends the window with Close or Hide.
class TZavWindow {
public:
    // Update steps of the close animation: Closing runs 1 .. 8, then the window is hidden.
    static constexpr int kCloseEnd = 8;
    // OpenState 1 .. 7 is opening, 8 open.
    static constexpr int kOpen = 8;

    TZavWindow();
    virtual ~TZavWindow() = default;
    TZavWindow(const TZavWindow&) = delete;
    TZavWindow& operator=(const TZavWindow&) = delete;

    // --- virtual operations ---

    // The cell of item Index on the window.
    virtual TRect CursorRect(int32_t index) const;
    // The place of item Index in the ring of rows of ContentsSheet.
    virtual TRect ItemRect(int32_t index) const;
    // Draws item Index's text at (X, Y) of ContentsSheet; the base has no items.
    virtual void DrawItem(int32_t x, int32_t y, int32_t index) {}
    // Draws the row entering at the bottom (top) into the ring's spare slot and
    // starts a scroll of one row.
    virtual void ScrollDown();
    virtual void ScrollUp();
    // Moves ItemIndex by this frame's repeated buttons, so that held keys
    // repeat, and scrolls when it leaves the visible rows.
    virtual void MoveCursor();
    // ComposedSheet from the background and the ring, from the top row's slot,
    // shifted by ScrollOffset.
    virtual void ComposeScrolled();
    // The background, then every visible item drawn again.
    virtual void Refresh();
    // At once, from any state: the sheets' pixels are freed.
    virtual void Hide();
    // Animated: the window vanishes after 7 updates. Nothing when hidden.
    virtual void Close();
    virtual void Update();
    virtual void Draw();
    // Text into ContentsSheet in text colour Colour (0..19); Immediate also puts
    // it on the window at once while the list is not scrolled.
    virtual void DrawText(int32_t x, int32_t y, std::string_view text, int32_t colour,
                          bool immediate);

    // --- set-up and state ---

    void Setup(int32_t x, int32_t y, int32_t width, int32_t height, bool animate);
    void SetupAndRefresh(int32_t x, int32_t y, int32_t width, int32_t height, bool animate);
    // ComposedSheet has pixels.
    bool IsShown() const;
    // Shown and neither opening nor closing.
    bool IsOpen() const;
    // Open and ComposedSheet not transparent: nothing behind the window shows.
    bool IsOpenOpaque() const;
    // Item Index's cell rebuilt on the window: background, the cursor when asked
    // and visible, the item's text above it.
    void DrawCell(int32_t index, bool withCursor);
    // Puts the cursor on Index (kept to the items) and scrolls it into view.
    void SetIndex(int32_t index);
    void SetTopRow(int32_t row);
    // Hiding the cursor also deactivates it.
    void SetCursorVisible(bool value);
    // Activating the cursor also shows it.
    void SetActive(bool value);

    // --- fields ---

    // Item columns; set by subclasses before Setup.
    int32_t Columns = 1;
    // The window as shown: skin, cursor, cell contents.
    TOrvaneSheet ComposedSheet;
    // The bare skin, WindowWidth by WindowHeight.
    TOrvaneSheet BackgroundSheet;
    // Item texts, transparent: WindowWidth by WindowHeight + RowHeight, a ring of
    // VisibleRows + 1 rows from y = ContentTop.
    TOrvaneSheet ContentsSheet;
    // Screen position of the top-left corner and size in pixels.
    int32_t WindowX = 0;
    int32_t WindowY = 0;
    int32_t WindowWidth = 0;
    int32_t WindowHeight = 0;
    int32_t ColumnWidth = 0;
    int32_t RowHeight = 0;
    int32_t VisibleRows = 0;
    int32_t ContentLeft = 0;
    int32_t ContentTop = 0;
    int32_t CellWidth = 0;
    int32_t CellHeight = 0;
    // VisibleRows after Setup; subclasses set it.
    int32_t ItemCount = 0;
    // The item under the cursor.
    int32_t ItemIndex = 0;
    // The first visible item row.
    int32_t TopRow = 0;
    // Pixels still to scroll, -16 to 16.
    int32_t ScrollOffset = 0;
    bool CursorVisible = false;
    // The window takes cursor keys; its cursor blinks.
    bool CursorActive = false;
    // Frames since the cursor cell was redrawn.
    int32_t CursorBlink = 0;
    // 0 hidden or closing, 1 to 7 opening, 8 open.
    int32_t OpenState = 0;
    // 0, or 1 to 8 during the close animation.
    int32_t Closing = 0;
    // Counts updates; the scroll arrows show 20 frames and hide 20.
    int32_t ArrowBlink = 0;

private:
    bool HasItem(int32_t index) const { return index >= 0 && index < ItemCount; }
    // Item rows exist below the visible ones.
    bool RowsBelow() const { return (TopRow + VisibleRows) * Columns < ItemCount; }
    // DrawItem at item Index's ring place, for items that exist.
    void DrawItemInRing(int32_t index);
    // The part of the window's height taken off at the top and again at the bottom.
    double Squeeze() const;
};

// ---------------------------------------------------------------- small windows and lists

// A number in a printf pattern of one integer ("%3d", "/%3d", ": %2d").
std::string FormatNumber(const char* pattern, int32_t value);

// The party's gold and the currency word, right-aligned; opened by the
// message window's gold code, the menu and the shop. The figures show once
// the window is open.
class TZavGoldWindow : public TZavWindow {
public:
    void Refresh() override;
    // Refreshes when the window has just opened or stopped being open.
    void Update() override;
};

// One line of description at the top of the screen.
class TZavHelpWindow : public TZavWindow {
public:
    // Spaces become 3-pixel spaces; the window is drawn again only when the
    // line changes.
    void SetText(std::string_view text);
    void Refresh() override;
    void Hide() override;

    std::string HelpText;
};

// A list with a line of help above it that follows the cursor.
class TZavHelpedListWindow : public TZavWindow {
public:
    // The help line for the item under the cursor.
    virtual void UpdateHelp() = 0;
    // The help window goes too.
    void Hide() override;
    // The help follows the cursor while the list is open.
    void Update() override;
    void Draw() override;

    TZavHelpWindow HelpWindow;
};

// The party's inventory in two columns, each item with its count, drawn in
// the disabled colour where it cannot be used now; its description above.
class TZavItemWindow : public TZavHelpedListWindow {
public:
    // The whole screen below the help line in the menu, the bottom of the
    // screen elsewhere. An actor of 0 or less: usable means usable by the
    // party at all; else usable by that hero.
    void Open(int32_t actorId);
    void UpdateHelp() override;
    // The item under the cursor; 0 past the inventory.
    int32_t SelectedItem() const;
    void DrawItem(int32_t x, int32_t y, int32_t index) override;

    int32_t ActorId = 0;
};

// A hero's learnt skills in two columns with their SP costs, in the disabled
// colour where the hero cannot use them now; the description above and, in
// the menu, the hero's status line.
class TZavSkillWindow : public TZavHelpedListWindow {
public:
    void Open(int32_t actorId);
    void UpdateHelp() override;
    // The skill under the cursor; 0 past the list.
    int32_t SelectedSkill() const;
    // The cursor onto that skill, when the hero knows it.
    void SelectSkill(int32_t skillId);
    void DrawItem(int32_t x, int32_t y, int32_t index) override;
    void Hide() override;
    void Draw() override;

    int32_t ActorId = 0;
    TZavWindow StatusWindow;
};

// ---------------------------------------------------------------- the message window

// The backslash codes of message lines. AddLine replaces \N[n], \V[n], \\ and
// \_; typing acts on the rest.
enum MessageControlCode : char {
    mcHeroName = 'N',   // \N[n]: the name of hero n (0: the party's first member)
    mcVariable = 'V',   // \V[n]: the value of variable n
    mcColour = 'C',     // \C[n]: text colour 0..19, without a frame cost
    mcSpeed = 'S',      // \S[n]: typing speed 1..20, without a frame cost
    mcBackslash = '\\', // \\: a backslash, typed as text
    mcHalfSpace = '_',  // \_: a 3-pixel space
    mcWaitKey = '!',    // \!: typing waits for decision or cancel
    mcGold = '$',       // \$: the gold window opens
    mcShortPause = '.', // \.: 15 frames
    mcLongPause = '|',  // \|: 60 frames
    mcInstantOn = '>',  // \>: the rest of the line at once
    mcInstantOff = '<', // \<: typing by units again
    mcNoKeyClose = '^', // \^: the window closes by itself once all is typed
};

// The one window through which scripts, battles and level-ups speak: up to
// four prepared lines typed out unit by unit while obeying the control codes,
// with a face, ending on a key press, a choice, a number input or an inn
// decision. In the field it opens where the message options say, animated
// unless the last message's window is reused; elsewhere at the bottom, at once.
class TZavMessageWindow : public TZavWindow {
public:
    static constexpr int32_t kMaxLines = 4;
    // A number input has at most 9 digits: every value it can show fits a variable.
    static constexpr int32_t kMaxNumberDigits = 9;

    // Placed where the game's message options say.
    explicit TZavMessageWindow(const TZavgSystem& system);

    // Places and opens the window for a new message and clears all message state.
    void BeginMessage();
    // Prepares one line (hero names, variables, backslashes, half spaces) and
    // appends it; ignored once four lines are held.
    void AddLine(const std::string& text);
    // A choice line, indented by two spaces; the choices' cursor rows begin at
    // the line of the first one.
    void AddChoice(const std::string& text);
    int32_t LineCount() const { return static_cast<int32_t>(Lines.size()); }
    // Only in the field: the gold window opens in the corner away from the message.
    void ShowGold();
    void Hide() override;
    // In the battle the window goes at once.
    void Close() override;
    void Update() override;
    void Draw() override;

    // With the avoid option on: a party character high on the screen sends the
    // message to the bottom, one low on it to the top.
    static int32_t AvoidingPosition(int32_t position, int32_t partyScreenY);

    TZavGoldWindow GoldWindow;
    // The prepared lines, at most 4.
    std::vector<std::string> Lines;
    // The line being typed; the line count once everything is typed.
    int32_t LineIndex = 0;
    // Byte position of the next unit in that line.
    int32_t CharPos = 0;
    // Pixel offset of the next glyph inside the text area.
    int32_t TextX = 0;
    // 0 top, 1 middle, 2 bottom: the window's top is 80 times this.
    int32_t MessagePosition = 0;
    int32_t TextColour = 0;
    // 1 to 20; 1 is the fastest.
    int32_t TypeSpeed = 1;
    // Frames the typing still pauses.
    int32_t WaitFrames = 0;
    bool WaitKey = false;
    bool NoKeyClose = false;
    // 0: cancel does nothing; else cancel writes ChoiceCancelValue - 1.
    int32_t ChoiceCancelValue = 0;
    // Receives the chosen index or the cancel value; unset until a choice
    // command sets it, and a frame that has ended takes no write.
    std::optional<TZavgBranchByte> ChoiceResultTarget;
    int32_t NumberValue = 0;
    // Digits of the number input, 0 = none.
    int32_t NumberDigits = 0;
    int32_t NumberVariable = 0;
    // An inn offer is on screen.
    bool InnPending = false;
    int32_t InnPrice = 0;
    // The next message reuses the window without the opening animation.
    bool WindowWasOpen = false;

private:
    // The number in brackets at Pos (just past a code letter), Pos moved past
    // the closing bracket; -1 without a bracket or when nothing converts.
    static int32_t ReadBracketNumber(const std::string& text, size_t& pos);
    // Types units of the current lines until a unit, a code or a pause costs the frame.
    void TypeText();
    // The codes at Pos; true when one of them costs the frame.
    bool TypeCodes(const std::string& line, size_t& pos, bool& instant);
    // A code of the upper-cased letter or sign Code, other than colour, speed and backslash.
    void ActOnCode(uint8_t code, bool& instant);
    // Everything is typed: the number input, the choices or the closing key.
    void AwaitAnswer();
    void AnswerChoice();
    void WriteChoice(int32_t value);
    void UpdateNumberInput();
    bool NumberInputActive() const { return CursorActive && NumberDigits > 0; }
    // NumberValue zero-padded to NumberDigits digits.
    std::string NumberText() const;
    bool FaceOnLeft() const;
    bool FaceOnRight() const;
};

// ---------------------------------------------------------------- the message pool

// Lines that the battle and the level-ups leave for later: the map interpreter
// or the battle shows them page by page through the message window. An empty
// line ends a page.
class TZavMessagePool {
public:
    int32_t Count() const { return static_cast<int32_t>(Lines.size()); }
    void Clear() { Lines.clear(); }
    void Add(const std::string& line) { Lines.push_back(line); }
    // Removes and returns the first line; an empty pool gives an empty line.
    std::string Take();

    std::deque<std::string> Lines;
};

// Made once by the main form: the pool first, then the window.
extern TSingleton<TZavMessagePool> ZavMessagePool;
extern TSingleton<TZavMessageWindow> ZavMessageWindow;
