// The level editor: the game loop run on the player's own pack, with the
// test walk wrapping at the goal, the save key, and the panel over the play
// field (level header, copy of the previous level, level-step buttons,
// column guides, the random level generator's keys (game/generator.h), the
// cell strip with its keypad, mouse and R edits, and the row captions). Edits change levdat at once; the frame end stores the level in
// the working copy and decodes it again (game/game.cpp).
#pragma once
#include <cstdint>
#include <string>

// Fixed keys of the editor (virtual-key numbering).
constexpr int32_t SaveKey = 83;   // S, read by its press count
constexpr int32_t CopyKey = 188;  // comma, held
constexpr int32_t RandomCellKey = 82;  // R, held: a random obstacle in the hovered cell

// Cells the editor shows and edits, and the cells an operation rebuilds.
constexpr int32_t EditorCells = 25;
constexpr int32_t RebuiltCells = 27;

// Cell n of a level text: its four characters, cut at the end of the text
// (empty when it starts past the end).
std::string LevelCell(const std::string& text, int32_t n);

// Exchanges cells a and b of levdat (an index below 0 stands for cell 24,
// one above 24 for cell 0), rebuilding the text from cells 0 to 26; a cell
// exchanged with itself changes nothing.
void Swap(int32_t a, int32_t b);

// Steps character `position` (from 1) of levdat by `step`. A speed, depth or
// angle character stays within "0" to "~", so a stored level line stays
// whole; a kind character steps through blank, "1" to "9", "A" to "N" and
// the cell becomes that kind's starting cell (four blanks for blank).
void Shift(int32_t position, int32_t step);

// The starting cell of a kind character; four blanks for any other code.
std::string KindTemplate(int32_t code);

// Screen geometry of the cell strip for the current virtual screen: cell
// n's column centre, and the vertical centre of its row r (0 kind, 1 speed,
// 2 depth, 3 angle).
int32_t CellX(int32_t n);
int32_t RowY(int32_t r);

// The editor's two steps of a game frame: after the hit sound, and in place
// of the play-mode status lines and level end.
void EditorWalkSteps();
void EditorPanelSteps();
