/* Lager bilag for året. */
int lag(void) { return 0; }
