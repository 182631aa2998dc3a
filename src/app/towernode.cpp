/*
 * Builds one node of a tower upgrade tree from its element and answers per-sub-level queries. The
 * constructor reads names and prices, then resets the effect arrays to defaults before parsing
 * them, then recursively builds up to two children with itself as parent, so their prices include
 * the path above. Per-level arrays hold three sub-levels, and the coefficient arrays hold 8 enemy
 * kinds for each of the 3 sub-levels. Price totals are summed in 64 bits and clamped to int.
 */
#include "app/towershierarchy.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "textconv.h"
#include "xml.h"

#include "safeguards.h"

namespace {

// Lists of one value per enemy kind for a sub-level: their missing kinds
// stay at 1.0, so a node hits every kind fully unless it says otherwise.
void readPerSubLevelKinds(const Engine::iXML& node, const wchar_t* const (&names)[3], cArray<float, 24>& target)
{
    // Attribute k fills slots k*8 to k*8+7; for example hit_coefficient_1 lands in 8..15, matching
    // getHitCoefficient's level*8+kind.
    for (unsigned k = 0; k < 3; ++k) {
        cArray<float, 8> kinds;
        kinds.fill(1.0f);
        kinds.fromString(node.getAttribute(names[k]));
        for (unsigned kind = 0; kind < 8; ++kind)
            target[k * 8 + kind] = kinds[kind];
    }
}

// Clamps a 64-bit sum into int range, so a huge price total reads as the int maximum instead of
// wrapping.
int saturate(std::int64_t value)
{
    return static_cast<int>(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

} // namespace

cNode::cNode(const Engine::iXML* node, cNode* parent, std::int32_t depth, float sellCoefficient, float repairCoefficient,
             cLoadWarnings* warnings)
    : m_parent(parent), m_depth(depth)
{
    // A null element returns with only parent and depth set and no children.
    if (node == nullptr)
        return;
    tower_name = toString(node->getAttribute(L"tower_name"));
    icon_name = toString(node->getAttribute(L"icon_name"));
    // The sell and repair prices need the parent's prices and last sub-level, which are complete
    // because the parent reads its children last.
    readPrices(*node, sellCoefficient, repairCoefficient);
    experience.fromString(node->getAttribute(L"experience"));
    attack_speed.fromString(node->getAttribute(L"attack_speed"));
    attack_radius.fromString(node->getAttribute(L"attack_radius"));
    health.fromString(node->getAttribute(L"health"));
    // sub_levels is a count, but the field keeps the last index: the default 2 becomes 1, and an
    // attribute of 3 becomes 2.
    m_lastSubLevel = 2;
    readTableNumber(*node, L"sub_levels", m_lastSubLevel);
    m_lastSubLevel -= 1;
    readEffects(*node);
    readChildren(*node, sellCoefficient, repairCoefficient, warnings);
}

cNode::~cNode() = default;

void cNode::readPrices(const Engine::iXML& node, float sellCoefficient, float repairCoefficient)
{
    price.fromString(node.getAttribute(L"price"));
    // Zeroed first, so entries the attribute does not list read 0.
    price_shop.fill(0);
    price_shop.fromString(node.getAttribute(L"price_shop"));
    // Each entry starts as the cumulative price of sub-level i along the root path; the sell and
    // repair coefficients then scale the two copies separately.
    for (unsigned i = 0; i < 3; ++i)
        m_sellPrice[i] = m_repairPrice[i] = getTotalPrice(static_cast<int>(i));
    m_sellPrice.scale(sellCoefficient);
    m_repairPrice.scale(repairCoefficient);
}

void cNode::readEffects(const Engine::iXML& node)
{
    // Defaults before parsing: slow and defense factors and probabilities 1, every kind slowable,
    // damages, chances and their unit ids 0, and all coefficients 1.
    for (auto* neutral : {&slow, &slow_probability, &defense, &defense_probability})
        neutral->fill(1.0f);
    // A kind whose id stays at 1 is slowed; getSlow returns (1, 0, 0) for a kind whose id is 0.
    slow_unit_id.fill(1);
    for (auto* none : {&dot_dmg, &dot_time, &explode_damage, &explode_chance, &antitank_chance, &wire_chance, &min_attack_radius,
                       &kill_chance, &crit_chance})
        none->fill(0.0f);
    explode_on_distance.fill(0);
    for (auto* none : {&explode_chance_unit_id, &antitank_chance_unit_id, &wire_chance_unit_id})
        none->fill(0);
    planes.fill(0);
    m_hitCoefficients.fill(1.0f);
    m_explosionCoefficients.fill(1.0f);

    slow.fromString(node.getAttribute(L"slow"));
    slow_time.fromString(node.getAttribute(L"slow_time"));
    slow_probability.fromString(node.getAttribute(L"slow_probability"));
    slow_unit_id.fromString(node.getAttribute(L"slow_unit_id"));
    defense.fromString(node.getAttribute(L"defense"));
    defense_time.fromString(node.getAttribute(L"defense_time"));
    defense_probability.fromString(node.getAttribute(L"defense_probability"));

    static const wchar_t* const kHit[3] = {L"hit_coefficient_0", L"hit_coefficient_1", L"hit_coefficient_2"};
    static const wchar_t* const kExplosion[3] = {L"explosion_coefficient_0", L"explosion_coefficient_1", L"explosion_coefficient_2"};
    readPerSubLevelKinds(node, kHit, m_hitCoefficients);
    readPerSubLevelKinds(node, kExplosion, m_explosionCoefficients);

    dot_dmg.fromString(node.getAttribute(L"dot_dmg"));
    dot_time.fromString(node.getAttribute(L"dot_time"));
    explode_damage.fromString(node.getAttribute(L"explode_damage"));
    explode_chance.fromString(node.getAttribute(L"explode_chance"));
    explode_on_distance.fromString(node.getAttribute(L"explode_on_distance"));
    explode_chance_unit_id.fromString(node.getAttribute(L"explode_chance_unit_id"));
    antitank_chance.fromString(node.getAttribute(L"antitank_chance"));
    antitank_chance_unit_id.fromString(node.getAttribute(L"antitank_chance_unit_id"));
    wire_chance.fromString(node.getAttribute(L"wire_chance"));
    wire_chance_unit_id.fromString(node.getAttribute(L"wire_chance_unit_id"));
    min_attack_radius.fromString(node.getAttribute(L"min_attack_radius"));
    kill_chance.fromString(node.getAttribute(L"kill_chance"));
    crit_chance.fromString(node.getAttribute(L"crit_chance"));
    planes.fromString(node.getAttribute(L"planes"));
}

void cNode::readChildren(const Engine::iXML& node, float sellCoefficient, float repairCoefficient, cLoadWarnings* warnings)
{
    const size_t count = node.getNamedCount();
    // Only two branches are kept; any extra children are warned about once and ignored.
    if (count > m_children.size())
        reportLoadWarning(warnings, &node, "(WW) Too many nodes in towers_hierarchy.xml");
    for (size_t i = 0; i < std::min(count, m_children.size()); ++i) {
        Engine::iXML* child = nullptr;
        // Each child gets depth + 1 and this node as parent, and builds its whole subtree before
        // the next sibling.
        if (node.getChildAt(i, child) && child != nullptr)
            m_children[i] = std::make_unique<cNode>(child, this, m_depth + 1, sellCoefficient, repairCoefficient, warnings);
    }
}

cNode* cNode::getChild(unsigned index) const { return index < m_children.size() ? m_children[index].get() : nullptr; }

int cNode::getTotalPrice(int level) const
{
    // Whole turns of the three sub-levels, then the sub-levels of the last turn.
    const std::int64_t count = static_cast<std::int64_t>(std::max(level, 0)) + 1;
    // With price {10, 20, 30}, level 0 gives 10 and level 2 gives 60. Level 4 gives count 5: one
    // full turn of 60 plus 10 + 20, so 90. The parent's total up to its last sub-level is then
    // added, recursing to the root.
    std::int64_t total = (count / 3) * (std::int64_t(price[0]) + price[1] + price[2]);
    for (unsigned j = 0; j < static_cast<unsigned>(count % 3); ++j)
        total += price[j];
    if (m_parent != nullptr)
        total += m_parent->getTotalPrice(m_parent->m_lastSubLevel);
    return saturate(total);
}

float cNode::getExperience(int level) const
{
    if (level > 0)
        return experience[static_cast<unsigned>(level - 1)];
    return m_parent != nullptr ? m_parent->experience[static_cast<unsigned>(m_parent->m_lastSubLevel)] : 0.0f;
}

void cNode::getSlow(unsigned kind, int level, float& slowFactor, float& time, float& probability) const
{
    if (slow_unit_id[kind] == 0) {
        slowFactor = 1.0f;
        time = 0.0f;
        probability = 0.0f;
        return;
    }
    const auto l = static_cast<unsigned>(level);
    slowFactor = slow[l];
    time = slow_time[l];
    probability = slow_probability[l];
}

void cNode::getDefense(unsigned, int level, float& defenseFactor, float& time, float& probability) const
{
    const auto l = static_cast<unsigned>(level);
    defenseFactor = defense[l];
    time = defense_time[l];
    probability = defense_probability[l];
}

float cNode::getHitCoefficient(int level, unsigned kind) const
{
    // Level 1, kind 3 reads element 11.
    return m_hitCoefficients[static_cast<unsigned>(level) * 8u + kind];
}

void cNode::getExplosionCoefficients(int level, cArray<float, 8>& out) const
{
    for (unsigned i = 0; i < 8; ++i)
        out[i] = m_explosionCoefficients[static_cast<unsigned>(level) * 8u + i];
}
