// The PNG renderer of builds without the drawing library: no pictures.
#include "picture_png.h"

namespace host {

namespace {

bool NoPictures(std::string *error) {
    if (error != nullptr) *error = "this build draws no pictures (it was built without cairo)";
    return false;
}

}  // namespace

bool CanDrawPictures(std::string *why) { return NoPictures(why); }

bool EncodePng(const Picture &, std::string *, std::string *error) { return NoPictures(error); }

bool WritePng(const Picture &, const std::string &, std::string *error) { return NoPictures(error); }

}  // namespace host
