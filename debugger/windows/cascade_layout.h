// cascadeLayout: where Cascade puts the document windows. Each window
// stands one step right of and below the one before, so every title bar
// shows, and all are as large as the area allows with the last window's
// lower right corner at the area's: windows of a useful size, not the
// small default ones.
#pragma once

#include <QRect>
#include <QSize>
#include <vector>

// The rectangles of `count` windows, the first (backmost) at the area's
// top left corner. A window is never smaller than half the area in either
// direction: with too many windows for the steps, the steps get shorter.
std::vector<QRect> cascadeLayout(QSize area, int count, int step);
