// The web page around the game (emscripten): the play loop in the browser's
// animation frames, what a hidden or turned page does, and the store kept in
// the browser's own storage. The page's script (web/page.js) calls the
// functions exported here and answers the Module.fh* hooks these call.
//
// Play loop: one engine frame per animation frame, of the real time since
// the last one, paced to Time::targetFrameRate() (a 120 Hz display runs
// every other animation frame at 60).
//
// Portrait: the game plays in landscape; while the canvas is taller than
// wide the page shows its "turn your phone" screen and the game stands still
// (no frames, so no game time passes). Turning to portrait during a duel
// clicks the shown pause control first, as a hidden page does. The first
// frame waits for landscape, so the launch scene's tall-screen rule reads the
// real screen the game is played on.
//
// Hidden page (another app, another tab, the screen locked, the page going
// away): the shown pause control is clicked, as the pause button would be
// (a running duel pauses; the menus have none), the store is committed and
// the page saves it at once, and the page stops the sound. Coming back
// starts no time jump: the next frame is one frame long.
//
// Pages the game opens (App::openUrl) open in a new tab, http(s) addresses
// only; a driven page only records them, as a headless run does.
//
// Store: the page reads the store's folder (kStoreFolder) from its IndexedDB
// before the game starts. After any frame in which the store's file changed
// (every commit rewrites it), Module.fhStoreChanged() asks the page to save;
// the page writes the folder back at once (or as soon as the write before is
// done), and at once when hidden. A commit completes inside its frame and the
// rollback journal is gone after it, so whatever the page copies between
// frames is a whole store; IndexedDB keeps either the old copy or the new one.
// While the page cannot read or write its copy, it says so through
// fh_page_store_kept, and the game shows that progress is not being saved.
#pragma once

#include <string>

namespace fh {
class Engine;
class WindowedBackend;
}  // namespace fh

namespace fh::web {

constexpr const char* kStoreFolder = "/save";

// Sends the game's log to the browser's console as the driver prints it
// ("log error: TEXT"), each level to its own (log, warn, error).
void logToConsole();

// Starts the play loop of `engine`, drawn through `backend` (both outlive the
// page). Returns at once: the browser calls the frames.
void runPlayLoop(Engine& engine, WindowedBackend& backend);

// After a frame or a driver line: asks the page to save the store when its
// file changed since the last time.
void noteStore(const std::string& path);

}  // namespace fh::web
