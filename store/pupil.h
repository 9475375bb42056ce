// The pupil's name, as the greeting page stored it (one blank until then);
// the later pages that address the pupil read it.
#pragma once

#include <string>

extern std::string PupilName;
