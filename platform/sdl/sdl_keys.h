// The window host's keys: the shared key table (platform/key_table.h), whose
// positions are SDL's scancodes.
#pragma once

#include "platform/key_table.h"

namespace sdlkeys = keytable;
