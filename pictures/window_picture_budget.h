// The picture budget of one window, shared by everything in it that decodes a picture (its
// picture boxes, its background picture, its mouse pointers).
#pragma once

#include <QObject>

#include <memory>

#include "pictures/picture_budget.h"

namespace wufu {

// The budget of `window`, made with the window limit of that moment
// (pictures::PictureBudget::set_window_limit) when the window's first picture asks, and kept
// until the window and every picture decoded against it are gone.
std::shared_ptr<pictures::PictureBudget> window_picture_budget(QObject& window);

// The budget a control's pictures decode against: its window's, or one of the control's own for
// a control made without a window.
std::shared_ptr<pictures::PictureBudget> window_picture_budget(QObject* window);

}  // namespace wufu
