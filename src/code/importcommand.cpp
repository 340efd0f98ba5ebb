#include "code/importcommand.h"

namespace virlo {

void importPlanFromCode(App&) {} // TODO(import)

} // namespace virlo
