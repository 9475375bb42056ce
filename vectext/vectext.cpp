// Not built yet.
#include "vectext/vectext.h"

void OutTextVec(int, int, std::string_view) {}
