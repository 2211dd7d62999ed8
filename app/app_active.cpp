/*
 * Starts the program inactive: frames wait until WM_ACTIVATEAPP sets the flag.
 */
#include "app/application.h"

std::int32_t AppActive = 0;
