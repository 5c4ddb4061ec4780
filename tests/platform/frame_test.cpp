// The frame: callbacks and their order, the clock and pauses, device life, closing.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/desktop_mode.h"
#include "platform/frame.h"
#include "platform/input.h"
#include "platform/message_box.h"
#include "platform/texture.h"

namespace tr {
namespace {

// Each test gets its own headless 64 by 48 frame, and the logging callbacks append one string per
// call to log, so the order of entries is the order the frame ran its callbacks.
class FrameTest : public testing::Test {
 protected:
  std::unique_ptr<AppFrame> frame = AppFrame::CreateHeadless(64, 48);
  std::vector<std::string> log;

  // Replaces the keyboard, mouse and message callbacks; mouse_move is handed to SetMouseCallback,
  // and the first test shows that with false a bare move reaches only the message callback, while
  // with true it reaches the mouse callback as well.
  void InstallLoggingCallbacks(bool mouse_move) {
    frame->SetKeyboardCallback([this](std::uint32_t key, bool down, bool alt) {
      log.push_back("key " + std::to_string(key) + (down ? " down" : " up") + (alt ? " alt" : ""));
    });
    frame->SetMouseCallback(
        [this](bool l, bool r, bool, bool, bool, int wheel, int x, int y) {
          // Left and right buttons as 0 or 1 digits, then the wheel, then x,y; with the left
          // button held and a wheel step of 1 this logs "mouse 10 120 5,6", each wheel step
          // arriving as 120.
          log.push_back("mouse " + std::to_string(l) + std::to_string(r) + " " + std::to_string(wheel) + " " +
                        std::to_string(x) + "," + std::to_string(y));
        },
        mouse_move);
    // Returns 0 and never sets the stop flag, so every message the frame raises is logged and
    // passed on.
    frame->SetMessageCallback([this](std::uint32_t msg, WParam, LParam, bool*) -> std::int64_t {
      log.push_back("msg " + std::to_string(msg));
      return 0;
    });
  }
};

TEST_F(FrameTest, KeysAndMouseReachTheirCallbacksBeforeTheMessageCallback) {
  InstallLoggingCallbacks(false);
  frame->Inject(RawInput::KeyDown('A'));
  frame->Inject(RawInput::MouseMove(3, 4));
  frame->Inject(RawInput::MouseDown(RawInput::kLeft, 5, 6));
  frame->Inject(RawInput::Wheel(1));
  frame->PumpEvents();
  // The move to 3,4 gives only a message line because moves were not asked for; the wheel line
  // keeps the click's position 5,6 and its held left button.
  EXPECT_EQ(log, (std::vector<std::string>{"key 65 down", "msg 256", "msg 512", "mouse 10 0 5,6", "msg 513",
                                           "mouse 10 120 5,6", "msg 522"}));
  log.clear();
  // Installing again with moves on replaces the earlier callbacks, and the left button pressed
  // above still reads as held in the new line.
  InstallLoggingCallbacks(true);
  frame->Inject(RawInput::MouseMove(7, 8));
  frame->PumpEvents();
  EXPECT_EQ(log, (std::vector<std::string>{"mouse 10 0 7,8", "msg 512"}));
}

TEST_F(FrameTest, CloseRunsTheHookFirstUnlessAMessageHandlerStopsIt) {
  bool stop = true;
  // While stop is true the handler marks WM_CLOSE as handled, which is what keeps the frame open
  // below.
  frame->SetMessageCallback([&](std::uint32_t msg, WParam, LParam, bool* no_further) -> std::int64_t {
    if (msg == WM_CLOSE) *no_further = stop;
    return 0;
  });
  int hooks = 0;
  frame->SetCloseHook([&] {
    ++hooks;
    EXPECT_FALSE(frame->closing());
  });
  // The stopped request neither runs the hook nor starts closing.
  frame->RequestClose();
  frame->Tick();
  EXPECT_FALSE(frame->closing());
  stop = false;
  // Now the message passes on: the hook runs exactly once, and its own check shows it runs before
  // closing() turns true.
  frame->RequestClose();
  frame->Tick();
  EXPECT_TRUE(frame->closing());
  EXPECT_EQ(hooks, 1);
  // A frame already closing returns 0 from Run.
  EXPECT_EQ(frame->Run(), 0);
}

TEST_F(FrameTest, CallbacksCanBeReplacedFromInsideThemselves) {
  int first = 0, second = 0;
  frame->SetKeyboardCallback([&](std::uint32_t, bool, bool) {
    ++first;
    // The second key goes to this new callback, so the replacement takes effect from the very next
    // event in the same pump.
    frame->SetKeyboardCallback([&](std::uint32_t, bool, bool) { ++second; });
  });
  frame->Inject(RawInput::KeyDown('A'));
  frame->Inject(RawInput::KeyDown('B'));
  frame->PumpEvents();
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
}

TEST_F(FrameTest, FrameClockFollowsTheInjectedClockAndStopsWhilePaused) {
  ManualClock& clock = *frame->manual_clock();
  std::vector<std::pair<double, float>> moves;
  frame->SetFrameMoveCallback([&](Graphics&, double t, float e) { moves.emplace_back(t, e); });
  std::vector<bool> pauses;
  frame->SetPauseCallback([&](bool paused) { pauses.push_back(paused); });
  frame->CreateWindowAndDevice({u"", 64, 48, false});
  clock.Advance(0.25);
  frame->Tick();
  // While paused the clock's 1.0 s is dropped: the second move still sees time 0.25 with 0
  // elapsed.
  frame->Pause(true, false);
  clock.Advance(1.0);
  frame->Tick();
  frame->Pause(false, false);
  frame->Pause(false, false);  // counters stop at zero
  clock.Advance(0.5);
  frame->Tick();
  ASSERT_EQ(moves.size(), 3u);
  EXPECT_DOUBLE_EQ(moves[0].first, 0.25);
  EXPECT_FLOAT_EQ(moves[0].second, 0.25f);
  EXPECT_DOUBLE_EQ(moves[1].first, 0.25);
  EXPECT_FLOAT_EQ(moves[1].second, 0.0f);
  // 0.25 plus the 0.5 after resuming; the paused second never counts toward frame time.
  EXPECT_DOUBLE_EQ(moves[2].first, 0.75);
  // The pause callback hears every Pause call, the extra resume included, even though the counter
  // stays at zero.
  EXPECT_EQ(pauses, (std::vector<bool>{true, false, false}));
  EXPECT_FALSE(frame->time_paused());
}

// A frame that takes 5 ms of work waits out the rest of the minimum frame
// time; a slower one or no limit waits nothing. The limit is asked each pass.
struct FrameLimitCase {
  const char* name;
  // 0 means no limit, as the NoLimit case uses.
  int limit_ms;
  // Milliseconds the frame-move callback advances the manual clock, as its own work.
  double work_ms;
  // Expected elapsed of each pass after the first: with a 16 ms limit, 5 ms of work waits out to
  // 16, while 20 ms of work already exceeds it and stays 20.
  double period_ms;
};
class FrameLimit : public FrameTest, public testing::WithParamInterface<FrameLimitCase> {};

TEST_P(FrameLimit, EachPassLastsAtLeastTheMinimumFrameTime) {
  ManualClock& clock = *frame->manual_clock();
  int asked = 0;
  frame->SetFrameTimeLimit([&] {
    ++asked;
    return GetParam().limit_ms;
  });
  std::vector<float> elapsed;
  frame->SetFrameMoveCallback([&](Graphics&, double, float e) {
    elapsed.push_back(e);
    clock.AdvanceMs(GetParam().work_ms);
    // Shutting down inside the fourth move ends Run, so exactly four elapsed values are collected.
    if (elapsed.size() == 4) frame->Shutdown(0);
  });
  frame->CreateWindowAndDevice({u"", 64, 48, false});
  EXPECT_EQ(frame->Run(), 0);
  ASSERT_EQ(elapsed.size(), 4u);
  // The first move is skipped because its elapsed has no earlier limited pass behind it.
  for (std::size_t i = 1; i < elapsed.size(); ++i) EXPECT_NEAR(elapsed[i], GetParam().period_ms / 1000.0, 1e-6);
  // Four moves, the last calling Shutdown, ask the limit three times, which checks it is read
  // again on each pass and not cached.
  EXPECT_EQ(asked, 3);
}

INSTANTIATE_TEST_SUITE_P(Limits, FrameLimit,
                         testing::Values(FrameLimitCase{"SixtyFramesASecond", 16, 5.0, 16.0},
                                         FrameLimitCase{"SlowFramesDoNotWait", 16, 20.0, 20.0},
                                         FrameLimitCase{"NoLimit", 0, 5.0, 5.0}),
                         [](const testing::TestParamInfo<FrameLimitCase>& info) { return std::string(info.param.name); });

TEST_F(FrameTest, MillisecondTimerWrapsAtThirtyTwoBits) {
  // 4294967.290 s is 4294967290 ms, six below 2^32; adding 10 ms gives 4294967300, which wraps to
  // 4.
  frame->manual_clock()->Set(4294967.290);
  const std::uint32_t before = TimerMs();
  EXPECT_EQ(before, 4294967290u);
  frame->manual_clock()->AdvanceMs(10);
  EXPECT_EQ(TimerMs(), 4u);
  // Unsigned subtraction across the wrap still yields the true 10 ms difference.
  EXPECT_EQ(static_cast<std::uint32_t>(TimerMs() - before), 10u);
}

TEST_F(FrameTest, MinimisingPausesTimeAndRendering) {
  int renders = 0;
  frame->SetFrameRenderCallback([&](Graphics&, double, float) { ++renders; });
  frame->CreateWindowAndDevice({u"", 64, 48, false});
  frame->Tick();
  frame->Inject(RawInput::Of(RawInput::Type::kMinimized));
  // The tick after the minimised event renders nothing, so three ticks give the two renders
  // counted below.
  frame->Tick();
  EXPECT_TRUE(frame->rendering_paused());
  EXPECT_TRUE(frame->time_paused());
  frame->Inject(RawInput::Of(RawInput::Type::kRestored));
  frame->Tick();
  EXPECT_EQ(renders, 2);
  EXPECT_FALSE(frame->rendering_paused());
}

// The settings keep whether the game runs full screen; a window in the
// background is told so, and a key pressed meanwhile does not bring it back.
TEST_F(FrameTest, FullscreenTogglesAndFocusFollowsTheWindow) {
  ASSERT_EQ(frame->CreateWindowAndDevice({u"", 64, 48, true}), S_OK);
  EXPECT_FALSE(frame->windowed());
  frame->ToggleFullscreen();
  EXPECT_TRUE(frame->windowed());
  frame->ToggleFullscreen();
  EXPECT_FALSE(frame->windowed());
  EXPECT_TRUE(frame->foreground());
  // The key pressed while unfocused must not restore focus; only the focus-gained event does.
  frame->Inject(RawInput::Of(RawInput::Type::kFocusLost));
  frame->Inject(RawInput::KeyDown('Q'));
  frame->PumpEvents();
  EXPECT_FALSE(frame->foreground());
  frame->Inject(RawInput::Of(RawInput::Type::kFocusGained));
  frame->PumpEvents();
  EXPECT_TRUE(frame->foreground());
}

// A window uncovered, resized or restored has lost what it showed: its next
// frame is drawn and presented even when unchanged. Other events leave an
// unchanged frame off the screen.
TEST(WindowEvents, AWindowThatLostItsPictureIsDrawnAgain) {
  auto video = AppFrame::CreateHeadless(8, 8);  // SDL's video, on its dummy driver
  AppFrame windowed;
  EXPECT_EQ(windowed.CreateWindowAndDevice({u"", 64, 48, false}), E_FAIL) << "the dummy driver shows nothing";
  // Clears SDL's queue so that only the events pushed below reach PumpEvents.
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  Graphics& g = windowed.graphics();
  // Draws an identical frame each time; Present's result tells whether it actually went to the
  // screen.
  const auto same_frame = [&] {
    g.Clear(0xFF203040u);
    return g.Present();
  };
  const auto after_window_event = [&](Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    EXPECT_EQ(SDL_PushEvent(&e), 1);
    windowed.PumpEvents();
    return same_frame();
  };
  // The first frame is new and presented; the identical second is left off the screen.
  EXPECT_TRUE(same_frame());
  EXPECT_FALSE(same_frame());
  EXPECT_TRUE(after_window_event(SDL_WINDOWEVENT_EXPOSED));
  EXPECT_FALSE(same_frame());
  // A move keeps the picture, so the unchanged frame stays off; a size change forces it out again.
  EXPECT_FALSE(after_window_event(SDL_WINDOWEVENT_MOVED));
  EXPECT_TRUE(after_window_event(SDL_WINDOWEVENT_SIZE_CHANGED));
}

// While a thread waits for another process the window's keys and clicks are
// dropped, but its close waits for the loop's next pass.
TEST(WindowEvents, AWindowClosedDuringAWaitClosesAfterItWhileKeysAndClicksAreDropped) {
  auto video = AppFrame::CreateHeadless(8, 8);  // SDL's video, on its dummy driver
  AppFrame windowed;
  EXPECT_EQ(windowed.CreateWindowAndDevice({u"", 64, 48, false}), E_FAIL);
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  int acted = 0;
  windowed.SetKeyboardCallback([&](std::uint32_t, bool, bool) { ++acted; });
  windowed.SetMouseCallback([&](bool, bool, bool, bool, bool, int, int, int) { ++acted; }, false);
  SDL_Event e{};
  const auto key_and_click = [&] {
    e = {};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_RETURN;
    e.key.keysym.scancode = SDL_SCANCODE_RETURN;
    EXPECT_EQ(SDL_PushEvent(&e), 1);
    e = {};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    EXPECT_EQ(SDL_PushEvent(&e), 1);
  };
  key_and_click();
  windowed.PumpEvents();
  // Outside a wait the key and the click each reach their callback once.
  EXPECT_EQ(acted, 2) << "outside a wait both act";
  acted = 0;
  key_and_click();
  e = {};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_CLOSE;
  EXPECT_EQ(SDL_PushEvent(&e), 1);
  // Drains the queue as a wait does: the key and click are dropped for good and the close is held
  // until the next PumpEvents.
  windowed.DrawWhileWaiting();
  EXPECT_FALSE(windowed.closing());
  windowed.PumpEvents();
  EXPECT_TRUE(windowed.closing());
  EXPECT_EQ(acted, 0);
}

// A windowed game's desktop is the video driver's, not the frame's own list.
TEST(WindowEvents, AWindowedFrameTakesTheDesktopFromTheVideoDriver) {
  auto video = AppFrame::CreateHeadless(8, 8);
  AppFrame windowed;
  // These listed modes must be ignored for a windowed frame; the expected value comes from SDL
  // instead.
  windowed.SetDisplayModesForTesting({{1152, 864, 75}, {640, 480, 72}});
  SDL_DisplayMode desktop{};
  ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &desktop), 0);
  // Height and refresh rate differ, so a result with those fields swapped would fail the
  // comparison.
  ASSERT_NE(desktop.h, desktop.refresh_rate);
  EXPECT_EQ(DesktopMode(windowed), (DisplayMode{desktop.w, desktop.h, desktop.refresh_rate}));
}

TEST_F(FrameTest, DeviceCallbacksRunInOrderAndFailuresAreReported) {
  std::vector<std::string> calls;
  frame->SetDeviceCallbacks(
      [&](Graphics& g) {
        calls.push_back("created " + std::to_string(g.width()));
        return S_OK;
      },
      [&](Graphics&) {
        calls.push_back("reset");
        return S_OK;
      },
      [&] { calls.push_back("lost"); }, [&] { calls.push_back("destroyed"); });
  ASSERT_EQ(frame->CreateWindowAndDevice({u"", 80, 60, false}), S_OK);
  EXPECT_EQ(frame->graphics().height(), 60);
  frame->SimulateDeviceReset();
  frame->DestroyDevice();
  // Creation runs created then reset; the simulated reset runs lost then reset; destruction runs
  // lost then destroyed.
  EXPECT_EQ(calls, (std::vector<std::string>{"created 80", "reset", "lost", "reset", "lost", "destroyed"}));

  // Only the create callback is given; the others are null, and its failure code is returned as is
  // and leaves no device.
  frame->SetDeviceCallbacks([](Graphics&) { return E_OUTOFMEMORY; }, nullptr, nullptr, nullptr);
  EXPECT_EQ(frame->CreateWindowAndDevice({u"", 80, 60, false}), E_OUTOFMEMORY);
  EXPECT_FALSE(frame->has_device());
}

TEST_F(FrameTest, DisplayModesAreListedLargestFirstWithoutDuplicates) {
  frame->SetDisplayModesForTesting({{800, 600, 60}, {1024, 768, 60}, {800, 600, 60}, {1280, 1024, 75}});
  // The two 800 by 600 entries collapse into one, and modes sort from the largest down.
  EXPECT_EQ(frame->DisplayModes(),
            (std::vector<DisplayMode>{{1280, 1024, 75}, {1024, 768, 60}, {800, 600, 60}}));
  // Headless, the desktop is the largest of the frame's own modes, never the video driver's.
  EXPECT_EQ(DesktopMode(*frame), (DisplayMode{1280, 1024, 75}));
}

TEST_F(FrameTest, KeyStateQueries) {
  frame->Inject(RawInput::MouseDown(RawInput::kLeft, 1, 1));
  frame->Inject(RawInput::KeyDown(VK_ESCAPE));
  // The asynchronous query sees input that has not been handed on yet.
  EXPECT_LT(GetAsyncKeyState(VK_LBUTTON), 0);
  EXPECT_LT(GetAsyncKeyState(VK_ESCAPE), 0);
  // GetKeyState follows only pumped input, so Escape reads as down only after PumpEvents.
  EXPECT_GE(GetKeyState(VK_ESCAPE), 0);
  frame->PumpEvents();
  EXPECT_LT(GetKeyState(VK_ESCAPE), 0);
  // The position comes from the injected left-button press at 1,1.
  EXPECT_EQ(GetMousePosition().x, 1);
  SetMouseCapture();
  EXPECT_TRUE(HasMouseCapture());
  ReleaseMouseCapture();
  EXPECT_FALSE(HasMouseCapture());
  // Non-ASCII letters check that the clipboard round trip keeps UTF-16 text whole.
  EXPECT_TRUE(SetClipboardText(u"Łódź €"));
  EXPECT_EQ(GetClipboardText(), u"Łódź €");
}

// Key codes run to 255: one past is no key, asked of the devices as of the scripted input.
TEST(KeyQueries, PastTheLastKeyCodeNoKeyIsDown) {
  for (const bool headless : {true, false}) {
    // Both a headless frame and a plain AppFrame must give the same answers.
    std::unique_ptr<AppFrame> frame = headless ? AppFrame::CreateHeadless(8, 8) : std::make_unique<AppFrame>();
    // 255 is the last code and simply reads up; 256 lies past the range and must read 0 from both
    // queries.
    EXPECT_EQ(GetAsyncKeyState(255), 0) << headless;
    EXPECT_EQ(GetAsyncKeyState(256), 0) << headless;
    EXPECT_EQ(GetKeyState(256), 0) << headless;
  }
}

// Dialogs may go after the frame: without one no key is down, the mouse is
// never captured and no message box is shown.
TEST(KeyQueries, WithoutAFrameNothingIsDownOrCaptured) {
  ASSERT_EQ(CurrentFrame(), nullptr);
  EXPECT_EQ(GetKeyState(VK_ESCAPE), 0);
  EXPECT_EQ(GetAsyncKeyState(VK_LBUTTON), 0);
  SetMouseCapture();
  EXPECT_FALSE(HasMouseCapture());
  ReleaseMouseCapture();
  EXPECT_FALSE(HasMouseCapture());
  // Without a frame no box is shown and the call reports false.
  EXPECT_FALSE(ShowMessageBox(u"Tidereach", u"No frame"));
  auto headless = AppFrame::CreateHeadless(8, 8);
  // A headless frame has no window, so the box is still not shown.
  EXPECT_FALSE(ShowMessageBox(u"Tidereach", u"No window"));
}

TEST_F(FrameTest, ScreenshotIsAPngOfTheBackBuffer) {
  Graphics& g = frame->graphics();
  // The game clears to 0: a picture of the screen shows that as black, not as a hole.
  g.Clear(0x00102030);
  g.FillRect(RectF{0, 0, 10, 10}, 0xFFFF0000);
  const std::filesystem::path file = "screenshots/platform_frame_test.png";
  ASSERT_TRUE(g.SaveScreenshot(file));
  auto shot = Texture::FromPngFile(file);
  ASSERT_NE(shot, nullptr);
  EXPECT_EQ(shot->width(), 64);
  // Inside the red square at 5,5; at 30,30 the cleared colour comes back with its zero alpha read
  // as opaque 0xFF.
  EXPECT_EQ(shot->Pixel(5, 5), 0xFFFF0000u);
  EXPECT_EQ(shot->Pixel(30, 30), 0xFF102030u);
}

}  // namespace
}  // namespace tr
