#include "ui/emitter.h"

void cEmitter::render(std::int32_t) {}

void cEmitter::setPosition(const float* xy)
{
    if (xy == nullptr)
        return;
    m_position[0] = xy[0];
    m_position[1] = xy[1];
}

void cEmitter::setOffset(const float* xy)
{
    m_offset[0] = xy != nullptr ? xy[0] : 0.0f;
    m_offset[1] = xy != nullptr ? xy[1] : 0.0f;
}
