/*
 * Divides the area into equal overlapping rectangles, each shifted by a step that is shortened
 * when many windows need it.
 */
#include "windows/cascade_layout.h"

#include <algorithm>

std::vector<QRect> cascadeLayout(QSize area, int count, int step) {
  std::vector<QRect> rects;
  if (count <= 0 || area.isEmpty()) {
    return rects;
  }
  const int gaps = count - 1;
  // The steps together take at most half the area.
  const int stepX = gaps == 0 ? 0 : std::min(step, area.width() / 2 / gaps);
  const int stepY = gaps == 0 ? 0 : std::min(step, area.height() / 2 / gaps);
  // 800 wide, 5 windows, step 30: 4 gaps take 120, leaving 680 for each.
  const QSize size(area.width() - stepX * gaps, area.height() - stepY * gaps);
  for (int i = 0; i < count; ++i) {
    rects.emplace_back(QPoint(i * stepX, i * stepY), size);
  }
  return rects;
}
