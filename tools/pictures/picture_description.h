// A picture described as text: its size, then rectangles and texts drawn one
// over the other in the built-in font. The shipped status bar and splash
// picture are kept this way in data/, so that they can be read and changed.
//
//   # a comment, on a line of its own
//   size WIDTH HEIGHT
//   fill LEFT TOP RIGHT BOTTOM #RRGGBB        (right and bottom excluded)
//   text X Y #RRGGBB on #RRGGBB "the text"    (text colour on background)
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/canvas.h"

namespace pictures {

struct DrawnPicture {
  std::optional<platform::PixelGrid> picture;  // empty when the text is wrong
  std::string error;                           // "line N: what is wrong"
};

// Draws the picture that `description` describes. The largest picture made
// is 4096 x 4096 pixels.
DrawnPicture DrawPictureDescription(std::string_view description);

}  // namespace pictures
