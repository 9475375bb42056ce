// Not built yet: the contents page leads to the first lesson page.
#include "shell/tutorial.h"

int ContentsPage() { return 2; }
