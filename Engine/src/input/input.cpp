/*
 * Helpers shared by the input service: the renderer's scale for pointer positions, the shared
 * error text for failed device reads, and the base interface's reserved configure call.
 */
#include "input.h"

#include <string>

#include "graphics.h"
#include "trace.h"

#include "input/inputerror.h"

namespace Engine {

namespace {

const char* resultName(Platform::InputResult result)
{
    switch (result) {
    case Platform::InputResult::inputLost: return "DIERR_INPUTLOST";
    case Platform::InputResult::notAcquired: return "DIERR_NOTACQUIRED";
    default: return "E_FAIL";
    }
}

} // namespace

void iInput::reservedConfigure(int32_t a, int32_t b, int32_t c, const std::string& name)
{
    reservedSetName(name);
    reservedSetValues(a, b, c);
}

float inputScale()
{
    // A missing renderer or a scale that is not positive both give 1, so callers can always divide
    // by the result.
    const float scale = iGraphics::s_instance != nullptr ? iGraphics::s_instance->getScale() : 1.0f;
    return scale > 0.0f ? scale : 1.0f;
}

void reportInputError(Platform::InputResult result, const char* call)
{
    getPlatformString() = std::string("Direct3D function call failed\n") + call + "\n" + resultName(result);
}

} // namespace Engine
