// What a picture box offers assistive technology: an image whose name is a short description of
// what it shows (see picture_descriptions.h), with the image interface giving where and how
// large the picture is drawn.
#pragma once

namespace wufu {

// Has the toolkit ask the picture box kind for its boxes' accessible interfaces; once per
// process.
void offer_picture_box_accessibility();

}  // namespace wufu
