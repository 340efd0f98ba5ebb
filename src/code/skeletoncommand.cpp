#include "code/skeletoncommand.h"

namespace virlo {

void saveCodeSkeleton(App&) {} // TODO(skeleton)

} // namespace virlo
