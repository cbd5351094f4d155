// A GPU texture owned by the renderer backend; shared by sprites through std::shared_ptr.
#pragma once

#include <string>

namespace qv {

class Texture {
public:
    Texture(void* native, int width, int height, std::string name)
        : native_(native), width_(width), height_(height), name_(std::move(name)) {}
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    const std::string& name() const { return name_; }
    // The backend's handle (an SDL_Texture* for the SDL backend).
    void* native() const { return native_; }

private:
    void* native_;
    int width_;
    int height_;
    std::string name_;
};

}  // namespace qv
