/*
 * Draws what precedes the running game. The splash needs two calls: the first writes the banner
 * and marks it shown, the second only sets the next state. The banner then stays on the canvas
 * until the menu's fill wipes it away.
 */
#include "game/screens.h"

#include <cstring>

#include "game/field.h"
#include "game/game_states.h"
#include "game/palette.h"

namespace {

constexpr int BannerLeft = 200;
constexpr int BannerTop = 200;

}  // namespace

void SplashScreen::Draw(platform::HDC field, StateNumber& gameState) {
  if (shown == 0) {
    platform::SetBkColor(field, Black);
    platform::SetTextColor(field, BannerText);
    platform::TextOutA(field, BannerLeft, BannerTop, VersionBanner, static_cast<int>(std::strlen(VersionBanner)));
    shown = 1;
    return;
  }
  gameState = StateIntro;
}

void IntroScreen::Draw(platform::HDC) {}

void MenuScreen::Draw(platform::HDC field) {
  // The clear reaches over the whole screen; the canvas keeps what lies on it.
  platform::HBRUSH brush = platform::CreateSolidBrush(Black);
  platform::HRGN region = platform::CreateRectRgn(0, 0, ScreenWidth, ScreenHeight);
  platform::FillRgn(field, region, brush);
  // Region and brush are made anew on every call, so both are released here.
  platform::DeleteObject(region);
  platform::DeleteObject(brush);
}
