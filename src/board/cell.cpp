#include "board/cell.h"

#include "app/app.h"

namespace virlo {

int countTokens(std::string_view) { return 1; }
std::string tokenAt(std::string_view, int) { return {}; }
float drawWrappedText(App&, std::string_view, float, float y, bool) { return y; }
void drawCell(App&, int) {}

} // namespace virlo
