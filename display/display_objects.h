// The display objects that the set-up makes and the frames use: program-wide
// references, empty until SetUpDisplay and again after ReleaseDisplay.
#pragma once

#include "game/field.h"
#include "platform/direct_draw.h"

// The display object of the default display driver; every surface below is
// made through it and ends with it.
extern platform::IDirectDraw* DisplayObject;
// The visible surface, the front of a flip chain with one back buffer.
extern platform::IDirectDrawSurface* PrimarySurface;
// The flip chain's second surface, in which each frame is put together.
extern platform::IDirectDrawSurface* BackBuffer;
// The play field, 640 x 441, on which the field canvas is opened.
extern platform::IDirectDrawSurface* FieldSurface;
// The status bar's picture from "title.bmp"; its top-left 640 x 39 pixels
// are shown under the field.
extern platform::IDirectDrawSurface* StatusSurface;
// The splash picture from "splath.bmp"; nothing shows it.
extern platform::IDirectDrawSurface* SplashSurface;
