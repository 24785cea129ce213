// The end of a run, in the one order that leaves nothing behind: a setting changed since
// the last flush written, the scene and every
// action, schedule, listener and observer (Director::reset), the cached textures, the audio
// engine, then the director's view and its context. Whatever GL object is still alive after
// that was leaked, and the log names it. The program's main and the test harness both end
// this way; the engine can run again afterwards with a new view.
#pragma once

namespace lace {

void shutdown();

}  // namespace lace
