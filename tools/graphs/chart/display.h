#pragma once
// Whether a graph window can be shown at all: an X or Wayland display, or a
// Qt platform that needs none (offscreen, minimal, vnc, linuxfb, eglfs).
namespace kelvor::graphs {

bool hasdisplay();

}  // namespace kelvor::graphs
