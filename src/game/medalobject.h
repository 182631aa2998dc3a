#pragma once

#include <memory>
#include <vector>

#include "vector2.h"

class cEmitter;
class guiImage;

namespace Engine {
class iXML;
}

/** One medal of the mission-over panel: a picture with particle effects kept on it. */
class cMedalObject {
public:
    /** The picture of the parent's child of that name and the effects of its "particles". */
    cMedalObject(const Engine::iXML* parent, const char* child);
    virtual ~cMedalObject();

    /** Draws the picture and its effects while visible. */
    void render();

    guiImage* getImage() const { return m_image.get(); }
    bool m_visible = false;

    cMedalObject(const cMedalObject&) = delete;
    cMedalObject& operator=(const cMedalObject&) = delete;

private:
    struct cParticle {
        std::unique_ptr<cEmitter> emitter;
        Engine::cVector2 delta;
    };

    std::unique_ptr<guiImage> m_image;
    Engine::cVector2 m_position;
    std::vector<cParticle> m_particles;
};
