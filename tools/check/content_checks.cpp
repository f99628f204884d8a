#include "content_checks.h"

// No content checks yet: every data set that loads passes.
int RunContentChecks(void) { return 0; }
