// Link geometry: which edges a link joins; the plain drawer of a link on any surface, and the
// plain drawing of a link on the board, which also records its end points in linkSizeList;
// and removing links whose cells are gone.
#pragma once

#include <string>
#include <string_view>

namespace virlo {

struct App;
struct Box;
class Surface;

// 0 target above, 1 to the right, 2 below, 3 to the left, from the two box centres.
int linkDirection(float ax, float ay, float bx, float by);

// The cells link j joins: named is false when either of its names is empty (such a link is
// not drawn); otherwise the items found for them, -1 for a name no item has.
struct LinkEnds {
    bool named = false;
    int source = -1, target = -1;
};
LinkEnds linkEnds(const App& app, int j);
// The same from several threads at once: see Store::lastItemIndexNamedOnThreads.
LinkEnds linkEndsOnThreads(const App& app, int j);

// Draws link j on the board and writes line j of linkSizeList; empties link j when one of its
// cells is gone. Its cells are looked up, or given.
void drawLinks(App& app, int j);
void drawLinks(App& app, int j, const LinkEnds& ends);
// Draws a link between cells drawn in boxes s and t on any surface, its dot in the colour and
// pattern of the source cell's record, and writes its box record to box.
void drawLinkOn(Surface& canvas, const Box& s, const Box& t, std::string_view sourceRecord,
                bool selected, std::string& box);
// Puts the pen as every drawn link leaves it; its width and the fill are as they were before.
void leaveAsLinkDrawingDoes(Surface& canvas);

// Removes every empty line of linkList with the line of linkSizeList at the same index.
void purgeEmptyLinks(App& app);

} // namespace virlo
