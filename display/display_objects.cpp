/*
 * Defines the program-wide display pointers, null from the start so that ReleaseDisplay can tell
 * what was made.
 */
#include "display/display_objects.h"

platform::IDirectDraw* DisplayObject = nullptr;
platform::IDirectDrawSurface* PrimarySurface = nullptr;
platform::IDirectDrawSurface* BackBuffer = nullptr;
platform::IDirectDrawSurface* FieldSurface = nullptr;
platform::IDirectDrawSurface* StatusSurface = nullptr;
platform::IDirectDrawSurface* SplashSurface = nullptr;
