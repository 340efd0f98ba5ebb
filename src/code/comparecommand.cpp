#include "code/comparecommand.h"

namespace virlo {

void comparePlanWithCode(App&) {} // TODO(compare)

} // namespace virlo
