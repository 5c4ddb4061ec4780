/*
 * Runs the application window and its frame loop on SDL: Run repeats Tick, which pumps SDL events
 * and injected input through the message translator into window messages, advances the frame
 * clock, then calls the move and render callbacks and presents. The render device goes through
 * created then reset callbacks in MakeDevice and lost then destroyed in DestroyDevice, with
 * device_ready_ keeping each pair from running twice. Time and rendering pauses are counters
 * changed by Pause. The most recently constructed frame becomes the current one that CurrentFrame
 * and TimerMs use; a headless frame draws with a software backend on a manual or given clock.
 */
#include "platform/frame.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "foundation/console_log.h"
#include "foundation/text.h"
#include "platform/message_translator.h"
#include "platform/render_backend.h"
#include "platform/sdl_input.h"

namespace tr {
namespace {

AppFrame* g_current = nullptr;

bool IsKeyMessage(std::uint32_t msg) {
  return msg == WM_KEYDOWN || msg == WM_KEYUP || msg == WM_SYSKEYDOWN || msg == WM_SYSKEYUP;
}

// Whether the window lost what it showed, so an unchanged frame must be drawn again.
bool ScreenLost(const SDL_Event& e) {
  if (e.type == SDL_RENDER_TARGETS_RESET || e.type == SDL_RENDER_DEVICE_RESET) return true;
  if (e.type != SDL_WINDOWEVENT) return false;
  switch (e.window.event) {
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_RESIZED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_RESTORED: return true;
    default: return false;
  }
}

// Keys, text and the mouse act on what the screen shows.
bool IsActingInput(RawInput::Type type) {
  switch (type) {
    case RawInput::Type::kFocusGained:
    case RawInput::Type::kFocusLost:
    case RawInput::Type::kMinimized:
    case RawInput::Type::kRestored:
    case RawInput::Type::kClose: return false;
    default: return true;
  }
}

// A frame that presents nothing does not wait for the display; without a
// frame limit it still waits about one display refresh instead of spinning.
constexpr double kUnchangedFrameSeconds = 1.0 / 60.0;

}  // namespace

AppFrame* CurrentFrame() { return g_current; }

std::uint32_t TimerMs() {
  static SteadyClock process_clock;
  const double seconds = g_current ? g_current->clock().NowSeconds() : process_clock.NowSeconds();
  // Seconds are rounded to whole milliseconds and wrapped to 32 bits through a 64-bit value, so
  // the count restarts at 0 after 2^32 ms, about 49.7 days; without a current frame the clock
  // starts at the first call.
  return static_cast<std::uint32_t>(static_cast<std::uint64_t>(std::llround(seconds * 1000.0)));
}

AppFrame::AppFrame() : input_(std::make_unique<MessageTranslator>()) {
  own_steady_clock_ = std::make_unique<SteadyClock>();
  clock_ = own_steady_clock_.get();
  // A 0 by 0 Graphics on a null backend means graphics_ is never null, even before any device
  // exists.
  graphics_ = std::make_unique<Graphics>(CreateNullBackend(), 0, 0);
  g_current = this;
}

AppFrame::~AppFrame() {
  // Destroying the device first runs the lost and destroyed callbacks while Graphics still exists.
  DestroyDevice();
  graphics_.reset();
  if (window_) SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
  if (video_started_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  // Only cleared when this frame is still the current one, so destroying an older frame keeps a
  // newer one current.
  if (g_current == this) g_current = nullptr;
}

std::unique_ptr<AppFrame> AppFrame::CreateHeadless(int width, int height, Clock* clock) {
  auto frame = std::make_unique<AppFrame>();
  frame->headless_ = true;
  if (clock) {
    // A given clock is not owned; it has to outlive the frame.
    frame->clock_ = clock;
  } else {
    frame->own_manual_clock_ = std::make_unique<ManualClock>();
    frame->clock_ = frame->own_manual_clock_.get();
  }
  // Starting last_clock_ now makes the first AdvanceClock count time from creation, not from the
  // clock's zero.
  frame->last_clock_ = frame->clock_->NowSeconds();
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
  frame->video_started_ = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  frame->width_ = width;
  frame->height_ = height;
  frame->graphics_ = std::make_unique<Graphics>(CreateSoftwareBackend(width, height), width, height);
  return frame;
}

void AppFrame::SetDeviceCallbacks(DeviceCreatedFn created, DeviceResetFn reset, DeviceLostFn lost,
                                  DeviceDestroyedFn destroyed) {
  device_created_ = std::move(created);
  device_reset_ = std::move(reset);
  device_lost_ = std::move(lost);
  device_destroyed_ = std::move(destroyed);
}

HResult AppFrame::CreateWindowAndDevice(const FrameConfig& config) {
  // Any existing device is torn down first, so the lost and destroyed callbacks run before the
  // created callback of the new one.
  DestroyDevice();
  width_ = config.width;
  height_ = config.height;
  fullscreen_ = config.fullscreen;
  if (!headless_) {
    if (!video_started_) {
      video_started_ = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
      if (!video_started_) {
        LogLine(u"Video initialisation failed: " + Utf8ToUtf16(SDL_GetError()));
        return E_FAIL;
      }
    }
    // Without a display SDL falls back to drivers that show nothing; a window
    // nobody can see or close would leave the game running for ever.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (driver == "offscreen" || driver == "dummy") {
      LogLine(u"No display is available (video driver " + Utf8ToUtf16(driver) + u"); the window cannot be opened");
      return E_FAIL;
    }
    // Under X the software renderer's window surface reaches the screen through
    // shared memory; SDL's default sends it through a GL texture, one more
    // whole-window draw a frame, made on the CPU where GL is a software
    // rasteriser. The player's SDL_FRAMEBUFFER_ACCELERATION still decides.
    if (driver == "x11") SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    // The window is made only on the first call; later calls reuse it, with its size and
    // fullscreen state left as they are.
    if (!window_) {
      const Uint32 flags = SDL_WINDOW_SHOWN | (fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
      window_ = SDL_CreateWindow(Utf16ToUtf8(config.caption).c_str(), SDL_WINDOWPOS_UNDEFINED,
                                 SDL_WINDOWPOS_UNDEFINED, width_, height_, flags);
      if (!window_) {
        LogLine(u"Window creation failed: " + Utf8ToUtf16(SDL_GetError()));
        return E_FAIL;
      }
      SDL_StartTextInput();
      // A window opened behind another one learns of its focus only when it gets it.
      foreground_ = (SDL_GetWindowFlags(static_cast<SDL_Window*>(window_)) & SDL_WINDOW_INPUT_FOCUS) != 0;
    }
  }
  return MakeDevice();
}

HResult AppFrame::MakeDevice() {
  auto backend = headless_ ? CreateSoftwareBackend(width_, height_) : CreateWindowBackend(window_, width_, height_);
  if (!backend) {
    LogLine(u"Render device creation failed: " + Utf8ToUtf16(SDL_GetError()));
    return D3DERR_INVALIDCALL;
  }
  // When the size is unchanged the same Graphics object is kept and only its backend swapped; a
  // new size makes a new Graphics object.
  if (graphics_->width() == width_ && graphics_->height() == height_) {
    graphics_->ReplaceBackend(std::move(backend));
  } else {
    graphics_ = std::make_unique<Graphics>(std::move(backend), width_, height_);
  }
  // A copy of each callback is called, so a callback that calls SetDeviceCallbacks does not
  // destroy the function running.
  if (auto created = device_created_) {
    const HResult hr = created(*graphics_);
    if (Failed(hr)) return hr;
  }
  // A failed created callback leaves device_ready_ false, so no lost or destroyed call follows; a
  // failed reset callback comes after it is set, so DestroyDevice later calls both.
  device_ready_ = true;
  if (auto reset = device_reset_) {
    const HResult hr = reset(*graphics_);
    if (Failed(hr)) return hr;
  }
  return S_OK;
}

void AppFrame::DestroyDevice() {
  // Returning when no device is ready makes a second call, such as the destructor's after Run, run
  // no callbacks.
  if (!device_ready_) return;
  device_ready_ = false;
  if (auto lost = device_lost_) lost();
  if (auto destroyed = device_destroyed_) destroyed();
  graphics_->ReplaceBackend(CreateNullBackend());
}

void AppFrame::SimulateDeviceReset() {
  if (!device_ready_) return;
  if (auto lost = device_lost_) lost();
  // Only lost and reset run here, created and destroyed do not, so resources kept across a reset
  // stay.
  auto backend = headless_ ? CreateSoftwareBackend(width_, height_) : CreateWindowBackend(window_, width_, height_);
  graphics_->ReplaceBackend(std::move(backend));
  if (auto reset = device_reset_) reset(*graphics_);
}

void AppFrame::SetCaption(std::u16string_view caption) {
  if (window_) SDL_SetWindowTitle(static_cast<SDL_Window*>(window_), Utf16ToUtf8(caption).c_str());
}

void AppFrame::ToggleFullscreen() {
  // The flag changes even without a window, so a later CreateWindowAndDevice opens fullscreen.
  fullscreen_ = !fullscreen_;
  if (window_) {
    SDL_SetWindowFullscreen(static_cast<SDL_Window*>(window_), fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  }
}

int AppFrame::Run() {
  while (!closing_) {
    // Taken before Tick, so the wait counts the time the pass itself took.
    const double pass_start = clock_->NowSeconds();
    Tick();
    if (closing_) break;
    if (rendering_paused() && !headless_) {
      // A minimised window draws nothing; wait for events instead of spinning.
      SDL_WaitEventTimeout(nullptr, 50);
    } else {
      WaitForFrameTime(pass_start);
    }
  }
  DestroyDevice();
  return exit_code_;
}

void AppFrame::WaitForFrameTime(double pass_start) {
  const int limit_ms = frame_time_limit_ ? frame_time_limit_() : 0;
  double frame_seconds = limit_ms / 1000.0;
  if (limit_ms <= 0) {
    // With no limit a presented frame goes straight on; only a frame that presented nothing pads
    // its pass.
    if (!unchanged_frame_ || headless_) return;
    frame_seconds = kUnchangedFrameSeconds;
  }
  // With a 33 ms limit and a pass of 10 ms, 23 ms are slept; a pass longer than the limit sleeps
  // nothing.
  const double left = pass_start + frame_seconds - clock_->NowSeconds();
  if (left > 0) clock_->SleepFor(left);
}

void AppFrame::Tick() {
  unchanged_frame_ = false;
  PumpEvents();
  if (closing_) return;
  AdvanceClock();
  // The clock still advances while paused or without a device, but no move or render runs.
  if (rendering_paused() || !device_ready_) return;
  if (auto move = frame_move_) move(*graphics_, time_, elapsed_);
  // A move callback that closes the frame keeps it from rendering once more.
  if (closing_) return;
  RenderAndPresent();
}

void AppFrame::RenderAndPresent() {
  if (auto render = frame_render_) render(*graphics_, time_, elapsed_);
  // Present returning false marks the frame unchanged, which lets WaitForFrameTime pad it.
  unchanged_frame_ = !graphics_->Present();
}

void AppFrame::DrawWhileWaiting() {
  const double pass_start = clock_->NowSeconds();
  if (!headless_ && video_started_) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      if (ScreenLost(e)) graphics_->RedrawNextFrame();
      RawInput raw;
      // Keys, text and the mouse are dropped here; only focus, minimise, restore and close inputs
      // go to Inject, to be handled at the next PumpEvents.
      if (!RawInputFromSdlEvent(&e, raw) || IsActingInput(raw.type)) continue;
      Inject(raw);
    }
  }
  AdvanceClock();
  if (!rendering_paused() && device_ready_) RenderAndPresent();
  if (headless_) return;
  const int limit_ms = frame_time_limit_ ? frame_time_limit_() : 0;
  // The pass lasts at least 1/60 s, or the frame limit when that is longer.
  const double left = pass_start + std::max(limit_ms / 1000.0, kUnchangedFrameSeconds) - clock_->NowSeconds();
  if (left > 0) clock_->SleepFor(left);
}

void AppFrame::AdvanceClock() {
  const double now = clock_->NowSeconds();
  // A clock that steps back gives a delta of 0, not a negative frame time.
  const double delta = std::max(0.0, now - last_clock_);
  last_clock_ = now;
  if (time_paused()) {
    // last_clock_ still moves on, so resuming does not add the paused span to time_.
    elapsed_ = 0;
  } else {
    time_ += delta;
    elapsed_ = static_cast<float>(delta);
  }
}

void AppFrame::Pause(bool pause_time, bool pause_rendering) {
  // true adds one pause and false removes one, floored at 0: a minimise's Pause(true, true) is
  // undone by the restore's Pause(false, false), and Pause(true, false) adds a time pause while
  // lifting a render pause.
  time_pauses_ = std::max(0, time_pauses_ + (pause_time ? 1 : -1));
  render_pauses_ = std::max(0, render_pauses_ + (pause_rendering ? 1 : -1));
  // Time that passes while paused is not frame time.
  last_clock_ = clock_->NowSeconds();
  if (auto changed = pause_changed_) changed(time_paused());
}

void AppFrame::PumpEvents() {
  if (!headless_ && video_started_) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      // The redraw request makes an unchanged frame present again after the window lost its
      // contents.
      if (ScreenLost(e)) graphics_->RedrawNextFrame();
      RawInput raw;
      if (RawInputFromSdlEvent(&e, raw)) HandleRaw(raw);
    }
  }
  // Events a handler injects are handled at the next pump, not inside this one.
  std::deque<RawInput> pending;
  // Swapping the queue out first keeps input injected by a handler for the next pump.
  pending.swap(scripted_);
  for (const RawInput& raw : pending) HandleRaw(raw);
}

void AppFrame::HandleRaw(const RawInput& raw) {
  std::vector<WindowMessage> messages;
  // One raw input may become several window messages, each dispatched in turn.
  input_->Translate(raw, messages);
  for (const WindowMessage& m : messages) DispatchMessage(m.msg, m.wparam, m.lparam);
}

void AppFrame::DispatchMessage(std::uint32_t msg, WParam wparam, LParam lparam) {
  // Known before any callback, which may stop the message.
  if (msg == WM_ACTIVATEAPP) foreground_ = wparam != 0;
  if (IsKeyMessage(msg)) {
    if (auto keyboard = keyboard_) {
      keyboard(static_cast<std::uint32_t>(wparam), msg == WM_KEYDOWN || msg == WM_SYSKEYDOWN,
               (lparam & kKeyAltDownBit) != 0);
    }
  } else if (msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST && (msg != WM_MOUSEMOVE || mouse_move_)) {
    if (auto mouse = mouse_) {
      const std::uint32_t mk = LoWord(wparam);
      mouse((mk & MK_LBUTTON) != 0, (mk & MK_RBUTTON) != 0, (mk & MK_MBUTTON) != 0, (mk & MK_XBUTTON1) != 0,
            (mk & MK_XBUTTON2) != 0, msg == WM_MOUSEWHEEL ? WheelDeltaFromWParam(wparam) : 0, XFromLParam(lparam),
            YFromLParam(lparam));
    }
  }
  if (auto message = message_) {
    bool no_further = false;
    message(msg, wparam, lparam, &no_further);
    // Stopping here skips only the handling below (close, minimise, Alt+Enter); the keyboard and
    // mouse callbacks have already run.
    if (no_further) return;
  }
  switch (msg) {
    case WM_CLOSE: CloseWindow(); break;
    case WM_SIZE:
      // A wparam of 1 means minimised and 0 restored; minimized_ keeps repeated messages from
      // adding or removing a second pause.
      if (wparam == 1 && !minimized_) {
        minimized_ = true;
        Pause(true, true);
      } else if (wparam == 0 && minimized_) {
        minimized_ = false;
        Pause(false, false);
      }
      break;
    case WM_SYSKEYDOWN:
      // The previous-state bit is set on auto-repeat, so holding Alt+Enter toggles only once.
      if (wparam == VK_RETURN && (lparam & kKeyPreviousStateBit) == 0) ToggleFullscreen();
      break;
    default: break;
  }
}

// The close goes through translation and the message callback at the next pump, like other input.
void AppFrame::RequestClose() { Inject(RawInput::Of(RawInput::Type::kClose)); }

void AppFrame::CloseWindow() {
  if (closing_) return;
  // The hook runs once, and before closing_ is set; Shutdown sets closing_ without calling it.
  if (auto hook = close_hook_) hook();
  closing_ = true;
}

void AppFrame::Shutdown(int exit_code) {
  exit_code_ = exit_code;
  closing_ = true;
}

std::vector<DisplayMode> AppFrame::DisplayModes() const {
  std::vector<DisplayMode> modes;
  // Test modes, or for a headless frame its own size at 60 Hz, stand in for the modes of display
  // 0.
  if (!test_modes_.empty() || headless_) {
    modes = test_modes_.empty() ? std::vector<DisplayMode>{{width_, height_, 60}} : test_modes_;
  } else {
    const int count = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < count; ++i) {
      SDL_DisplayMode m{};
      if (SDL_GetDisplayMode(0, i, &m) == 0) modes.push_back({m.w, m.h, m.refresh_rate});
    }
  }
  std::sort(modes.begin(), modes.end(), [](const DisplayMode& a, const DisplayMode& b) {
    if (a.width != b.width) return a.width > b.width;
    if (a.height != b.height) return a.height > b.height;
    return a.refresh_rate > b.refresh_rate;
  });
  // The sort puts equal modes next to each other, so unique removes every duplicate, leaving the
  // largest width, height and refresh rate first.
  modes.erase(std::unique(modes.begin(), modes.end()), modes.end());
  return modes;
}

}  // namespace tr
