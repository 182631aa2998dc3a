#pragma once

#include <string>
#include <vector>

namespace Engine {
struct cImage;
}

namespace DataCheck {

/** A square found in a picture, in pixels. */
struct sFlatSquare {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

/**
 * The flat placeholders of a picture: squares of 24 to 256 pixels (one side
 * at most half again the other) whose four sides are straight, sharp, even
 * lines, opaque on both sides, around a flat inside (four fifths of it
 * within a few shades of one brightness), the plain bevelled square that
 * stands in for a drawing nobody made. Painted pictures have no such thing:
 * their edges wander and their areas carry grain. Only A8R8G8B8 images are
 * looked at.
 */
std::vector<sFlatSquare> findFlatSquares(const Engine::cImage& image);

/** Whether the data checker looks for placeholders in the picture: the battlefield's and its thumbnails'. */
bool isBattlefieldPicture(const std::string& name);

} // namespace DataCheck
