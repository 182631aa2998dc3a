#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "gui/union.h"
#include "ui/converter.h"

/**
 * One conversion offer of the bank: a "convertion_button" showing what it
 * takes and what it gives; a click runs the converter. An offer meant for a
 * running mission is active only while one is played.
 */
class cConversionUnion : public guiUnion {
public:
    cConversionUnion(std::int32_t id, const Engine::iXML& node, std::unique_ptr<cConverter> converter, bool inMissionOnly);

    std::int32_t update(float dt) override;
    guiObject* createChild(const Engine::iXML* node, const std::string& typeName) override;

    std::int32_t getFromAmount() const { return m_fromAmount; }
    bool isInMissionOnly() const { return m_inMissionOnly; }
    const std::string& getType() const { return m_type; }
    cConverter* getConverter() const { return m_converter.get(); }

    /** What the offer gives for the amount: 0 for stars into lives (and an unknown type). */
    static std::int32_t receivedAmount(const std::string& type, std::int32_t from);

private:
    std::unique_ptr<cConverter> m_converter;
    std::int32_t m_fromAmount = 0;
    bool m_inMissionOnly = false;
    std::string m_type;
};
