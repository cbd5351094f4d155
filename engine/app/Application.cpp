// The frame loop over SDL: events to input, the world's frame, drawing, and the automation host.
#include "engine/app/Application.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <thread>

#include <unistd.h>

#include "engine/app/Resources.h"
#include "engine/app/StartupMemory.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/CloseRequest.h"
#include "engine/automation/ScriptRunner.h"
#include "engine/automation/WorldDump.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/net/CurlLibrary.h"
#include "engine/net/HttpClient.h"
#include "engine/os/OsServices.h"
#include "engine/os/SharedLibrary.h"
#include "engine/render/AmbientClock.h"
#include "engine/render/FingerprintRenderer.h"
#include "engine/render/RenderContext.h"
#include "engine/render/ScreenCache.h"
#include "engine/render/SdlImageOnDemand.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/Sprites.h"
#include "engine/render/Renderer.h"
#include "engine/render/WorldPointer.h"
#include "engine/render/WorldRenderer.h"
#include "engine/storage/AssetFiles.h"
#include "engine/storage/DataPaths.h"
#include "engine/storage/Preferences.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/UiSystem.h"

namespace qv {
namespace {
constexpr float kSimulatedFrame = 1.0f / 60.0f;
constexpr float kMaxFrame = 0.1f;  // a stall does not turn into a jump in game time

Key KeyFromSdl(SDL_Keycode code) {
    if (code >= SDLK_a && code <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (code - SDLK_a));
    if (code >= SDLK_0 && code <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Digit0) + (code - SDLK_0));
    switch (code) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: return Key::Escape;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return Key::Enter;
        case SDLK_SPACE: return Key::Space;
        case SDLK_BACKSPACE: return Key::Backspace;
        case SDLK_F11: return Key::F11;
        case SDLK_UP: return Key::Up;
        case SDLK_DOWN: return Key::Down;
        case SDLK_LEFT: return Key::Left;
        case SDLK_RIGHT: return Key::Right;
        case SDLK_PAGEUP: return Key::PageUp;
        case SDLK_PAGEDOWN: return Key::PageDown;
        case SDLK_HOME: return Key::Home;
        case SDLK_END: return Key::End;
        case SDLK_LALT: return Key::LeftAlt;
        case SDLK_LSHIFT: return Key::LeftShift;
        default: return Key::Unknown;
    }
}
}  // namespace

Application::Application(AppOptions options) : options_(std::move(options)) {}

Application::~Application() { Shutdown(); }

bool Application::Init() {
    // The first frame needs no network: libcurl opens after it (Frame), and requests made on the
    // way wait for it.
    CurlLibrary::HoldUntilPreload();
    // The files come first, so that the preferences open, and the game reads what it reads at
    // start-up (whileVideoStarts), on threads of their own while SDL starts and the screen is made.
    if (options_.seed) Random::Seed(*options_.seed);
    AssetFiles::Locate(options_.assetsDir);
    DataPaths paths = DataPaths::FromEnvironment(options_.dataDir);
    DataPaths::SetCurrent(paths);
    DataPaths::Ensure(paths.DataDir());
    Preferences::OpenInBackground(paths.DataDir());
    if (whileVideoStarts) whileVideoStarts();

    if (options_.headless) {
        // Before SDL starts: no window system, no sound device, repeatable pictures.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // touches arrive once, as touches
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Error("app", "SDL could not start: {}", SDL_GetError());
        return false;
    }
    sdlStarted_ = true;

    int width = options_.width, height = options_.height;
    if (width == 0 || height == 0) {
        if (options_.headless) {
            width = 1080;
            height = 1920;
        } else {
            SDL_Rect usable{0, 0, 1280, 800};
            SDL_GetDisplayUsableBounds(0, &usable);
            height = static_cast<int>(usable.h * 0.9f);
            width = height * 9 / 16;
        }
    }
    // The first frame's large buffers, the window's surface and the splash's square picture as
    // wide as the screen's shorter side, are faulted in on helper threads from now on. Started
    // earlier, their page faults slow SDL's start by as much as they save (the kernel hands out
    // fresh pages one thread at a time here).
    const size_t side = static_cast<size_t>(std::min(width, height));
    StartupMemory::Begin(size_t{4} * static_cast<size_t>(width) * static_cast<size_t>(height) + size_t{4} * side * side +
                         StartupMemory::kBlockSlack);
    context_ = CreateRenderContext(options_.title, width, height, options_.headless, options_.vsync && !options_.headless,
                                   options_.renderer);
    if (!context_) return false;
    context_->SetAspectRange(options_.minAspect, options_.maxAspect);

    // Nor does it play sound: the mixer opens with the first clip, its library on a thread once
    // the first frame is out (Frame).
    AudioSystem::InitOnDemand(options_.headless || options_.silent);

    world_ = std::make_unique<World>();
    InstallHooks();
    return true;
}

void Application::InstallHooks() {
    World& w = *world_;
    w.AddHook(FrameHook::Early, [] {
        // A delivery may change the interface between the last layout and the input pass.
        if (HttpClient::Instance().PendingCount() > 0 || Resources::PendingCount() > 0) UiSystem::MarkLayoutStale();
        HttpClient::Instance().Poll();
        Resources::Poll();
        AudioSystem::Update(Time::unscaledDeltaTime());
        UiSystem::ProcessInput();
        WorldPointer::ProcessInput();
    });
    WorldPointer::SetOverUiPredicate([](Vec2 p) { return UiSystem::IsPointerOverUI(p); });
    TweenManager::InstallHook(w);
    w.AddHook(FrameHook::Layout, [] { UiSystem::Layout(); });
    // A scene change leaves the old scene's pictures unused: their textures go, so the memory of
    // scenes seen before does not add up.
    sceneLoaded_ = w.scenes().OnSceneLoaded.Connect([this](const std::string&) {
        Sprites::TrimUnused();
        sceneChanged_ = true;
    });
    fingerprint_ = std::make_unique<FingerprintRenderer>(context_->renderer());
    underlay_ = std::make_unique<ScreenCache>();
    w.AddHook(FrameHook::Draw, [this] { DrawFrame(); });
}

void Application::Draw(Renderer& renderer) {
    // Under an opaque full-screen fill (a scene change's fade at full black, a screen's own
    // background) nothing shows: the world and the interface below it are not drawn at all.
    size_t coverBatch = 0, coverItem = 0, batch = 0, item = 0;
    const Vec2 screen = renderer.outputSize();
    const bool covered = UiSystem::FindOpaqueCover(screen, coverBatch, coverItem);
    const bool backdrop = UiSystem::FindBackdrop(screen, batch, item) &&
                          (!covered || batch > coverBatch || (batch == coverBatch && item > coverItem));
    if (backdrop) {
        // A window's dimmer over the whole screen: what lies under it, dimmer included, rarely
        // changes while the window is open, so it is kept as one picture and copied.
        underlay_->Begin(renderer);
        if (covered) {
            underlay_->Clear(Color::Black());
            UiSystem::DrawRange(*underlay_, coverBatch, coverItem, batch, item + 1);
        } else {
            WorldRenderer::Draw(*underlay_);
            UiSystem::DrawRange(*underlay_, 0, 0, batch, item + 1);
        }
        underlay_->End();
        UiSystem::DrawFrom(renderer, batch, item + 1);
        return;
    }
    underlay_->Release();
    if (covered) {
        renderer.Clear(Color::Black());
        // A black cover is the clear itself: a screenful of pixels written once instead of twice.
        UiSystem::DrawFrom(renderer, coverBatch, coverItem + (UiSystem::CoverIsBlack(coverBatch, coverItem) ? 1 : 0));
        return;
    }
    WorldRenderer::Draw(renderer);
    UiSystem::Draw(renderer);
}

void Application::DrawFrame() {
    if (CloseRequest::Seen()) return;  // the window is closing: this frame is never seen
    if (options_.headless) {
        // Screenshots draw the frame they take; the start-up benchmark's first frame is drawn.
        if (!options_.drawEveryFrame && (firstFramePresented_ || !std::getenv("QUORVEL_REPORT_FIRST_FRAME"))) return;
    } else {
        // The software renderer draws into the window's own surface, which keeps the last frame:
        // a frame that changes a little is drawn only where it changed, and overlay quads that changed
        // are taken away and blended anew over the pixels saved from under them.
        const bool partial = options_.partialFrames && context_->software();
        SdlRenderer& sdl = context_->sdlRenderer();
        const bool saveUnder = partial && sdl.CanSaveUnder();
        fingerprint_->Begin(partial ? &damage_ : nullptr, saveUnder);
        Draw(*fingerprint_);
        idleFrame_ = !forceRedraw_ && fingerprint_->fingerprint() == shownFingerprint_;
        shownRegions_.clear();
        quadsDrawnOverSaved_ = 0;
        if (idleFrame_) return;  // nothing moved: the window keeps its pixels
        shownFingerprint_ = fingerprint_->fingerprint();
        // Beyond this share of the screen, drawing it whole costs no more.
        constexpr float kMaxPartialShare = 0.4f;
        saveUnderPlan_.Clear();
        const bool inParts = partial && !forceRedraw_ &&
                             damage_.Compare(kMaxPartialShare, regions_, saveUnder ? &saveUnderPlan_ : nullptr);
        forceRedraw_ = false;
        if (partial) damage_.Commit();
        if (inParts && DrawInParts()) {
            if (!firstFramePresented_) ReportFirstFrame();
            return;
        }
        // Drawn whole: nothing is kept from under its overlay quads.
        damage_.ForgetSavedUnder();
        sdl.ForgetSavedUnder();
    }
    Draw(context_->renderer());
    context_->renderer().Present();
    if (!firstFramePresented_) ReportFirstFrame();
}

bool Application::DrawInParts() {
    SdlRenderer& sdl = context_->sdlRenderer();
    // The pixels saved under the shown frame's overlay quads go back first, then the regions are
    // drawn over the kept frame without the quads blended afterwards over what they cover, which is
    // saved for the next frame.
    if (!sdl.PutBackSavedUnder(saveUnderPlan_.savedRects)) return false;
    if (!regions_.empty()) {
        sdl.TakeInexactRegions();
        sdl.SetRegions(regions_, saveUnderPlan_.drawOver);
        Draw(sdl);
        sdl.SetRegions({});
        if (sdl.TakeInexactRegions()) return false;  // a large scaled copy was cut: drawn whole after all
    }
    if (!sdl.DrawOverSaved(fingerprint_->overlayQuads(), saveUnderPlan_.drawOver)) return false;
    quadsDrawnOverSaved_ = saveUnderPlan_.drawnOver;
    shownRegions_.swap(regions_);
    shownRegions_.insert(shownRegions_.end(), saveUnderPlan_.shown.begin(), saveUnderPlan_.shown.end());
    if (!shownRegions_.empty() && !sdl.PresentRegions(shownRegions_)) sdl.Present();
    return true;
}

void Application::RedrawWhole() {
    Draw(context_->renderer());
    context_->renderer().Present();
}

void Application::ReportFirstFrame() {
    firstFramePresented_ = true;
    // For the start-up benchmark: the wall clock when the first picture went to the screen.
    if (const char* report = std::getenv("QUORVEL_REPORT_FIRST_FRAME"); report && *report) {
        const auto now = std::chrono::system_clock::now().time_since_epoch();
        std::cerr << "first-frame-ns " << std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()
                  << std::endl;
    }
}

void Application::Shutdown() {
    CurlLibrary::Settle();  // the process may end right after this
    SdlImageLibrary().Settle();
    while (!shutdownHooks_.empty()) {
        auto hook = std::move(shutdownHooks_.back());
        shutdownHooks_.pop_back();
        hook();
    }
    if (world_) {
        world_->Clear();
        TweenManager::Instance().Clear();  // closures may point into the world just cleared
        world_.reset();
    }
    Resources::Clear();
    // The shared HTTP client stays usable (a test may start another application); transfers whose
    // requesters went with the world were cancelled when their requests were released.
    // Nothing writes preferences once the world is gone: they close (flushing to disk) on their
    // own thread while the audio, the renderer and the window go.
    std::jthread preferencesClosing = Preferences::CloseInBackground();
    AudioSystem::Shutdown();
    fingerprint_.reset();  // wraps the renderer of the context
    underlay_.reset();     // holds a texture of it
    context_.reset();
    if (preferencesClosing.joinable()) preferencesClosing.join();
    if (sdlStarted_) {
        SDL_Quit();
        sdlStarted_ = false;
    }
}

void Application::Exit(int code) {
#if defined(__SANITIZE_ADDRESS__)
    Shutdown();
    std::exit(code);
#else
    Preferences::CloseLeavingJournal();
    if (context_) context_->RestoreDisplayMode();
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    _exit(code);
#endif
}

void Application::PollEvents() {
    SDL_Event e;
    // Positions in game-area pixels; a press on the bars beside the game area is no press.
    const Vec2 full = context_->fullPixelSize();
    const Rect area = context_->gameArea();
    auto mouse = [&](int x, int y) { return context_->WindowToGame({static_cast<float>(x), static_cast<float>(y)}); };
    auto finger = [&](float x, float y) { return Vec2{x * full.x - area.x, y * full.y - area.y}; };
    auto inArea = [&](Vec2 p) { return Rect{0, 0, area.width, area.height}.Contains(p); };
    inputThisFrame_ = false;
    while (SDL_PollEvent(&e)) {
        inputThisFrame_ = true;
        switch (e.type) {
            case SDL_QUIT:
                quit_ = true;
                // The window goes at once; the rest of the shutdown happens out of sight.
                if (!options_.headless) SDL_HideWindow(static_cast<SDL_Window*>(context_->nativeWindow()));
                break;
            case SDL_WINDOWEVENT:
                forceRedraw_ = true;
                windowEvent_ = true;
                // Key-ups made in another window never arrive here: nothing stays held.
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) Input::ReleaseAllKeys();
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID &&
                    inArea(mouse(e.button.x, e.button.y)))
                    Input::PressPointer(0, mouse(e.button.x, e.button.y));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
                    Input::ReleasePointer(0, mouse(e.button.x, e.button.y));
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which != SDL_TOUCH_MOUSEID) Input::MovePointer(0, mouse(e.motion.x, e.motion.y));
                break;
            case SDL_MOUSEWHEEL: Input::AddScroll(e.wheel.preciseY, Input::pointerPosition()); break;
            case SDL_FINGERDOWN:
                if (inArea(finger(e.tfinger.x, e.tfinger.y)))
                    Input::PressPointer(1 + static_cast<int>(e.tfinger.fingerId % 1000),
                                        finger(e.tfinger.x, e.tfinger.y));
                break;
            case SDL_FINGERMOTION:
                Input::MovePointer(1 + static_cast<int>(e.tfinger.fingerId % 1000), finger(e.tfinger.x, e.tfinger.y));
                break;
            case SDL_FINGERUP:
                Input::ReleasePointer(1 + static_cast<int>(e.tfinger.fingerId % 1000), finger(e.tfinger.x, e.tfinger.y));
                break;
            case SDL_KEYDOWN:
                if (!e.key.repeat) {
                    Key k = KeyFromSdl(e.key.keysym.sym);
                    if (k == Key::F11 && !options_.headless) context_->ToggleFullscreen();
                    Input::PressKey(k);
                }
                break;
            case SDL_KEYUP: Input::ReleaseKey(KeyFromSdl(e.key.keysym.sym)); break;
            default: break;
        }
    }
}

void Application::Frame(float dt) {
    // What this frame saw is judged after it; a scene loaded at the end of the last one counts too.
    frameSawSceneChange_ = sceneChanged_;
    sceneChanged_ = false;
    windowEvent_ = false;
    CloseRequest::BeginFrame();
    Input::BeginFrame();
    PollEvents();
    // A close request in a window ends the run now: the frame it would still draw is never seen.
    if (quit_ && !options_.headless) return;
    std::vector<std::function<void()>> injected;
    injected.swap(injected_);
    for (auto& f : injected) f();
    // Calls made between frames (automation, a host's hook after the last frame) may change anything.
    if (!injected.empty() || afterFrame) UiSystem::MarkLayoutStale();
    world_->Frame(dt);
    frameSawSceneChange_ = frameSawSceneChange_ || sceneChanged_;
    frameSawWindowEvent_ = windowEvent_;
    if (!librariesOpening_) {
        librariesOpening_ = true;
        CurlLibrary::Preload();  // on a thread of its own, while the next frames run
        AudioSystem::PreloadMixer();
        SdlImageLibrary().Preload();  // for the first picture file
        StartupMemory::End();
    }
    if (OsServices::QuitRequested() || CloseRequest::Seen()) quit_ = true;
    if (options_.headless && !options_.script && OsServices::failureCode() != 0) quit_ = true;
    if (afterFrame) afterFrame();
}

void Application::RunFrame() { Frame(kSimulatedFrame); }

void Application::RunFramePaced() {
    auto start = std::chrono::steady_clock::now();
    Frame(kSimulatedFrame);
    std::this_thread::sleep_until(start + std::chrono::microseconds(16667));
}

int Application::Run() { return options_.headless ? RunHeadless() : RunWindowed(); }

int Application::RunWindowed() {
    using Clock = std::chrono::steady_clock;
    constexpr auto kFramePeriod = std::chrono::microseconds(16667);  // 60 frames a second
    auto last = Clock::now();
    auto nextFrame = last;
    FramePacing pacing;
    bool watching = false;
    while (!quit_) {
        const auto now = Clock::now();
        const float dt = std::chrono::duration<float>(now - last).count();
        last = now;
        Frame(dt > kMaxFrame ? kMaxFrame : dt);
        if (!watching && firstFramePresented_) {
            // From now on a close request ends the frame's drawing where it is (the queue is read
            // between draws and rasterisations once a frame runs long), so the exit never waits
            // for a long frame. The first frame is left alone: it is the first picture's way.
            watching = true;
            CloseRequest::Watch(CloseRequestQueued, options_.closeCheck);
        }
        pacing.Record(lastFrameKind());
        // The screen has just come to rest: a good moment to move the preferences' journal into
        // their file, so that a close request finds little to write.
        if (pacing.justCameToRest()) Preferences::Instance().CheckpointIdle();
        // Paced by the clock, not by the display: the next frame is due a period after this one
        // was (a frame that ran late starts the count again rather than rushing to catch up).
        nextFrame = std::max(nextFrame + pacing.Periods() * kFramePeriod, Clock::now() - kFramePeriod);
        const bool resting = pacing.resting();
        const bool ambientPaced = !resting && PaceByAmbientClock(now, nextFrame);
        WaitUntil(nextFrame, resting || ambientPaced);
    }
    CloseRequest::StopWatching();
    return OsServices::failureCode();
}

FramePacing::Frame Application::lastFrameKind() const {
    if (idleFrame_) return FramePacing::Frame::Unchanged;
    // Changed on a step of the ambient clock with nothing else going on: no input, no scene
    // change, and only ambient tweens running.
    const bool ambient = !frameSawSceneChange_ && !frameSawWindowEvent_ && Input::idle() && AmbientClock::Stepped() &&
                         TweenManager::Instance().OnlyAmbientActive();
    return ambient ? FramePacing::Frame::AmbientChanged : FramePacing::Frame::Changed;
}

bool Application::PaceByAmbientClock(std::chrono::steady_clock::time_point frameStart,
                                     std::chrono::steady_clock::time_point& due) {
    // Sparks and a breathing prompt alone change the picture on the ambient clock's steps only:
    // the frames between would find it unchanged, so the next frame waits for the next step
    // (input still wakes it at once).
    ambientPacing_.Observe(!idleFrame_, AmbientClock::Stepped(), inputThisFrame_);
    if (!ambientPacing_.paced()) return false;
    const auto toStep = std::chrono::duration<double>(AmbientPacing::SecondsToNextStep(Time::unscaledTime()));
    due = frameStart + std::chrono::duration_cast<std::chrono::steady_clock::duration>(toStep);
    return true;
}

void Application::WaitUntil(std::chrono::steady_clock::time_point due, bool wakeOnEvent) {
    // Sleeps in the event queue's wait, so that a close request ends the wait at once; other
    // events wait for the next frame (unless `wakeOnEvent`), which keeps the frame rate at its
    // cap however fast the mouse moves.
    // SDL's wait reads what the window system sent before it sleeps, and ends when that makes an
    // event: the queue is only looked at here, not read again (each read asks the X connection
    // for more about ten times over).
    while (!quit_) {
        const int left = MillisecondsToWait(due - std::chrono::steady_clock::now());
        if (left <= 0) break;
        if (SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_QUIT, SDL_QUIT) > 0) break;
        if (SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
            if (wakeOnEvent) break;
            // Something is queued for the next frame: sleep plainly, in short steps for a close request.
            std::this_thread::sleep_for(std::chrono::milliseconds(std::min(left, 4)));
            SDL_PumpEvents();
        } else {
            SDL_WaitEventTimeout(nullptr, left);
        }
    }
}

bool Application::CloseRequestQueued() {
    // Reads what the window system sent into SDL's queue, and looks for a close request in it
    // without taking anything out.
    SDL_PumpEvents();
    return SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_QUIT, SDL_QUIT) > 0;
}

int Application::MillisecondsToWait(std::chrono::steady_clock::duration left) {
    // SDL's wait counts whole milliseconds. Rounded down, the loop would end up to a millisecond
    // before `due`: a frame paced to just past an ambient step would then run just before it, find
    // nothing changed, and run again right after.
    if (left <= std::chrono::steady_clock::duration::zero()) return 0;
    return static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(left).count());
}

int Application::RunHeadless() {
    if (options_.script) {
        ScriptRunner runner(*world_, *this, std::cerr);
        const int code = runner.RunFile(options_.script->string());
        return code != 0 ? code : OsServices::failureCode();
    }
    for (long i = 0; !quit_ && (!options_.frames || i < *options_.frames); ++i) RunFrame();
    return OsServices::failureCode();
}

int Application::PendingTransfers() const { return static_cast<int>(HttpClient::Instance().PendingCount()); }

void Application::QueuePress(Vec2 p) {
    injected_.push_back([p] { Input::PressPointer(0, p); });
}
void Application::QueueRelease(Vec2 p) {
    injected_.push_back([p] { Input::ReleasePointer(0, p); });
}
void Application::QueueKey(Key key, bool down) {
    injected_.push_back([key, down] { down ? Input::PressKey(key) : Input::ReleaseKey(key); });
}

bool Application::SaveScreenshot(const std::string& path, std::string& error) {
    // Draw the current state again so that the picture does not depend on what Present left behind.
    UiSystem::Layout();
    Draw(context_->renderer());
    damage_.Forget();  // the next frame is drawn whole, whatever this one drew
    if (!context_->renderer().SaveScreenshot(path)) {
        error = "could not write " + path;
        return false;
    }
    context_->renderer().Present();
    return true;
}

std::string Application::DumpJson() { return WorldDump::ToJson(*world_); }

std::optional<Rect> Application::ScreenRectOf(const Node& node) { return WorldDump::ScreenRectOf(node); }

std::optional<std::string> Application::TextOf(const Node& node) { return WorldDump::TextOf(node); }

std::optional<std::string> Application::PreferenceText(const std::string& key) {
    return WorldDump::PreferenceText(key);
}

}  // namespace qv
