/*
 * Keeps the menus as one flat constant table and answers how its rows nest. Nesting rests on order
 * and depth alone: a row belongs to the nearest row above it with a smaller depth, so moving a row
 * can put it in another menu. menuTree hands out a view of the table, and opensSubmenu reads that
 * view to tell a plain item from one that leads to a submenu.
 */
#include "ui/menutree.h"

namespace virlo {
namespace {

// Fields go by position and those left off take their defaults, so recentMenu must write out ""
// and false to reach its last true. Items are looked up by name elsewhere, as recentMenu and
// overviewMenu are, so a renamed row must be renamed there too. Keys inside a caption, as in "Fast
// (Ctrl+1)", are only text: the shortcut of those rows is empty.
constexpr MenuEntry kMenuTree[] = {
    {0, "filemenu", "&Fil", "", false},
    {1, "newproject", "&Nytt prosjekt", "Ctrl+N", false},
    {1, "openproject", "&Åpne", "Ctrl+O", false},
    // The plans opened or saved last, filled each time the submenu opens.
    {1, "recentMenu", "N&ylig brukte", "", false, "", false, true},
    {1, "saveProject", "&Lagre", "Ctrl+S", false},
    {1, "saveProjectAs", "Lagre &som...", "F12", false},
    {1, "nuttinelse", "-------------------", "", true},
    {1, "exportmenu", "&Eksportering", "", false},
    {2, "saveAsPictureMenu", "Lagre som &bilde", "", false},
    {2, "saveAsTextMenu", "Lagre som &tekst", "", false},
    {2, "saveAsHTMLMenu", "Lagre som &HTML", "", false},
    {1, "printproject", "Skriv &ut..", "Ctrl+P", true},
    {1, "nuttin", "-------------------", "", true},
    {1, "exitprogram", "&Avslutt programmet", "", false},
    {0, "toolsmenu", "&Redigér", "", false},
    {1, "zomminmenu", "Zoom &inn (+)", "", false},
    {1, "zoomoutmenu", "Zoom &ut (-)", "", false},
    {1, "setColorMenu", "Sett &farge", "", false},
    {2, "setColorMenu1", "Lysegrå (1)", "", false},
    {2, "setColorMenu2", "Mørkegrå (2)", "", false},
    {2, "setColorMenu3", "Blå (3)", "", false},
    {2, "setColorMenu4", "Grønn (4)", "", false},
    {2, "setColorMenu5", "Cyan (5)", "", false},
    {2, "setColorMenu6", "Rød (6)", "", false},
    {2, "setColorMenu7", "Lilla (7)", "", false},
    {2, "setColorMenu8", "Gul (8)", "", false},
    {2, "setColorMenu9", "Hvit (9)", "", false},
    {1, "setFillMenu", "Sett fylltype", "", false},
    {2, "setFillMenu1", "Fast (Ctrl+1)", "", false},
    {2, "setFillMenu2", "Horisontale striper (Ctrl+2)", "", false},
    {2, "settFillMenu3", "Vertikale striper (Ctrl+3)", "", false},
    {2, "setFillMenu4", "Diagonale striper venstre (Ctrl+4)", "", false},
    {2, "setFillMenu5", "Diagonale striper høyre (Ctrl+5)", "", false},
    {2, "setFillMenu6", "Rutenett (Ctrl+6)", "", false},
    {2, "setFillMenu7", "Kryss (Ctrl+7)", "", false},
    {1, "editClass", "Redigér programinfo", "Ctrl+I", false},
    {1, "compress", "Komprimér brett til skjema", "Ctrl+K", false},
    {1, "copyscheme", "Kopiér skjema som tekst til utklippstavlen", "Ctrl+T", false},
    {1, "copypicture", "Kopiér skjema som bilde til utklippstablen", "Ctrl+C", false},
    {1, "resetview", "&Nullstill synsfelt", "Ctrl+R", false},
    {1, "cellInfoMenu", "&Metodeinfo/prosjektinfo", "Ctrl+Z", false},
    // Editing beyond the items above, with keys those leave free: Ctrl+Z and Ctrl+C keep
    // their meanings there.
    {1, "undoMenu", "&Angre", "Alt+Backspace", false, "", true},
    {1, "redoMenu", "&Gjør om", "Ctrl+Y", false, "Ctrl+Shift+Z"},
    {1, "cutMenu", "&Klipp ut", "Ctrl+X", false, "Shift+Del", true},
    {1, "copyMethodsMenu", "K&opiér metoder", "Ctrl+Ins", false, "Ctrl+Shift+C"},
    {1, "pasteMenu", "&Lim inn", "Ctrl+V", false, "Shift+Ins"},
    {1, "duplicateMenu", "&Dupliser", "Ctrl+D", false},
    {1, "selectAllMenu", "M&erk alle", "Ctrl+A", false, "", true},
    // The plan beside the code: a skeleton made from it, a plan read from code, the two
    // compared, and the board laid out by its links.
    {0, "codemenu", "&Kode", "", false},
    {1, "skeletonMenu", "Lag &kodeskjelett…", "", false},
    {1, "importCodeMenu", "&Importer plan fra kode…", "", false},
    {1, "compareCodeMenu", "&Sammenlign med kode…", "", false},
    {1, "arrangeBoardMenu", "&Ordne brettet", "", false, "", true},
    // Finding the way on the board.
    {0, "viewmenu", "&Vis", "", false},
    {1, "findMenu", "&Finn metode…", "Ctrl+F", false},
    {1, "findNextMenu", "Finn &neste", "F3", false},
    {1, "findPreviousMenu", "Finn forri&ge", "Shift+F3", false},
    {1, "overviewMenu", "&Oversikt", "Ctrl+Shift+O", false, "", true},
    {0, "helpmenu", "&Hjelp", "", false},
    {1, "aboutmenu", "&Om...", "F1", false},
};

} // namespace

// The span points into the constant table, which lasts as long as the program, so callers may keep
// it.
std::span<const MenuEntry> menuTree() {
    return kMenuTree;
}

// The next row decides: exportmenu (depth 1) stands before saveAsPictureMenu (2), so true;
// saveAsHTMLMenu (2) stands before printproject (1), so false. No deeper row follows recentMenu,
// which relies on its flag.
bool opensSubmenu(size_t i) {
    const auto tree = menuTree();
    // Each bound is tested before its row is read: an index past the end gives false, and the last
    // row is decided by its flag alone.
    return i < tree.size() &&
           (tree[i].opensSubmenu || (i + 1 < tree.size() && tree[i + 1].depth > tree[i].depth));
}

} // namespace virlo
