/*
 * Turns a picture description into pixels, one line at a time. DrawPictureDescription cuts the
 * text into lines, SplitWords cuts a line into words, and DrawLine checks those words and draws on
 * the picture. The picture is the state shared between lines: it stays empty until a size line
 * creates it, and later lines paint over what is there. The first error ends the work, and the
 * caller then gets a message and no picture.
 */
#include "tools/pictures/picture_description.h"

#include <charconv>
#include <vector>

namespace pictures {

namespace {

// At this limit a 24-bit bitmap takes 4096 x 4096 x 3 + 54 = 50,331,702 bytes, well within the
// 32-bit sizes of EncodeBitmapFile. The message in DrawLine repeats the number as text.
constexpr int LargestSide = 4096;

// One line split into words; a quoted text is one word, without its quotes.
struct Words {
  // Views into the description, not copies; they are valid only as long as its text is.
  std::vector<std::string_view> words;
  // Runs parallel to `words`: every push to one needs a push to the other.
  std::vector<bool> quoted;
  // When set, `words` may hold the part of the line before the mistake, so this is to be checked
  // first.
  std::string error;
};

Words SplitWords(std::string_view line) {
  Words result;
  std::size_t i = 0;
  while (i < line.size()) {
    const char c = line[i];
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
    } else if (c == '#' && result.words.empty()) {
      // This holds before the first word only; later in the line a # begins a colour such as
      // #FF8000.
      break;  // a line that starts with # is a comment
    } else if (c == '"') {
      // There is no escape character, so a text cannot contain a quote. Two quotes in a row give
      // an empty word that still counts as one.
      const std::size_t close = line.find('"', i + 1);
      if (close == std::string_view::npos) {
        result.error = "the text has no closing quote";
        return result;
      }
      result.words.push_back(line.substr(i + 1, close - i - 1));
      result.quoted.push_back(true);
      i = close + 1;
    } else {
      std::size_t end = i;
      while (end < line.size() && line[end] != ' ' && line[end] != '\t' && line[end] != '\r') ++end;
      result.words.push_back(line.substr(i, end - i));
      result.quoted.push_back(false);
      i = end;
    }
  }
  return result;
}

// The whole word must be a number: "12px" stops before the end and is refused, as is a value too
// large for int. A minus sign is accepted, a plus sign is not.
bool ReadNumber(std::string_view word, int& value) {
  const char* end = word.data() + word.size();
  auto [stop, problem] = std::from_chars(word.data(), end, value);
  return problem == std::errc() && stop == end;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool ReadColour(std::string_view word, platform::COLORREF& colour) {
  if (word.size() != 7 || word[0] != '#') return false;
  int channel[3];
  // The digit pairs start at 1, 3 and 5: "#FF8000" gives 15 * 16 + 15 = 255, then 128, then 0.
  for (int i = 0; i < 3; ++i) {
    const int high = HexDigit(word[1 + 2 * i]);
    const int low = HexDigit(word[2 + 2 * i]);
    if (high < 0 || low < 0) return false;
    channel[i] = high * 16 + low;
  }
  colour = platform::RGB(static_cast<std::uint8_t>(channel[0]), static_cast<std::uint8_t>(channel[1]),
                         static_cast<std::uint8_t>(channel[2]));
  return true;
}

// What one line asks for, drawn on the picture; an error text when it cannot.
std::string DrawLine(const Words& line, std::optional<platform::PixelGrid>& picture) {
  const auto& w = line.words;
  // Needs at least one word; DrawPictureDescription skips blank and comment lines before calling.
  const std::string_view command = w[0];
  if (command == "size") {
    int width = 0;
    int height = 0;
    // The word count is tested first, which keeps the indexes after it in range; the fill and text
    // commands rely on the same order.
    if (w.size() != 3 || !ReadNumber(w[1], width) || !ReadNumber(w[2], height)) {
      return "size wants a width and a height";
    }
    if (picture) return "the size is given twice";
    if (width < 1 || height < 1 || width > LargestSide || height > LargestSide) {
      return "the size must lie between 1 x 1 and 4096 x 4096";
    }
    picture.emplace(width, height, platform::RGB(0, 0, 0));
    return {};
  }
  // Placed before the other commands are told apart, so even an unknown command gets this message
  // while there is no size.
  if (!picture) return "the size must come first";
  platform::Canvas canvas(*picture);
  if (command == "fill") {
    int left, top, right, bottom;
    platform::COLORREF colour;
    if (w.size() != 6 || !ReadNumber(w[1], left) || !ReadNumber(w[2], top) || !ReadNumber(w[3], right) ||
        !ReadNumber(w[4], bottom) || !ReadColour(w[5], colour)) {
      return "fill wants left, top, right, bottom and a colour #RRGGBB";
    }
    platform::Brush brush{colour};
    platform::Region region{left, top, right, bottom};
    platform::FillRgn(&canvas, &region, &brush);
    return {};
  }
  if (command == "text") {
    int x, y;
    platform::COLORREF ink, background;
    if (w.size() != 7 || !ReadNumber(w[1], x) || !ReadNumber(w[2], y) || !ReadColour(w[3], ink) || w[4] != "on" ||
        !ReadColour(w[5], background) || !line.quoted[6]) {
      return "text wants x, y, a colour, \"on\", a background colour and a quoted text";
    }
    platform::SetBkColor(&canvas, background);
    platform::SetTextColor(&canvas, ink);
    // The length is passed along because the word is a view into the line, with no terminating
    // zero after it.
    platform::TextOutA(&canvas, x, y, w[6].data(), static_cast<int>(w[6].size()));
    return {};
  }
  return "unknown command \"" + std::string(command) + "\"";
}

}  // namespace

DrawnPicture DrawPictureDescription(std::string_view description) {
  DrawnPicture result;
  std::optional<platform::PixelGrid> picture;
  int lineNumber = 0;
  std::size_t start = 0;
  // With <= a final newline yields one more, empty line, which does nothing. At the last line
  // `end` is the text's size, so `start` becomes size + 1 and the loop stops.
  while (start <= description.size()) {
    std::size_t end = description.find('\n', start);
    if (end == std::string_view::npos) end = description.size();
    ++lineNumber;
    const Words line = SplitWords(description.substr(start, end - start));
    std::string error = line.error;
    if (error.empty() && !line.words.empty()) error = DrawLine(line, picture);
    if (!error.empty()) {
      result.error = "line " + std::to_string(lineNumber) + ": " + error;
      return result;
    }
    start = end + 1;
  }
  if (!picture) {
    result.error = "the description gives no size";
    return result;
  }
  result.picture = std::move(picture);
  return result;
}

}  // namespace pictures
