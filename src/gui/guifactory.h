#pragma once

#include <cstdint>
#include <string>

class guiObject;

namespace Engine {
class iXML;
}

/** The widget kinds XML layouts may name directly, as element names. */
namespace guiTypeName {
inline const std::string kImage = "image";
inline const std::string kImageBackground = "_image_background";
inline const std::string kTiledImage = "tiled_image";
inline const std::string kButton = "button";
inline const std::string kButtonEx = "button_ex";
inline const std::string kText = "text";
inline const std::string kUnion = "union";
inline const std::string kConfigurableUnion = "configurable_union";
inline const std::string kList = "list";
inline const std::string kTextUrgent = "text_urgent";
inline const std::string kParticleEffect = "particle_effect";
} // namespace guiTypeName

/**
 * A new widget of that type name built from the node with the id; null for a
 * null node or a name outside the table (compared exactly). Unions are loaded
 * from the node; a configurable union gets no command handler and the
 * standard factory.
 */
guiObject* createStandardWidget(std::int32_t id, const Engine::iXML* node, const std::string& typeName);

/**
 * Turns an element's type name into a widget for a configurable union. A
 * derived factory that knows more kinds calls this one first and tries its
 * own names only when it returns null.
 */
class cGuiFactoryForUnion {
public:
    cGuiFactoryForUnion() = default;
    virtual ~cGuiFactoryForUnion() = default;

    /** createStandardWidget. */
    virtual guiObject* create(std::int32_t id, const Engine::iXML* node, const std::string& typeName);

    cGuiFactoryForUnion(const cGuiFactoryForUnion&) = delete;
    cGuiFactoryForUnion& operator=(const cGuiFactoryForUnion&) = delete;
};
