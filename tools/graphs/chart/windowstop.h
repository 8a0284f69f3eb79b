#pragma once
// A stop signal (SIGTERM, SIGINT, SIGHUP) ends a graph program the way
// closing its window does: every event loop, modal ones included, is left
// with status 2, so the window and what it started and wrote (R sessions,
// export folders) end with it. A second signal ends the program at once,
// deleting the temporary files recorded so far.
class QObject;

namespace kelvor::graphs {

// Needs the application; call it before the window's event loop. Returns
// the watch, a child of the application, which ends with it.
QObject* endwindowonstopsignals();

}  // namespace kelvor::graphs
