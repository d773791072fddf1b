// The stored fields that take no effect on this platform, named one warning line each when a
// description is built.
#pragma once

#include <string>
#include <vector>

#include "format/description.h"

namespace wufu::source {

// One line per field of a window that is set to something this program cannot do here: keep
// title active, background music (with its play mode), and a help topic for a help file whose
// format has no place for one. Each line names the window and the field.
std::vector<std::string> fields_without_counterpart(const WindowDescription& description);

}  // namespace wufu::source
