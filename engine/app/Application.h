// The program's shell: SDL start-up, the window or the headless screen, the world, the frame loop
// and the automation host. Game code registers its scenes and names the first one.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/app/AmbientPacing.h"
#include "engine/app/AppOptions.h"
#include "engine/app/FramePacing.h"
#include "engine/automation/AutomationHost.h"
#include "engine/core/Event.h"
#include "engine/render/FrameDamage.h"

namespace qv {

class World;
class RenderContext;
class FingerprintRenderer;
class ScreenCache;
class Renderer;

class Application : public AutomationHost {
public:
    explicit Application(AppOptions options);
    ~Application() override;

    // Starts SDL, the screen, audio, preferences and the world. False (with a logged error) when
    // something essential fails; the program should then exit with an error.
    bool Init();
    // Windowed: runs until the window closes or the game quits. Headless: runs the script, or
    // `frames` frames, or until quit. Returns the process exit code.
    int Run();
    // Tears everything down in order, so that another application may start in this process.
    void Shutdown();
    // Ends the process with `code` at once. What outlives the process is settled first: the
    // preferences close (every value is on disk already; see Preferences::CloseLeavingJournal), a
    // display taken over in exclusive fullscreen gets the desktop's mode back, and the output
    // streams are flushed. The rest (the world, textures, caches, the window, the sound device,
    // the libraries) is left to the system, which reclaims it with the process, and the shutdown
    // hooks are not called: everything the game keeps is written when it changes. A build with
    // the address sanitizer shuts down in full instead, so that its leak check at the process's
    // end sees what is held.
    [[noreturn]] void Exit(int code);

    World& world() { return *world_; }
    // Windowed: the last frame looked like the one on screen, so it was neither drawn nor presented.
    bool lastFrameIdle() const { return idleFrame_; }
    // Windowed: how the last frame counts for the loop's rest (unchanged, changed, or changed only
    // by ambient animations).
    FramePacing::Frame lastFrameKind() const;
    // Windowed: the rectangles (game-area pixels) the last frame was drawn and shown in when only
    // part of the screen changed (its regions, then where overlay quads were put back and blended
    // anew); empty when it was drawn whole or not at all.
    const std::vector<PixelRect>& lastFrameRegions() const { return shownRegions_; }
    // Windowed: the overlay quads (sparks, a fading prompt) the last frame blended over pixels
    // saved from under them (taking the shown frame's away instead of drawing what lies under
    // them again).
    int lastFrameQuadsDrawnOverSaved() const { return quadsDrawnOverSaved_; }
    // Draws the current state again, whole, and shows it (for tests that compare it with a frame
    // drawn in parts).
    void RedrawWhole();
    // Headless: draw every frame from now on (benchmarks that reach a screen cheaply first).
    void SetDrawEveryFrame(bool draw) { options_.drawEveryFrame = draw; }
    const AppOptions& options() const { return options_; }
    // The window loop's wait for `left` more time, in SDL's whole milliseconds: never less than is
    // left, so that the wait does not end before the moment it waits for; 0 once it has come.
    static int MillisecondsToWait(std::chrono::steady_clock::duration left);
    // Whether a close request waits in the event queue (the window system's events read first).
    static bool CloseRequestQueued();

    // Called after every frame, for tools and tests.
    std::function<void()> afterFrame;
    // Called by Init once the assets folder and the data folders are known, before SDL starts:
    // work begun here on a thread runs beside SDL's start and the first frame.
    std::function<void()> whileVideoStarts;
    // Called by Shutdown, last added first, while the world still exists (not by Exit).
    void AddShutdownHook(std::function<void()> hook) { shutdownHooks_.push_back(std::move(hook)); }

    // ---- AutomationHost
    void RunFrame() override;
    void RunFramePaced() override;
    int PendingTransfers() const override;
    void QueuePress(Vec2 screen) override;
    void QueueRelease(Vec2 screen) override;
    void QueueKey(Key key, bool down) override;
    bool SaveScreenshot(const std::string& path, std::string& error) override;
    std::string DumpJson() override;
    std::optional<Rect> ScreenRectOf(const Node& node) override;
    std::optional<std::string> TextOf(const Node& node) override;
    std::optional<std::string> PreferenceText(const std::string& key) override;

private:
    void Frame(float dt);
    void PollEvents();
    void InstallHooks();
    void Draw(Renderer& renderer);
    void DrawFrame();
    // Draws a frame that changed a little over the kept one (see FrameDamage and SaveUnderPlan)
    // and shows it; false when it must be drawn whole after all.
    bool DrawInParts();
    int RunWindowed();
    // Waits until `due`, or less when the window is asked to close (or, with `wakeOnEvent`, when
    // any event arrives).
    void WaitUntil(std::chrono::steady_clock::time_point due, bool wakeOnEvent);
    // Sets `due` to the next ambient step and returns true while only the ambient clock changes
    // the picture (see AmbientPacing); otherwise leaves it.
    bool PaceByAmbientClock(std::chrono::steady_clock::time_point frameStart,
                            std::chrono::steady_clock::time_point& due);
    void ReportFirstFrame();
    int RunHeadless();

    AppOptions options_;
    std::unique_ptr<RenderContext> context_;
    std::unique_ptr<World> world_;
    std::vector<std::function<void()>> injected_;
    std::vector<std::function<void()>> shutdownHooks_;
    std::unique_ptr<FingerprintRenderer> fingerprint_;
    std::unique_ptr<ScreenCache> underlay_;  // the frame under a window's dimmer
    FrameDamage damage_;                     // what changed since the frame on screen
    std::vector<PixelRect> regions_, shownRegions_;
    SaveUnderPlan saveUnderPlan_;  // how this frame's overlay quads are shown
    int quadsDrawnOverSaved_ = 0;
    ScopedConnection sceneLoaded_;
    uint64_t shownFingerprint_ = 0;
    bool forceRedraw_ = true;  // the window needs its pixels again (first frame, expose, resize)
    bool idleFrame_ = false;   // the last frame looked like the one on screen and was not drawn
    bool firstFramePresented_ = false;
    bool sceneChanged_ = false;         // a scene loaded since the last frame began
    bool windowEvent_ = false;          // a window event arrived in this frame
    bool frameSawSceneChange_ = false;  // the last frame began on a new scene or loaded one
    bool frameSawWindowEvent_ = false;
    bool librariesOpening_ = false;  // libcurl and SDL_mixer are opened once the first frame is done
    bool quit_ = false;
    bool inputThisFrame_ = false;   // an event was read in this frame
    AmbientPacing ambientPacing_;  // when the loop wakes on ambient steps only
    bool sdlStarted_ = false;
};

}  // namespace qv
