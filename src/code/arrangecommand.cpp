#include "code/arrangecommand.h"

namespace virlo {

void arrangeBoard(App&) {} // TODO(layout)

} // namespace virlo
