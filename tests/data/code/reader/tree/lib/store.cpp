/*
 * Gives the size of a freshly made Store, 0.
 */
#include "store.h"

int count() { return Store().size(); }
