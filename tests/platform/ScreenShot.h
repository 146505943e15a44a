#pragma once

#include <cstdlib>
#include <string>

#include "TestSupport.h"

// The top-left 640 by 480 pixels of the display, row by row as 8-bit RGB
// triples; empty when the display could not be captured.
inline std::string ScreenPixels() {
    testing_support::TempDir dir;
    const std::string shot = (dir / "shot.png").string(), raw = (dir / "shot.rgb").string();
    const std::string command = "import -window root '" + shot + "' && convert '" + shot +
                                "' -crop 640x480+0+0 -depth 8 'rgb:" + raw + "'";
    if (std::system(command.c_str()) != 0) return {};
    return testing_support::ReadFileBytes(raw);
}
