# Sources of the display stand-in: display object, surfaces, flip chain, bitmaps.
