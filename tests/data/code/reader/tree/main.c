#include "lib/store.h"

/* Starts the program. */
int main(void) { return count(); }
