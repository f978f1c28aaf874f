// Pictures as PNG files. Builds without the drawing library have the same
// functions; they draw nothing and say so.
#ifndef QUORVANE_HOST_PICTURES_PICTURE_PNG_H
#define QUORVANE_HOST_PICTURES_PICTURE_PNG_H

#include <string>

#include "picture.h"

namespace host {

// Whether this build draws pictures at all; when not, `why` says so.
bool CanDrawPictures(std::string *why = nullptr);

// Whether a file name asks for a PNG picture (it ends in ".png", in any case).
bool IsPngName(const std::string &path);

// The picture as the bytes of a PNG file; false with a message when it
// cannot be drawn.
bool EncodePng(const Picture &picture, std::string *png, std::string *error);

// Writes the picture to a PNG file through a temporary name; false with a
// message naming the file.
bool WritePng(const Picture &picture, const std::string &path, std::string *error);

}  // namespace host

#endif
