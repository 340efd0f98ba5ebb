// The board's keys: F5, Delete of the selected cells or link, the colour digits and the Ctrl
// fill-style digits (the table of board/stylekeys.h), the keys that move about the board and
// open the selected cell, the action key, "+" and "-"; and the colour and fill-style menu
// items, which do exactly what their keys do.
#pragma once

namespace virlo {

struct App;
struct StyleKey;

// Key codes: 46 Delete, 116 F5, 49..57 the digits 1..9 of the main keyboard row, and those of
// platform/inputcodes.h. Modifiers: 1 Shift, 2 Ctrl, 4 Alt, compared as a whole. After the
// keys above: an arrow selects the nearest cell that way, Shift+arrow nudges the selection,
// Tab and Shift+Tab step in reading order (board/navigation.h, board/nudge.h); F2 and Enter
// edit the selected method; the menu key and Shift+F10 open the selected cell's menu.
void canvas_KeyDown(App& app, int keyCode, int shift);
// The code of a typed character.
void canvas_KeyPress(App& app, int charCode);

// Delete with cells selected: several are asked about once, by their number, one cell by its
// name; on Yes they go. Nothing happens while no cell is selected.
void deleteSelectedCells(App& app);

// What a colour or fill-style key does: it becomes the current style, and every selected cell
// takes it.
void applyStyleKey(App& app, const StyleKey& key);

// The menu items' own entry points, each named after its item's objectName in the table.
// "Sett farge": digits 1..9 without a modifier.
void setColorMenu1_Click(App& app);
void setColorMenu2_Click(App& app);
void setColorMenu3_Click(App& app);
void setColorMenu4_Click(App& app);
void setColorMenu5_Click(App& app);
void setColorMenu6_Click(App& app);
void setColorMenu7_Click(App& app);
void setColorMenu8_Click(App& app);
void setColorMenu9_Click(App& app);
// "Sett fylltype": Ctrl with the digits 1..7.
void setFillMenu1_Click(App& app);
void setFillMenu2_Click(App& app);
void settFillMenu3_Click(App& app);
void setFillMenu4_Click(App& app);
void setFillMenu5_Click(App& app);
void setFillMenu6_Click(App& app);
void setFillMenu7_Click(App& app);

} // namespace virlo
