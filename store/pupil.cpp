/*
 * Defines the shared pupil name, which starts as one blank.
 */
#include "store/pupil.h"

std::string PupilName = " ";
