/*
 * Runs the simulated ads on screen: interstitials, videos, banner strips and native areas, all
 * kept as overlays in the engine's list. Banners and native areas join and leave that list through
 * show, while a full-screen ad leaves it in finish, which also arms CloseShield to swallow presses
 * for a moment. A press is remembered on the way down and acts on the lift only if the pointer is
 * then still over a matching region. Screens and banners use the same rectangle functions for
 * drawing and hit tests, so a change of layout moves both together.
 */
#include "platform/ads/ad_screens.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.hpp"
#include "platform/render/graphic.hpp"
#include "platform/ui/screen.hpp"

namespace pf::ads {
namespace {

constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kInk{0.16f, 0.12f, 0.12f, 1};
constexpr Color kShade{0.07f, 0.06f, 0.1f, 0.97f};

Color accentOf(Network n) {
  switch (n) {
    case Network::Primary: return {0.13f, 0.52f, 0.55f, 1};
    case Network::Secondary: return {0.25f, 0.38f, 0.78f, 1};
    case Network::Video: return {0.5f, 0.3f, 0.66f, 1};
  }
  return {0.5f, 0.5f, 0.5f, 1};
}

std::string networkLabel(Network n) {
  std::string s = std::string(networkName(n)) + " network";
  // Works because every network name starts with a small ASCII letter: "primary" becomes
  // "Primary".
  s[0] = static_cast<char>(s[0] - 'a' + 'A');
  return s;
}

Overlays* overlays() { return Engine::exists() ? &Engine::current().service<Overlays>() : nullptr; }
// Destructors call this too, so it copes with an engine or overlay list that is already gone.
void leave(Overlay* o) {
  if (Engine::exists())
    if (auto* ov = Engine::current().findService<Overlays>()) ov->remove(o);
}

// Puts a standing ad on screen or takes it off; a press in progress is dropped.
void show(Overlay* o, bool on, bool& shown, bool& held) {
  // Repeating the present state does nothing, so an ad is not added to the list twice.
  if (on == shown) return;
  shown = on;
  held = false;
  if (!on) {
    leave(o);
  } else if (auto* ov = overlays()) {
    ov->add(o);
  }
}

// The corner button (Close, Skip), moved below the banners it would cover. A
// strip the height of the tallest banner this screen can get is kept clear
// even while none is shown, so the button does not jump when one loads.
PxRect clearOfBanners(PxRect r, int w, int h) {
  const float s = uiScale(w, h);
  const float ppd = pixelsPerDp();
  const float tallDp = h / ppd;
  // The strip is chosen by screen height in density-independent units. 1920 pixels at 480 dpi are
  // 640 units, so 50 units or 150 pixels stay clear; at 1024 pixels and 160 dpi it is 90 pixels.
  const float reserved = (tallDp <= 400 ? 32.0f : (tallDp <= 720 ? 50.0f : 90.0f)) * ppd;
  r.y = std::max(r.y, reserved + 24 * s);
  if (auto* ov = overlays())
    for (Overlay* o : ov->all())
      if (auto* b = dynamic_cast<BannerStrip*>(o); b && b->shown()) {
        const PxRect br = b->rect(w, h);
        // Edges that merely touch do not count as overlap, and a banner elsewhere, such as at the
        // bottom, leaves the button alone.
        const bool over = r.x < br.x + br.w && r.x + r.w > br.x && r.y < br.y + br.h && r.y + r.h > br.y;
        if (over) r.y = br.y + br.h + 24 * s;
      }
  return r;
}

}  // namespace

void Presentation::finish() {
  // Ending twice is harmless: only the first call leaves the list and arms the shield. The flag is
  // set before anything else, so a nested call returns at once.
  if (finished_) return;
  finished_ = true;
  leave(this);
  if (Engine::exists()) Engine::current().service<CloseShield>().armFor(kAfterCloseQuietSeconds);
}

CloseShield::CloseShield() {
  if (auto* ov = overlays()) ov->add(this);
}

// Unscaled time lets the quiet spell run out even while game time is slowed or paused.
void CloseShield::armFor(double seconds) { until_ = (Engine::exists() ? Engine::current().unscaledTime() : 0) + seconds; }

// The small margin makes the spell end on its last instant despite rounding.
bool CloseShield::quiet() const { return Engine::exists() && Engine::current().unscaledTime() < until_ - 1e-9; }

bool CloseShield::pointerDown(Vec2) {
  // Whether to swallow is settled at the press, so a press made after the quiet spell passes
  // through together with its lift.
  held_ = quiet();
  return held_;
}

bool CloseShield::pointerUp(Vec2) {
  // The lift of a swallowed press is swallowed too, whenever it comes.
  const bool was = held_;
  held_ = false;
  return was;
}

// Interstitials.

PxRect InterstitialScreen::closeRect(int w, int h) { return clearOfBanners(cornerButtonRect(w, h), w, h); }

// Fits the card between the close button and the lower margin. At 768 x 1024, 160 dpi and no
// banner, the button ends at 218, so top is 242; the card is 640 x 720 and the spare 22 pixels are
// split, putting it at y 253.
PxRect InterstitialScreen::cardRect(int w, int h) {
  const float s = uiScale(w, h);
  const PxRect close = closeRect(w, h);
  const float top = close.y + close.h + 24 * s;
  const float cw = std::min(w * 0.86f, 640 * s);
  const float ch = std::min(h - top - 40 * s, 720 * s);
  return {(w - cw) / 2, top + (h - top - 40 * s - ch) / 2, cw, ch};
}

void InterstitialScreen::close() {
  if (finished()) return;
  // The screen is off the list before onClosed runs, so the callback can put up something new
  // without this ad in the way.
  finish();
  if (onClosed) onClosed();
}

void InterstitialScreen::draw(DrawList& list, int w, int h) {
  const float s = uiScale(w, h);
  list.solid(Corners::rect(0, 0, static_cast<float>(w), static_cast<float>(h)), kShade);
  const PxRect card = cardRect(w, h);
  drawPanel(list, card, accentOf(look_.network), 36 * s);
  drawLabel(list, {card.x, card.y + card.h * 0.18f, card.w, 60 * s}, networkLabel(look_.network), 28 * s, kWhite);
  drawLabel(list, {card.x + 20 * s, card.y + card.h * 0.32f, card.w - 40 * s, 120 * s}, look_.title, 56 * s, kWhite,
            HAlign::Center, VAlign::Middle, true);
  drawLabel(list, {card.x + 20 * s, card.y + card.h * 0.55f, card.w - 40 * s, 50 * s}, look_.line, 24 * s, kWhite);
  if (look_.testAd) drawTestTag(list, card, s);
  drawCloseButton(list, closeRect(w, h), held_ == Held::Close);
}

bool InterstitialScreen::pointerDown(Vec2 px) {
  const int w = Screen::width(), h = Screen::height();
  // The button is tested before the card, and its place is worked out again at the lift because a
  // banner may have moved it meanwhile.
  if (closeRect(w, h).contains(px)) held_ = Held::Close;
  else if (cardRect(w, h).contains(px)) held_ = Held::Card;
  else held_ = Held::Elsewhere;
  return true;  // it covers the screen: nothing reaches the game
}

bool InterstitialScreen::pointerUp(Vec2 px) {
  const int w = Screen::width(), h = Screen::height();
  const Held was = held_;
  held_ = Held::None;
  // A tap on the card only reports the click; the ad stays open until it is closed.
  if (was == Held::Close && closeRect(w, h).contains(px)) close();
  else if (was == Held::Card && cardRect(w, h).contains(px) && onClicked) onClicked();
  return true;
}

// Videos.

VideoScreen::VideoScreen(AdLook look, double seconds, End plannedEnd, double endAt)
    : look_(std::move(look)), seconds_(seconds > 0 ? seconds : 1), plannedEnd_(plannedEnd), endAt_(endAt) {}

int VideoScreen::secondsLeft() const {
  // Rounds up, so 4.2 s into a 6 s video it says 2, and it reaches 0 only at the end. The tiny
  // subtraction stops a rounding error from showing one second too many.
  return std::max(0, static_cast<int>(std::ceil(seconds_ - elapsed_ - 1e-9)));
}

void VideoScreen::skip() { end(End::Skipped); }

void VideoScreen::end(End how) {
  // Skipping, a planned end and running out all come through here; the first one wins and onEnded
  // is called at most once.
  if (finished()) return;
  finish();
  if (onEnded) onEnded(how);
}

void VideoScreen::tick(float dt) {
  if (finished()) return;
  elapsed_ += dt;
  // A negative endAt_ means there is no planned end. With endAt_ 3 and a length of 6, the video
  // stops at the first tick at or past 3 s, but one long tick beyond 6 s counts as finished
  // instead.
  if (endAt_ >= 0 && elapsed_ >= endAt_ && elapsed_ < seconds_) {
    end(plannedEnd_);
    return;
  }
  if (elapsed_ >= seconds_ - 1e-9) end(End::Finished);
}

PxRect VideoScreen::skipRect(int w, int h) { return clearOfBanners(cornerButtonRect(w, h), w, h); }

PxRect VideoScreen::filmRect(int w, int h) {
  // Keeps 16:9 until half the screen height is reached: 768 x 1024 gives about 707 x 397, while on
  // 1920 x 1080 the height is capped at 540 and the film becomes wider than 16:9.
  const float pw = w * 0.92f, ph = std::min(pw * 9 / 16, h * 0.5f);
  return {(w - pw) / 2, (h - ph) / 2, pw, ph};
}

void VideoScreen::draw(DrawList& list, int w, int h) {
  const float s = uiScale(w, h);
  list.solid(Corners::rect(0, 0, static_cast<float>(w), static_cast<float>(h)), {0, 0, 0, 1});
  // The "film": a panel whose colour drifts, with a band sweeping across it.
  const PxRect film = filmRect(w, h);
  const Color base = accentOf(look_.network);
  const float wave = 0.5f + 0.5f * static_cast<float>(std::sin(elapsed_ * 2.0));
  drawPanel(list, film, lerp(base, Color{0.95f, 0.55f, 0.3f, 1}, wave * 0.5f), 24 * s);
  // One sweep takes 2 s: at 3 s the phase is 0.5 and the band is in the middle. Taking the band's
  // width off the travel keeps it inside the film.
  const float phase = static_cast<float>(std::fmod(elapsed_ / 2.0, 1.0));
  list.solid(Corners::rect(film.x + phase * (film.w - 80 * s), film.y, 80 * s, film.h), {1, 1, 1, 0.18f});
  drawLabel(list, {film.x, film.y + film.h * 0.25f, film.w, 90 * s}, look_.title, 50 * s, kWhite, HAlign::Center,
            VAlign::Middle, true);
  drawLabel(list, {film.x, film.y + film.h * 0.6f, film.w, 50 * s}, look_.line, 24 * s, kWhite);
  if (look_.testAd) drawTestTag(list, film, s);
  // Progress along the bottom of the film.
  const float frac = static_cast<float>(std::clamp(elapsed_ / seconds_, 0.0, 1.0));
  const PxRect track{film.x, film.y + film.h + 20 * s, film.w, 18 * s};
  drawPanel(list, track, {1, 1, 1, 0.25f}, 9 * s);
  // At the very start the width is 0, and drawPanel then draws nothing.
  drawPanel(list, {track.x, track.y, track.w * frac, track.h}, kWhite, 9 * s);
  // The countdown, top left, big enough to read from a distance.
  const PxRect count{24 * s, 24 * s, 300 * s, 104 * s};
  drawPanel(list, count, {1, 1, 1, 0.16f}, 30 * s);
  drawLabel(list, count, "Ends in " + std::to_string(secondsLeft()), 36 * s, kWhite, HAlign::Center, VAlign::Middle, true);
  drawSkipButton(list, skipRect(w, h), heldSkip_);
}

bool VideoScreen::pointerDown(Vec2 px) {
  const int w = Screen::width(), h = Screen::height();
  heldSkip_ = skipRect(w, h).contains(px);
  // Where the button lies over the film, the button takes the press.
  heldFilm_ = !heldSkip_ && filmRect(w, h).contains(px);
  return true;  // it covers the screen: nothing reaches the game
}

bool VideoScreen::pointerUp(Vec2 px) {
  const int w = Screen::width(), h = Screen::height();
  const bool wasSkip = heldSkip_, wasFilm = heldFilm_;
  // Both flags are cleared before a callback can run, so a press cannot act twice.
  heldSkip_ = heldFilm_ = false;
  if (wasSkip && skipRect(w, h).contains(px)) skip();
  else if (wasFilm && filmRect(w, h).contains(px) && onClicked) onClicked();
  return true;
}

// Banners.

BannerStrip::~BannerStrip() { leave(this); }

void BannerStrip::setShown(bool on) { show(this, on, shown_, held_); }

PxRect BannerStrip::rect(int w, int h) const {
  // Without a size callback the strip is 320 x 50 units. Either size is then cut to the screen.
  Vec2 size = sizePx ? sizePx(w, h) : Vec2{320 * pixelsPerDp(), 50 * pixelsPerDp()};
  size.x = std::min(size.x, static_cast<float>(w));
  size.y = std::min(size.y, static_cast<float>(h));
  const float x = (w - size.x) / 2;
  switch (anchor_) {
    case Anchor::Top: return {x, 0, size.x, size.y};
    case Anchor::Bottom: return {x, h - size.y, size.x, size.y};
    // The offset is limited so the lower edge stays on screen: a 50-pixel strip asked for at 1000
    // on a 1024-pixel screen sits at 974.
    case Anchor::FromTop: return {x, std::min(fromTopDp_ * pixelsPerDp(), h - size.y), size.x, size.y};
  }
  return {x, 0, size.x, size.y};
}

void BannerStrip::draw(DrawList& list, int w, int h) {
  const PxRect r = rect(w, h);
  const Color accent = accentOf(look_.network);
  list.solid(r.corners(), accent);
  const float rim = std::max(2.0f, r.h * 0.06f);
  const PxRect inner = r.inset(rim);
  list.solid(inner.corners(), {0.99f, 0.97f, 0.9f, 1});
  const float text = std::min(inner.h * 0.42f, 26 * uiScale(w, h));
  const PxRect badge{inner.x + rim, inner.y + inner.h * 0.2f, inner.h * 0.9f, inner.h * 0.6f};
  drawPanel(list, badge, look_.testAd ? Color{0.98f, 0.8f, 0.2f, 1} : accent, badge.h * 0.25f);
  drawLabel(list, badge, look_.testAd ? "Test" : "Ad", text * 0.8f, kInk, HAlign::Center, VAlign::Middle, true);
  drawLabel(list, {badge.x + badge.w + rim * 2, inner.y, inner.w - badge.w - rim * 4, inner.h},
            look_.line.empty() ? look_.title : look_.title + " (" + look_.line + ")", text, kInk, HAlign::Left, VAlign::Middle);
}

bool BannerStrip::pointerDown(Vec2 px) {
  // Only presses inside the strip are claimed; for others it returns false.
  held_ = rect(Screen::width(), Screen::height()).contains(px);
  return held_;
}

bool BannerStrip::pointerUp(Vec2 px) {
  // A lift whose press was not taken here is passed on. One that slid off the strip is still
  // consumed, but does not click.
  if (!held_) return false;
  held_ = false;
  if (rect(Screen::width(), Screen::height()).contains(px) && onClicked) onClicked();
  return true;
}

// Native ads.

NativeAreas::~NativeAreas() { leave(this); }

void NativeAreas::setShown(bool on) { show(this, on, shown_, held_); }

bool NativeAreas::areaOnScreen(const GameObject* o, Corners& out) {
  // On false the output corners are left untouched, so callers must check the result before using
  // them.
  if (!o || o->destroyed() || !o->activeInHierarchy() || !o->hasRect()) return false;
  const Affine m = worldToPixelMatrix() * o->localToWorld();
  const LocalRect r = o->localRect();
  auto at = [&](float x, float y) {
    const Vec3 p = m.apply({x, y, 0});
    return Vec2{p.x, p.y};
  };
  // Local y points up and pixel y down, so the upper edge comes first to give top left, top right,
  // bottom right, bottom left. Each corner is transformed by itself, which keeps a rotated area
  // exact for hit tests.
  out = {at(r.x, r.y + r.h), at(r.x + r.w, r.y + r.h), at(r.x + r.w, r.y), at(r.x, r.y)};
  return true;
}

void NativeAreas::draw(DrawList& list, int, int) {
  Corners q;
  if (!areaOnScreen(iconArea.get(), q)) return;
  float x0, y0, x1, y1;
  // The picture fills the upright box around the icon area, whereas hits tests the true, possibly
  // turned, quad.
  q.bounds(x0, y0, x1, y1);
  const PxRect r{x0, y0, x1 - x0, y1 - y0};
  drawPanel(list, r, accentOf(look_.network), std::min(r.w, r.h) * 0.2f);
  // A small parcel, so the icon reads as a picture and not as a blank.
  const PxRect box{r.x + r.w * 0.22f, r.y + r.h * 0.38f, r.w * 0.56f, r.h * 0.44f};
  list.solid(box.corners(), {0.98f, 0.85f, 0.3f, 1});
  list.solid(Corners::rect(box.x + box.w * 0.42f, box.y, box.w * 0.16f, box.h), {0.9f, 0.25f, 0.2f, 1});
  list.solid(Corners::rect(r.x + r.w * 0.18f, r.y + r.h * 0.28f, r.w * 0.64f, r.h * 0.12f), {0.9f, 0.25f, 0.2f, 1});
  if (look_.testAd) drawLabel(list, {r.x, r.y, r.w, r.h * 0.26f}, "Test", r.h * 0.18f, kWhite);
  if (!seen_) {
    // Set before the callback, so a draw started from within it cannot report a second time. A
    // hidden or missing icon area returns earlier and does not count as seen.
    seen_ = true;
    if (onFirstSeen) onFirstSeen();
  }
}

bool NativeAreas::hits(Vec2 px) const {
  Corners q;
  // The icon and the action area count as one target: a press on one and a lift on the other is
  // still a click.
  if (areaOnScreen(iconArea.get(), q) && quadContains(q, px)) return true;
  return areaOnScreen(actionArea.get(), q) && quadContains(q, px);
}

bool NativeAreas::pointerDown(Vec2 px) {
  held_ = hits(px);
  return held_;
}

bool NativeAreas::pointerUp(Vec2 px) {
  if (!held_) return false;
  held_ = false;
  if (hits(px) && onClicked) onClicked();
  return true;
}

}  // namespace pf::ads
